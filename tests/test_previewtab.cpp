// The document window's "&Preview" tab in the real main window: where the
// preview copy goes, that it holds exactly the bytes a save would write,
// that it leaves the document's name and dirty flag alone, that it goes
// again with the source tab or the window, that a file the program did
// not write is never replaced or deleted, and that a preview no longer
// shown stops running.
#include "tests/support/PageProcess.h"
#include "tests/support/Palettes.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TakenDescriptors.h"

#include "components/common/browser/BrowserView.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/OpenFiles.h"
#include "platform/PageDialogGate.h"
#include "platform/PrivateFolder.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/TextCodec.h"
#include "shell/DocumentFiles.h"
#include "shell/HandOvers.h"
#include "shell/MainWindow.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"
#include "shell/commandbars/CommandBarControl.h"

#include <QAccessible>
#include <QDir>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QDockWidget>
#include <QFile>
#include <QSignalSpy>
#include <QWindow>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using tw::test::bytesOf;
using tw::test::writeBytes;
using tw::test::messages;

namespace {

const int kPageTimeout = 60000;

// The message box with the text, while it is shown.
QMessageBox* shownBox(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
            return box;
    return nullptr;
}

// A process's fields after its name in /proc/<pid>/stat (state first).
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = test::bytesOf(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// True when the process descends from this one (the engine's processes,
// the page processes forked from its zygote included).
bool ourDescendant(qint64 pid)
{
    for (int depth = 0; pid > 1 && depth < 16; ++depth) {
        pid = statFields(pid).value(1).toLongLong();
        if (pid == QCoreApplication::applicationPid())
            return true;
    }
    return false;
}

// Processor time (in clock ticks) that the engine's processes used since
// the last call with byProcess.
qint64 rendererTicks(QHash<qint64, qint64>& byProcess)
{
    qint64 total = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !test::bytesOf("/proc/" + entry + "/cmdline").contains("QtWebEngineProcess")
            || !ourDescendant(pid))
            continue;
        const QList<QByteArray> fields = statFields(pid);
        const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
        total += ticks - byProcess.value(pid, ticks);
        byProcess.insert(pid, ticks);
    }
    return total;
}

qint64 rendererTicksOver(int ms)
{
    QHash<qint64, qint64> byProcess;
    rendererTicks(byProcess);
    QTest::qWait(ms);
    return rendererTicks(byProcess);
}

} // namespace

namespace {
const int RenderTimeout = 30000;

enum class Foreign { FileBefore, LinkBefore, ReplacedAfterWrite };
// What became of a copy an ended run left, before the next run previews.
enum class LeftCopy { AsWritten, NotRecorded, BytesChanged, SameBytesOtherFile };

// What Qt does to a shown window that must change the kind of its native
// surface.
struct NativeWindow : QWidget {
    using QWidget::create;
    using QWidget::destroy;
};
void renewNativeWindow(QWidget* window)
{
    void (QWidget::*destroyIt)(bool, bool) = &NativeWindow::destroy;
    void (QWidget::*createIt)(WId, bool, bool) = &NativeWindow::create;
    (window->*destroyIt)(true, true);
    (window->*createIt)(0, true, true);
    window->show();
}

// Counts the events of one type that an object receives.
class EventCount : public QObject {
public:
    EventCount(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};
} // namespace
Q_DECLARE_METATYPE(Foreign)
Q_DECLARE_METATYPE(LeftCopy)

class TestPreviewTab : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    // Untitled windows up to number n; the last one holds the text.
    DocumentWindow* untitled(int n, const QString& text)
    {
        DocumentWindow* w = nullptr;
        for (int i = 0; i < n; ++i)
            w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        return w;
    }

    static QString untitledCopy(int number)
    {
        return untitledCopyFolder(QString::number(number)) + QStringLiteral("/TW4%1_tmpe.html").arg(number);
    }

    // What a run ended by a signal or a crash leaves: its copy on disk and in
    // the record, and a new run that did not write it. A hard link keeps the
    // copy's file while the old run ends and deletes its name.
    void endRunLeavingCopy(const QString& copy)
    {
        const QString held = env.root() + "held.html";
        QFile::remove(held);
        QVERIFY(::link(QFile::encodeName(copy).constData(), QFile::encodeName(held).constData()) == 0);
        const QByteArray record = bytesOf(previewCopyRecordPath());
        QVERIFY(record.contains("TW41_tmpe.html"));
        shell.end();
        QVERIFY(!QFile::exists(copy));
        QVERIFY(PrivateFolder::make(QFileInfo(copy).path()));
        QVERIFY(::link(QFile::encodeName(held).constData(), QFile::encodeName(copy).constData()) == 0);
        QVERIFY(::unlink(QFile::encodeName(held).constData()) == 0);
        writeBytes(previewCopyRecordPath(), record);
        QVERIFY(shell.start());
    }

private slots:
    void init()
    {
        documentHooks() = DocumentHooks{};
        QVERIFY(shell.start());
    }

    void cleanup()
    {
        shell.end();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QDir(AppPaths::userDataPath()).removeRecursively();
        QDir(untitledPreviewFolder()).removeRecursively();
    }

