#pragma once
// The multiple-document main window `frmMain`: placement, start count,
// the close order and what is saved and released when it unloads.
#include <QMainWindow>
#include <array>
#include <functional>

class QLabel;
class QMdiArea;
class QSessionManager;

namespace tw {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* documents() const { return m_documents; }

    // The window's load: placement, start count, bars. Runs once.
    void load();
    int runTimes() const { return m_runTimes; }

    // The status message (kind 0 plain, 1 navy, 2 red, 3 green).
    void showStatus(const QString& message, int kind);
    QString statusText() const;

    // The counter of document numbers; it only grows.
    int docs = 0;

    // What the unload releases (the long-lived components and the database).
    std::function<void()> onUnload;
    // The colour tool window's ten custom colours, when it is loaded.
    std::function<bool(std::array<unsigned, 10>&)> customColours;

    // Asks the session-end question; false when the user refuses.
    bool sessionEndQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closeQuery();
    void unload();
    void restorePlacement();
    void savePlacement();
    void commitData(QSessionManager& manager);

    QMdiArea* m_documents;
    QLabel* m_statusMessage;
    int m_runTimes = 0;
    bool m_unloaded = false;
};

// Deletes the preview copies of untitled documents.
void killTempFiles();

} // namespace tw
