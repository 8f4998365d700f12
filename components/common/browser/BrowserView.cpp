#include "components/common/browser/BrowserView.h"

#include "components/common/browser/PageNotice.h"

#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/PageDialogGate.h"
#include "platform/PrintFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

namespace tw {

namespace {
QUrl fileUrl(const QString& path)
{
    if (path.isEmpty())
        return QUrl();
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

QString jsonString(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
}
} // namespace

BrowserView::BrowserView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_notice = new PageNotice(this);
    m_notice->hide();
    m_layout->addWidget(m_notice);
    setFocusPolicy(Qt::StrongFocus);
}

QString BrowserView::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void BrowserView::engineOutsideSite(const QString& file)
{
    const QString message = QStringLiteral("Not loaded: %1 lies outside this page's site. The work folder "
                                           "(side bar \u203a Load \u203a Folder) sets the site: a page inside it "
                                           "reads everything below it.")
                                .arg(QDir::toNativeSeparators(file));
    m_notice->setText(message);
    m_notice->show();
    emit outsideSite(message);
}

void BrowserView::enginePageDied()
{
    // The engine has ended the load the page was in; a body still being put
    // in place ends here, as no script runs in a dead page.
    m_loading = false;
    m_notice->setText(QStringLiteral("The page stopped: it crashed or ran out of memory. ") + m_deadPageAdvice);
    m_notice->show();
    if (std::exchange(m_bodyScripts, 0) > 0)
        emit loadFinished(false);
}

BrowserView::~BrowserView()
{
    // The page must go before its profile; ending it here keeps that order
    // even when the owning window is torn down late.
    endPage();
}

void BrowserView::endPage()
{
    if (m_page)
        setFocusProxy(nullptr);
    // A print still running keeps the page until the print is done.
    if (BrowserEnginePage* page = std::exchange(m_page, nullptr); page && m_pageWidget)
        page->release(m_printer.release());
    m_pageWidget = nullptr;
    m_deferredStep = nullptr;
    m_bodyPending = false;
    m_bodyScripts = 0;
    m_loading = false;
}

BrowserEnginePage* BrowserView::createPage()
{
    const BrowserEngineApi* api = BrowserEngine::api();
    if (!api || m_page)
        return m_page;
    const bool wasBusy = Busy::isBusy();
    if (!wasBusy)
        Busy::set();
    m_page = api->createPage(this, this);
    if (!wasBusy)
        Busy::clear();
    if (!m_page)
        return nullptr;
    m_pageWidget = m_page->widget();
    m_layout->insertWidget(0, m_pageWidget, 1);
    setFocusProxy(m_pageWidget);
    return m_page;
}

void BrowserView::withPage(std::function<void(BrowserEnginePage*)> step)
{
    if (m_page) {
        step(m_page);
        return;
    }
    if (BrowserEngine::isLoading()) {
        // An outer call is loading the engine: the last request waits for it.
        m_deferredStep = std::move(step);
        if (!m_retryQueued) {
            m_retryQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_retryQueued = false;
                if (auto deferred = std::exchange(m_deferredStep, nullptr))
                    withPage(std::move(deferred));
            });
        }
        return;
    }
    if (BrowserEnginePage* page = createPage()) {
        step(page);
        return;
    }
    engineMissing();
}

void BrowserView::engineMissing()
{
    m_loading = false;
    m_bodyPending = false;
    QPointer<BrowserView> self(this);
    if (m_reportsMissingEngine)
        DialogSeam::message(QStringLiteral("Error can not open `%1`").arg(BrowserEngine::libraryName()));
    if (self)
        emit loadFinished(false);
}

void BrowserView::engineLoadStarted()
{
    m_loading = true;
    m_notice->hide();
    emit loadStarted();
}

void BrowserView::engineLoadFinished(bool ok)
{
    m_loading = false;
    if (m_bodyPending && m_page && m_page->url() == QUrl(QStringLiteral("about:blank"))) {
        m_bodyPending = false;
        const QString list = jsonString(m_pendingBody);
        m_pendingBody.clear();
        QPointer<BrowserView> self(this);
        ++m_bodyScripts;
        m_page->runScript(QStringLiteral("document.body.innerHTML = %1[0]; true;").arg(list), [self, ok] {
            if (self && self->m_bodyScripts > 0) {
                --self->m_bodyScripts;
                emit self->loadFinished(ok);
            }
        });
        return;
    }
    emit loadFinished(ok);
}

