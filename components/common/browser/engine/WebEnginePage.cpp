// The web engine behind every page the program shows. Built as a library of
// its own, loaded on first use (see platform/BrowserEngine.h).
#include "LocalPages.h"

#include "platform/BrowserEngine.h"
#include "platform/DialogSeam.h"
#include "platform/PageDialogGate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QPrinter>
#include <QSet>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The engine's error number for a request the program's own guard blocked
// (Chromium's ERR_BLOCKED_BY_CLIENT).
constexpr int kBlockedByClient = -20;

// Qt WebEngine 6.4 reads the shared GL context while it writes its
// "qt.webenginecontext" message, and that context is missing when the
// program does not share GL contexts: with the category on, the first page
// crashes. A logging rule alone is overridden by QT_LOGGING_RULES, so the
// category is switched off here, after every other rule has had its say.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void dropEngineContextCategory(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (std::strcmp(category->categoryName(), "qt.webenginecontext") == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, false);
    }
}

// Whether the engine's scene graph should draw through GL. Without a GL
// integration (QT_XCB_GL_INTEGRATION=none, or no driver) it cannot. With a
// GL that rasterises on the CPU (Mesa's llvmpipe, as under Xvfb or without
// a GPU driver) it should not: a GL-drawn page makes the program's whole
// window composed through GL, and every later repaint of it (each caret
// blink, each tick of the clock) then costs a full software composite, for
// as long as the program runs. The engine reads the choice when it first
// starts.
bool hardwareGl()
{
    QOpenGLContext probe;
    if (!probe.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(probe.format());
    surface.create();
    if (!surface.isValid() || !probe.makeCurrent(&surface))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(probe.functions()->glGetString(GL_RENDERER));
    const QByteArray name = QByteArray(renderer ? renderer : "").toLower();
    probe.doneCurrent();
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.contains(software))
            return false;
    }
    return true;
}

void prepareEngine()
{
    // The engine's sandbox cannot run for root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    previousFilter = QLoggingCategory::installFilter(dropEngineContextCategory);
    localpages::registerScheme();
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") && !hardwareGl())
        qputenv("QT_QUICK_BACKEND", "software");
}

// Engine views with a print job running: the engine paints into the
// printer on a thread of its own until printFinished.
QSet<QWebEngineView*>& printsRunning()
{
    static QSet<QWebEngineView*> views;
    return views;
}

// At exit the prints still running get time to finish (the user asked for
// them). A view whose print never ends goes all the same, before the engine
// shuts down; its printer is left to the thread still painting into it.
QSet<QWebEngineView*>& orphans()
{
    static QSet<QWebEngineView*> views;
    return views;
}

void finishPrintsAtExit()
{
    const QDeadlineTimer deadline(30000);
    while (!printsRunning().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const QList<QWebEngineView*> views = orphans().values();
    orphans().clear();
    qDeleteAll(views);
}

// A page shown in the program. Local files come through the program's own
// scheme (LocalPages.h), so a local page reads neither file: URLs nor the web
// beyond what CORS allows. Its dialogs (alert, confirm, prompt) go through
// the dialog seam one at a time: a page asking in a loop gets one box, and
// its repeats soon after are dropped. The box does not block the window, so
// the window's close box ends it, and the page ends with its window.
class GuardedPage final : public QWebEnginePage {
public:
    explicit GuardedPage(QWebEngineView* view)
        : QWebEnginePage(view)
        , m_view(view)
    {
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        // What the page's script sets as its address (history.replaceState)
        // starts no load: the address loaded stays the one its boxes name.
        connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                m_loaded = info.url();
        });
    }

    // Called as the page is about to go elsewhere (or again where it is).
    void setNavigating(std::function<void()> navigating) { m_navigating = std::move(navigating); }
    // Called with each file outside the page's site the engine kept from it
    // for want of CORS.
    void setCorsRefused(std::function<void(const QString&)> refused) { m_corsRefused = std::move(refused); }

    // True while one of the page's boxes is open: the page must outlive it.
    bool boxOpen() const { return m_boxes > 0; }
    // Runs the step, which shows a box of the page's, as such a box.
    void asBox(const std::function<void()>& step)
    {
        const BoxScope box(this);
        step();
    }
    // Ends the open box; the view goes once the box has returned.
    void endWithView()
    {
        m_ending = true;
        tw::DialogSeam::endPageBox();
    }

