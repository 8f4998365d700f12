/*
 * Binds the FIND and REPLACE commands to one shared find and replace dialog, created on first show
 * and kept in a guarded pointer for later calls. Each show prepares the dialog again for the mode
 * and the active document, then brings it to the front with the focus in the find field.
 */
#include "editor/FindReplaceCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QLineEdit>
#include <QPointer>

namespace tw {

namespace {

// One dialog for both modes, owned by the main window; it answers to
// whichever document is active when a button is pressed.
QPointer<FindReplaceDialog>& dialog()
{
    // QPointer turns null once the dialog is destroyed, so the next show builds a new one.
    static QPointer<FindReplaceDialog> instance;
    return instance;
}

} // namespace

FindReplaceDialog* findReplaceDialog()
{
    return dialog();
}

void showFindReplaceDialog(FindReplaceDialog::Mode mode)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    QPointer<FindReplaceDialog>& d = dialog();
    if (!d) {
        Shell* shell = Shell::instance();
        // The parent is the shell's main window when there is one, else the active document's
        // top-level window.
        QWidget* owner = shell && shell->mainWindow() ? static_cast<QWidget*>(shell->mainWindow()) : w->window();
        // activeEditor itself is passed, not its result, so the dialog asks for the current editor
        // at every operation.
        d = new FindReplaceDialog(activeEditor, owner);
    }
    d->prepare(mode);
    d->show();
    d->raise();
    d->activateWindow();
    d->findEdit->setFocus();
}

void installFindReplaceCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::Find, [](const QString&) { showFindReplaceDialog(FindReplaceDialog::Find); });
    dispatcher.setBody(Cmd::Replace, [](const QString&) { showFindReplaceDialog(FindReplaceDialog::Replace); });
}

} // namespace tw
