#pragma once
// `frmBrowser`: the program's own small web browser. The Browser command
// shows the active document's copy in it; the user can also type an address,
// go back and forward, stop, reload, open the maker's home page and set the
// window to common screen sizes. The window keeps nothing between openings.
#include <QDialog>
#include <QElapsedTimer>
#include <QSize>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;

namespace tw {

class BrowserView;

class BrowserWindow : public QDialog {
    Q_OBJECT
public:
    // The window opens at startAddress (nothing when it is empty).
    explicit BrowserWindow(const QString& startAddress, QWidget* parent = nullptr);

    // The tool bar "WebBar" and its two bands.
    QWidget* WebBar = nullptr;
    QToolBar* bowserBar = nullptr;
    QToolBar* addressBar = nullptr;
    QLineEdit* webpageadress = nullptr;
    BrowserView* brwWebBrowser = nullptr;
    QFrame* vsElastic1 = nullptr;
    QLabel* pgtitle = nullptr;
    QTimer* timTimer = nullptr;

    // The address box's text as its last change left it.
    QString weburl;

    // What a click on the named tool does (names as the tool bar holds
    // them, letter case ignored); a name the window does not know is shown
    // in a message box.
    void toolClick(const QString& toolName);
    QAction* tool(const QString& name) const;

    // The window sizes of the size tools, in twips (15 to a pixel).
    static QSize sizeOfTool(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildBars();
    QAction* addTool(QToolBar* band, const char* name, const char* caption, const char* tip, const QIcon& icon);
    void layoutWindow();
    void setSizeCentred(QSize twips);
    void startBusy();
    void timerTick();
    bool busy() const;
    void showTitle();
    void navigateTo(const QString& address);
    void addressEntered();
    void goHome();

    bool m_awaitingLoad = false;
    QElapsedTimer m_requested;
};

// Shows the window modally (through the dialog seam) over owner, or over
// the main window when owner is null, and returns once it has closed.
void showBrowserWindow(const QString& startAddress, QWidget* owner = nullptr);

} // namespace tw
