#include "shell/ToolWindowHost.h"

#include <QVBoxLayout>

namespace tw {

ToolWindowHost::ToolWindowHost(const QString& toolName, QWidget* parent) : QWidget(parent), m_toolName(toolName)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void ToolWindowHost::adopt(QWidget* toolWindow)
{
    if (!toolWindow || m_content == toolWindow)
        return;
    m_content = toolWindow;
    toolWindow->setParent(this);
    layout()->addWidget(toolWindow);
    toolWindow->show();
}

void ToolWindowHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_content)
        emit wanted(this);
}

} // namespace tw
