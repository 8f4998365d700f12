#include "components/common/browser/BrowserView.h"

#include "platform/DialogSeam.h"
#include "platform/PrintFailure.h"

#include <QFileInfo>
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
    // The page must go before its profile; deleting the view here keeps that
    // order even when the owning window is torn down late.
    delete m_view.data();
    // A print still running paints on its printer in the engine's own
    // thread: the printer is left to it.
    (void)m_printer.release();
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
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(m_printer.get(), dialogParent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (DialogSeam::exec(&dialog) != QDialog::Accepted) {
        m_printer.reset();
        return false;
    }
    if (const QString problem = printerProblem(*m_printer); !problem.isEmpty()) {
        m_printer.reset();
        reportPrintFailure(problem);
        return false;
    }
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
