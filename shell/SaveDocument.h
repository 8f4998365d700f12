#pragma once
// The Save, Save As and Save All commands and the save-state display that
// follows the active document's dirty flag.
#include <QLatin1StringView>
#include <QString>

namespace tw {

class DocumentWindow;

// How a save ended. Cancelled: the user stopped it before the write (the
// file dialog, the replace question) or the file dialog could not be shown;
// Failed: anything else that left the file unwritten.
enum class SaveResult { Saved, Cancelled, Failed };

// The flags of the open and save dialogs: file and path must exist,
// extension different, hide read-only.
inline constexpr int kFileDialogFlags = 7172;

// Save: an untitled document asks for a name (saveDocumentAs); any other is
// written to its caption's path, dirty or not, and the status bar shows the
// caption and " Saved!". Null means the active document.
SaveResult saveDocument(DocumentWindow* window = nullptr);

// Save As: asks for a name (proposing the caption's folder and name, or
// lastFolder and the untitled name) and asks before replacing an existing
// file. The window takes the new path as caption and `filename` only when
// the write succeeded.
SaveResult saveDocumentAs(DocumentWindow* window, const QString& caption);
SaveResult saveDocumentAs();

// Save All: every document in the order the windows were made, each
// brought to the front; untitled ones ask for a name. True when all were
// written.
bool saveAllDocuments();

// The save-state display.
inline constexpr QLatin1StringView kNeedsSavingTip{"Current Document Needs Saving"};
inline constexpr QLatin1StringView kSavedTip{"Current Document Does Not Need Saving"};
enum class SaveStatePicture { None, Saved, NeedsSaving };
// What the display shows now (None before the first document).
SaveStatePicture saveStatePicture();
// Brings the display in line with the active document's dirty flag. While
// the document is dirty every call rebuilds the open-documents strip; a
// clean one changes nothing once the display shows it clean. With no
// document open, nothing happens.
void updateSaveState();

// True while any open document is dirty (the Save All tool's check mark).
bool anyDocumentDirty();

} // namespace tw
