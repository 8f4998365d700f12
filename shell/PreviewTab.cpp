#include "shell/PreviewTab.h"

#include "components/common/browser/BrowserView.h"
#include "editor/DocumentWindow.h"
#include "platform/DialogSeam.h"
#include "platform/OpenFiles.h"
#include "shell/DocumentFiles.h"
#include "shell/FaultReport.h"
#include "shell/MainWindow.h"
#include "model/FileTypeList.h"
#include "platform/PageSite.h"
#include "platform/PathUtils.h"
#include "platform/PrivateFolder.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

const char* const kPreviewFile = "previewFile";
const char* const kWired = "twPreviewWired";

// A copy is never readable by more people than the document it shows.
mode_t copyMode(const DocumentWindow* window)
{
    const QString caption = window->caption();
    struct stat st {};
    if (QDir::isAbsolutePath(caption) && ::stat(QFile::encodeName(caption).constData(), &st) == 0)
        return st.st_mode & 0666;
    return 0600;
}

BrowserView* ensureBrowser(DocumentWindow* window)
{
    if (BrowserView* browser = previewBrowser(window))
        return browser;
    QWidget* page = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    if (!page)
        page = window->doc->widget(1);
    auto* browser = new BrowserView(page);
    browser->setObjectName(QStringLiteral("WebBrowser2"));
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->addWidget(browser, 1);
    else if (page->layout())
        page->layout()->addWidget(browser);
    return browser;
}

// A page or another user's connections may hold every other descriptor:
// the box's fonts and window need a few to be drawn at all.
void tellPreviewFailure(const QString& text)
{
    withReservedDescriptors([&text] { DialogSeam::message(text, MsgButtons::Ok); });
}

// A page that is no longer shown stops running.
void endPreviewPage(DocumentWindow* window)
{
    if (BrowserView* browser = previewBrowser(window))
        browser->endPage();
}

void tabChanged(DocumentWindow* window, int index)
{
    try {
        if (index == DocumentWindow::SourceTab) {
            endPreviewPage(window);
            deletePreviewCopy(window);
        }
        else if (index == DocumentWindow::PreviewTab)
            showDocumentPreview(window);
    } catch (const std::exception& e) {
        reportFault({.Number = 440,
                     .Type = QStringLiteral("HTML Preview Fault"),
                     .Location = QStringLiteral("Sub - doc_Click"),
                     .Command = QString::fromLocal8Bit(e.what()),
                     .Notes = QStringLiteral("Please report to the people who supplied Tarnwick."),
                     .Serious = QStringLiteral("Recoverable Fault"),
                     .Module = QStringLiteral("Document")});
    }
}

void wire(DocumentWindow* window)
{
    if (!window || window->property(kWired).toBool())
        return;
    window->setProperty(kWired, true);
    QObject::connect(window->doc, &QTabWidget::currentChanged, window,
                     [window](int index) { tabChanged(window, index); });
    if (auto* refresh = window->findChild<QPushButton*>(QStringLiteral("cmdRefresh"))) {
        QObject::connect(refresh, &QPushButton::clicked, window, [window] {
            if (BrowserView* browser = previewBrowser(window))
                browser->refresh();
        });
    }
}

// Wires each document window as the document area takes it in.
class PreviewTabWiring : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            wire(qobject_cast<DocumentWindow*>(static_cast<QChildEvent*>(event)->child()));
        return QObject::eventFilter(watched, event);
    }
};

// Only the active document's preview runs: the others end, and the active
// one shows again when its preview tab is chosen.
void documentActivated(QMdiArea* area, QMdiSubWindow* active)
{
    // No window at all means the program lost the focus, perhaps to a page's box.
    if (!active)
        return;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        auto* window = qobject_cast<DocumentWindow*>(sub);
        if (!window || window == active)
            continue;
        endPreviewPage(window);
    }
    auto* window = qobject_cast<DocumentWindow*>(active);
    BrowserView* browser = previewBrowser(window);
    if (browser && !browser->engineStarted() && window->doc->currentIndex() == DocumentWindow::PreviewTab)
        showDocumentPreview(window);
}

} // namespace

