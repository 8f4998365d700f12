#include "shell/MainWindow.h"

#include <QMdiArea>

namespace tw {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_documents(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarnwick 2002"));
    setMinimumSize(500, 300);
    m_documents->setObjectName(QStringLiteral("documents"));
    setCentralWidget(m_documents);
    resize(800, 600);
}

} // namespace tw
