// The help component: one help window per process shared by every object,
// the page path rules, placement in twips, modal and modeless use, the
// not-found panel, the toolbar, and the Index and Search tabs.
#include "tests/support/TestEnv.h"

#include "components/common/HelpClient.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QUrl>


using namespace tw;

namespace {
// An upper bound only: a sanitized run on a busy machine can take well over
// half a minute to render and print a page.
const int RenderTimeout = 120000;

// Joins the parts without adding a separator, so TW_PROGRAM_DIR has to end in one; page may leave
// out ".htm", since the component adds it: programHelp("125") opens a page whose path is then
// shown as ".../help/125.htm".
QString programHelp(const QString& page)
{
    return QStringLiteral(TW_PROGRAM_DIR) + QStringLiteral("help/") + page;
}

// Each call makes a separate component object through help::kProgId; on failure the error text is
// logged and the empty pointer is returned, so callers either QVERIFY it or test it in an if, as
// cleanup does.
std::unique_ptr<QObject> newHelp()
{
    QString error;
    auto viewer = Components::create(help::kProgId, &error);
    if (!viewer)
        qWarning("%s", qPrintable(error));
    return viewer;
}

// Whether the help window is open, as the object answers; false when the call fails.
bool helpIsOpen(QObject* viewer)
{
    return help::isOpen(viewer).value_or(false);
}

// Finds help windows by object name among the top-level widgets; qobject_cast leaves a null entry
// for any widget of that name that is not a QDialog, and the list's size is what the one-window
// checks rely on.
QList<QDialog*> helpWindows()
{
    QList<QDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp"))
            found.append(qobject_cast<QDialog*>(w));
    return found;
}

// Returns null both when no window is open and when more than one is, so a QVERIFY on the result
// also catches a second window appearing.
QDialog* helpWindow()
{
    const QList<QDialog*> windows = helpWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Counts views by class name through inherits, so the test needs no link to the web engine module;
// the count shows whether showing a page created a view and whether closing removed it.
int webEngineViews()
{
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->inherits("QWebEngineView"))
            ++count;
    return count;
}

// Delivers pending deleteLater events at once, so a closed help window has left topLevelWidgets
// before helpWindows is checked; without it the emptiness checks would see the dying window.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Looks a named object up anywhere below window; a null window gives null instead of a crash,
// which the helpers below inherit.
template <typename T>
T* child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The toolbar buttons are QActions, found by object name like every other control here.
QAction* tool(QWidget* window, const char* name)
{
    return child<QAction>(window, name);
}

// The browser's class belongs to the help library, so it is fetched as a plain QWidget and read
// through QObject properties such as "requestedUrl" and "title".
QWidget* browser(QWidget* window)
{
    return child<QWidget>(window, "helpBrowser");
}

// Returns the stored text as it is, so placement checks compare exact strings such as "1507.5" and
// not parsed numbers.
QString settingsValue(QLatin1StringView key)
{
    return Settings::get(keys::appHelp, keys::secHelpSettings, key);
}

// Item texts in display order, so comparisons also check the sort or folder order.
QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Counts the message boxes DialogSeam recorded; with an empty text every message counts, otherwise
// only those whose text matches exactly.
int messageCount(const QString& text = QString())
{
    int n = 0;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message && (text.isEmpty() || e.text == text))
            ++n;
    return n;
}
} // namespace

// The help window is shared by the whole process and outlives any one object, so each test
// function starts from cleanup having closed it and cleared the stored placement and recorded
// dialogs.
class TestHelp : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // The folder of the pages written in initTestCase, ending in a slash so page names can be
    // appended directly.
    QString indexFolder;

