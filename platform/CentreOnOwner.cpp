#include "platform/CentreOnOwner.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tw {

namespace {

class OwnerCentring : public QObject {
public:
    OwnerCentring(QWidget* dialog, QWidget* owner) : QObject(dialog), m_dialog(dialog), m_owner(owner)
    {
        dialog->installEventFilter(this);
        owner->installEventFilter(this);
    }

    void centre()
    {
        if (!m_owner)
            return;
        // Frame rectangles: the dialog's frame is known once it is mapped;
        // until then the owner's frame stands in for it.
        const QRect owner = m_owner->frameGeometry();
        QSize frame = m_dialog->frameGeometry().size();
        if (frame == m_dialog->size())
            frame += m_owner->frameGeometry().size() - m_owner->size();
        QPoint topLeft(owner.x() + (owner.width() - frame.width()) / 2,
                       owner.y() + (owner.height() - frame.height()) / 2);
        if (const QScreen* screen = m_owner->screen()) {
            const QRect area = screen->availableGeometry();
            topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
            topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
        }
        if (m_dialog->pos() != topLeft)
            m_dialog->move(topLeft);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_dialog) {
            if (type == QEvent::Show) {
                centre();
                // The window manager's placement arrives with the first expose.
                if (QWindow* window = m_dialog->windowHandle())
                    window->installEventFilter(this);
            }
        } else if (watched == m_owner) {
            if ((type == QEvent::Move || type == QEvent::Resize) && m_dialog->isVisible())
                centre();
        } else if (type == QEvent::Expose && m_dialog->isVisible()) {
            // Once only: a later expose is the user's business (a window
            // moved off the dialog), not a placement.
            watched->removeEventFilter(this);
            centre();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_dialog;
    QPointer<QWidget> m_owner;
};

} // namespace

void keepCentredOnOwner(QWidget* dialog)
{
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner)
        return;
    auto* centring = new OwnerCentring(dialog, owner);
    centring->centre();
}

} // namespace tw
