#pragma once
// The commands that show the active document in a browser (the internal
// browser window, the desktop's default browser) and the web links.
#include "shell/CommandNames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

class CommandDispatcher;

// The web-link groups (WebHome to WebUpdates): the settings key of the site ("Web Links"
// section) and the page below its root ("" for the root itself).
struct WebLink {
    Cmd group = Cmd::WebHome;
    QString siteKey;
    QString page;
};
const QList<WebLink>& webLinks();

// The address a web-link group opens: the configured root of its site, a
// "/" and the page. Empty when the group is not a web link or its site has
// no http or https address configured.
QString webLinkAddress(Cmd group);
// Opens the group's address in the desktop's browser; without an address a
// status message says so and nothing opens. True when an address was
// handed to the desktop.
bool openWebLink(Cmd group);

// The external preview: saves the active document first when it is untitled
// or changed (asking, when "BrowserSettings"/"AskSave" is 1), then starts
// the desktop's browser for HTML on its file. True when the browser was
// started; Cancel, a missing file (after "File Does Not Exist!"), no
// browser and any failure answer false.
bool goExternalPreview();
// What the external-browser command runs; the answer of goExternalPreview.
bool viewInDefaultBrowser();

// The desktop entries and programs the external preview never starts: the
// program's own (it must not open the document in itself again).
QStringList ownDesktopIds();
QStringList ownPrograms();

// The internal browser on a copy of the active document: the copy is
// written where the preview tab writes its copy, browserURL() points at it,
// the "frmBrowser" window shows it modally and the copy goes afterwards. A
// file of that name that the program did not write is left alone and
// nothing is shown. `command` is what the dispatcher received (for the
// report of a missing window).
void goInternalBrowser(const QString& command);

// The bodies of the browser and web-link groups.
void installBrowserCommands(CommandDispatcher& dispatcher);

} // namespace tw
