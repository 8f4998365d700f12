// The web engine is loaded the first time a page is shown: a start that shows
// no page never maps it or a GL driver; pages show with every logging
// category on and without a GL integration; a missing or broken engine
// library is reported without harm to the editor; requests that overlap the
// engine's first load leave no crash and no hourglass behind.
//
// Each case runs in a process of its own (this executable, started again
// with TW_ENGINE_CHILD naming the case), because loading the engine, and
// failing to, is final for a process.
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/PreviewClient.h"
#include "components/common/browser/BrowserView.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/BrowserEngine.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "shell/DocumentFiles.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"
#include "tools/ConfigBrowsersDialog.h"

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace tw;

namespace {
const int RenderTimeout = 60000;
const char* const kChildVar = "TW_ENGINE_CHILD";
const char* const kLibraryVar = "TW_ENGINE_CHILD_LIBRARY";

// Child side: each check that fails is written out and fails the process.
int g_failures = 0;
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "CHECK FAILED: %s\n", what);
        ++g_failures;
    }
}

// The engine's and the GL drivers' libraries among the process's mappings.
QStringList engineMappings()
{
    static const QRegularExpression engine(QStringLiteral(
        "WebEngine|libQt6Quick|mesa|_dri\\.so|libgallium|libglapi|libLLVM"), QRegularExpression::CaseInsensitiveOption);
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        if (engine.match(text).hasMatch() && !found.contains(text.section(QLatin1Char(' '), -1)))
            found << text.section(QLatin1Char(' '), -1);
    }
    return found;
}

DocumentWindow* documentWith(const QString& text)
{
    DocumentWindow* w = newDocumentWindow();
    w->txtTextNew->setTextClearingUndo(text);
    return w;
}

// The help viewer's browser. Each component library carries its own copy of
// the browser class, so the test reaches theirs by name, signal and property.
QWidget* helpBrowser()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* browser = top->findChild<QWidget*>(QStringLiteral("helpBrowser")); browser && top->isVisible())
            return browser;
    return nullptr;
}

bool waitLoaded(QSignalSpy& spy)
{
    if (spy.isEmpty() && !spy.wait(RenderTimeout))
        return false;
    return spy.first().first().toBool();
}