protected:
    // Comes before any request of the page the navigation brings, which the
    // engine's loadStarted may follow (or, on a reload, never come).
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && m_navigating)
            m_navigating();
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // The guard lets a file of its kind through; the engine alone knows the
    // request wanted CORS, and says so only here.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel && m_corsRefused)
            if (const QString file = localpages::refusedForCors(message); !file.isEmpty())
                m_corsRefused(file);
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    void javaScriptAlert(const QUrl&, const QString& text) override
    {
        tw::PageDialogTurn turn(m_view, boxParent());
        if (turn.granted()) {
            const BoxScope box(this);
            tw::DialogSeam::pageMessage(pageName(), text, tw::MsgButtons::Ok, tw::MsgIcon::Information, boxParent());
        }
    }

    bool javaScriptConfirm(const QUrl&, const QString& text) override
    {
        tw::PageDialogTurn turn(m_view, boxParent());
        if (!turn.granted())
            return false;
        const BoxScope box(this);
        return tw::DialogSeam::pageMessage(pageName(), text, tw::MsgButtons::OkCancel, tw::MsgIcon::Question,
                                           boxParent())
            == tw::MsgOk && !m_ending;
    }

    bool javaScriptPrompt(const QUrl&, const QString& text, const QString& defaultValue, QString* result) override
    {
        tw::PageDialogTurn turn(m_view, boxParent());
        if (!turn.granted())
            return false;
        const BoxScope box(this);
        const std::optional<QString> answer = tw::DialogSeam::pageInput(pageName(), text, defaultValue, boxParent());
        if (m_ending || !answer)
            return false;
        *result = *answer;
        return true;
    }

private:
    // Counts the page's open boxes; a view ended meanwhile goes once the
    // engine is done with the page, back in the event loop.
    class BoxScope {
    public:
        explicit BoxScope(GuardedPage* page)
            : m_page(page)
        {
            ++m_page->m_boxes;
        }
        ~BoxScope()
        {
            if (--m_page->m_boxes == 0 && m_page->m_ending && m_page->m_view)
                m_page->m_view->deleteLater();
        }
        BoxScope(const BoxScope&) = delete;
        BoxScope& operator=(const BoxScope&) = delete;

    private:
        GuardedPage* m_page;
    };

    QWidget* boxParent() const { return m_view ? m_view->window() : nullptr; }

    // The page as its boxes name it: the file loaded, else the web site.
    QString pageName() const
    {
        const QUrl shown = localpages::fileUrl(m_loaded);
        if (const QString file = shown.fileName(); !file.isEmpty())
            return file;
        if (const QString host = shown.host(); !host.isEmpty())
            return host;
        return shown.toDisplayString();
    }

    QPointer<QWebEngineView> m_view;
    std::function<void()> m_navigating;
    std::function<void(const QString&)> m_corsRefused;
    QUrl m_loaded;
    int m_boxes = 0;
    bool m_ending = false;
};

class WebEnginePage final : public QWebEngineView, public tw::BrowserEnginePage {
public:
    WebEnginePage(QWidget* parent, tw::BrowserEngineEvents* events)
        : QWebEngineView(parent)
        , m_events(events)
    {
        setObjectName(QStringLiteral("webEngineView"));
        static const bool profileReady = [] {
            localpages::install(QWebEngineProfile::defaultProfile());
            localpages::setOutsideSiteListener(outsideSite);
            return true;
        }();
        Q_UNUSED(profileReady);
        livePages().insert(this);
        m_guarded = new GuardedPage(this);
        setPage(m_guarded);
        // Each load tells of the files it could not use once.
        m_guarded->setNavigating([this] { m_outsideSiteTold = false; });
        m_guarded->setCorsRefused([this](const QString& file) { tellOutsideSite(file); });
        connect(this, &QWebEngineView::loadStarted, this, [this] {
            m_loadRunning = true;
            m_loadEndedByDeath = false;
            if (m_events)
                m_events->engineLoadStarted();
        });
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            // The load the page died in was ended when its death was told.
            if (std::exchange(m_loadEndedByDeath, false))
                return;
            m_loadRunning = false;
            if (m_events)
                m_events->engineLoadFinished(ok);
        });
        // The program's own ending of a page is a normal end; any other is
        // told, so the page does not stand blank without a word, and a load
        // it was in ends, so its owner does not wait for it.
        connect(m_guarded, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status == QWebEnginePage::NormalTerminationStatus || !m_events)
                        return;
                    const QPointer<WebEnginePage> self(this);
                    if (std::exchange(m_loadRunning, false)) {
                        m_loadEndedByDeath = true;
                        m_events->engineLoadFinished(false);
                        if (!self || !m_events)
                            return;
                    }
                    m_events->enginePageDied();
                });
        // The guard's block is the one failure the engine reports as
        // blocked by the client; the server's refusals and the network's
        // failures have codes of their own.
        connect(m_guarded, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (m_events && info.status() == QWebEngineLoadingInfo::LoadFailedStatus
                && info.errorCode() == kBlockedByClient)
                m_events->engineNavigationRefused(localpages::fileUrl(info.url()));
        });
        connect(this, &QWebEngineView::titleChanged, this, [this](const QString& title) {
            if (m_events)
                m_events->engineTitleChanged(title);
        });
        connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
            tellShownPages();
            if (m_events)
                m_events->engineUrlChanged(localpages::fileUrl(url));
        });
        // The page's print dialog is one of its boxes: a page that goes
        // meanwhile ends it, and the view outlives it.
        connect(this, &QWebEngineView::printRequested, this, [this] {
            if (m_events)
                m_guarded->asBox([this] { m_events->enginePrintRequested(); });
        });
        connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
            printsRunning().remove(this);
            if (m_events) {
                m_events->enginePrintFinished(ok);
            } else if (orphans().remove(this)) {
                // The owner went while the print ran: the printer is ours now.
                QPrinter* printer = m_orphanPrinter;
                connect(this, &QObject::destroyed, [printer] { delete printer; });
                deleteLater();
            }
        });
    }

    ~WebEnginePage() override
    {
        *m_whole = false;
        livePages().remove(this);
        tellShownPages();
        printsRunning().remove(this);
        orphans().remove(this);
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(localpages::shownUrl(url)); }
    void replace(const QUrl& url) override
    {
        const QString address = localpages::shownUrl(url).toString(QUrl::FullyEncoded);
        const QString list = QString::fromUtf8(QJsonDocument(QJsonArray{address}).toJson(QJsonDocument::Compact));
        page()->runJavaScript(QStringLiteral("window.location.replace(%1[0]);").arg(list));
    }
    void runScript(const QString& script, std::function<void()> done) override
    {
        // The engine answers what is still waiting while the page goes, from
        // its own destructor, when this object is already half gone: a
        // pointer to it may not even be looked at then.
        page()->runJavaScript(script, [whole = m_whole, this, done](const QVariant&) {
            if (*whole && m_events && done)
                done();
        });
    }
    QUrl url() const override { return localpages::fileUrl(QWebEngineView::url()); }
    QString title() const override { return QWebEngineView::title(); }
    int historyCount() const override { return history()->count(); }
    bool canGoBack() const override { return history()->canGoBack(); }
    bool canGoForward() const override { return history()->canGoForward(); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void stop() override { QWebEngineView::stop(); }
    void reload() override { QWebEngineView::reload(); }

    void print(QPrinter* printer) override
    {
        static const bool exitHooked = [] {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, finishPrintsAtExit);
            return true;
        }();
        Q_UNUSED(exitHooked);
        printsRunning().insert(this);
        QWebEngineView::print(printer);
    }

    void release(QPrinter* printerInUse) override
    {
        m_events = nullptr;
        if (printerInUse && printsRunning().contains(this)) {
            hide();
            setParent(nullptr);
            m_orphanPrinter = printerInUse;
            orphans().insert(this);
            return;
        }
        delete printerInUse;
        if (m_guarded->boxOpen()) {
            // Inside the page's own box: the page goes once the box returns.
            hide();
            setParent(nullptr);
            m_guarded->endWithView();
            return;
        }
        delete this;
    }

