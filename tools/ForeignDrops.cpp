/*
 * Keeps a drag that starts outside a window from moving data out of its source. One filter object,
 * owned by the window, is installed on the window and on every widget in it, and ChildAdded
 * installs it on each widget added later. When a drag from outside proposes an action other than
 * copy but allows a copy, the filter sends the target a rebuilt event that proposes a copy. It
 * then copies the target's answer onto the original event and consumes the original.
 */
#include "tools/ForeignDrops.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace tw {

namespace {

// Watches the window and each widget that joins it. A drag that proposes a
// move from outside is handed to its target again, offering only a copy, and
// the target's answer goes back to the drag.
class ForeignDropFilter : public QObject {
public:
    explicit ForeignDropFilter(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        watch(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                watch(static_cast<QWidget*>(child));
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return asCopy(watched, static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    }

private:
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    // Walks up the parent chain of the drag source. A null source, as for a drag from another
    // program, counts as outside.
    bool fromInside(const QObject* source) const
    {
        for (const QObject* o = source; o; o = o->parent()) {
            if (o == m_window)
                return true;
        }
        return false;
    }

    bool asCopy(QObject* target, QDropEvent* event)
    {
        // Drags that already propose a copy, drags that cannot copy and drags from inside the
        // window reach the target unchanged.
        if (event->proposedAction() == Qt::CopyAction || !(event->possibleActions() & Qt::CopyAction)
            || fromInside(event->source()))
            return false;
        if (event->type() == QEvent::Drop) {
            QDropEvent copy(event->position(), Qt::CopyAction, event->mimeData(), event->buttons(),
                            event->modifiers());
            QCoreApplication::sendEvent(target, &copy);
            event->setDropAction(copy.dropAction());
            event->setAccepted(copy.isAccepted());
            return true;
        }
        // Both enter and move events are QDragMoveEvent, so one answer path serves both.
        auto* move = static_cast<QDragMoveEvent*>(event);
        const QPoint at = event->position().toPoint();
        if (event->type() == QEvent::DragEnter) {
            QDragEnterEvent copy(at, Qt::CopyAction, event->mimeData(), event->buttons(), event->modifiers());
            answerWith(target, move, copy);
        } else {
            QDragMoveEvent copy(at, Qt::CopyAction, event->mimeData(), event->buttons(), event->modifiers());
            answerWith(target, move, copy);
        }
        return true;
    }

    // The answer rectangle goes back with the accept or ignore so the drag keeps that answer
    // across the area, and the chosen action goes back too.
    static void answerWith(QObject* target, QDragMoveEvent* event, QDragMoveEvent& copy)
    {
        QCoreApplication::sendEvent(target, &copy);
        if (copy.isAccepted())
            event->accept(copy.answerRect());
        else
            event->ignore(copy.answerRect());
        event->setDropAction(copy.dropAction());
    }

    QWidget* m_window;
};

} // namespace

void copyForeignDrops(QWidget* window)
{
    if (window)
        new ForeignDropFilter(window);
}

} // namespace tw
