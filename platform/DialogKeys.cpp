#include "platform/DialogKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>

namespace tw {

namespace {

class EnterPastGroupBoxes final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* box = qobject_cast<QGroupBox*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!box || box->isCheckable() || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        // Kept from the box and left unaccepted: the key goes on to the
        // box's parent, as any key a widget ignores does.
        event->ignore();
        return true;
    }
};

} // namespace

void passEnterPastGroupBoxes()
{
    static QPointer<QObject> filter;
    if (filter || !qApp)
        return;
    filter = new EnterPastGroupBoxes(qApp);
    qApp->installEventFilter(filter);
}

} // namespace tw
