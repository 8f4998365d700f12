/*
 * Answers the EditorHost interface by forwarding each request to the Shell passed at construction.
 * The window-related calls look up the main window first. When there is none, they do nothing or
 * return null or 0. Help and fault requests go to the tw:: free functions of the same names, and
 * the tag database and common dialog come from the Shell's long-lived objects.
 */
#include "shell/ShellHost.h"

#include "shell/CommandDispatcher.h"
#include "shell/FaultReport.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/commandbars/CommandBarControl.h"

#include <QLabel>

namespace tw {

QWidget* ShellHost::mainWindow()
{
    return m_shell.mainWindow();
}

QMdiArea* ShellHost::documentArea()
{
    MainWindow* main = m_shell.mainWindow();
    return main ? main->documents() : nullptr;
}

int ShellHost::takeDocumentNumber()
{
    MainWindow* main = m_shell.mainWindow();
    // The counter is pre-incremented, so the first document gets 1; 0 means there is no main
    // window.
    return main ? ++main->docs : 0;
}

void ShellHost::documentsChanged()
{
    if (MainWindow* main = m_shell.mainWindow())
        main->startResortdocs();
}

void ShellHost::showStatus(const QString& message, StatusKind kind)
{
    if (MainWindow* main = m_shell.mainWindow())
        main->showStatus(message, kind);
}

void ShellHost::showCaretPosition(const QString& text)
{
    if (MainWindow* main = m_shell.mainWindow())
        main->lineno()->setText(text);
}

void ShellHost::showRepeatTag(const QString& open, const QString& close)
{
    MainWindow* main = m_shell.mainWindow();
    if (!main)
        return;
    // Both labels are found by object name; a label that is not there is skipped.
    if (auto* label = main->findChild<QLabel*>(QStringLiteral("lblOpenTag")))
        label->setText(open);
    if (auto* label = main->findChild<QLabel*>(QStringLiteral("lblCloseTag")))
        label->setText(close);
}

void ShellHost::showToolbox()
{
    MainWindow* main = m_shell.mainWindow();
    if (!main)
        return;
    CommandBarControl* bars = main->bars();
    bars->setBandVisible(QStringLiteral("Toolbox"), true);
    bars->setToolChecked(QStringLiteral("mnuFloatingToolBox"), true);
    // Recalculating the layout makes the newly visible band take its place at once.
    bars->recalcLayout();
}

void ShellHost::runCommand(const QString& command)
{
    if (CommandDispatcher* d = m_shell.dispatcher())
        d->runmacro(command);
}

bool ShellHost::showHelpContext(int page)
{
    // The tw:: qualification calls the free function; unqualified, the name would resolve to this
    // member and recurse.
    return tw::showHelpContext(page);
}

bool ShellHost::openHelpContext(int page)
{
    return tw::openHelpContext(page);
}

bool ShellHost::openHelpPage(const QString& page)
{
    return tw::openHelpPage(page);
}

bool ShellHost::openHelpPageModal(const QString& page)
{
    return tw::openHelpPageModal(page);
}

void ShellHost::reportFault(const FaultReportRecord& record)
{
    tw::reportFault(record);
}

TagDatabase* ShellHost::tagDatabase()
{
    return m_shell.tagDatabase();
}

QObject* ShellHost::commonDialog()
{
    return m_shell.comDialog();
}

} // namespace tw