QString previewCopyPath(const DocumentWindow* window)
{
    const QString name = QStringLiteral("TW4") + window->Tag.trimmed() + QStringLiteral("_tmpe.html");
    const QString caption = window->caption();
    if (QDir::isAbsolutePath(caption))
        return addslash(QFileInfo(caption).absolutePath()) + name;
    // A folder of its own, which a page's script may read all of.
    return addslash(untitledCopyFolder(window->Tag.trimmed())) + name;
}

QString& browserURL()
{
    static QString url;
    return url;
}

namespace {

CopyWrite writeCopyHere(DocumentWindow* window, const QString& path, bool quiet)
{
    // An untitled document's folder is made for its copy, private to the
    // user, and goes again with it.
    const QString folder = QFileInfo(path).path();
    const bool untitledFolder = QFileInfo(folder).path() == untitledPreviewFolder();
    if (untitledFolder && !(PrivateFolder::make(untitledPreviewFolder()) && PrivateFolder::make(folder)))
        return CopyWrite::Failed;
    // The copy keeps the document's name, caption and dirty flag.
    const CopyWrite written =
        replaceOwnCopy(path, [&] { return writeDocumentCopy(window, path, copyMode(window), quiet); });
    if (untitledFolder && written == CopyWrite::Failed)
        ::rmdir(QFile::encodeName(folder).constData());
    return written;
}

} // namespace

CopyWrite writePreviewCopy(DocumentWindow* window, const QString& path, bool quiet)
{
    // Written as a save is: whatever holds the other descriptors.
    CopyWrite written = CopyWrite::Failed;
    withReservedDescriptors([&] { written = writeCopyHere(window, path, quiet); });
    return written;
}

BrowserView* previewBrowser(const DocumentWindow* window)
{
    return window ? window->findChild<BrowserView*>(QStringLiteral("WebBrowser2")) : nullptr;
}

bool showDocumentPreview(DocumentWindow* window)
{
    if (!window)
        return false;
    const QString path = previewCopyPath(window);
    window->setProperty(kPreviewFile, path);

    const CopyWrite written = writePreviewCopy(window, path, true);
    if (written == CopyWrite::Foreign) {
        tellPreviewFailure(QStringLiteral("The file '%1' was not made by Tarnwick, so the preview does not "
                                          "replace it. Rename or remove it to preview this document.")
                               .arg(path));
    }
    if (written != CopyWrite::Written) {
        tellPreviewFailure(QStringLiteral("Could not save Preview!"));
        window->doc->setCurrentIndex(DocumentWindow::SourceTab);
        return false;
    }

    const QUrl url = QUrl::fromLocalFile(path);
    browserURL() = url.toString();
    ensureBrowser(window)->navigate(url);
    return true;
}

void deletePreviewCopy(DocumentWindow* window)
{
    if (!window)
        return;
    try {
        const QString before = window->property(kPreviewFile).toString();
        const QString path = previewCopyPath(window);
        window->setProperty(kPreviewFile, path);
        // The copy written before a Save As renamed the document goes too.
        if (!before.isEmpty() && before != path)
            removeOwnCopy(before);
        removeOwnCopy(path);
    } catch (...) {
        // Deleting a copy never fails the caller.
    }
}

void installPreviewTab(MainWindow* main)
{
    PageSite::setWorkFolderSource([] { return workFolders().htmlFolder; });
    documentHooks().deletePreviewCopy = [](DocumentWindow* window) { deletePreviewCopy(window); };
    if (!main)
        return;
    QMdiArea* area = main->documents();
    area->viewport()->installEventFilter(new PreviewTabWiring(area));
    QObject::connect(area, &QMdiArea::subWindowActivated, area,
                     [area](QMdiSubWindow* active) { documentActivated(area, active); });
    for (QMdiSubWindow* sub : area->subWindowList())
        wire(qobject_cast<DocumentWindow*>(sub));
    QObject::connect(main, &QObject::destroyed, [] { deleteOwnPreviewCopies(); });
}

} // namespace tw
