// The program's own browser window: the Browser command shows the document's
// copy in it; its tools navigate, size and close it; typed addresses are read
// safely; the maker's home page comes from the settings. Also the platform
// and engine version answers of the browser settings.
#include "tests/support/PageProcess.h"
#include "tests/support/Palettes.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WebServer.h"

#include "components/common/browser/BrowserView.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/DocumentFiles.h"
#include "shell/PreviewTab.h"
#include "tools/BrowserWindow.h"
#include "tools/ConfigBrowsersDialog.h"
#include "tools/WindowsVersion.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <csignal>

using namespace tw;
using tw::test::writeBytes;

namespace {

const int RenderTimeout = 120000;

QString fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

QByteArray page(const QByteArray& title, const QByteArray& body = "<p>text</p>")
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// The window has settled on a page: the busy timer is off and the title
// line shows the page's title.
bool settledOn(BrowserWindow& w, const QString& title)
{
    return QTest::qWaitFor([&] { return !w.timTimer->isActive() && w.pgtitle->text() == title; }, RenderTimeout);
}

bool settled(BrowserWindow& w)
{
    return QTest::qWaitFor([&] { return !w.timTimer->isActive() && !w.brwWebBrowser->isLoading(); }, RenderTimeout);
}

void click(BrowserWindow& w, const char* tool)
{
    QAction* action = w.tool(QString::fromLatin1(tool));
    if (!action)
        qFatal("no tool %s", tool);
    action->trigger();
}

} // namespace

class TestBrowserWindow : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    QString first;
    QString second;

