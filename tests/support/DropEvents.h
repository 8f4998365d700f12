#pragma once
// A drag's arrival as the window system delivers it to a widget: enter, move,
// then the drop, each proposing the action the drag's source asked for. The
// editing control's own drags propose a move (and allow a copy); events made
// without a running drag propose a copy, which hides what a move does.
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#ifndef Q_MOC_RUN // moc needs none of QtTest (support/TestEnv.h)
#include <QtTest>
#endif

namespace tw::test {

// A drag event that proposes `proposed`, as a real drag's would.
template <class Event>
struct Proposing : Event {
    Proposing(Qt::DropAction proposed, const QPoint& at, const QMimeData* data, Qt::DropActions allowed)
        : Event(at, allowed, data, Qt::LeftButton, Qt::NoModifier)
    {
        this->m_defaultAction = proposed;
        this->m_dropAction = proposed;
    }
};

// The widget a drag over `at` (in `window`'s coordinates) goes to: the
// deepest one there that takes drops; null where none does.
inline QWidget* dropTargetAt(QWidget* window, const QPoint& at)
{
    QWidget* w = window->childAt(at);
    if (!w)
        w = window;
    while (w && !w->acceptDrops() && !w->isWindow())
        w = w->parentWidget();
    return w && w->acceptDrops() ? w : nullptr;
}

// What a drag gets back when it ends on `target` at `at`: the action of an
// accepted drop, IgnoreAction when refused. `answers` collects the action
// each step answered with (enter, move, drop; IgnoreAction when ignored).
inline Qt::DropAction deliverDrag(QWidget* target, const QPoint& at, const QMimeData* data,
                                  Qt::DropAction proposed = Qt::MoveAction,
                                  Qt::DropActions allowed = Qt::MoveAction | Qt::CopyAction,
                                  QList<Qt::DropAction>* answers = nullptr)
{
    auto answer = [](const QDropEvent& e) { return e.isAccepted() ? e.dropAction() : Qt::IgnoreAction; };
    Proposing<QDragEnterEvent> enter(proposed, at, data, allowed);
    QCoreApplication::sendEvent(target, &enter);
    if (answers)
        *answers << answer(enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    Proposing<QDragMoveEvent> move(proposed, at, data, allowed);
    QCoreApplication::sendEvent(target, &move);
    if (answers)
        *answers << answer(move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    Proposing<QDropEvent> drop(proposed, at, data, allowed);
    QCoreApplication::sendEvent(target, &drop);
    if (answers)
        *answers << answer(drop);
    return answer(drop);
}

} // namespace tw::test