private slots:
    // Each page below covers one case, traced through the expected lists: a.htm gives "Tables"
    // with 9 non-empty lines, b.htm "Forms" with 6, e.htm "Second", g.htm "Lf page", h.HTM "Upper
    // ext"; c.htm, d.html and notes.txt appear in neither the Index nor the Search results.
    void initTestCase()
    {
        // Pages for the Index and Search tabs: titles in lower case only, on
        // one line, before the first body line; any line ending.
        indexFolder = env.root() + QStringLiteral("idx/help/");
        env.writeFile("idx/help/a.htm",
                      "<html>\r\n<head>\r\n<title>Tables</title>\r\n</head>\r\n\r\n<body>\r\n"
                      "<p>A table has rows.</p>\r\n<p>Nothing here.</p>\r\n</body>\r\n</html>\r\n");
        env.writeFile("idx/help/b.htm",
                      "<html>\r\n<head><title>Forms</title></head>\r\n<body>\r\n"
                      "<p>Forms hold a TABLE and another table.</p>\r\n<p>table</p>\r\n</body></html>\r\n");
        // Upper-case tags only: although the body holds "table", "Caps" is never listed, in the
        // Index or in Search.
        env.writeFile("idx/help/c.htm", "<HTML><HEAD><TITLE>Caps</TITLE></HEAD><BODY>table</BODY></HTML>\r\n");
        // A title of blanks only; this page is absent from both lists.
        env.writeFile("idx/help/d.html", "<title>   </title>\r\n<body>table\r\n");
        // Two title lines before the body: the Index lists "Second", so the later one wins, while
        // "Late" after the body is ignored; a search for "<TITLE" counts all three title lines.
        env.writeFile("idx/help/e.htm",
                      "<head>\r\n<title>First</title>\r\n<title>Second</title>\r\n</head>\r\n<body>\r\n"
                      "<title>Late</title>\r\n</body>\r\n");
        // LF-only line endings still yield the title and two "table" lines, 7 non-empty lines in
        // all.
        env.writeFile("idx/help/g.htm",
                      "<head>\n<title>Lf page</title>\n</head>\n<body>\ntable one\ntable two\n</body>\n");
        // The upper-case extension is still read as a help page, giving "Upper ext" with 2
        // non-empty lines.
        env.writeFile("idx/help/h.HTM", "<title>Upper ext</title>\r\n<body>\r\n");
        // A title and the word "table", yet the .txt page never appears in either list.
        env.writeFile("idx/help/notes.txt", "<title>Text table</title>\r\n");
    }

    // Closing through a fresh object closes the one shared window; flushing deletes before the
    // check makes a window left over from a test fail here instead of in the next test.
    void cleanup()
    {
        if (auto viewer = newHelp())
            help::close(viewer.get());
        flushDeletes();
        QVERIFY(helpWindows().isEmpty());
        Settings::removeSection(keys::appHelp, keys::secHelpSettings);
        DialogSeam::clearEvents();
    }

    // Must run first: nothing has shown a page yet.
    void creatingTheComponentStartsNoWebEngine()
    {
        // Three objects, none of which shows a page, so no web engine view may exist yet and no
        // window is open.
        std::vector<std::unique_ptr<QObject>> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(newHelp());
            QVERIFY(objects.back());
        }
        QCOMPARE(webEngineViews(), 0);
        QVERIFY(helpWindows().isEmpty());
        QCOMPARE(helpIsOpen(objects.front().get()), false);
    }

    void versionClass()
    {
        // The version object has its own prog id; the library's version text packs major 1, minor
        // 5 and revision 107 as "1.05.0107", minor in two digits and revision in four.
        auto v = Components::create(QStringLiteral("TWhelp.clsDLLVersion"));
        QVERIFY(v);
        QCOMPARE(Components::value(v.get(), "dllVBVersion").toString(), QString("6.0"));
        QCOMPARE(Components::value(v.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(v.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(v.get(), "dllRevision").toInt(), 107);
        QCOMPARE(Components::value(v.get(), "dllAlive").toBool(), true);
        QCOMPARE(Components::libraryMetaData("TWhelp").value("versionText").toString(), QString("1.05.0107"));
    }

    void pathRuleWritesBackAndDisplays_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("writtenBack");
        QTest::addColumn<QString>("displayed");
        // Every row lies under a folder that does not exist, so each open ends on the not-found
        // panel, whose label shows the path as displayed.
        const QString r = env.root() + QStringLiteral("missing");
        // Only the upper-case "/TWDLL" segment is cut, and the cut path is written back into the
        // caller's argument; the lower-case row keeps it.
        QTest::newRow("TWDLL cut") << r + "/TWDLL/help/230.htm" << r + "/help/230.htm" << r + "/help/230.htm";
        QTest::newRow("lower case kept") << r + "/twdll/help/230.htm" << r + "/twdll/help/230.htm"
                                         << r + "/twdll/help/230.htm";
        QTest::newRow("only the first") << r + "/TWDLL/x/TWDLL/help/1.htm" << r + "/x/TWDLL/help/1.htm"
                                        << r + "/x/TWDLL/help/1.htm";
        // The written-back path keeps no extension; ".htm" is added only for display, unless the
        // path already ends in ".htm" in any case, so ".html" becomes ".html.htm" and a folder
        // path becomes "/help/.htm".
        QTest::newRow("number gets .htm") << r + "/help/110" << r + "/help/110" << r + "/help/110.htm";
        QTest::newRow(".HTM unchanged") << r + "/help/110.HTM" << r + "/help/110.HTM" << r + "/help/110.HTM";
        QTest::newRow(".html gets .htm") << r + "/help/110.html" << r + "/help/110.html" << r + "/help/110.html.htm";
        QTest::newRow("folder path") << r + "/help/" << r + "/help/" << r + "/help/.htm";
    }
    void pathRuleWritesBackAndDisplays()
    {
        QFETCH(QString, page);
        QFETCH(QString, writtenBack);
        QFETCH(QString, displayed);
        auto viewer = newHelp();
        // The page is passed by reference: r.args[0] holds the argument as the call left it, which
        // is where the written-back path is read.
        const CallResult r = help::open(viewer.get(), page, true);
        QVERIFY2(r.ok, qPrintable(r.description));
        QCOMPARE(r.args.value(0).toString(), writtenBack);
        QDialog* window = helpWindow();
        QVERIFY(window);
        // None of these pages exists: the not-found panel names the path.
        QVERIFY(child<QWidget>(window, "picNoFile")->isVisibleTo(window));
        QVERIFY(!browser(window)->isVisibleTo(window));
        QCOMPARE(child<QLabel>(window, "lblFile")->text(), displayed);
        QCOMPARE(child<QLabel>(window, "lblHelpTitle")->text(), QString("Help Page Not Found!"));
        // focus writes back the same way.
        QString again = page;
        const CallResult f = help::focus(viewer.get(), again);
        QVERIFY(f.ok);
        QCOMPARE(f.args.value(0).toString(), writtenBack);
    }

    void missingPageLeavesOnlySideBarHomeAndClose()
    {
        auto viewer = newHelp();
        // "nowhere/help/999" does not exist, so the window opens on the not-found panel.
        QVERIFY(help::open(viewer.get(), env.root() + "nowhere/help/999", true).ok);
        QDialog* window = helpWindow();
        QVERIFY(window);
        // Only these three tools stay enabled on the panel; navigation and printing have no page
        // to act on.
        const QStringList on = {"SideBarHide", "mnuHome", "Exit"};
        for (const char* name : {"SideBarHide", "mnuBack", "mnuForward", "mnuRefresh", "mnuStop", "mnuHome",
                                 "mnuPrint", "Exit"})
            QCOMPARE(tool(window, name)->isEnabled(), on.contains(QLatin1String(name)));
        // A missing page starts no engine.
        QCOMPARE(webEngineViews(), 0);

        // Home from the panel shows the home page and enables every tool.
        tool(window, "mnuHome")->trigger();
        // The home page is "default.htm" in the same help folder; requestedUrl shows what the view
        // was asked to load, even though that file does not exist either.
        QVERIFY(browser(window)->isVisibleTo(window));
        QVERIFY(!child<QWidget>(window, "picNoFile")->isVisibleTo(window));
        for (const char* name : {"mnuBack", "mnuForward", "mnuRefresh", "mnuStop", "mnuPrint"})
            QVERIFY(tool(window, name)->isEnabled());
        QCOMPARE(browser(window)->property("requestedUrl").toUrl(),
                 QUrl::fromLocalFile(env.root() + "nowhere/help/default.htm"));
    }

    // Home is "default.htm" in the folder that ends at the last lower-case "help/":
    // "help/x/help/5.htm" gives "help/x/help/default.htm", while "site/Help/110.htm" has no such
    // folder and Home requests the page itself.
    void homePageFollowsTheLastHelpFolder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("home");
        const QString r = env.root();
        QTest::newRow("help folder") << r + "site/help/110" << r + "site/help/default.htm";
        QTest::newRow("last help/") << r + "help/x/help/5.htm" << r + "help/x/help/default.htm";
        QTest::newRow("capital Help") << r + "site/Help/110.htm" << r + "site/Help/110.htm";
    }
    void homePageFollowsTheLastHelpFolder()
    {
        QFETCH(QString, page);
        QFETCH(QString, home);
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), page, true).ok);
        QDialog* window = helpWindow();
        QVERIFY(window);
        tool(window, "mnuHome")->trigger();
        QCOMPARE(browser(window)->property("requestedUrl").toUrl(), QUrl::fromLocalFile(home));
    }

    void everyObjectDrivesTheOneWindow()
    {
        auto first = newHelp();
        const QString page115 = programHelp("115.htm");
        QVERIFY(help::open(first.get(), page115, true).ok);
        QDialog* window = helpWindow();
        QVERIFY(window);
        // The title label's tooltip holds the full path of the page asked for, with ".htm" added,
        // which is how these tests tell which page the shared window holds.
        QCOMPARE(child<QLabel>(window, "lblHelpTitle")->toolTip(), page115);

        // A second object finds the window open on the first object's page;
        // asking it to open another page modeless only brings it forward.
        auto second = newHelp();
        QCOMPARE(helpIsOpen(second.get()), true);
        // A modeless open on an already open window keeps it on the first object's page: the
        // tooltip still reads 115.htm.
        QVERIFY(help::open(second.get(), programHelp("125"), true).ok);
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(helpWindow(), window);
        QCOMPARE(child<QLabel>(window, "lblHelpTitle")->toolTip(), page115);

        // focus shows the page in that same window.
        QVERIFY(help::focus(second.get(), programHelp("125")).ok);
        QCOMPARE(helpWindow(), window);
        QCOMPARE(child<QLabel>(window, "lblHelpTitle")->toolTip(), programHelp("125.htm"));
        QCOMPARE(browser(window)->property("requestedUrl").toUrl(), QUrl::fromLocalFile(programHelp("125.htm")));

        // Closed through one object, closed for all; new objects see it closed.
        QVERIFY(help::close(first.get()).ok);
        QCOMPARE(helpIsOpen(second.get()), false);
        auto third = newHelp();
        QCOMPARE(helpIsOpen(third.get()), false);
        // Closing again does nothing.
        QVERIFY(help::close(third.get()).ok);
    }

    void focusWithNoWindowOpensOneModeless()
    {
        auto viewer = newHelp();
        // With no window open, focus opens one modeless and returns at once; the window stays
        // visible after the call.
        const CallResult r = help::focus(viewer.get(), programHelp("130"));
        QVERIFY(r.ok);
        QDialog* window = helpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(helpIsOpen(viewer.get()), true);
    }

    // Both rows run the window modally: the flag left out, or passed as false.
    void modalRequestReturnsWhenTheWindowCloses_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("modal left out") << QVariantList{programHelp("115")};
        QTest::newRow("modal False") << QVariantList{programHelp("115"), false};
    }
    void modalRequestReturnsWhenTheWindowCloses()
    {
        QFETCH(QVariantList, args);
        auto viewer = newHelp();
        QString modalWindow;
        bool openInside = false;
        // DialogSeam runs this callback in place of the modal loop; it checks that the window is
        // already open to other objects, then closes it through the Exit tool and returns
        // Rejected, which ends the modal call.
        DialogSeam::answerDialog([&](QDialog* dialog) {
            // Inside the modal run the window is loaded and open to everyone.
            modalWindow = dialog->objectName();
            auto other = newHelp();
            openInside = helpIsOpen(other.get());
            tool(dialog, "Exit")->trigger();
            return int(QDialog::Rejected);
        });
        // The generic call passes the rows' differing argument counts unchanged, which
        // help::open's fixed signature would not.
        const CallResult r = Components::call(viewer.get(), "openHTMLHelp", args);
        QVERIFY(r.ok);
        QCOMPARE(modalWindow, QString("frmHelp"));
        QVERIFY(openInside);
        // No answer left pending proves the callback was used, so the window really did run
        // modally.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QCOMPARE(helpIsOpen(viewer.get()), false);
        flushDeletes();
        QVERIFY(helpWindows().isEmpty());
    }

    void modalRequestOverAModelessWindowFailsTheCall()
    {
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), programHelp("115"), true).ok);
        // Clears the events of the first open, so the check below sees only what the failing call
        // produced.
        DialogSeam::clearEvents();
        const CallResult r = help::open(viewer.get(), programHelp("125"));
        QVERIFY(!r.ok);
        // A modal request while a modeless window is open fails with error 400 and a description,
        // leaving the window as it was.
        QCOMPARE(r.errorNumber, 400);
        QVERIFY(!r.description.isEmpty());
        // The failure goes back to the caller only: no message, no dialog.
        QVERIFY(DialogSeam::events().isEmpty());
        // The window stays open beside the caller, on its page.
        QCOMPARE(helpIsOpen(viewer.get()), true);
        QCOMPARE(child<QLabel>(helpWindow(), "lblHelpTitle")->toolTip(), programHelp("115.htm"));
    }

    void openHelpShowsOnlyTheNumber()
    {
        auto viewer = newHelp();
        // openHelp only reports the number it was given as a message and opens no window.
        QVERIFY(Components::call(viewer.get(), "openHelp", {4711}).ok);
        QCOMPARE(messageCount("4711"), 1);
        QCOMPARE(helpIsOpen(viewer.get()), false);
    }

    // Placement is stored in twips at 15 per pixel: 1500 and 750 place the window at 100 and 50;
    // 4000 by 3000 is raised to the minimum of 6000 by 5000 twips, or 400 by 333 pixels.
    void placementInTwips_data()
    {
        QTest::addColumn<QStringList>("stored"); // left, top, width, height, state; "" = absent
        QTest::addColumn<QRect>("pixels");       // x and y of -1: centred
        QTest::addColumn<QStringList>("after");
        QTest::newRow("raised to the minimum")
            << QStringList{"1500", "750", "4000", "3000", "0"} << QRect(100, 50, 400, 333)
            << QStringList{"1500", "750", "6000", "5000", "0"};
        // Pixels are rounded, 1507.5/15 = 100.5 giving 101 and 7000.25/15 = 466.7 giving 467, yet
        // a window that was neither moved nor resized stores back the same text, fractions
        // included.
        QTest::newRow("fractions survive")
            << QStringList{"1507.5", "300", "9001.5", "7000.25", "0"} << QRect(101, 20, 600, 467)
            << QStringList{"1507.5", "300", "9001.5", "7000.25", "0"};
        // With nothing stored the window is centred at 600 by 444 pixels, and closing stores 9000
        // and 6660 twips with state 0.
        QTest::newRow("first use") << QStringList{"", "", "", "", ""} << QRect(-1, -1, 600, 444)
                                   << QStringList{"", "", "9000", "6660", "0"};
        // Text that is not a number is ignored: "left" leaves the window centred, "wide" falls
        // back to 600 pixels, and "x" is stored back as state 0; the readable height of 6000 twips
        // gives 400 pixels.
        QTest::newRow("not a number") << QStringList{"left", "", "wide", "6000", "x"} << QRect(-1, -1, 600, 400)
                                      << QStringList{"", "", "9000", "6000", "0"};
    }
    void placementInTwips()
    {
        QFETCH(QStringList, stored);
        QFETCH(QRect, pixels);
        QFETCH(QStringList, after);
        const QLatin1StringView names[] = {keys::mainLeft, keys::mainTop, keys::mainWidth, keys::mainHeight,
                                           keys::windowPosition};
        // An empty entry leaves its key absent instead of writing an empty value.
        for (int i = 0; i < 5; ++i)
            if (!stored.at(i).isEmpty())
                Settings::set(keys::appHelp, keys::secHelpSettings, names[i], stored.at(i));

        auto viewer = newHelp();
        // The page need not exist; only the window's placement is checked.
        QVERIFY(help::open(viewer.get(), env.root() + "p/help/1", true).ok);
        QDialog* window = helpWindow();
        QVERIFY(window);
        const QRect g = window->geometry();
        QCOMPARE(g.size(), pixels.size());
        // An x of -1 marks a centred window, checked against the primary screen with one pixel of
        // slack for rounding.
        if (pixels.x() >= 0) {
            QCOMPARE(g.topLeft(), pixels.topLeft());
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QVERIFY(qAbs(g.center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(g.center().y() - screen.center().y()) <= 1);
        }
        QVERIFY(help::close(viewer.get()).ok);
        // Empty "after" entries are not checked.
        for (int i = 0; i < 5; ++i)
            if (!after.at(i).isEmpty())
                QCOMPARE(settingsValue(names[i]), after.at(i));
    }

    void resizedWindowStoresItsNewSizeAndKeepsTheMinimum()
    {
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), env.root() + "p/help/1", true).ok);
        QDialog* window = helpWindow();
        window->resize(700, 500);
        QCOMPARE(window->size(), QSize(700, 500));
        // A size below the minimum is clamped to 400 by 333 pixels.
        window->resize(100, 100);
        QCOMPARE(window->size(), QSize(400, 333));
        // Moves the window to 30,40, which is stored as 450 and 600 twips.
        window->setGeometry(QRect(QPoint(30, 40), window->size()));
        QVERIFY(help::close(viewer.get()).ok);
        // The clamped height of 333 pixels would be 4995 twips, yet 5000 is stored: the minimum
        // holds in twips as well.
        QCOMPARE(settingsValue(keys::mainWidth), QString("6000"));
        QCOMPARE(settingsValue(keys::mainHeight), QString("5000"));
        QCOMPARE(settingsValue(keys::mainLeft), QString("450"));
        QCOMPARE(settingsValue(keys::mainTop), QString("600"));
    }

    void maximisedWindowKeepsItsEarlierSize()
    {
        Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainWidth, QStringLiteral("7500"));
        Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainHeight, QStringLiteral("6000"));
        // State 2 opens the window maximised, and closing leaves the stored width and height at
        // their earlier values rather than writing the maximised size.
        Settings::set(keys::appHelp, keys::secHelpSettings, keys::windowPosition, QStringLiteral("2"));
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), env.root() + "p/help/1", true).ok);
        QDialog* window = helpWindow();
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QVERIFY(help::close(viewer.get()).ok);
        QCOMPARE(settingsValue(keys::windowPosition), QString("2"));
        QCOMPARE(settingsValue(keys::mainWidth), QString("7500"));
        QCOMPARE(settingsValue(keys::mainHeight), QString("6000"));
    }

    void searchPageOpensTheSideBarOnSearch_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("sideBar");
        // A page named helpsearch, with or without ".htm", opens the side bar on its Search tab;
        // any other page leaves it hidden with tab 1 current.
        QTest::newRow("helpsearch.htm") << programHelp("helpsearch.htm") << true;
        QTest::newRow("without .htm") << programHelp("helpsearch") << true;
        QTest::newRow("other page") << programHelp("115") << false;
    }
    void searchPageOpensTheSideBarOnSearch()
    {
        QFETCH(QString, page);
        QFETCH(bool, sideBar);
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), page, true).ok);
        QDialog* window = helpWindow();
        QAction* toggle = tool(window, "SideBarHide");
        QCOMPARE(child<QWidget>(window, "picSideBar")->isVisibleTo(window), sideBar);
        QCOMPARE(toggle->isChecked(), sideBar);
        QCOMPARE(toggle->text(), sideBar ? QString("Hide") : QString("Show"));
        auto* tabs = child<QTabWidget>(window, "tabHelp");
        QCOMPARE(tabs->currentIndex(), sideBar ? 2 : 1);
        // Tab 0 stays disabled in every row.
        QVERIFY(!tabs->isTabEnabled(0));

        // The tool toggles the side bar both ways.
        toggle->trigger();
        QCOMPARE(child<QWidget>(window, "picSideBar")->isVisibleTo(window), !sideBar);
        QCOMPARE(toggle->isChecked(), !sideBar);
        QCOMPARE(toggle->text(), !sideBar ? QString("Hide") : QString("Show"));
        QCOMPARE(toggle->toolTip(), !sideBar ? QString("Hide Side Bar") : QString("Show Side Bar"));
    }

    void indexListsTitlesSorted_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("count");
        // An empty keyword lists every titled page sorted by title; matching ignores case but
        // keeps a leading blank, so " for" matches nothing, the count label is emptied and a
        // message appears.
        QTest::newRow("empty keyword") << QString() << QStringList{"Forms", "Lf page", "Second", "Tables", "Upper ext"}
                                       << "5 Match(s)";
        QTest::newRow("case ignored") << "TABLE" << QStringList{"Tables"} << "1 Match(s)";
        // "e" matches four titles; "Forms" has none.
        QTest::newRow("several") << "e" << QStringList{"Lf page", "Second", "Tables", "Upper ext"} << "4 Match(s)";
        QTest::newRow("leading blank kept") << " for" << QStringList{} << "";
    }
    void indexListsTitlesSorted()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, titles);
        QFETCH(QString, count);
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), indexFolder + "a.htm", true).ok);
        QDialog* window = helpWindow();
        auto* results = child<QListWidget>(window, "lstResults");
        // The window's load lists every page with a title.
        QCOMPARE(items(results).size(), 5);
        QCOMPARE(child<QLabel>(window, "lblmatches")->text(), QString("5 Match(s)"));

        // Clears the messages of the open, so only the search's "no matches" message is counted.
        DialogSeam::clearEvents();
        child<QLineEdit>(window, "txtFind")->setText(keyword);
        child<QPushButton>(window, "cmdFind")->click();
        QCOMPARE(items(results), titles);
        QCOMPARE(child<QLabel>(window, "lblmatches")->text(), count);
        // A new search leaves nothing selected, so Display stays disabled until a row is chosen.
        QVERIFY(results->selectedItems().isEmpty());
        QVERIFY(!child<QPushButton>(window, "cmdDisplay")->isEnabled());
        QCOMPARE(messageCount("Sorry No Matches Found!"), titles.isEmpty() ? 1 : 0);
    }

    void searchCountsLinesInFolderOrder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("count");
        // Search ignores case and counts the lines that hold the word, listing pages in file name
        // order: a.htm counts its title line and one body line for 2.
        QTest::newRow("word") << "table"
                              << QStringList{"Tables (2 Lines )", "Forms (2 Lines )", "Lf page (2 Lines )"}
                              << "3 Match(s)";
        // An empty word counts every non-empty line, 9 for a.htm; pages the Index leaves out are
        // left out here too.
        QTest::newRow("empty word counts non-empty lines")
            << QString()
            << QStringList{"Tables (9 Lines )", "Forms (6 Lines )", "Second (7 Lines )", "Lf page (7 Lines )",
                           "Upper ext (2 Lines )"}
            << "5 Match(s)";
        // Markup is searched as text: "<TITLE" matches each title line, 3 in e.htm.
        QTest::newRow("markup counts") << "<TITLE" << QStringList{"Tables (1 Lines )", "Forms (1 Lines )",
                                                                  "Second (3 Lines )", "Lf page (1 Lines )",
                                                                  "Upper ext (1 Lines )"}
                                       << "5 Match(s)";
        QTest::newRow("nothing") << "zebra" << QStringList{} << "";
    }
    void searchCountsLinesInFolderOrder()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        QFETCH(QString, count);
        auto viewer = newHelp();
        // No helpsearch file exists in that folder, but the name still opens the Search tab, and
        // the lists come from the folder.
        QVERIFY(help::open(viewer.get(), indexFolder + "helpsearch", true).ok);
        QDialog* window = helpWindow();
        auto* results = child<QListWidget>(window, "lstSearch");
        // The Search list stays empty until a search runs, unlike the Index list.
        QVERIFY(items(results).isEmpty());
        DialogSeam::clearEvents();
        child<QLineEdit>(window, "txtSearch")->setText(word);
        // Enter in the box lists as the button does.
        QTest::keyClick(child<QLineEdit>(window, "txtSearch"), Qt::Key_Return);
        QCOMPARE(items(results), found);
        QCOMPARE(child<QLabel>(window, "lblmatchesearch")->text(), count);
        QCOMPARE(messageCount("Sorry No Matches Found!"), found.isEmpty() ? 1 : 0);
    }

    void chosenResultIsShown()
    {
        auto viewer = newHelp();
        // A missing page, so the not-found panel is up and its hiding shows that Display took
        // effect.
        QVERIFY(help::open(viewer.get(), indexFolder + "missing", true).ok);
        QDialog* window = helpWindow();
        auto* results = child<QListWidget>(window, "lstResults");
        auto* display = child<QPushButton>(window, "cmdDisplay");
        // Nothing selected: nothing shown.
        display->click();
        QVERIFY(child<QWidget>(window, "picNoFile")->isVisibleTo(window));

        results->setCurrentRow(0); // "Forms"
        // Choosing a row enables Display.
        QVERIFY(display->isEnabled());
        display->click();
        QVERIFY(!child<QWidget>(window, "picNoFile")->isVisibleTo(window));
        QVERIFY(tool(window, "mnuPrint")->isEnabled());
        // The row leads to b.htm, its page's path, and showing it enables Print as well.
        QCOMPARE(browser(window)->property("requestedUrl").toUrl(), QUrl::fromLocalFile(indexFolder + "b.htm"));
        QCOMPARE(child<QLabel>(window, "lblHelpTitle")->toolTip(), indexFolder + "b.htm");
    }

    void escapeDoesNotCloseTheWindow()
    {
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), env.root() + "p/help/1", true).ok);
        // Escape leaves the window open.
        QTest::keyClick(helpWindow(), Qt::Key_Escape);
        QCOMPARE(helpIsOpen(viewer.get()), true);
    }

    // ---- With the web engine rendering (offscreen) -----------------------

    void pageRendersAndHistoryFollowsTheView()
    {
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), programHelp("115"), true).ok);
        QDialog* window = helpWindow();
        auto* title = child<QLabel>(window, "lblHelpTitle");
        // With the engine the title label follows the rendered page's title; QTRY keeps polling
        // until it does or the timeout passes.
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("Fault Report"), RenderTimeout);
        QCOMPARE(browser(window)->property("title").toString(), QString("Fault Report"));

        // Back on the first page: the view has no earlier page.
        DialogSeam::clearEvents();
        tool(window, "mnuBack")->trigger();
        // Back with no earlier page makes the button handler report an error as a single message.
        QCOMPARE(messageCount(), 1);
        QVERIFY(DialogSeam::events().first().text.startsWith("Error on Button Click : "));

        // Home takes the place of the page in view: Back still has nowhere to go.
        tool(window, "mnuHome")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("Tarnwick Help"), RenderTimeout);
        // Home changes the rendered title but not the tooltip, which still names the page that was
        // opened.
        QCOMPARE(title->toolTip(), programHelp("115.htm"));
        DialogSeam::clearEvents();
        tool(window, "mnuBack")->trigger();
        QCOMPARE(messageCount(), 1);

        // A page shown from a list enters the history; Back returns.
        auto* results = child<QListWidget>(window, "lstResults");
        // The program's help folder holds exactly one page titled "Contents".
        const QList<QListWidgetItem*> contents = results->findItems("Contents", Qt::MatchExactly);
        QCOMPARE(contents.size(), 1);
        results->setCurrentItem(contents.first());
        child<QPushButton>(window, "cmdDisplay")->click();
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("Contents"), RenderTimeout);
        DialogSeam::clearEvents();
        tool(window, "mnuBack")->trigger();
        // No message means Back succeeded, returning to the home page.
        QCOMPARE(messageCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("Tarnwick Help"), RenderTimeout);
    }

    // Answers the print dialog with a PDF file at pdf.
    static void printToPdf(const QString& pdf)
    {
        // Accepts only a print dialog, redirecting it to a PDF file; any other dialog is rejected.
        DialogSeam::answerDialog([pdf](QDialog* dialog) {
            auto* print = qobject_cast<QPrintDialog*>(dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    }

    static bool wholePdf(const QString& pdf)
    {
        // The trailing "%%EOF" shows the file was written to its end, not merely begun.
        return test::bytesOf(pdf).trimmed().endsWith("%%EOF");
    }

    // Returns null instead of failing, so callers QVERIFY the result; it waits for the home page
    // to render because printing needs a rendered page.
    QDialog* windowShowingDefault()
    {
        auto viewer = newHelp();
        if (!help::open(viewer.get(), programHelp("default"), true).ok)
            return nullptr;
        QDialog* window = helpWindow();
        if (!window || !QTest::qWaitFor([&] { return child<QLabel>(window, "lblHelpTitle")->text() == "Tarnwick Help"; },
                                        RenderTimeout))
            return nullptr;
        return window;
    }

    void printGoesThroughThePrintDialog()
    {
        QDialog* window = windowShowingDefault();
        QVERIFY(window);
        const QString pdf = env.root() + "printed.pdf";
        printToPdf(pdf);
        // The browser is a class of the help library's own: found by name.
        QSignalSpy finished(browser(window), SIGNAL(printFinished(bool)));
        QVERIFY(finished.isValid());
        tool(window, "mnuPrint")->trigger();
        // The print dialog is answered within the trigger, so no answer is left pending once it
        // returns.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, RenderTimeout);
        // The signal's flag reports whether the print succeeded.
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(wholePdf(pdf));
    }

    // Closing the window while the engine prints: the print runs to its end
    // and its engine view goes afterwards.
    void closingWhilePrintingKeepsThePrint_data()
    {
        QTest::addColumn<bool>("oncePainting");
        QTest::newRow("at once") << false;
        QTest::newRow("once the file is being written") << true;
    }
    void closingWhilePrintingKeepsThePrint()
    {
        QFETCH(bool, oncePainting);
        QDialog* window = windowShowingDefault();
        QVERIFY(window);
        // A separate file per row keeps one row's output from satisfying the other's check.
        const QString pdf = env.root() + QStringLiteral("closed%1.pdf").arg(oncePainting);
        printToPdf(pdf);
        tool(window, "mnuPrint")->trigger();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        // In the second row Exit waits until the engine has started writing the file.
        if (oncePainting)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(pdf), RenderTimeout);
        tool(window, "Exit")->trigger();
        flushDeletes();
        QVERIFY(helpWindows().isEmpty());
        // The engine view goes only once the print ends, so the count is polled until it reaches
        // zero, and the file must still be whole.
        QTRY_COMPARE_WITH_TIMEOUT(webEngineViews(), 0, RenderTimeout);
        QVERIFY(wholePdf(pdf));
    }

    void printWithoutAPrinterSaysSo_data()
    {
        QTest::addColumn<QString>("file"); // empty: no printer at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("no printer") << QString() << QString("No printer");
        QTest::newRow("file in a missing folder") << "missing/printed.pdf" << QString("could not be written");
    }
    void printWithoutAPrinterSaysSo()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QDialog* window = windowShowingDefault();
        QVERIFY(window);
        DialogSeam::clearEvents();
        DialogSeam::answerDialog([&](QDialog* dialog) {
            // An empty printer name with no output file means no printer at all; a file inside a
            // missing folder cannot be opened for writing.
            QPrinter* printer = qobject_cast<QPrintDialog*>(dialog)->printer();
            printer->setPrinterName(QString()); // what Qt has without printers
            printer->setOutputFileName(file.isEmpty() ? QString() : env.root() + file);
            return int(QDialog::Accepted);
        });
        QSignalSpy finished(browser(window), SIGNAL(printFinished(bool)));
        tool(window, "mnuPrint")->trigger();
        // Either way the failure reaches the user as exactly one message; for a file the print's
        // end is also awaited before the text is checked.
        QTRY_COMPARE_WITH_TIMEOUT(messageCount(), 1, RenderTimeout);
        if (!file.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, RenderTimeout);
        const QString text = DialogSeam::events().last().text;
        // The message starts with "Printing failed." and names the reason for the row.
        QVERIFY2(text.startsWith("Printing failed.") && text.contains(reason), qPrintable(text));
    }

    void everyHelpPageHasATitle()
    {
        // The pages the program's Help buttons and builders name.
        const QStringList pages = {"default", "contents", "helpsearch", "helpuse", "110", "115", "125", "130", "135",
                                   "140", "155", "160", "165", "170", "180", "185", "190", "195", "200", "210",
                                   "215", "220", "225", "230", "260", "265", "270", "275", "280", "285", "290",
                                   "295", "300", "305", "310", "315", "320"};
        auto viewer = newHelp();
        QVERIFY(help::open(viewer.get(), programHelp("default"), true).ok);
        QDialog* window = helpWindow();
        auto* results = child<QListWidget>(window, "lstResults");
        // The Index also lists pages not named below, hence the lower bound.
        QVERIFY(results->count() >= pages.size()); // the tag pages are listed too
        QStringList listed;
        for (int i = 0; i < results->count(); ++i)
            listed.append(QFileInfo(results->item(i)->data(Qt::UserRole).toString()).completeBaseName());
        for (const QString& page : pages)
            QVERIFY2(listed.contains(page), qPrintable(page));
    }
};

TW_TEST_MAIN(TestHelp)

#include "test_help.moc"
