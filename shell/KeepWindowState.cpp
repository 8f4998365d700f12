#include "shell/KeepWindowState.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tw {

namespace {

class StateKeeper : public QObject {
public:
    explicit StateKeeper(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WinIdChange)
            surfaceChanged();
        return QObject::eventFilter(watched, event);
    }

private:
    void surfaceChanged()
    {
        if (!m_window->internalWinId()) {
            // The old native window is going; the widget still knows its state.
            m_renewing = true;
            m_state = m_window->windowState();
            m_normal = m_window->normalGeometry();
            return;
        }
        if (!m_renewing)
            return;
        m_renewing = false;
        QWindow* handle = m_window->windowHandle();
        if (!handle || !(m_state & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        // Before the new window is mapped: it opens in its old state, and
        // restoring it later gives back the old normal placement.
        if (m_normal.isValid())
            handle->setGeometry(m_normal);
        handle->setWindowStates(m_state & ~Qt::WindowActive);
    }

    QWidget* m_window;
    bool m_renewing = false;
    Qt::WindowStates m_state;
    QRect m_normal;
};

} // namespace

void keepStateAcrossNewSurfaces(QWidget* window)
{
    if (window)
        new StateKeeper(window);
}

} // namespace tw
