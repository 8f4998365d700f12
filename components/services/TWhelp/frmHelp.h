#pragma once
// The help window: a toolbar, the page view with its title strip and its
// not-found panel, and a side bar with the Index and Search tabs.
//
// Its placement is kept per user under TARNHELP / HelpSettings in twips
// (15 to a pixel). The window remembers the twips it was placed at, so a
// size that does not fall on whole pixels (5000 twips is 333.3 pixels) is
// stored back as it was read while the user leaves it alone.
#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace tw {
class BrowserView;
}

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);
    ~frmHelp() override;

    // The load sequence: open flag, placement, Index list, the current page.
    void loadWindow();
    // Shows the window beside the caller's windows and brings it forward.
    void showModeless();
    // Shows the window modally (through the dialog seam); returns when it has
    // closed and unloaded.
    void runModal();
    void bringForward();
    // Closes and unloads the window: placement stored, open flag cleared.
    void unloadWindow();

    // Shows the current page, or the not-found panel when it does not exist.
    void goDisplayHelpPage();

    // A tool of the toolbar by name (letter case ignored), as a click on it.
    void toolClick(const QString& toolName);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    struct Pane {
        QWidget* page = nullptr;
        QLineEdit* box = nullptr;
        QPushButton* list = nullptr;
        QListWidget* results = nullptr;
        QPushButton* display = nullptr;
        QLabel* matches = nullptr;
    };

    void buildToolbar();
    void buildSideBar();
    void buildBrowserPane();
    Pane buildPane(const QString& suffix, bool index);

    void setToolsEnabled(bool all);
    void setSideBarShown(bool shown);
    void tabChanged(int index);
    void goHome();
    void printPage();
    void findFile(const QString& folder, const QString& keyword);
    void findFileDetails(const QString& folder, const QString& word);
    void listTopics(bool index);
    void showChosen(bool index);
    void showMatchCount(QLabel* label, int count);

    void readPlacement();
    void writePlacement();
    void syncTwips();

    QToolBar* m_tools = nullptr;
    QAction* m_sideBarHide = nullptr;
    QSplitter* m_elastic = nullptr;
    QWidget* m_sideBar = nullptr;
    QTabWidget* m_tabs = nullptr;
    Pane m_find;
    Pane m_search;
    QWidget* m_browserPane = nullptr;
    QFrame* m_topBar = nullptr;
    QLabel* m_title = nullptr;
    tw::BrowserView* m_browser = nullptr;
    QFrame* m_noFile = nullptr;
    QLabel* m_file = nullptr;

    // Placement in twips as last set or seen.
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_placing = false;
    bool m_unloaded = false;
    bool m_modal = false;
};
