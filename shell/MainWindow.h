#pragma once
#include <QMainWindow>

class QMdiArea;

namespace tw {

// The multiple-document main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    QMdiArea* documents() const { return m_documents; }

private:
    QMdiArea* m_documents;
};

} // namespace tw
