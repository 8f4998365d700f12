/*
 * Drives the hourglass through Qt's application override-cursor stack; set pushes a wait cursor
 * only when one is not already on top.
 */
#include "platform/Busy.h"

#include <QCursor>
#include <QGuiApplication>

namespace tw {

void Busy::set()
{
    if (!isBusy())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Busy::clear()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool Busy::isBusy()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace tw
