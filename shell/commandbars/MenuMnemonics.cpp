#include "shell/commandbars/MenuMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

namespace tw {

namespace {

class MenuMnemonicsFirst : public QObject {
public:
    explicit MenuMnemonicsFirst(QMainWindow* window) : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~MenuMnemonicsFirst() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut && watched->isWidgetType()
            && openMenu(static_cast<QWidget*>(watched), static_cast<QShortcutEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    // Only a key that several owners of this window claim is taken over.
    bool openMenu(QWidget* receiver, const QShortcutEvent* event) const
    {
        if (!event->isAmbiguous() || !m_window || receiver->window() != m_window)
            return false;
        auto* bar = qobject_cast<QMenuBar*>(m_window->menuWidget());
        if (!bar || !bar->isVisible())
            return false;
        for (QAction* title : bar->actions()) {
            if (title->menu() && title->isVisible() && title->isEnabled()
                && QKeySequence::mnemonic(title->text()) == event->key()) {
                bar->setActiveAction(title);
                return true;
            }
        }
        return false;
    }

    QPointer<QMainWindow> m_window;
};

} // namespace

void keepMenuMnemonicsFirst(QMainWindow* window)
{
    if (window)
        new MenuMnemonicsFirst(window);
}

} // namespace tw
