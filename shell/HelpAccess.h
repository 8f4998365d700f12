#pragma once
// Help pages and the preview window, as the main program asks for them.
//
// Every Help button and help command goes through the requests below, which
// drive the one long-lived help object (Shell::helpViewer()), so all of them
// share the one help window of the process. A page is a name in the
// program's help folder (appPath + "help/"): a help context number, or a
// file name such as "contents.htm" or a tag's page. The viewer appends ".htm"
// when the name lacks it.
//
// When the help component could not be created at start-up, a request shows
// a status message and does nothing else.
#include <QString>

namespace tw {

// Shows page n beside the program (modeless); a help window that is open
// already comes to the front on that page. False when the page was not shown
// (no help component, or the component failed the call).
bool showHelpContext(int page);

// Shows page n modally: returns when the help window closes. A help window
// that is open modeless is closed first.
bool openHelpContext(int page);

// Shows the named page modally, like openHelpContext: for a dialog that is
// itself modal, where a modeless window could not be used.
bool openHelpPageModal(const QString& page);

// Shows the named page modeless, like showHelpContext. A name that is not a
// plain file name of the help folder ("../x", "/etc/x", "", ".") is refused
// with a status message: page names can come from document text (a tag's
// name). When no file has the name exactly, a file of the help folder whose
// name differs only in letter case is shown (tag pages are named in lower
// case, while the tag case may be upper).
bool openHelpPage(const QString& page);

// The help commands: openHelpPage with "contents.htm", "helpsearch.htm" and
// "helpuse.htm".
void helpContents();
void helpSearch();
void helpHowTo();

// The path the viewer is given for a page name: the help folder followed by
// the name, or by the name of the file that matches it without regard to
// letter case. Empty when the name is refused.
QString helpPagePath(const QString& page);

// The page number last asked for through showHelpContext or openHelpContext,
// 0 before the first request.
int lastHelpContext();
// The full page path last handed to the viewer (empty before the first).
QString lastHelpPage();

// Shows the HTML in the preview window of "TWprevw.clsPreview", modally; a
// component that cannot be created gives fault 100004, a failure while it is
// driven fault 100009. The text is only read.
void goPreview(QString& text);

} // namespace tw
