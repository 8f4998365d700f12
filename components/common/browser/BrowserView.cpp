#include "components/common/browser/BrowserView.h"

#include "platform/DialogSeam.h"
#include "platform/PrintFailure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace tw {

namespace {
// The engine's sandbox cannot run for root; it reads this switch when it
// starts, which is later than the application object, so setting it here
// covers the program, every component and every test.
void prepareEngineEnvironment()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QUrl fileUrl(const QString& path)
{
    if (path.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// Engine views with a print job running: the engine paints into the
// printer on a thread of its own until printFinished.
QSet<QWebEngineView*>& printsRunning()
{
    static QSet<QWebEngineView*> views;
    return views;
}

// Of those, the views whose browser went meanwhile, with their printers:
// neither may go before the print is done.
QHash<QWebEngineView*, QPrinter*>& orphanPrints()
{
    static QHash<QWebEngineView*, QPrinter*> prints;
    return prints;
}

// At exit the prints still running get time to finish (the user asked for
// them). A view whose print never ends goes all the same, before the engine
// shuts down; its printer is left to the thread still painting into it.
void finishPrintsAtExit()
{
    const QDeadlineTimer deadline(30000);
    while (!printsRunning().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const QList<QWebEngineView*> views = orphanPrints().keys();
    orphanPrints().clear();
    qDeleteAll(views);
}

void trackPrint(QWebEngineView* view)
{
    static const bool exitHooked = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, finishPrintsAtExit);
        return true;
    }();
    Q_UNUSED(exitHooked);
    printsRunning().insert(view);
}

// Keeps the view, hidden and on its own, until its print is done.
void keepUntilPrinted(QWebEngineView* view, QPrinter* printer)
{
    view->hide();
    view->setParent(nullptr);
    orphanPrints().insert(view, printer);
    QObject::connect(view, &QWebEngineView::printFinished, view, [view] {
        if (QPrinter* done = orphanPrints().take(view)) {
            QObject::connect(view, &QObject::destroyed, [done] { delete done; });
            view->deleteLater();
        }
    });
}
} // namespace

BrowserView::BrowserView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
}

BrowserView::~BrowserView()
{
    if (m_view && m_printer) {
        keepUntilPrinted(m_view.data(), m_printer.release());
        return;
    }
    // The page must go before its profile; deleting the view here keeps that
    // order even when the owning window is torn down late.
    delete m_view.data();
}

QWebEngineView* BrowserView::ensureView()
{
    if (m_view)
        return m_view;
    prepareEngineEnvironment();
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("webEngineView"));
    m_layout->addWidget(view);
    setFocusProxy(view);
    m_view = view;

    connect(view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        emit loadStarted();
    });
    connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loading = false;
        if (m_bodyPending && m_view && m_view->url() == QUrl(QStringLiteral("about:blank"))) {
            m_bodyPending = false;
            const QString list = QString::fromUtf8(
                QJsonDocument(QJsonArray{m_pendingBody}).toJson(QJsonDocument::Compact));
            m_pendingBody.clear();
            QPointer<BrowserView> self(this);
            m_view->page()->runJavaScript(QStringLiteral("document.body.innerHTML = %1[0]; true;").arg(list),
                                          [self, ok](const QVariant&) {
                                              if (self)
                                                  emit self->loadFinished(ok);
                                          });
            return;
        }
        emit loadFinished(ok);
    });
    connect(view, &QWebEngineView::titleChanged, this, &BrowserView::titleChanged);
    connect(view, &QWebEngineView::urlChanged, this, &BrowserView::urlChanged);
    connect(view, &QWebEngineView::printRequested, this, [this] { print(window()); });
    connect(view, &QWebEngineView::printFinished, view, [view] { printsRunning().remove(view); });
    connect(view, &QObject::destroyed, [view] { printsRunning().remove(view); });
    connect(view, &QWebEngineView::printFinished, this, [this](bool ok) {
        // The engine is done with the printer only now.
        QPrinter* printer = m_printer.release();
        if (!ok && printer)
            reportPrintFailure(refusedJob(*printer));
        QTimer::singleShot(0, [printer] { delete printer; });
        emit printFinished(ok);
    });
    return view;
}

void BrowserView::navigateToFile(const QString& path, bool replaceCurrent)
{
    navigate(fileUrl(path), replaceCurrent);
}

void BrowserView::navigate(const QUrl& url, bool replaceCurrent)
{
    QWebEngineView* view = ensureView();
    m_bodyPending = false;
    m_requested = url;
    // Taking the place of the page in view needs the page's own navigation;
    // a page may only do that towards a local file from a local file.
    if (replaceCurrent && url.isLocalFile() && view->url().isLocalFile() && view->history()->count() > 0) {
        const QString target = QString::fromUtf8(
            QJsonDocument(QJsonArray{url.toString(QUrl::FullyEncoded)}).toJson(QJsonDocument::Compact));
        view->page()->runJavaScript(QStringLiteral("window.location.replace(%1[0]);").arg(target));
        return;
    }
    view->load(url);
}

void BrowserView::setBodyHtml(const QString& html)
{
    QWebEngineView* view = ensureView();
    view->stop();
    m_pendingBody = html;
    m_bodyPending = true;
    m_requested = QUrl(QStringLiteral("about:blank"));
    view->load(m_requested);
}

bool BrowserView::canGoBack() const
{
    return m_view && m_view->history()->canGoBack();
}

bool BrowserView::canGoForward() const
{
    return m_view && m_view->history()->canGoForward();
}

bool BrowserView::back()
{
    if (!canGoBack())
        return false;
    m_view->back();
    return true;
}

bool BrowserView::forward()
{
    if (!canGoForward())
        return false;
    m_view->forward();
    return true;
}

void BrowserView::stop()
{
    if (m_view)
        m_view->stop();
}

void BrowserView::refresh()
{
    if (m_view)
        m_view->reload();
}

void BrowserView::home()
{
    if (m_home.isValid())
        navigate(m_home, true);
}

bool BrowserView::print(QWidget* dialogParent)
{
    if (!m_view || m_printer || m_view->url().isEmpty())
        return false;
    // The printer counts as in use only once the engine has it: a view that
    // goes while the dialog is open leaves nothing to wait for.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPointer<BrowserView> self(this);
    QPrintDialog dialog(printer.get(), dialogParent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (DialogSeam::exec(&dialog) != QDialog::Accepted || !self || !m_view || m_printer)
        return false;
    if (const QString problem = printerProblem(*printer); !problem.isEmpty()) {
        reportPrintFailure(problem);
        return false;
    }
    m_printer = std::move(printer);
    trackPrint(m_view);
    m_view->print(m_printer.get());
    return true;
}

QUrl BrowserView::url() const
{
    return m_view ? m_view->url() : QUrl();
}

QString BrowserView::title() const
{
    return m_view ? m_view->title() : QString();
}

void BrowserView::focusPage()
{
    if (m_view) {
        m_view->setFocus(Qt::OtherFocusReason);
        if (QWidget* proxy = m_view->focusProxy())
            proxy->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace tw
