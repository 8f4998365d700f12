#pragma once
// What the help library keeps for the whole process: the page asked for
// last, its home page and folder, and the one help window. Every clsHelp
// object and the window share it; it outlives the window.
#include <QPointer>
#include <QString>

class frmHelp;

struct HelpState {
    QString currentPage; // the page asked for last, after the path rule
    QString homePage;    // "<...>help/default.htm", or the page itself
    QString helpFolder;  // folder of currentPage with a trailing "/", or ""
    bool helpOpen = false;
    QPointer<frmHelp> window;
};

HelpState& helpState();

// The path rule of openHtmlHelp and focus: cuts the first "/TWDLL/" (exact
// case) down to "/" in the page path and sets currentPage, helpFolder and
// homePage from the result.
void applyPathRule(QString& page);

// The text of a path up to and including its last "/", or "" without one.
QString returnHelpFolder(const QString& page);