private slots:
    void initTestCase()
    {
        first = env.writeFile("pages/first.html", page("First"));
        second = env.writeFile("pages/second.html", page("Second"));
    }

    void init()
    {
        DialogSeam::clearEvents();
    }

    void cleanup()
    {
        Settings::removeSection(keys::appMain, keys::secWebLinks);
        if (shell)
            shell.endCleanly();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    // The Browser command on a saved document: the window opens at its
    // designed size on the document's copy, shows "Working..." until the page
    // has come and then its title; the copy goes once the window has closed,
    // and the next opening starts at the designed size again.
    void browserCommandShowsTheDocument()
    {
        const QString path = env.root() + "my site #1/page one.html";
        writeBytes(path, page("Doc Title", "<img src=\"pic.png\"><p>shown</p>"));
        QVERIFY(shell.start());
        QVERIFY(openFileByPath(path));
        const QString copy = previewCopyPath(activeDocument());

        struct Seen {
            QString caption, address, titleAtStart, titleLoaded, url;
            QSize size;
            bool timerAtStart = false, copyThere = false, loaded = false;
        };
        QList<Seen> runs;
        for (int run = 0; run < 2; ++run) {
            DialogSeam::answerDialog([&](QDialog* d) {
                auto* w = qobject_cast<BrowserWindow*>(d);
                Seen seen;
                seen.caption = w->windowTitle();
                seen.size = w->size();
                seen.address = w->webpageadress->text();
                seen.titleAtStart = w->pgtitle->text();
                seen.timerAtStart = w->timTimer->isActive();
                w->show();
                seen.loaded = settledOn(*w, "Doc Title");
                seen.titleLoaded = w->pgtitle->text();
                seen.url = w->brwWebBrowser->url().toString();
                seen.copyThere = QFile::exists(copy);
                click(*w, "set800");
                click(*w, "Close");
                runs.append(seen);
                return d->result();
            });
            shell->runmacro("BROWSER");
        }
        QCOMPARE(runs.size(), 2);
        for (const Seen& seen : runs) {
            QCOMPARE(seen.caption, QString("Tarnwick 2002 Browser"));
            QCOMPARE(seen.size, QSize(640, 480));
            QCOMPARE(seen.address, fileUrl(copy));
            QCOMPARE(seen.titleAtStart, QString("Working..."));
            QVERIFY(seen.timerAtStart);
            QVERIFY(seen.loaded);
            QCOMPARE(seen.titleLoaded, QString("Doc Title"));
            QCOMPARE(QUrl(seen.url), QUrl::fromLocalFile(copy));
            QVERIFY(seen.copyThere);
        }
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(test::messages(), QStringList());
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].text, QString("frmBrowser"));
    }

    // Every tool with its caption, tooltip, category and band; the address
    // bar's labels, the window title and the timer.
    void toolsShowTheirCaptionsTipsAndBands()
    {
        BrowserWindow w{QString()};
        const QString size = "Size Control";
        const QString browser = " Browser Control";
        struct Row {
            const char* name;
            const char* caption;
            const char* tip;
            QString category;
            const char* band;
        };
        const Row rows[] = {
            {"bicon", "Tarnwick Browser", "", browser, "Bowser Bar"},
            {"set640", "640 x 480", "Set Size to 640 x 480", size, "Bowser Bar"},
            {"set800", "800 x 600", "Set Size to 800 x 600", size, "Bowser Bar"},
            {"set1024", "1024 x 768", "Set Size to 1024 x 768", size, "Bowser Bar"},
            {"set1280", "1280 x 1024", "Set Size to 1280 x 1024", size, "Bowser Bar"},
            {"SetFULL", "Full Screen", "Set Browser To Full Screen", size, "Bowser Bar"},
            {"Close", "Close Browser", "Close Browser Window", size, "Bowser Bar"},
            {"webpageback", "Back", "Previous Page", browser, "Bowser Bar"},
            {"webpageForward", "Forward", "Next Page", browser, "Bowser Bar"},
            {"webpageStop", "Stop", "Stop", browser, "Bowser Bar"},
            {"webpageRefresh", "Refresh", "Refresh Current Page", browser, "Bowser Bar"},
            {"webpageTARNHome", "Brindle Home", "Brindle Home Page", browser, "Bowser Bar"},
            {"webpagego", "Go", "View Web Page Now", browser, "Address Bar"},
        };
        for (const Row& r : rows) {
            QAction* a = w.tool(r.name);
            QVERIFY2(a, r.name);
            QCOMPARE(a->objectName(), QString(r.name));
            QCOMPARE(a->text(), QString(r.caption));
            if (*r.tip)
                QCOMPARE(a->toolTip(), QString(r.tip));
            QCOMPARE(a->property("category").toString(), r.category);
            auto* band = w.findChild<QToolBar*>(r.band);
            QVERIFY2(band && band->actions().contains(a), r.name);
        }
        auto* url = w.findChild<QLabel*>("webPageURL");
        QVERIFY(url && w.addressBar->isAncestorOf(url));
        QCOMPARE(url->text(), QString("URL"));
        QCOMPARE(url->toolTip(), QString("Enter URL Here"));
        QVERIFY(w.addressBar->isAncestorOf(w.webpageadress));
        QCOMPARE(w.findChild<QLabel*>("lblwebpageadress")->text(), QString("Address :"));
        QCOMPARE(w.windowTitle(), QString("Tarnwick 2002 Browser"));
        QCOMPARE(w.timTimer->interval(), 5);
    }

    // Each size tool first gives up the maximised state, then centres its
    // size on the screen.
    void sizeToolsRestoreAndCentre_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QSize>("size");
        QTest::newRow("640") << "set640" << QSize(640, 480);
        QTest::newRow("800") << "set800" << QSize(800, 600);
        QTest::newRow("1024") << "set1024" << QSize(1024, 768);
        QTest::newRow("1280") << "set1280" << QSize(1280, 1024);
    }
    void sizeToolsRestoreAndCentre()
    {
        QFETCH(QString, tool);
        QFETCH(QSize, size);
        BrowserWindow w{QString()};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        click(w, "SetFULL");
        QTRY_VERIFY(w.isMaximized());
        w.toolClick(tool);
        QTRY_VERIFY(!w.isMaximized());
        QTRY_COMPARE(w.size(), size);
        const QRect area = w.screen()->availableGeometry();
        const QSize frame = w.frameGeometry().size() - w.geometry().size();
        QCOMPARE(w.pos(), QPoint(area.x() + (area.width() - size.width() - frame.width()) / 2,
                                 area.y() + (area.height() - size.height() - frame.height()) / 2));
        QVERIFY(w.isVisible());
    }

    // Enter in the address box goes to the address and then shows it in a
    // message box; whatever is typed, the window stays usable.
    void addressBoxEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedUrl"); // "" : the first page stays
        const QString firstUrl = fileUrl(first);
        QTest::newRow("another page") << fileUrl(second) << fileUrl(second);
        QTest::newRow("path without scheme") << second << fileUrl(second);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("script not run") << "javascript:document.title='ran'" << QString();
        QTest::newRow("broken address") << "http://[::1" << QString("*");
        QTest::newRow("one megabyte") << QString(1 << 20, QLatin1Char('a')) << QString();
        QTest::newRow("system file") << "file:///etc/passwd" << "file:///etc/passwd";
        QTest::newRow("nobody listening") << "http://127.0.0.1:1/" << QString("*");
    }
    void addressBoxEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expectedUrl);
        BrowserWindow w(fileUrl(first));
        w.show();
        QVERIFY(settledOn(w, "First"));
        w.webpageadress->setText(typed);
        // The box holds what fits in it.
        const QString inBox = w.webpageadress->text();
        QCOMPARE(typed.left(inBox.size()), inBox);
        QCOMPARE(w.weburl, inBox);
        QTest::keyClick(w.webpageadress, Qt::Key_Return);
        QCOMPARE(test::messages(), QStringList{inBox});
        QVERIFY(settled(w));
        if (expectedUrl.isEmpty()) {
            // Nothing that counts as a page change, and no script ran.
            QTest::qWait(300);
            QCOMPARE(w.brwWebBrowser->url(), QUrl(fileUrl(first)));
            QCOMPARE(w.pgtitle->text(), w.brwWebBrowser->title());
            QCOMPARE(w.brwWebBrowser->title(), QString("First"));
        } else if (expectedUrl != "*") {
            QTRY_COMPARE_WITH_TIMEOUT(w.brwWebBrowser->url(), QUrl(expectedUrl), RenderTimeout);
        }
        QVERIFY(w.pgtitle->text() != "Working...");
        // Still usable: Go opens a page.
        w.webpageadress->setText(fileUrl(second));
        click(w, "webpagego");
        QVERIFY(settledOn(w, "Second"));
        QVERIFY(w.isVisible());
    }

    // Back, forward, refresh and stop.
    void historyTools()
    {
        const QString changing = env.writeFile("pages/changing.html", page("Before"));
        BrowserWindow w(fileUrl(first));
        w.show();
        QVERIFY(settledOn(w, "First"));
        w.webpageadress->setText(fileUrl(changing));
        click(w, "webpagego");
        QVERIFY(settledOn(w, "Before"));
        click(w, "webpageback");
        QVERIFY(settledOn(w, "First"));
        click(w, "webpageForward");
        QVERIFY(settledOn(w, "Before"));

        writeBytes(changing, page("After"));
        click(w, "webpageRefresh");
        QVERIFY(settledOn(w, "After"));
        QVERIFY(test::messages().isEmpty());

        // Forward with nothing ahead: the title line settles on the page.
        click(w, "webpageForward");
        QVERIFY(settledOn(w, "After"));

        click(w, "webpageStop");
        QVERIFY(!w.timTimer->isActive());
        QCOMPARE(w.pgtitle->text(), QString("After"));
    }

    // The home tool opens the maker's address from the settings; without an
    // http address nothing opens and the title line names the setting.
    void homeTool_data()
    {
        QTest::addColumn<QString>("setting"); // "server": the test's web server
        QTest::addColumn<bool>("opens");
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("not a web address") << "ftp://maker.example/" << false;
        QTest::newRow("script") << "javascript:document.title='ran'" << false;
        QTest::newRow("web server") << "server" << true;
    }
    void homeTool()
    {
        QFETCH(QString, setting);
        QFETCH(bool, opens);
        test::WebServer server;
        server.serveAll("text/html", page("Maker"));
        if (!setting.isEmpty())
            Settings::set(keys::appMain, keys::secWebLinks, keys::makerSite1,
                          setting == "server" ? server.address() : setting);
        BrowserWindow w(fileUrl(first));
        w.show();
        QVERIFY(settledOn(w, "First"));
        click(w, "webpageTARNHome");
        if (opens) {
            QVERIFY(settledOn(w, "Maker"));
            QCOMPARE(w.brwWebBrowser->url(), QUrl(server.address()));
            QCOMPARE(server.requests.value(0), QByteArray("GET / HTTP/1.1"));
        } else {
            QVERIFY(!w.timTimer->isActive());
            QVERIFY2(w.pgtitle->text().contains("\"Maker Site 1\"") && w.pgtitle->text().contains("\"Web Links\""),
                     qPrintable(w.pgtitle->text()));
            QTest::qWait(300);
            QCOMPARE(w.brwWebBrowser->url(), QUrl(fileUrl(first)));
            QCOMPARE(w.brwWebBrowser->title(), QString("First"));
        }
    }

    // A page from a local file cannot read what a web server answers.
    // The bar below the page (here telling that the page died) reads in the
    // desktop palette, dark or light, though the window's own ground is the
    // workspace's dark colour.
    void noticeReadsInEitherPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void noticeReadsInEitherPalette()
    {
        QFETCH(bool, dark);
        const QPalette original = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        if (dark)
            QApplication::setPalette(test::darkPalette());
        BrowserWindow w(fileUrl(env.writeFile("notice/a.html", page("shown"))));
        w.show();
        QVERIFY(settledOn(w, "shown"));
        const qint64 pid = test::pageProcessPid(*w.brwWebBrowser);
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        auto* notice = w.brwWebBrowser->findChild<QLabel*>(QStringLiteral("pageNotice"));
        QVERIFY(notice);
        QVERIFY2(QTest::qWaitFor([&] { return notice->isVisible(); }, RenderTimeout), "nothing told");
        QColor ground;
        const double furthest = test::drawnContrast(notice, &ground);
        QVERIFY2(furthest >= 4.5, qPrintable(QStringLiteral("text at most %1:1 against %2")
                                                 .arg(furthest, 0, 'f', 1)
                                                 .arg(ground.name())));
    }

    void localPageCannotReadRemoteAddresses()
    {
        test::WebServer server;
        server.serveAll("text/html", "secret");
        const QString reader = env.writeFile(
            "pages/reader.html",
            "<html><head><title>waiting</title><script>var r = new XMLHttpRequest();"
            "r.onload = () => { document.title = 'read ' + r.responseText; };"
            "r.onerror = () => { document.title = 'blocked'; };"
            "r.open('GET', '" + server.address().toUtf8() + "'); r.send();</script></head><body></body></html>");
        BrowserWindow w(fileUrl(reader));
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.brwWebBrowser->title() == "blocked" || w.brwWebBrowser->title().startsWith("read "),
                                 RenderTimeout);
        QCOMPARE(w.brwWebBrowser->title(), QString("blocked"));
    }

    // With no start address the window shows a blank page and its timer
    // stays off; a tool it does not know is named in a message; Escape does
    // not close it, the close box does.
    void openedWithoutAddress()
    {
        BrowserWindow w{QString()};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        QCOMPARE(w.webpageadress->text(), QString());
        QCOMPARE(w.weburl, QString());
        QVERIFY(!w.timTimer->isActive());
        QVERIFY(!w.brwWebBrowser->engineStarted());
        QCOMPARE(w.pgtitle->text(), QString());

        w.toolClick("webPageURL");
        w.toolClick("bIcon");
        QCOMPARE(test::messages(), (QStringList{"webpageurl", "bicon"}));

        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(w.webpageadress, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
    }

    // The browser fills the room between the bars and the title strip; a
    // window of 1000 twips or less leaves its height as it was.
    void layoutFollowsTheWindow()
    {
        BrowserWindow w{QString()};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.brwWebBrowser->isVisible());
        const int bars = w.WebBar->height();
        const int strip = w.vsElastic1->height();
        QCOMPARE(strip, 19);
        QCOMPARE(w.brwWebBrowser->geometry(), QRect(0, bars, 640, 480 - bars - strip));
        QCOMPARE(w.vsElastic1->geometry(), QRect(0, 480 - strip, 640, strip));
        QVERIFY(w.pgtitle->isVisible());

        w.resize(500, 300);
        QTRY_COMPARE(w.brwWebBrowser->geometry(), QRect(0, bars, 500, 300 - bars - strip));
        const int keptHeight = w.brwWebBrowser->height();
        w.resize(450, 66);
        QTRY_COMPARE(w.brwWebBrowser->width(), 450);
        QCOMPARE(w.brwWebBrowser->height(), keptHeight);
        QCOMPARE(w.WebBar->width(), 450);
    }

    // ---- WindowsVersion ----

    void platformNames_data()
    {
        QTest::addColumn<int>("platformId");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<uint>("build");
        QTest::addColumn<QString>("name");
        QTest::newRow("95") << 1 << 4 << 0 << 950u << "95";
        QTest::newRow("98") << 1 << 4 << 10 << 2222u << "98";
        QTest::newRow("ME") << 1 << 4 << 90 << 3000u << "ME";
        QTest::newRow("ME from the low word") << 1 << 4 << 90 << 0x045A0BB8u << "ME";
        QTest::newRow("low word negative") << 1 << 4 << 10 << 0x0000C350u << "98";
        QTest::newRow("NT") << 2 << 4 << 0 << 1381u << "NT";
        QTest::newRow("2000") << 2 << 5 << 0 << 2195u << "2000";
        QTest::newRow("XP") << 2 << 5 << 1 << 2600u << "XP";
        QTest::newRow("other platform") << 0 << 3 << 10 << 0u << "";
    }
    void platformNames()
    {
        QFETCH(int, platformId);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(uint, build);
        QFETCH(QString, name);
        const OsVersionInfo info{platformId, major, minor, build};
        QCOMPARE(WindowsVersion(info).Platform(), name);
    }

    // This system has no Windows version; the engine's version is the
    // settings dialog's.
    void thisSystemsVersion()
    {
        QCOMPARE(WindowsVersion().Platform(), QString());
        QCOMPARE(WindowsVersion(std::nullopt).Platform(), QString());
        const QString text = WindowsVersion::IEVersionStr();
        QCOMPARE(text, browserEngineVersion());
        QVERIFY2(text.startsWith("Qt WebEngine "), qPrintable(text));
        QCOMPARE(WindowsVersion::IEVersionNum(), text.mid(13).section('.', 0, 0).toInt());
        QVERIFY(WindowsVersion::IEVersionNum() >= 6);
    }
};

TW_TEST_MAIN(TestBrowserWindow)
#include "test_browserwindow.moc"
