// The place of a hosted tool window in its band until the window is made:
// a tool window is made the first time its band is shown (or something asks
// for it), not at start, so a start with the toolbox and side bar closed
// makes none of them.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tw {

class ToolWindowHost : public QWidget {
    Q_OBJECT
public:
    ToolWindowHost(const QString& toolName, QWidget* parent);

    const QString& toolName() const { return m_toolName; }
    // The tool window, once made; null before.
    QWidget* content() const { return m_content; }
    // Puts the made tool window inside, filling the host.
    void adopt(QWidget* toolWindow);

signals:
    // Shown while still empty: the tool window is wanted.
    void wanted(ToolWindowHost* host);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_toolName;
    QPointer<QWidget> m_content;
};

} // namespace tw