// The preview component's window: whether its page rendered, and the
// messages it gave.
bool previewComponentRenders(const QString& html)
{
    auto window = Components::create(preview::kProgId);
    if (!window)
        return false;
    bool rendered = false;
    DialogSeam::answerDialog([&](QDialog* dialog) {
        auto* browser = dialog->findChild<QWidget*>(QStringLiteral("WebBrowser1"));
        // Without the engine the load has already failed, before the window showed.
        if (browser && browser->property("engineStarted").toBool()) {
            QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
            rendered = waitLoaded(loaded);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        return int(QDialog::Rejected);
    });
    preview::setText(window.get(), html);
    preview::open(window.get(), AppPaths::appPath());
    return rendered;
}

// Starting with no file and closing.
void childEmptyStart()
{
    QStringList seen;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen << engineMappings(); });
    sampler.start(20);
    {
        Shell shell;
        check(shell.start(), "start");
        QTest::qWaitForWindowExposed(shell.mainWindow());
        QTest::qWait(1000);
        seen << engineMappings();
        shell.runmacro(QStringLiteral("EXIT"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seen << engineMappings();
    seen.removeDuplicates();
    for (const QString& lib : seen)
        std::fprintf(stderr, "mapped: %s\n", qPrintable(lib));
    check(seen.isEmpty(), "no engine or GL driver mapped");
    check(!BrowserEngine::isLoaded(), "engine not loaded");
}

const QString kPage = QStringLiteral("<html><head><title>Shown</title></head><body><p>page</p></body></html>");

// The preview tab, the help viewer and the preview component each show a page.
void childShowPages()
{
    Shell shell;
    check(shell.start(), "start");
    // What the start itself reported is not what these checks are about.
    DialogSeam::clearEvents();
    DocumentWindow* w = documentWith(kPage);
    w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
    BrowserView* tab = previewBrowser(w);
    QSignalSpy tabLoaded(tab, &BrowserView::loadFinished);
    check(waitLoaded(tabLoaded), "preview tab shows its page");
    QTRY_COMPARE_WITH_TIMEOUT(tab ? tab->title() : QString(), QStringLiteral("Shown"), RenderTimeout);
    check(tab && tab->title() == QStringLiteral("Shown"), "preview tab's title");

    check(openHelpPage(QStringLiteral("110")), "help opens");
    QWidget* help = helpBrowser();
    check(help, "help viewer shown");
    if (help) {
        QSignalSpy helpLoaded(help, SIGNAL(loadFinished(bool)));
        check(waitLoaded(helpLoaded), "help page shows");
        QTRY_VERIFY_WITH_TIMEOUT(!help->property("title").toString().isEmpty(), RenderTimeout);
        check(!help->property("title").toString().isEmpty(), "help page's title");
        // Its page goes before the engine's profile does, at exit.
        help->window()->close();
    }
    check(previewComponentRenders(kPage), "preview component renders");
    if (qgetenv("QT_XCB_GL_INTEGRATION") == "none")
        check(qgetenv("QT_QUICK_BACKEND") == "software", "software scene graph without GL");
    check(test::messages().isEmpty(), "no messages");
    check(!Busy::isBusy(), "no hourglass left");
    w->dirty = false;
    shell.runmacro(QStringLiteral("EXIT"));
}

// The engine's library is missing or broken.
void childMissingLibrary()
{
    BrowserEngine::setLibraryFile(qEnvironmentVariable(kLibraryVar));
    const QString missing = QStringLiteral("Error can not open `twwebview.so`");
    Shell shell;
    check(shell.start(), "start");
    // What the start itself reported is not what these checks are about.
    DialogSeam::clearEvents();
    DocumentWindow* w = documentWith(kPage);
    w->doc->setCurrentIndex(DocumentWindow::PreviewTab);
    check(test::messages() == QStringList{missing}, "preview tab names the missing library");
    check(!Busy::isBusy(), "no hourglass after the preview tab");

    // The editor goes on as before.
    w->doc->setCurrentIndex(DocumentWindow::SourceTab);
    w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>still editing</p>"));
    check(w->txtTextNew->text() == QStringLiteral("<p>still editing</p>"), "editor unaffected");

    DialogSeam::clearEvents();
    openHelpPage(QStringLiteral("110"));
    check(test::messages() == QStringList{missing}, "help viewer names the missing library");

    DialogSeam::clearEvents();
    check(!previewComponentRenders(kPage), "preview component does not render");
    check(test::messages()
              == QStringList{QStringLiteral("Error during preview load, Internet Explore 5+ needed for this feature")},
          "preview component gives its load message");
    check(browserEngineVersion() == QStringLiteral("?"), "no engine version");
    check(!Busy::isBusy(), "no hourglass left");
    check(engineMappings().filter(QStringLiteral("WebEngine")).isEmpty(), "engine not mapped");
    w->dirty = false;
    shell.runmacro(QStringLiteral("EXIT"));
}

// Two windows ask for pages while the engine's first page is loading, and
// the first window closes meanwhile.
void childOverlappingRequests()
{
    Shell shell;
    check(shell.start(), "start");
    // What the start itself reported is not what these checks are about.
    DialogSeam::clearEvents();
    DocumentWindow* first = documentWith(kPage);
    DocumentWindow* second = documentWith(kPage);
    first->doc->setCurrentIndex(DocumentWindow::PreviewTab);
    second->doc->setCurrentIndex(DocumentWindow::PreviewTab);
    BrowserView* secondBrowser = previewBrowser(second);
    QSignalSpy secondLoaded(secondBrowser, &BrowserView::loadFinished);
    // Asked again before its first page came.
    secondBrowser->setBodyHtml(QStringLiteral("<p>again</p>"));
    first->dirty = false;
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The help viewer asked and closed while its first page loads.
    check(openHelpPage(QStringLiteral("110")), "help opens");
    if (QWidget* help = helpBrowser())
        help->window()->close();

    QTRY_VERIFY_WITH_TIMEOUT(!secondLoaded.isEmpty() && secondLoaded.last().first().toBool(), RenderTimeout);
    check(!secondLoaded.isEmpty() && secondLoaded.last().first().toBool(), "the second window's page shows");
    check(!Busy::isBusy(), "no hourglass left");
    check(test::messages().isEmpty(), "no messages");
    second->dirty = false;
    shell.runmacro(QStringLiteral("EXIT"));
}

int runChild(const QByteArray& mode)
{
    test::TestEnv env;
    const std::map<QByteArray, std::function<void()>> cases{
        {"emptyStart", childEmptyStart},
        {"showPages", childShowPages},
        {"missingLibrary", childMissingLibrary},
        {"overlapping", childOverlappingRequests},
    };
    const auto found = cases.find(mode);
    if (found == cases.end())
        return 2;
    found->second();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::fprintf(stderr, "CHILD DONE %d\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}

// Parent side: runs one case in a fresh process and fails with its output.
void expectChildPasses(const QByteArray& mode, const QProcessEnvironment& extra = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVar), QString::fromLatin1(mode));
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    child.setProcessEnvironment(environment);
    QTemporaryDir out;
    child.setStandardOutputFile(out.filePath(QStringLiteral("out")));
    child.setStandardErrorFile(out.filePath(QStringLiteral("out")), QIODevice::Append);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(240000));
    const QByteArray output = test::bytesOf(out.filePath(QStringLiteral("out")));
    // Only the child's own lines: with every logging category on the rest is long.
    QByteArray report;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("CHECK FAILED") || line.startsWith("mapped:") || line.startsWith("CHILD DONE"))
            report += line + '\n';
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!passed)
        qWarning("%s\n...%s", report.constData(), output.right(3000).constData());
    QVERIFY2(passed, qPrintable(QStringLiteral("child %1 exit %2").arg(QString::fromLatin1(mode)).arg(child.exitCode())));
}

