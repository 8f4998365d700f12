#pragma once
// The stored layouts: "CustomToolbar.tbr" (the user's, read at load and
// written at every close) and "Default.tbr" (the designed one, written only),
// both in the per-user data folder.
#include <QSize>
#include <QString>

namespace tw {

class CommandBarControl;

// The layout version the setting "Toolbar Version" is given after a rebuild.
inline constexpr char kToolbarLayoutVersion[] = "1.1.204";

QString customLayoutPath();
QString defaultLayoutPath();
// Where "CustomToolbar.tbr" is kept before it is written over while damaged
// or replaced by the designed layout: "CustomToolbar.tbr.bak" beside it (the
// last one kept).
QString damagedLayoutBackupPath();

// Every settings file of app holds "Toolbar Version" from the first start
// on: one without it, or whose value is no version (empty, words, digits of
// ours cut off at the file's end), is damaged.
void expectLayoutVersion(const QString& app);

// The main window's toolbar layout at load: the user's layout when
// "CustomToolbar.tbr" exists, the setting "Toolbar Version" names this
// layout version by its numbers ("1.1.204.0" too; or the settings file was
// found damaged, so that it may have lost it), and the file reads as a
// layout of this format version (what reads of a damaged one, the file
// first kept as damagedLayoutBackupPath()); the user's layout too when the
// setting names a newer version and the file reads cleanly, the setting then
// left as it is; otherwise the layout the control holds (the designed one,
// built here when the control is still empty), with the Toolbox band
// 3800 x 5200 twips placed 500 twips from the screen's right edge and 1000
// from its bottom edge and the SideBar band 3000 wide, written to
// "CustomToolbar.tbr" and then "Default.tbr", and the version set. A
// "CustomToolbar.tbr" that is there is first kept as
// damagedLayoutBackupPath(); where it cannot be, it is not written (here or
// at close) this run, nor is one that cannot be read (a FIFO, a device, a
// folder, far too large), which storedLayoutNote() then tells. Then the
// control re-lays out and refreshes. The screen size is the primary
// screen's unless given (logical pixels). True when the user's layout was
// loaded.
bool loadOrRebuildLayout(CommandBarControl& bars, const QString& app, QSize screenPixels = QSize());

// What the last load did to the user's layout file, said for the user:
// where it was kept, or that it could not be; empty when it was used as it
// was or there was none.
QString storedLayoutNote();

// The main window's close, once every document is closed: the Toolbox band
// is hidden and the save state cleared before the layout is written to
// "CustomToolbar.tbr"; then the side bar is hidden too. False when the file
// was not written: held since the load said so, or with why in reason.
bool saveLayoutAtClose(CommandBarControl& bars, QString* reason = nullptr);

} // namespace tw