void BrowserView::enginePrintRequested()
{
    // The page's own window.print(): one print dialog at a time, and none
    // again soon after, so a page printing on a timer cannot stack them.
    const PageDialogTurn turn(m_pageWidget.data(), window());
    if (turn.granted())
        printAsked(window(), true);
}

void BrowserView::enginePrintFinished(bool ok)
{
    // The engine is done with the printer only now.
    QPrinter* printer = m_printer.release();
    if (!ok && printer)
        reportPrintFailure(refusedJob(*printer));
    QTimer::singleShot(0, [printer] { delete printer; });
    emit printFinished(ok);
}

void BrowserView::navigateToFile(const QString& path, bool replaceCurrent)
{
    navigate(fileUrl(path), replaceCurrent);
}

void BrowserView::navigate(const QUrl& url, bool replaceCurrent)
{
    m_bodyPending = false;
    m_requested = url;
    withPage([url, replaceCurrent](BrowserEnginePage* page) {
        // Taking the place of the page in view needs the page's own
        // navigation; a page may only do that towards a local file from a
        // local file.
        if (replaceCurrent && url.isLocalFile() && page->url().isLocalFile() && page->historyCount() > 0) {
            page->replace(url);
            return;
        }
        page->load(url);
    });
}

void BrowserView::setBodyHtml(const QString& html)
{
    m_requested = QUrl(QStringLiteral("about:blank"));
    withPage([this, html](BrowserEnginePage* page) {
        page->stop();
        m_pendingBody = html;
        m_bodyPending = true;
        page->load(m_requested);
    });
}

bool BrowserView::canGoBack() const
{
    return m_page && m_page->canGoBack();
}

bool BrowserView::canGoForward() const
{
    return m_page && m_page->canGoForward();
}

bool BrowserView::back()
{
    if (!canGoBack())
        return false;
    m_page->back();
    return true;
}

bool BrowserView::forward()
{
    if (!canGoForward())
        return false;
    m_page->forward();
    return true;
}

void BrowserView::stop()
{
    if (m_page)
        m_page->stop();
}

void BrowserView::refresh()
{
    if (m_page)
        m_page->reload();
}

void BrowserView::home()
{
    if (m_home.isValid())
        navigate(m_home, true);
}

bool BrowserView::print(QWidget* dialogParent)
{
    return printAsked(dialogParent, false);
}

bool BrowserView::printAsked(QWidget* dialogParent, bool byPage)
{
    if (!m_page || m_printer || m_page->url().isEmpty())
        return false;
    // The printer counts as in use only once the engine has it: a view that
    // goes while the dialog is open leaves nothing to wait for.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPointer<BrowserView> self(this);
    auto dialog = std::make_unique<QPrintDialog>(printer.get(), dialogParent);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    const QPointer<QPrintDialog> alive(dialog.get());
    // The page's own dialog blocks nothing and ends with the page or its
    // window, as its other boxes do; it may go with the window meanwhile.
    const int answer = byPage ? DialogSeam::pageDialog(dialog.get(), dialogParent) : DialogSeam::exec(dialog.get());
    if (!alive)
        dialog.release();
    dialog.reset();
    if (answer != QDialog::Accepted || !self || !m_page || m_printer)
        return false;
    if (const QString problem = printerProblem(*printer); !problem.isEmpty()) {
        reportPrintFailure(problem);
        return false;
    }
    m_printer = std::move(printer);
    m_page->print(m_printer.get());
    return true;
}

QUrl BrowserView::url() const
{
    return m_page ? m_page->url() : QUrl();
}

QString BrowserView::title() const
{
    return m_page ? m_page->title() : QString();
}

void BrowserView::focusPage()
{
    if (m_pageWidget) {
        m_pageWidget->setFocus(Qt::OtherFocusReason);
        if (QWidget* proxy = m_pageWidget->focusProxy())
            proxy->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace tw