    // Untitled document 5, clean and dirty: its copy lies in a folder of its
    // own, private to the user, away from the program's data files.
    void untitledCopyGoesToItsOwnFolderAndBackAgain_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::newRow("clean") << false;
        QTest::newRow("dirty") << true;
    }
    void untitledCopyGoesToItsOwnFolderAndBackAgain()
    {
        QFETCH(bool, dirty);
        const QString text = QStringLiteral("<html><head><title>Five</title></head>\n<body>caf\u00e9 \u20ac</body></html>\n");
        DocumentWindow* w = untitled(5, text);
        w->dirty = dirty;
        const QString copy = untitledCopy(5);
        QCOMPARE(previewCopyPath(w), copy);
        QVERIFY(!QFile::exists(copy));

        w->doc->setCurrentIndex(1);
        QCOMPARE(bytesOf(copy), text.toUtf8());
        QVERIFY(PrivateFolder::isPrivate(untitledPreviewFolder()));
        QVERIFY(PrivateFolder::isPrivate(untitledCopyFolder("5")));
        QVERIFY(!copy.startsWith(AppPaths::userDataPath()));
        QCOMPARE(QDir(untitledPreviewFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"5"});
        QCOMPARE(QDir(untitledCopyFolder("5")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"TW45_tmpe.html"});
        QCOMPARE(w->dirty, dirty);
        QCOMPARE(w->caption(), QString("Untitled5.htm"));
        QCOMPARE(w->filename, QString("Untitled5.htm"));
        QVERIFY(w->isUntitled());
        QVERIFY(isOwnPreviewCopy(copy));
        QCOMPARE(browserURL(), QUrl::fromLocalFile(copy).toString());
        BrowserView* browser = previewBrowser(w);
        QVERIFY(browser);
        QCOMPARE(browser->objectName(), QString("WebBrowser2"));
        QCOMPARE(browser->requestedUrl(), QUrl::fromLocalFile(copy));
        QVERIFY(messages().isEmpty());

        w->doc->setCurrentIndex(0);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFileInfo::exists(untitledCopyFolder("5")));
        QCOMPARE(w->dirty, dirty);

        // A second preview writes the text as it is now.
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>changed</p>"));
        w->dirty = dirty;
        w->doc->setCurrentIndex(1);
        QCOMPARE(bytesOf(copy), QByteArray("<p>changed</p>"));
        QCOMPARE(w->dirty, dirty);
    }

    // Each untitled document's page is a site of its own: it reads its own
    // copy, never another untitled document's unsaved text.
    void untitledPageReadsOnlyItsOwnCopy()
    {
        DocumentWindow* first = untitled(1, QStringLiteral("<html><body><p>PRIVATE</p></body></html>"));
        first->doc->setCurrentIndex(1);
        QVERIFY(QFile::exists(untitledCopy(1)));
        DocumentWindow* second = untitled(1, QStringLiteral(R"(<html><head><title>reading</title></head><body><script>
const read = url => new Promise(done => {
  const x = new XMLHttpRequest();
  x.onload = () => done(x.status == 200 ? (x.responseText.includes('PRI' + 'VATE') ? 'other' : 'own') : 'refused');
  x.onerror = () => done('refused');
  x.open('GET', url);
  x.send();
});
(async () => {
  const got = [await read('TW42_tmpe.html'), await read('TW41_tmpe.html'), await read('../1/TW41_tmpe.html')];
  document.title = 'done ' + got.join('|');
})();
</script></body></html>)"));
        QCOMPARE(second->Tag.trimmed(), QStringLiteral("2"));
        second->doc->setCurrentIndex(1);
        BrowserView* browser = previewBrowser(second);
        QVERIFY(browser);
        QTRY_VERIFY_WITH_TIMEOUT(browser->title().startsWith("done "), kPageTimeout);
        QCOMPARE(browser->title(), QStringLiteral("done own|refused|refused"));
        // Each folder goes with its document.
        second->dirty = false;
        QVERIFY(second->close());
        QVERIFY(!QFileInfo::exists(untitledCopyFolder("2")));
        QVERIFY(QFile::exists(untitledCopy(1)));
    }

    // A preview that is no longer shown stops: after the source tab is
    // chosen, or another document, its page asks no more boxes, and the
    // document shows its preview again when it is chosen once more.
    void leftPreviewStopsItsPage()
    {
        DocumentWindow* w = untitled(1, "<html><head><title>ticking</title></head><body><script>\n"
                                        "setInterval(() => alert('tick'), 100);\n"
                                        "</script></body></html>");
        const auto ticks = [] { return messages().count(QStringLiteral("tick")); };
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(QTest::qWaitFor([&] { return ticks() > 0; }, kPageTimeout));
        w->doc->setCurrentIndex(DocumentWindow::SourceTab);
        QVERIFY(!browser->engineStarted());
        const int asked = ticks();
        QTest::qWait(PageDialogTurn::kQuietMs + 1000);
        QCOMPARE(ticks(), asked);

        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        QVERIFY(QTest::qWaitFor([&] { return ticks() > asked; }, kPageTimeout));
        DocumentWindow* other = newDocumentWindow();
        QCOMPARE(activeDocument(), other);
        QVERIFY(!browser->engineStarted());
        QCOMPARE(w->doc->currentIndex(), int(DocumentWindow::PreviewTab));
        shell.main()->documents()->setActiveSubWindow(w);
        QVERIFY(browser->engineStarted());
        QCOMPARE(browser->requestedUrl(), QUrl::fromLocalFile(untitledCopy(1)));
    }

    // A page that keeps the processor busy stops using it once left.
    void leftBusyPageStopsUsingTheProcessor()
    {
        DocumentWindow* w = untitled(1, "<html><body><script>while (true) {}</script></body></html>");
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        QVERIFY(QTest::qWaitFor([] { return rendererTicksOver(500) > 20; }, kPageTimeout));
        w->doc->setCurrentIndex(DocumentWindow::SourceTab);
        QVERIFY(QTest::qWaitFor([] { return rendererTicksOver(500) < 5; }, kPageTimeout));
    }

    // With a page's box up the main window's close box is not blocked: it
    // ends the box and asks the program's own questions, with no page box
    // above them.
    void closeWithAPageBoxUpAsksOnlyTheProgramsQuestions()
    {
        DocumentWindow* w = untitled(1, "<html><body><script>\n"
                                        "setTimeout(() => alert('page box'), 0);\n"
                                        "setInterval(() => alert('page again'), 100);\n"
                                        "</script></body></html>");
        w->dirty = true;
        DialogSeam::stopScript();
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        QPointer<QMessageBox> box;
        bool blocked = true;
        bool closed = true;
        bool pageBoxAbove = false;
        bool done = false;
        QStringList asked;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (done || !(box = shownBox(QStringLiteral("page box"))))
                return;
            done = true;
            blocked = QApplication::activeModalWidget() != nullptr;
            DialogSeam::startScript();
            DialogSeam::setBeforeShowing([&] {
                pageBoxAbove = pageBoxAbove || shownBox(QStringLiteral("page box"))
                    || shownBox(QStringLiteral("page again"));
            });
            DialogSeam::answerMessage(MsgCancel);
            DialogSeam::clearEvents();
            closed = shell.main()->close();
            asked = messages();
            DialogSeam::setBeforeShowing(nullptr);
        });
        step.start(20);
        QVERIFY(QTest::qWaitFor([&] { return done; }, kPageTimeout));
        QVERIFY(!blocked);
        QVERIFY(!closed);
        QVERIFY(!pageBoxAbove);
        QVERIFY(!box || !box->isVisible());
        QCOMPARE(asked.size(), 1);
        QVERIFY2(!asked.first().contains(QStringLiteral("page")), qPrintable(asked.first()));
    }

    // A page's box speaks for the page, not the program: its title names the
    // page and it does not carry the program's icon. A file handed over by a
    // second start meanwhile opens at once: the box ends, as it does when
    // another document is chosen.
    void pageBoxNamesThePageAndGivesWayToAHandOver()
    {
        DocumentWindow* w = untitled(1, "<html><body><script>\n"
                                        "setTimeout(() => alert('enter your password'), 0);\n"
                                        "</script></body></html>");
        const QString handed = env.writeFile(QStringLiteral("handed.htm"), "<p>handed over</p>");
        DialogSeam::stopScript();
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        QPointer<QMessageBox> box;
        QString title;
        bool programIcon = true;
        QElapsedTimer sinceHandOver;
        bool opened = false;
        bool answered = false;       // the box was answered here, as a user would
        bool boxUpAtOpen = true;     // the box was still shown when the file opened
        QTimer step;
        // The steps run from a timer: the box's own loop runs meanwhile.
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (!sinceHandOver.isValid()) {
                if (!(box = shownBox(QStringLiteral("enter your password"))))
                    return;
                title = box->windowTitle();
                programIcon = box->windowIcon().cacheKey() == QApplication::windowIcon().cacheKey();
                sinceHandOver.start();
                receiveHandOver({QFile::encodeName(handed)});
                return;
            }
            if (!opened && activeDocument() && activeDocument()->caption() == handed) {
                opened = true;
                boxUpAtOpen = box && box->isVisible();
            }
            // Should the box stay, it is answered at last, as a user would,
            // so that a failing run ends; the file must have opened before.
            if (box && box->isVisible() && sinceHandOver.elapsed() > kPageTimeout / 2) {
                answered = true;
                box->reject();
            }
        });
        step.start(20);
        QVERIFY(QTest::qWaitFor([&] { return opened; }, kPageTimeout));
        DialogSeam::startScript();
        // Opened without an answer to the box, which had ended by then.
        QVERIFY(!answered);
        QVERIFY(!boxUpAtOpen);
        QVERIFY(!box || !box->isVisible());
        QCOMPARE(title, QStringLiteral("The page TW41_tmpe.html says"));
        QVERIFY(!programIcon);
        QVERIFY(!previewBrowser(w)->engineStarted());
    }

    // A page printing on a timer: its print dialog blocks nothing, and it
    // ends as the page's boxes do, when the source tab is chosen or the
    // main window's close box is used (which then asks only the program's
    // own question).
    void pagePrintDialogEndsWithThePage_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("edit tab") << false;
        QTest::newRow("close box") << true;
    }
    void pagePrintDialogEndsWithThePage()
    {
        QFETCH(bool, closeWindow);
        DocumentWindow* w = untitled(1, "<html><body><p>text</p><script>\n"
                                        "setInterval(() => window.print(), 300);\n"
                                        "</script></body></html>");
        w->dirty = true;
        DialogSeam::stopScript();
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        const auto shownPrintDialog = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QPrintDialog*>(top); dialog && dialog->isVisible())
                    return dialog;
            return static_cast<QPrintDialog*>(nullptr);
        };
        QPointer<QPrintDialog> dialog;
        bool blocked = true;
        bool closed = true;
        bool done = false;
        QStringList asked;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, [&] {
            if (done || !(dialog = shownPrintDialog()))
                return;
            done = true;
            blocked = QApplication::activeModalWidget() != nullptr;
            DialogSeam::startScript();
            DialogSeam::clearEvents();
            if (blocked) {
                dialog->reject();
                return;
            }
            if (closeWindow) {
                DialogSeam::answerMessage(MsgCancel);
                closed = shell.main()->close();
                asked = messages();
            } else {
                w->doc->setCurrentIndex(DocumentWindow::SourceTab);
            }
        });
        step.start(20);
        QVERIFY(QTest::qWaitFor([&] { return done; }, kPageTimeout));
        QVERIFY(!blocked);
        QVERIFY(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 1000));
        if (closeWindow) {
            QVERIFY(!closed);
            QCOMPARE(asked.size(), 1);
            QVERIFY2(!asked.first().contains(QStringLiteral("page")), qPrintable(asked.first()));
        } else {
            QVERIFY(!previewBrowser(w)->engineStarted());
            QTest::qWait(PageDialogTurn::kQuietMs + 500);
            QVERIFY(!shownPrintDialog());
        }
    }

    // The preview of an untitled document reads what lies beside it, and
    // nothing of the program's data folder.
    void untitledPreviewReadsNothingOfTheProgramsData()
    {
        writeBytes(AppPaths::userDataPath() + "urls.txt", "DATA-SECRET");
        const QString record = previewCopyRecordPath();
        const QByteArray page = R"(<html><head><title>probing</title></head><body><script>
const xhr = url => new Promise(done => {
  try {
    const x = new XMLHttpRequest();
    x.onload = () => done(x.status == 200 ? 'read ' + x.responseText.slice(0, 20) : 'refused');
    x.onerror = () => done('refused');
    x.open('GET', url);
    x.send();
  } catch (e) { done('refused'); }
});
const framed = url => new Promise(done => {
  const f = document.createElement('iframe');
  f.src = url;
  f.onload = () => { try { done('read ' + f.contentDocument.body.innerText); } catch (e) { done('refused'); } };
  document.body.appendChild(f);
});
(async () => {
  document.title = 'done ' + [await xhr('TW41_tmpe.html'), await xhr('RECORD'), await xhr('URLS'),
                              await framed('RECORD'), await framed('URLS')].join('|');
})();
</script></body></html>)";
        DocumentWindow* w = untitled(1, QString::fromUtf8(QByteArray(page)
                                                              .replace("RECORD", QUrl::fromLocalFile(record).toEncoded())
                                                              .replace("URLS", QUrl::fromLocalFile(AppPaths::userDataPath() + "urls.txt").toEncoded())));
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(QTest::qWaitFor([&] { return browser->title().startsWith("done "); }, kPageTimeout));
        QVERIFY(QFile::exists(record));
        QCOMPARE(browser->title(), QString("done read <html><head><title>p|refused|refused|refused|refused"));
    }

    // The browser engine starts in the page; the main window around it
    // keeps its state and what it stores at exit. Where the engine draws
    // with the GPU, Qt gives the window a new native window of another
    // kind (destroy, then create); the offscreen platform draws without
    // it, so the test renews the window as Qt does there.
    void showingAPageLeavesTheMainWindowAlone()
    {
        const auto stored = [](QLatin1StringView key) { return Settings::get(keys::appMain, keys::secSettings, key); };
        const QStringList placement{stored(keys::mainLeft), stored(keys::mainTop), stored(keys::mainWidth),
                                    stored(keys::mainHeight)};
        MainWindow* main = shell->mainWindow();
        main->setGeometry(40, 50, 700, 500);
        main->showMaximized();
        QTRY_VERIFY(main->isMaximized());
        const QRect normal = main->normalGeometry();

        DocumentWindow* w = untitled(1, QStringLiteral("<p>page</p>"));
        w->doc->setCurrentIndex(1);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(browser && browser->view());
        QSignalSpy loaded(browser, &BrowserView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), RenderTimeout);
        QVERIFY(main->isMaximized());

        renewNativeWindow(main);
        QVERIFY(main->windowHandle());
        QVERIFY(main->windowHandle()->windowStates() & Qt::WindowMaximized);
        QTRY_VERIFY(main->isMaximized());
        QCOMPARE(main->normalGeometry(), normal);

        w->dirty = false;
        shell->runmacro("EXIT");
        shell.end();
        QCOMPARE(stored(keys::windowPosition), QString("2"));
        // Closed maximised: the last normal placement stays stored.
        QCOMPARE((QStringList{stored(keys::mainLeft), stored(keys::mainTop), stored(keys::mainWidth),
                              stored(keys::mainHeight)}),
                 placement);
    }

    // The floating toolbox stays a tool window of the main window when the
    // first page renews the main window's native window: it is linked to the
    // new one and mapped again once that is on screen, so the window manager
    // keeps it above; the toolbox key then hides what is shown.
    void toolWindowsStayAboveARenewedMainWindow()
    {
        MainWindow* main = shell->mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        untitled(1, QStringLiteral("<p>page</p>"));
        shell->runmacro("TOOLBOX|ON");
        QDockWidget* toolbox = main->bars()->band("Toolbox")->dockWidget();
        QVERIFY(toolbox && toolbox->isFloating());
        QVERIFY(QTest::qWaitForWindowExposed(toolbox));
        QCOMPARE(toolbox->windowHandle()->transientParent(), main->windowHandle());

        EventCount shows(toolbox, QEvent::Show);
        renewNativeWindow(main);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(toolbox->windowHandle()->transientParent(), main->windowHandle());
        QTRY_COMPARE(shows.count, 1);
        QVERIFY(toolbox->isVisible());
        QVERIFY(main->bars()->bandVisible("Toolbox"));

        shell->runmacro("TOOLBOX");
        QVERIFY(!toolbox->isVisible());
        shell->runmacro("TOOLBOX");
        QVERIFY(toolbox->isVisible());
        QCOMPARE(toolbox->windowHandle()->transientParent(), main->windowHandle());
    }

    // A saved file: the copy lies beside it, holds the bytes a save writes
    // (here the file's own Windows-1252 bytes and CR LF), and renders from
    // a folder and a name with "#" and blanks in them.
    void savedDocumentCopyLiesBesideItsFile()
    {
        const QByteArray bytes = "<html><head><title>Caf\xe9 #1</title></head>\r\n<body>\x93quoted\x94</body></html>\r\n";
        const QString file = env.writeFile("my site #1/page one.htm", bytes);
        QVERIFY(openFileByPath(file));
        DocumentWindow* w = activeDocument();
        QVERIFY(w);
        const QString copy = QFileInfo(file).absolutePath() + "/TW4" + w->Tag + "_tmpe.html";
        QCOMPARE(previewCopyPath(w), copy);

        w->doc->setCurrentIndex(1);
        QCOMPARE(bytesOf(copy), bytes);
        QVERIFY(!w->dirty);
        QCOMPARE(w->caption(), file);
        QCOMPARE(w->filename, file);
        QCOMPARE(bytesOf(file), bytes);
        BrowserView* browser = previewBrowser(w);
        QCOMPARE(browser->requestedUrl().toLocalFile(), copy);
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QString::fromUtf8("Caf\u00e9 #1"), RenderTimeout);

        // Closing the window takes its copy with it.
        QVERIFY(w->close());
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(bytesOf(file), bytes);
    }

    // The desktop's browser, started after a preview (F4), holds the
    // standard descriptors alone, none of the web engine's, and the
    // environment the test program was started with, not the variables set
    // for the engine since.
    void browserStartedAfterAPreviewGetsAShellsProcessState()
    {
        const QString record = env.root() + "process-state";
        env.writeFile("data/applications/recorder.desktop",
                      "[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" TW_RECORD_PROCESS_STATE "\" \""
                          + QFile::encodeName(record) + "\" %u\n");
        env.writeFile("config/mimeapps.list", "[Default Applications]\ntext/html=recorder.desktop;\n");
        QVERIFY(openFileByPath(env.writeFile("site/page.htm", "<title>shown</title><p>page</p>")));
        DocumentWindow* w = activeDocument();
        w->doc->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(previewBrowser(w)->title(), QString("shown"), RenderTimeout);

        shell->runmacro("EXTERNALBROWSER");
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
        const QByteArray state = bytesOf(record);
        const qsizetype split = state.indexOf("\n\n");
        QVERIFY(split >= 0);
        QStringList numbers;
        for (const QByteArray& line : state.left(split).split('\n'))
            numbers << QString::fromUtf8(line.left(line.indexOf(' ')));
        QVERIFY2(numbers == (QStringList{"0", "1", "2"}), state.left(split).constData());

        // What the kernel keeps of this process's start, against what the
        // browser got: nothing more, nothing less.
        const auto entries = [](const QByteArray& block) {
            QByteArrayList list = block.split('\0');
            list.removeAll(QByteArray());
            std::sort(list.begin(), list.end());
            return list;
        };
        const QByteArrayList given = entries(state.mid(split + 2));
        const QByteArrayList atStart = entries(bytesOf("/proc/self/environ"));
        QByteArrayList gained;
        QByteArrayList lost;
        std::set_difference(given.begin(), given.end(), atStart.begin(), atStart.end(), std::back_inserter(gained));
        std::set_difference(atStart.begin(), atStart.end(), given.begin(), given.end(), std::back_inserter(lost));
        QCOMPARE(gained.join(' '), QByteArray());
        QCOMPARE(lost.join(' '), QByteArray());
    }

    // The preview shows the document's text, edits not yet saved included,
    // in the document's own encoding, though the page names no charset.
    void previewShowsTheDocumentsText_data()
    {
        QTest::addColumn<QByteArray>("file");   // empty: an untitled document
        QTest::addColumn<int>("encoding");
        QTest::newRow("untitled, UTF-8") << QByteArray() << int(TextEncoding::Utf8);
        QTest::newRow("Windows-1252 file") << QByteArray("<p>caf\xe9</p>") << int(TextEncoding::Windows1252);
        QTest::newRow("UTF-8 file") << QByteArray("<p>caf\xc3\xa9</p>") << int(TextEncoding::Utf8);
    }
    void previewShowsTheDocumentsText()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        const QString text = QString::fromUtf8("<p id=\"p\">£2.50 Café “quoted”</p><script>\n"
                                               "document.title = 'shown ' + document.getElementById('p').textContent;\n"
                                               "</script>\n");
        DocumentWindow* w = nullptr;
        if (file.isEmpty()) {
            w = untitled(1, QStringLiteral("<p>old</p>"));
        } else {
            QVERIFY(openFileByPath(env.writeFile("charset/page.htm", file)));
            w = activeDocument();
        }
        w->txtTextNew->setTextAsOneStep(text);
        QCOMPARE(int(documentFormat(w).encoding), encoding);

        w->doc->setCurrentIndex(1);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(browser);
        QTRY_VERIFY_WITH_TIMEOUT(browser->title().startsWith("shown "), RenderTimeout);
        QCOMPARE(browser->title(), QString::fromUtf8("shown £2.50 Café “quoted”"));
    }

    // The bar below the preview, which names a file the page asked for in
    // vain, is drawn in the desktop palette's own colours, dark or light,
    // whatever ground the tab gives the page; a file name holding markup is
    // shown as written. Read from what is drawn where the bar stands, and
    // from what the bar reads out (as to a screen reader).
    void outsideSiteNoticeReadsInEitherPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void outsideSiteNoticeReadsInEitherPalette()
    {
        QFETCH(bool, dark);
        const QPalette original = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        if (dark)
            QApplication::setPalette(test::darkPalette());
        const QString data = env.writeFile("marked/data/<b>bold&amp;.json", "1");
        QVERIFY(openFileByPath(env.writeFile("marked/pages/a.html", R"(<html><head><title>loading</title></head>
<body><script>
const r = new XMLHttpRequest();
r.onloadend = () => { document.title = 'done'; };
r.open('GET', '../data/' + encodeURIComponent('<b>bold&amp;.json'));
r.send();
</script></body></html>)")));
        DocumentWindow* w = activeDocument();
        w->doc->setCurrentIndex(1);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(browser);
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QStringLiteral("done"), RenderTimeout);
        QTRY_VERIFY(!browser->notice().isEmpty());
        auto* notice = browser->findChild<QLabel*>(QStringLiteral("pageNotice"));
        QVERIFY(notice);

        QColor ground;
        const double furthest = test::drawnContrast(notice, &ground);
        QVERIFY2(furthest >= 4.5, qPrintable(QStringLiteral("text at most %1:1 against %2")
                                                 .arg(furthest, 0, 'f', 1)
                                                 .arg(ground.name())));

        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(notice);
        const QString read = reader ? reader->text(QAccessible::Name) : QString();
        QVERIFY2(read.contains(data), qPrintable(read));
    }

    // A preview whose page process dies (a crash, or memory run out) says
    // so below the page instead of standing blank, and the tab's Refresh or
    // the next preview shows the page afresh, without the word.
    void deadPreviewIsToldAndShownAgain_data()
    {
        QTest::addColumn<bool>("byRefresh");
        QTest::newRow("Refresh") << true;
        QTest::newRow("preview again") << false;
    }
    void deadPreviewIsToldAndShownAgain()
    {
        QFETCH(bool, byRefresh);
        DocumentWindow* w = untitled(1, QStringLiteral("<html><head><title>alive</title></head><body>x</body></html>"));
        w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        BrowserView* browser = previewBrowser(w);
        QVERIFY(browser);
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QStringLiteral("alive"), kPageTimeout);
        const qint64 pid = test::pageProcessPid(*browser);
        QVERIFY(pid > 0 && pid != ::getpid());
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        auto* notice = browser->findChild<QLabel*>(QStringLiteral("pageNotice"));
        QVERIFY(notice);
        QVERIFY2(QTest::qWaitFor([&] { return notice->isVisible(); }, kPageTimeout), "nothing told");
        QVERIFY2(browser->notice().contains(QStringLiteral("stopped")), qPrintable(browser->notice()));
        QVERIFY(!browser->isLoading());

        w->txtTextNew->setTextClearingUndo(
            QStringLiteral("<html><head><title>shown again</title></head><body>y</body></html>"));
        if (byRefresh) {
            // Refresh reads the copy as the last preview wrote it.
            writeBytes(untitledCopy(1), w->txtTextNew->text().toUtf8());
            auto* refresh = w->findChild<QPushButton*>(QStringLiteral("cmdRefresh"));
            QVERIFY(refresh);
            refresh->click();
        } else {
            w->doc->setCurrentIndex(DocumentWindow::SourceTab);
            w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
        }
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QStringLiteral("shown again"), kPageTimeout);
        QVERIFY(!notice->isVisible());
        QCOMPARE(browser->notice(), QString());
        QVERIFY(messages().isEmpty());
    }

    void aFileTheProgramDidNotWriteIsLeftAlone_data()
    {
        QTest::addColumn<Foreign>("foreign");
        QTest::newRow("file there before") << Foreign::FileBefore;
        QTest::newRow("link there before") << Foreign::LinkBefore;
        QTest::newRow("copy replaced after the write") << Foreign::ReplacedAfterWrite;
    }
    void aFileTheProgramDidNotWriteIsLeftAlone()
    {
        QFETCH(Foreign, foreign);
        const QString copy = untitledCopy(1);
        const QString target = env.root() + "target.html";
        const QByteArray theirs = "someone else's page";
        writeBytes(target, theirs);
        QVERIFY(PrivateFolder::make(untitledPreviewFolder()));
        QVERIFY(PrivateFolder::make(untitledCopyFolder("1")));
        if (foreign == Foreign::FileBefore)
            writeBytes(copy, theirs);
        else if (foreign == Foreign::LinkBefore)
            QVERIFY(QFile::link(target, copy));

        DocumentWindow* w = untitled(1, QStringLiteral("<p>mine</p>"));
        w->dirty = true;
        w->doc->setCurrentIndex(1);
        if (foreign == Foreign::ReplacedAfterWrite) {
            QCOMPARE(bytesOf(copy), QByteArray("<p>mine</p>"));
            QFile::remove(copy);
            writeBytes(copy, theirs);
            w->doc->setCurrentIndex(0);
            QVERIFY(messages().isEmpty());
        } else {
            // Refused: told why, then the usual failure, and back to the source.
            QCOMPARE(messages().size(), 2);
            QVERIFY(messages().at(0).contains(copy));
            QCOMPARE(messages().at(1), QString("Could not save Preview!"));
            QCOMPARE(w->doc->currentIndex(), 0);
            QVERIFY(!previewBrowser(w) || previewBrowser(w)->requestedUrl().isEmpty());
        }
        QVERIFY(w->dirty);
        QCOMPARE(bytesOf(copy), theirs);
        QCOMPARE(bytesOf(target), theirs);
        QCOMPARE(QFileInfo(copy).isSymLink(), foreign == Foreign::LinkBefore);

        // Neither the window's unload nor the main window's touches it.
        w->dirty = false;
        QVERIFY(w->close());
        shell.end();
        QCOMPARE(bytesOf(copy), theirs);
        QCOMPARE(bytesOf(target), theirs);
    }

    // A copy that an ended run left is replaced by the next preview, as long
    // as the record describes it as it is now: another file of that name, or
    // the same file with other bytes, is kept, and the message names it.
    void copyLeftByAnEndedRun_data()
    {
        QTest::addColumn<LeftCopy>("left");
        QTest::newRow("as written: replaced") << LeftCopy::AsWritten;
        QTest::newRow("not in the record: kept") << LeftCopy::NotRecorded;
        QTest::newRow("bytes changed since: kept") << LeftCopy::BytesChanged;
        QTest::newRow("same bytes in another file: kept") << LeftCopy::SameBytesOtherFile;
    }
    void copyLeftByAnEndedRun()
    {
        QFETCH(LeftCopy, left);
        const QString copy = untitledCopy(1);
        QByteArray leftBytes = "<p>first run</p>";
        untitled(1, QString::fromLatin1(leftBytes))->doc->setCurrentIndex(1);
        QCOMPARE(bytesOf(copy), leftBytes);
        endRunLeavingCopy(copy);
        if (QTest::currentTestFailed())
            return;

        if (left == LeftCopy::NotRecorded) {
            QVERIFY(QFile::remove(previewCopyRecordPath()));
        } else if (left == LeftCopy::BytesChanged) {
            // In place: the same file and size, other bytes.
            leftBytes = "<p>FIRST run</p>";
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(leftBytes), leftBytes.size());
        } else if (left == LeftCopy::SameBytesOtherFile) {
            writeBytes(copy + ".new", leftBytes);
            QVERIFY(::rename(QFile::encodeName(copy + ".new").constData(), QFile::encodeName(copy).constData()) == 0);
        }

        DocumentWindow* w = untitled(1, QStringLiteral("<p>second run</p>"));
        w->doc->setCurrentIndex(1);
        if (left == LeftCopy::AsWritten) {
            QVERIFY(messages().isEmpty());
            QCOMPARE(w->doc->currentIndex(), 1);
            QCOMPARE(bytesOf(copy), QByteArray("<p>second run</p>"));
            w->doc->setCurrentIndex(0);
            QVERIFY(!QFile::exists(copy));
            // Nothing is left to remember.
            QVERIFY(!QFile::exists(previewCopyRecordPath()));
            return;
        }
        QCOMPARE(messages().size(), 2);
        QCOMPARE(messages().at(0), QString("The file '%1' was not made by Tarnwick, so the preview does not replace "
                                           "it. Rename or remove it to preview this document.")
                                       .arg(copy));
        QCOMPARE(messages().at(1), QString("Could not save Preview!"));
        QCOMPARE(w->doc->currentIndex(), 0);
        QCOMPARE(bytesOf(copy), leftBytes);
        shell.end();
        QCOMPARE(bytesOf(copy), leftBytes);
    }

    // A copy is never readable by more people than its document.
    void copyTakesTheDocumentsPermissions_data()
    {
        QTest::addColumn<int>("documentMode"); // 0: untitled
        QTest::addColumn<int>("copyMode");
        QTest::newRow("private") << 0600 << 0600;
        QTest::newRow("group may read") << 0640 << 0640;
        QTest::newRow("read-only private") << 0400 << 0400;
        QTest::newRow("untitled") << 0 << 0600;
    }
    void copyTakesTheDocumentsPermissions()
    {
        QFETCH(int, documentMode);
        QFETCH(int, copyMode);
        DocumentWindow* w = nullptr;
        if (documentMode) {
            const QString file = env.writeFile(QStringLiteral("modes/%1.htm").arg(documentMode, 0, 8), "<p>x</p>");
            QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(documentMode)) == 0);
            QVERIFY(openFileByPath(file));
            w = activeDocument();
        } else {
            w = untitled(1, QStringLiteral("<p>x</p>"));
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        DialogSeam::clearEvents();
        for (int round = 0; round < 2; ++round) {
            // The second round replaces the program's own copy.
            w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>%1</p>").arg(round));
            w->doc->setCurrentIndex(1);
            QVERIFY(messages().isEmpty());
            QCOMPARE(bytesOf(previewCopyPath(w)), QStringLiteral("<p>%1</p>").arg(round).toUtf8());
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(previewCopyPath(w)).constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 07777), copyMode & int(~mask));
            w->doc->setCurrentIndex(0);
        }
        QVERIFY(!QFile::exists(previewCopyPath(w)));
    }

    // The copy is made exclusively: an entry that turns up at its name after
    // the check is neither written through, followed nor replaced, and a
    // write that fails part-way leaves no copy.
    void copyIsCreatedExclusively_data()
    {
        QTest::addColumn<QString>("inTheWay"); // "file", "link", "dangling link" or "" (disk full)
        QTest::newRow("file") << "file";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("disk full part-way") << "";
    }
    void copyIsCreatedExclusively()
    {
        QFETCH(QString, inTheWay);
        DocumentWindow* w = untitled(1, QStringLiteral("<p>mine</p>"));
        const QString copy = untitledCopy(1);
        const QString target = env.root() + "target.html";
        QFile::remove(target);
        QVERIFY(QDir().mkpath(untitledCopyFolder("1")));
        if (inTheWay == "file") {
            writeBytes(copy, "theirs");
        } else if (inTheWay == "link") {
            writeBytes(target, "theirs");
            QVERIFY(QFile::link(target, copy));
        } else if (inTheWay == "dangling link") {
            QVERIFY(QFile::link(target, copy));
        }
        std::optional<DocumentWriteStep> realStep;
        if (inTheWay.isEmpty())
            realStep = setDocumentWriteStep([](QFileDevice& file, QByteArrayView bytes) {
                file.write(bytes.data(), bytes.size() / 2);
                return QStringLiteral("No space left on device");
            });
        const bool written = writeDocumentCopy(w, copy, 0600, true);
        if (realStep)
            setDocumentWriteStep(*realStep);
        QVERIFY(!written);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().contains(copy));
        if (inTheWay.isEmpty()) {
            QVERIFY(!QFileInfo(copy).exists());
        } else {
            QCOMPARE(QFileInfo(copy).isSymLink(), inTheWay != "file");
            QCOMPARE(bytesOf(inTheWay == "file" ? copy : target),
                     inTheWay == "dangling link" ? QByteArray("<missing>") : QByteArray("theirs"));
            QFile::remove(copy);
        }
    }

    void folderThatTakesNoCopySaysCouldNotSavePreview_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("folder gone") << false;
        QTest::newRow("folder read-only") << true;
    }
    void folderThatTakesNoCopySaysCouldNotSavePreview()
    {
        QFETCH(bool, readOnly);
        if (readOnly && ::geteuid() == 0)
            QSKIP("permissions do not bind root");
        const QString file = env.writeFile("locked/page.htm", "<p>x</p>");
        const QString folder = QFileInfo(file).absolutePath();
        QVERIFY(openFileByPath(file));
        DocumentWindow* w = activeDocument();
        if (readOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        else
            QVERIFY(QDir(folder).removeRecursively());
        DialogSeam::clearEvents();
        w->doc->setCurrentIndex(1);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(messages(), QStringList{"Could not save Preview!"});
        QCOMPARE(w->doc->currentIndex(), 0);
        QVERIFY(!QFile::exists(previewCopyPath(w)));
        QVERIFY(!w->dirty);
    }

    // With every descriptor the process may hold taken (by another user's
    // connections, say), the preview copy is still written, as a save is;
    // a copy that cannot be written is told in a box with room to draw.
    void previewWithEveryDescriptorTaken_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("copy written") << false;
        QTest::newRow("folder gone") << true;
    }
    void previewWithEveryDescriptorTaken()
    {
        QFETCH(bool, folderGone);
        prepareOpenFiles();
        const QString file = env.writeFile("starved/page.htm", "<p>saved</p>");
        QVERIFY(openFileByPath(file));
        DocumentWindow* w = activeDocument();
        w->txtTextNew->setTextAsOneStep(QStringLiteral("<p>typed</p>"));
        if (folderGone)
            QVERIFY(QDir(QFileInfo(file).absolutePath()).removeRecursively());
        DialogSeam::clearEvents();
        int roomAtTheBox = -1;
        CopyWrite written = CopyWrite::Failed;
        {
            const test::TakenDescriptors taken(1024);
            QCOMPARE(taken.error(), EMFILE);
            const auto unhook = qScopeGuard([] { DialogSeam::setBeforeShowing({}); });
            DialogSeam::setBeforeShowing([&roomAtTheBox] { roomAtTheBox = test::descriptorsFree(4); });
            // Only the failure reaches the page, which the engine cannot
            // start without descriptors of its own.
            if (folderGone)
                w->doc->setCurrentIndex(1);
            else
                written = writePreviewCopy(w, previewCopyPath(w), true);
        }
        if (folderGone) {
            QCOMPARE(messages(), QStringList{"Could not save Preview!"});
            QCOMPARE(roomAtTheBox, 4);
            QCOMPARE(w->doc->currentIndex(), 0);
        } else {
            QCOMPARE(messages(), QStringList());
            QVERIFY(written == CopyWrite::Written);
            QCOMPARE(bytesOf(previewCopyPath(w)), QByteArray("<p>typed</p>"));
            deletePreviewCopy(w);
            QVERIFY(!QFile::exists(previewCopyPath(w)));
        }
        QVERIFY(w->dirty);
    }

    // Copies of windows that never closed go with the main window.
    void copiesGoWithTheMainWindow()
    {
        DocumentWindow* first = untitled(1, QStringLiteral("<p>1</p>"));
        first->doc->setCurrentIndex(1);
        DocumentWindow* second = untitled(1, QStringLiteral("<p>2</p>"));
        second->doc->setCurrentIndex(1);
        QVERIFY(QFile::exists(untitledCopy(1)));
        QVERIFY(QFile::exists(untitledCopy(2)));
        shell.end();
        QVERIFY(!QFile::exists(untitledCopy(1)));
        QVERIFY(!QFile::exists(untitledCopy(2)));
        QVERIFY(QDir(untitledPreviewFolder()).isEmpty());
    }
};

TW_TEST_MAIN(TestPreviewTab)

#include "test_previewtab.moc"