private:
    static QSet<WebEnginePage*>& livePages()
    {
        static QSet<WebEnginePage*> pages;
        return pages;
    }

    static void tellShownPages()
    {
        QList<QUrl> shown;
        for (const WebEnginePage* page : std::as_const(livePages()))
            shown.append(page->QWebEngineView::url());
        localpages::setShownPages(shown);
    }

    // The pages of the origin that asked are told, each once per load.
    static void outsideSite(const QUrl& pageOrigin, const QString& file)
    {
        for (WebEnginePage* page : std::as_const(livePages())) {
            const QUrl shown = page->QWebEngineView::url();
            if (shown.scheme() == pageOrigin.scheme() && shown.host() == pageOrigin.host())
                page->tellOutsideSite(file);
        }
    }

    // Once per load.
    void tellOutsideSite(const QString& file)
    {
        if (m_outsideSiteTold || !m_events)
            return;
        m_outsideSiteTold = true;
        m_events->engineOutsideSite(file);
    }

    tw::BrowserEngineEvents* m_events = nullptr;
    bool m_outsideSiteTold = false;
    bool m_loadRunning = false;
    bool m_loadEndedByDeath = false;
    QPrinter* m_orphanPrinter = nullptr;
    GuardedPage* m_guarded = nullptr;
    // False from the start of the destructor on, for callbacks that outlive it.
    std::shared_ptr<bool> m_whole = std::make_shared<bool>(true);
};

tw::BrowserEnginePage* createPage(QWidget* parent, tw::BrowserEngineEvents* events)
{
    return new WebEnginePage(parent, events);
}

QString engineVersion()
{
    const QString engine = QString::fromLatin1(qWebEngineVersion());
    if (engine.isEmpty())
        return QString();
    const QString chromium = QString::fromLatin1(qWebEngineChromiumVersion());
    QString text = QStringLiteral("Qt WebEngine ") + engine;
    if (!chromium.isEmpty())
        text += QStringLiteral(" (Chromium %1)").arg(chromium);
    return text;
}

} // namespace

extern "C" Q_DECL_EXPORT const tw::BrowserEngineApi* twBrowserEngineApi()
{
    static const tw::BrowserEngineApi api = [] {
        prepareEngine();
        return tw::BrowserEngineApi{tw::kBrowserEngineAbi, &createPage, &engineVersion};
    }();
    return &api;
}
