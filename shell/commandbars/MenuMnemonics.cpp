/*
 * Opens a main-window menu from an Alt-letter key that several owners in the window claim, by
 * activating the first visible, enabled menu-bar title whose mnemonic letter matches.
 */
#include "shell/commandbars/MenuMnemonics.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace tw {

bool openMenuByMnemonic(QMainWindow* window, QWidget* receiver, const QShortcutEvent& event)
{
    if (!event.isAmbiguous() || !window || receiver->window() != window)
        return false;
    auto* bar = qobject_cast<QMenuBar*>(window->menuWidget());
    if (!bar || !bar->isVisible())
        return false;
    for (QAction* title : bar->actions()) {
        if (title->menu() && title->isVisible() && title->isEnabled()
            && QKeySequence::mnemonic(title->text()) == event.key()) {
            // Making the title active opens its menu, so the key is taken here.
            bar->setActiveAction(title);
            return true;
        }
    }
    return false;
}

} // namespace tw
