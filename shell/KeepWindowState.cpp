#include "shell/KeepWindowState.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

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
        else if (watched == m_newHandle && event->type() == QEvent::Expose && m_newHandle->isExposed())
            remapToolWindows();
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
        if (!handle)
            return;
        relinkToolWindows(handle);
        if (!(m_state & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        // Before the new window is mapped: it opens in its old state, and
        // restoring it later gives back the old normal placement.
        if (m_normal.isValid())
            handle->setGeometry(m_normal);
        handle->setWindowStates(m_state & ~Qt::WindowActive);
    }

    // The window's own top-level windows (a floating band) were transient
    // for the old native window; without that link the window manager
    // stacks them beneath the new one.
    void relinkToolWindows(QWindow* handle)
    {
        m_remap.clear();
        for (QObject* child : m_window->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            QWindow* own = widget && widget->isWindow() ? widget->windowHandle() : nullptr;
            if (!own || own->transientParent())
                continue;
            own->setTransientParent(handle);
            if (widget->isVisible())
                m_remap.append(widget);
        }
        if (m_remap.isEmpty())
            return;
        m_newHandle = handle;
        handle->installEventFilter(this);
    }

    // The window manager reads the link when a window is mapped, and
    // honours it only once the new window is on screen: the shown tool
    // windows are mapped again then.
    void remapToolWindows()
    {
        m_newHandle->removeEventFilter(this);
        m_newHandle = nullptr;
        const QList<QPointer<QWidget>> shown = std::exchange(m_remap, {});
        for (const QPointer<QWidget>& widget : shown) {
            if (!widget || !widget->isVisible())
                continue;
            widget->hide();
            widget->show();
        }
    }

    QWidget* m_window;
    bool m_renewing = false;
    Qt::WindowStates m_state;
    QRect m_normal;
    QPointer<QWindow> m_newHandle;
    QList<QPointer<QWidget>> m_remap;
};

} // namespace

void keepStateAcrossNewSurfaces(QWidget* window)
{
    if (window)
        new StateKeeper(window);
}

} // namespace tw