// An X server of its own for the test, on a display number it picks itself.
struct Xserver {
    QProcess process;
    QString display;
    bool start()
    {
        process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        if (!process.waitForStarted(5000))
            return false;
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        display = QStringLiteral(":") + QString::fromLatin1(process.readLine().trimmed());
        return display.size() > 1;
    }
    ~Xserver()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
};
} // namespace

class TestBrowserEngine : public QObject {
    Q_OBJECT

private slots:
    void emptyStartMapsNoEngineNorGlDriver_data()
    {
        QTest::addColumn<bool>("underX");
        QTest::newRow("offscreen") << false;
        QTest::newRow("X server with GL") << true;
    }
    void emptyStartMapsNoEngineNorGlDriver()
    {
        QFETCH(bool, underX);
        QProcessEnvironment env;
        Xserver x;
        if (underX) {
            if (!x.start())
                QSKIP("Xvfb is not available");
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), x.display);
        }
        expectChildPasses("emptyStart", env);
    }

    void pagesShow_data()
    {
        QTest::addColumn<bool>("underX");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("offscreen, every logging category on") << false << "QT_LOGGING_RULES" << "*=true";
        QTest::newRow("X server, every logging category on") << true << "QT_LOGGING_RULES" << "*=true";
        QTest::newRow("X server without GL integration") << true << "QT_XCB_GL_INTEGRATION" << "none";
    }
    void pagesShow()
    {
        QFETCH(bool, underX);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment env;
        env.insert(variable, value);
        Xserver x;
        if (underX) {
            if (!x.start())
                QSKIP("Xvfb is not available");
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), x.display);
        }
        expectChildPasses("showPages", env);
    }

    void missingOrBrokenLibraryIsReported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a library") << QByteArray("not an ELF file\n");
    }
    void missingOrBrokenLibraryIsReported()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString library = dir.filePath(QStringLiteral("twwebview.so"));
        if (!bytes.isEmpty())
            test::writeBytes(library, bytes);
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kLibraryVar), library);
        expectChildPasses("missingLibrary", env);
    }

    void overlappingRequestsDuringTheFirstLoad()
    {
        expectChildPasses("overlapping");
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const QByteArray mode = qgetenv(kChildVar); !mode.isEmpty())
        return runChild(mode);
    TestBrowserEngine tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return test::runTests(&tc, argc, argv);
}

#include "test_browserengine.moc"
