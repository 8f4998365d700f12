#pragma once
// The help component: shows the program's help pages in the one help window
// of the process. Every object drives the same window and state, so a page
// opened by one caller is the page the next caller finds open.
//
// Members fail the late-bound call (number and description to the caller)
// instead of showing a message of their own.
#include <QObject>
#include <QString>

class clsHelp : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the window at a page. Modal (returns when the window closes)
    // unless `modal` is true, which shows it beside the caller's windows and
    // returns at once. The caller's path comes back with "TWDLL/" cut out.
    Q_INVOKABLE void openHtmlHelp(QString& strHelpPage);
    Q_INVOKABLE void openHtmlHelp(QString& strHelpPage, bool modal);
    // Shows the number in a message box; nothing else.
    Q_INVOKABLE void openHelp(int myId);
    Q_INVOKABLE bool isOpen() const;
    // Brings the open window forward and shows the page in it; with no
    // window open it opens one beside the caller's windows.
    Q_INVOKABLE void focus(QString& strHelpPage);
    // Closes the window; nothing happens when none is open.
    Q_INVOKABLE void close_help();
};
