#pragma once
// The one browser interface of the program: the help viewer, the preview
// window, the document's preview tab and the internal browser all show HTML
// through this widget.
//
// The web engine behind it is costly to start and lives in a library of its
// own, so the widget loads it only when it is first asked to show something:
// creating the widget (or the component that holds it) starts nothing, and
// program start-up stays small and fast. When the library cannot be loaded
// the widget stays empty, says so, and reports the load as failed.
#include "platform/BrowserEngine.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class QVBoxLayout;

namespace tw {

class PageNotice;

class BrowserView : public QWidget, private BrowserEngineEvents {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(QUrl requestedUrl READ requestedUrl)
    Q_PROPERTY(bool engineStarted READ engineStarted)

public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    // True once a page has been asked for (the engine is running in this view).
    bool engineStarted() const { return m_page != nullptr; }

    // Whether the widget itself tells the user when the engine's library
    // cannot be loaded ("Error can not open `twwebview.so`"); on by default.
    // Either way loadFinished(false) follows.
    void setReportsMissingEngine(bool on) { m_reportsMissingEngine = on; }

    // How the notice of a page that died tells the user to show it again,
    // naming only what the view's window offers.
    void setDeadPageAdvice(const QString& advice) { m_deadPageAdvice = advice; }

    // Shows a local file. The URL is built from the path, so "#", "?" and
    // blanks in names are part of the name. A relative path is taken from
    // the current folder. With replaceCurrent the page takes the place of
    // the page in view in the history instead of being added after it.
    void navigateToFile(const QString& path, bool replaceCurrent = false);
    void navigate(const QUrl& url, bool replaceCurrent = false);
    // Shows the text as the body of an empty page ("about:blank"): the whole
    // text goes into the body, whatever it holds, and its scripts do not run.
    void setBodyHtml(const QString& html);

    // History. Each answers false (and does nothing) when there is no page
    // to go to.
    bool back();
    bool forward();
    bool canGoBack() const;
    bool canGoForward() const;
    void stop();
    void refresh();
    bool isLoading() const { return m_loading; }

    // The page Home goes to; home() replaces the page in view with it.
    void setHomeUrl(const QUrl& url) { m_home = url; }
    QUrl homeUrl() const { return m_home; }
    void home();

    // Asks for a printer in the print dialog (through the dialog seam) and
    // prints the page in view on it. False when there is nothing to print,
    // a print is still running, the dialog was cancelled or it offered no
    // printer; the outcome of a started print arrives with printFinished(). A
    // print that fails is reported to the user. A view deleted while its
    // print runs leaves the engine's view behind, hidden, until the print is
    // done; at exit the program waits for such prints.
    bool print(QWidget* dialogParent = nullptr);

    // The page in view (empty before the engine starts).
    QUrl url() const;
    QString title() const;
    // The page last asked for through navigate, home or setBodyHtml, before
    // the engine has loaded it.
    QUrl requestedUrl() const { return m_requested; }

    // Ends the page in view, scripts, timers and box included, and leaves
    // the view empty; the next navigation starts a new page.
    void endPage();

    // Gives the keyboard focus to the page, so the keys scroll it.
    void focusPage();

    // The engine's own view; null until the engine has started.
    QWidget* view() const { return m_pageWidget; }

    // What the bar below the page tells of the page in view: which file it
    // asked for in vain from outside its site, or that the page died (empty
    // when nothing).
    QString notice() const;

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString& title);
    void urlChanged(const QUrl& url);
    void printFinished(bool ok);
    // The page in view asked for a file outside its site; once per load.
    void outsideSite(const QString& message);
    // The program refused to let the page in view go to the address.
    void navigationRefused(const QUrl& url);

private:
    // Runs the step with the engine's page, loading the engine first when
    // needed; without the engine the failure is reported instead.
    void withPage(std::function<void(BrowserEnginePage*)> step);
    BrowserEnginePage* createPage();
    void engineMissing();
    // print(); byPage for the page's own window.print().
    bool printAsked(QWidget* dialogParent, bool byPage);

    void engineLoadStarted() override;
    void engineLoadFinished(bool ok) override;
    void engineTitleChanged(const QString& title) override { emit titleChanged(title); }
    void engineUrlChanged(const QUrl& url) override { emit urlChanged(url); }
    void enginePrintRequested() override;
    void enginePrintFinished(bool ok) override;
    void engineOutsideSite(const QString& file) override;
    void engineNavigationRefused(const QUrl& url) override { emit navigationRefused(url); }
    void enginePageDied() override;

    QVBoxLayout* m_layout = nullptr;
    PageNotice* m_notice = nullptr;
    BrowserEnginePage* m_page = nullptr;
    QPointer<QWidget> m_pageWidget;
    bool m_reportsMissingEngine = true;
    QString m_deadPageAdvice = QStringLiteral("Refresh or preview again to start it afresh.");
    bool m_retryQueued = false;
    std::function<void(BrowserEnginePage*)> m_deferredStep;
    QUrl m_home;
    QUrl m_requested;
    QString m_pendingBody;
    bool m_bodyPending = false;
    // Scripts putting a body in place: the load each ends is told when it
    // has run, or when the page dies first.
    int m_bodyScripts = 0;
    bool m_loading = false;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace tw
