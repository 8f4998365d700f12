// The command-bar control, the designed layout and the layout files.
#include "tests/support/FifoTrap.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/DesignedLayout.h"
#include "shell/commandbars/LayoutFiles.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QMouseEvent>
#include <map>
#include <optional>
#include <sys/stat.h>

using namespace tw;

namespace {

// Joins the toolbar lines into one list in order, so a test can check that a row broken over
// several lines still holds the same bars in the same order.
QStringList flattened(const QList<QStringList>& lines)
{
    QStringList all;
    for (const QStringList& line : lines)
        all += line;
    return all;
}

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate makes the file hold only these bytes, even where a longer file stood before. A failed
// QVERIFY in a void helper marks the test failed and returns from this helper only.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Reads the "Toolbar Version" value stored under the main program's settings section. The version
// tests compare it after loadOrRebuildLayout has run.
QString toolbarVersion()
{
    return Settings::get(keys::appMain, keys::secSettings, keys::toolbarVersion);
}

} // namespace

// Each test starts from init with a fresh main window and command-bar control, and cleanup deletes
// that window. Most tests then fill the control with buildDesignedLayout. The layout-file tests
// use the test environment's root for their paths and the settings store.
class TestCommandBars : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Recreated by init and by the tests that simulate a new start; cleanup deletes it.
    QMainWindow* window = nullptr;
    // The control under test, built with the window as its parent. cleanup deletes only the window
    // and then clears both pointers.
    CommandBarControl* bars = nullptr;

    // Builds the designed bands and tools into the current control. A test that calls it a second
    // time uses it to bring back the designed state after changing the layout.
    void designed()
    {
        buildDesignedLayout(*bars);
    }

    // Answers null when the tool has no button on that band's toolbar, because widgetForAction
    // gives null for an action the bar does not hold. The band and the tool must exist, or the
    // chained calls dereference null.
    QToolButton* button(const QString& band, const QString& tool)
    {
        return qobject_cast<QToolButton*>(bars->band(band)->toolBar()->widgetForAction(bars->tool(tool)->action()));
    }

    void showWindow()
    {
        // 900 by 600 is the size that hugeLayoutValuesStayOnTheScreen checks afterwards, to prove
        // a loaded layout did not grow the window.
        window->resize(900, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Focus-dependent tests, such as the key tests, need the window both exposed and active
        // before they send input.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The shown top toolbars, line by line from the window's top, each line
    // from the left.
    QList<QStringList> topLines() const
    {
        // Keyed first by y and then by x, so walking the maps gives lines from top to bottom and
        // bars from left to right. For example, bars at (0,0), (150,0) and (0,30) give two lines:
        // the first holding the bars at x 0 and 150, the second the bar at x 0.
        std::map<int, std::map<int, QString>> lines;
        for (CommandBand* b : bars->bands()) {
            QToolBar* bar = b->toolBar();
            // Hidden bars and bars docked in any other area are left out, so only what the user
            // sees on the top lines is compared.
            if (bar && bar->isVisible() && window->toolBarArea(bar) == Qt::TopToolBarArea)
                lines[bar->y()][bar->x()] = b->name();
        }
        QList<QStringList> names;
        for (const auto& [y, line] : lines) {
            names.append(QStringList());
            for (const auto& [x, name] : line)
                names.last() << name;
        }
        return names;
    }

    // The window at a width, once its toolbars have followed it.
    void resizeTo(int width)
    {
        window->resize(width, 600);
        // QTRY_COMPARE polls until the window really has the width. The zero wait and the event
        // pass that follow let the toolbars lay out again before topLines reads their places.
        QTRY_COMPARE(window->width(), width);
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // Drags a toolbar by its handle to a line of its own below the others,
    // as the user does: the bar takes the mouse from the press on.
    void dragBelowTheToolbars(QToolBar* bar)
    {
        // Bottom edge, in window coordinates, of the lowest visible top toolbar. The drag target
        // is placed just under it, so the bar lands on a new line.
        int bottom = 0;
        for (QToolBar* other : window->findChildren<QToolBar*>())
            if (other->isVisible() && window->toolBarArea(other) == Qt::TopToolBarArea)
                bottom = std::max(bottom, other->geometry().bottom());
        // Sends the events straight to the bar rather than through the window system. The position
        // local to the bar is recomputed from the global point for each event, because the bar
        // moves while it is dragged.
        const auto send = [bar](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, bar->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        // The press lands in the middle of the handle, 2 pixels further in, and halfway down the
        // bar, where QToolBar starts a drag.
        const int grip = bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, bar);
        const QPoint start = bar->mapToGlobal(QPoint(grip / 2 + 2, bar->height() / 2));
        // The x stays near the bar's own left edge, 20 pixels to the right of it. The y is 2
        // pixels plus half a bar height below the current bottom, so the bar's centre falls under
        // all the existing lines.
        const QPoint end = window->mapToGlobal(QPoint(bar->mapTo(window, QPoint(3, 0)).x() + 20, bottom + bar->height() / 2 + 2));
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Ten even steps from start to end; a single jump might not pass the drag threshold the
        // way a user's move does.
        for (int step = 1; step <= 10; ++step)
            send(QEvent::MouseMove, start + (end - start) * step / 10, Qt::LeftButton);
        // The release carries no buttons still held, which ends the drag.
        send(QEvent::MouseButtonRelease, end, Qt::NoButton);
        // Docked again once the window's animation has ended.
        QTRY_VERIFY(!bar->isFloating());
    }

private slots:
    // Every settings file the program writes holds the layout version.
    void initTestCase() { expectLayoutVersion(keys::appMain); }

    void init()
    {
        Settings::flush(); // nothing pending may land in the fresh store
        // Removing both folders makes every test begin as a first start: no settings file and no
        // layout files.
        QDir(env.root() + "config").removeRecursively();
        QDir(env.root() + "data").removeRecursively();
        // Drops whatever the settings layer cached from the files just removed.
        Settings::reset();
        // Dialog events from an earlier test would break the counts that
        // customizeShowsAndHidesToolsAndBands checks.
        DialogSeam::clearEvents();
        window = new QMainWindow;
        window->setCentralWidget(new QMdiArea);
        bars = new CommandBarControl(window);
    }

    void cleanup()
    {
        // Deleting the window deletes its child widgets with it.
        delete window;
        window = nullptr;
        bars = nullptr;
    }

    // ---- tools and bands ----

    // A batch builds each changed band once, when it closes; a band removed
    // meanwhile is simply dropped.
    void batchRebuildsBandsOnceWhenItCloses()
    {
        // The outer batch stays open across the inner one, so closing the inner batch must not
        // build anything yet. "Gone" is changed inside the batch and then removed before the outer
        // batch closes; removing it must neither fail nor leave the band behind.
        CommandBand* bar = bars->addBand("Bar", BandKind::Toolbar);
        CommandBand* gone = bars->addBand("Gone", BandKind::Toolbar);
        {
            const CommandBarControl::Batch outer(*bars);
            {
                const CommandBarControl::Batch inner(*bars);
                for (const char* name : {"a", "b", "c"})
                    bar->addTool(0, QString::fromLatin1(name));
                gone->addTool(0, "d");
            }
            QVERIFY(bar->toolBar()->actions().isEmpty()); // the outer batch is still open
            bars->removeBand("Gone");
        }
        // Three tools added to "Bar" give three actions once the outermost batch has closed.
        QCOMPARE(bar->toolBar()->actions().size(), 3);
        for (const char* name : {"a", "b", "c"})
            QVERIFY(button("Bar", QString::fromLatin1(name)));
        QVERIFY(!bars->band("Gone"));
    }

    // Lookup by name is exact: case and trailing spaces count, and names may hold spaces, as
    // "Search Menu" shows.
    void toolsAreFoundByExactNameInTheirListOrder()
    {
        designed();
        QVERIFY(bars->tool("mnuopen"));
        QVERIFY(!bars->tool("mnuOpen"));
        QVERIFY(!bars->tool("MNUOPEN"));
        QVERIFY(!bars->tool("mnuopen "));
        QVERIFY(bars->tool("Search Menu"));
        // Positions that tool enabling relies on.
        const QStringList first = {"mnunew", "mnuBlank", "mnuopen", "mnuclose"};
        // The first four tools and the tool at index 44 must sit at these places in the designed
        // list.
        for (int i = 0; i < first.size(); ++i)
            QCOMPARE(bars->toolAt(i)->name(), first[i]);
        QCOMPARE(bars->toolAt(44)->name(), QString("mnuTips"));
        // One past the last index answers null rather than any tool.
        QVERIFY(!bars->toolAt(bars->toolCount()));

        // A name is one tool: adding it again answers the same tool.
        const int count = bars->toolCount();
        // Adding a name that already exists returns the existing tool, and the id 999 passed here
        // does not create a second entry. A name that differs only in case, like "mnuSave", is a
        // new tool appended at the end, so its index equals the old count.
        QCOMPARE(bars->addTool(999, "mnusave"), bars->tool("mnusave"));
        QCOMPARE(bars->toolCount(), count);
        CommandTool* lower = bars->addTool(999, "mnuSave");
        QVERIFY(lower != bars->tool("mnusave"));
        QCOMPARE(bars->toolCount(), count + 1);
        QCOMPARE(bars->indexOf("mnuSave"), count);
    }

    void oneToolFollowsItsStateInEveryBand_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("toolbars");
        // Each row names a tool, the menus that must hold its action, and the toolbars whose
        // buttons must follow its state. Several rows show one tool placed in two bands.
        QTest::newRow("save") << "mnusave" << QStringList{"mnuFile"} << QStringList{"Standard"};
        QTest::newRow("bold") << "btnBold" << QStringList{"mnuHTML"} << QStringList{"Common HTML"};
        QTest::newRow("browsers") << "menuBrowsers" << QStringList{"mnuView", "mnuTools"}
                                  << QStringList{"mnuCommonTools"};
        QTest::newRow("font builder") << "wizFontBuilder" << QStringList{"PopupBuilders"}
                                      << QStringList{"mnuCommonTools", "HTML Builders"};
    }

    void oneToolFollowsItsStateInEveryBand()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, toolbars);
        designed();
        showWindow();
        // One QAction per tool is shared by all of its menus, so checking that each menu contains
        // this action proves the menus share the tool.
        QAction* action = bars->tool(tool)->action();
        for (const QString& m : menus)
            QVERIFY2(bars->band(m)->menu()->actions().contains(action), qPrintable(m));

        // Checked and enabled states are set through the control by name. The shared action and
        // every toolbar button must then reflect both states at once.
        bars->setToolChecked(tool, true);
        bars->setToolEnabled(tool, false);
        QVERIFY(bars->toolChecked(tool));
        QVERIFY(action->isChecked() && !action->isEnabled());
        for (const QString& t : toolbars) {
            QToolButton* b = button(t, tool);
            QVERIFY2(b, qPrintable(t));
            QVERIFY(b->isChecked());
            QVERIFY(!b->isEnabled());
        }

        bars->setToolChecked(tool, false);
        bars->setToolEnabled(tool, true);
        QVERIFY(!bars->toolChecked(tool));
        for (const QString& t : toolbars) {
            QVERIFY(!button(t, tool)->isChecked());
            QVERIFY(button(t, tool)->isEnabled());
        }
        // The action hides at once. The buttons are checked with QTRY because the toolbar updates
        // its layout later.
        bars->setToolVisible(tool, false);
        QVERIFY(!action->isVisible());
        for (const QString& t : toolbars)
            QTRY_VERIFY(!button(t, tool)->isVisible()); // the toolbar lays out later
        bars->setToolVisible(tool, true);
        for (const QString& t : toolbars)
            QTRY_VERIFY(button(t, tool)->isVisible());
    }

    void clicksSendTheToolsNameAndLeaveCheckMarksAlone()
    {
        designed();
        showWindow();
        QSignalSpy clicked(bars, &CommandBarControl::toolClicked);

        // A mouse click on a toolbar button and a trigger on the action, as from a menu, both emit
        // toolClicked with the tool's name, in that order.
        QTest::mouseClick(button("Standard", "mnuopen"), Qt::LeftButton);
        bars->tool("mnusave")->action()->trigger(); // as from the File menu
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked[0][0].toString(), QString("mnuopen"));
        QCOMPARE(clicked[1][0].toString(), QString("mnusave"));

        // The program sets check marks; a click does not toggle them.
        bars->setToolChecked("mnuFloatingToolBox", true);
        QTest::mouseClick(button("Standard", "mnuFloatingToolBox"), Qt::LeftButton);
        QVERIFY(bars->toolChecked("mnuFloatingToolBox"));
        QVERIFY(bars->tool("mnuFloatingToolBox")->action()->isChecked());
        QTest::mouseClick(button("Standard", "mnuTips"), Qt::LeftButton);
        QVERIFY(!bars->tool("mnuTips")->action()->isChecked());

        // A renamed tool clicks with its new name.
        QVERIFY(!bars->tool("mnuopen")->setName("mnusave"));
        QVERIFY(bars->tool("mnuopen")->setName("mnuOpenFile"));
        QVERIFY(!bars->tool("mnuopen"));
        clicked.clear();
        QTest::mouseClick(button("Standard", "mnuOpenFile"), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toString(), QString("mnuOpenFile"));
    }

    void aMenuRebuiltWhenItOpensShowsAtOnce()
    {
        designed();
        CommandBand* windows = bars->band("mnuWindow");
        // The handler rebuilds only the band captioned "Windows" when it opens. It appends four
        // designed tools, using -1 as the insert position, then adds a new tool of its own with a
        // caption and a key.
        QObject::connect(bars, &CommandBarControl::bandOpened, bars, [this](const QString& name) {
            if (bars->band(name)->caption() != "Windows")
                return;
            CommandBand* band = bars->band(name);
            band->removeAllTools();
            for (const char* t : {"mnuclose", "mnucloseall", "miSeparator", "mnucascade"})
                band->insertTool(bars->tool(t), -1);
            CommandTool* entry = band->addTool(20001, "HTMLDOC5");
            entry->setCaption("&1: /tmp/a.htm");
            entry->setShortcut("Control+5");
        });
        QSignalSpy opened(bars, &CommandBarControl::bandOpened);
        // Invoking aboutToShow by name makes the menu emit that signal as if it were about to
        // open. The control answers with bandOpened, and the rebuild must be done before the
        // actions are read.
        QMetaObject::invokeMethod(windows->menu(), "aboutToShow");
        QCOMPARE(opened.count(), 1);
        QCOMPARE(windows->toolNames(),
                 QStringList({"mnuclose", "mnucloseall", "miSeparator", "mnucascade", "HTMLDOC5"}));
        const QList<QAction*> shown = windows->menu()->actions();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown[0], bars->tool("mnuclose")->action());
        QVERIFY(shown[2]->isSeparator());
        // The menu text joins the caption and the key with a tab, and the key is written the way
        // Qt writes it: "Control+5" becomes "Ctrl+5".
        QCOMPARE(shown[4]->text(), QString("&1: /tmp/a.htm\tCtrl+5"));

        // Ctrl+5 stays with the designed tool that holds it first.
        QCOMPARE(bars->tool("devASP")->action()->shortcut(), QKeySequence("Ctrl+5"));
        QVERIFY(bars->tool("HTMLDOC5")->action()->shortcut().isEmpty());

        QSignalSpy clicked(bars, &CommandBarControl::toolClicked);
        shown[0]->trigger();
        shown[4]->trigger();
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked[0][0].toString(), QString("mnuclose"));
        QCOMPARE(clicked[1][0].toString(), QString("HTMLDOC5"));
    }

    void bandsShowHideAndReportTheUsersClose()
    {
        designed();
        showWindow();
        // Hiding a band from the program hides its toolbar and is reported by bandVisible.
        QVERIFY(bars->bandVisible("Standard"));
        bars->setBandVisible("Standard", false);
        QVERIFY(!bars->band("Standard")->toolBar()->isVisible());
        QVERIFY(!bars->bandVisible("Standard"));

        // bandClosed must fire only when the user closes a band, never when the program shows or
        // hides it.
        QSignalSpy closed(bars, &CommandBarControl::bandClosed);
        bars->setBandVisible("Toolbox", true);
        // recalcLayout is called after showing the Toolbox, which the following checks find
        // visible and floating.
        bars->recalcLayout();
        QDockWidget* toolbox = bars->band("Toolbox")->dockWidget();
        QVERIFY(toolbox->isVisible());
        QVERIFY(toolbox->isFloating());
        QCOMPARE(closed.count(), 0); // hiding by the program is no user close
        bars->setBandVisible("Toolbox", false);
        QCOMPARE(closed.count(), 0);
        bars->setBandVisible("Toolbox", true);
        // Closing the dock widget, as its close box does, is the one change that emits bandClosed,
        // and it carries the band's name.
        toolbox->close(); // the band's close box
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed[0][0].toString(), QString("Toolbox"));
        QVERIFY(!bars->bandVisible("Toolbox"));

        // A docked band comes back at its own width.
        bars->setBandVisible("SideBar", true);
        QDockWidget* side = bars->band("SideBar")->dockWidget();
        // A width of 3000 twips is shown as 200 pixels, at 15 twips per pixel.
        QTRY_COMPARE(side->width(), 200);
        QCOMPARE(bars->band("SideBar")->width(), 3000);
        window->resizeDocks({side}, {260}, Qt::Horizontal); // as the user drags it
        // Resizing the dock to 260 pixels is stored back on the band as 260 × 15 = 3900 twips.
        QTRY_COMPARE(bars->band("SideBar")->width(), 260 * 15);

        bars->removeBand("Toolbox");
        QVERIFY(!bars->band("Toolbox"));
        // Removing the Toolbox also removes its child band "Tags".
        QVERIFY(!bars->band("Tags"));
    }

    void popupBandsAndTheirGrid()
    {
        designed();
        // The designed colour popup is captioned "Band25". It is removed and created again so the
        // test can give it its own caption, grid and tools.
        CommandBand* colours = bars->band("popColors");
        QCOMPARE(colours->caption(), QString("Band25"));
        bars->removeBand("popColors");
        colours = bars->addBand("popColors", BandKind::Popup);
        colours->setCaption("Colors");
        // Eight columns; the three swatches fill part of the first row.
        colours->setColumns(8);
        for (int n = 0; n < 3; ++n) {
            // Tools with pictures are placed in the grid as buttons named "<band>_<tool>". The
            // text tool added last stays a normal menu action at the end of the menu.
            CommandTool* swatch = bars->addTool(200000 + n, QStringLiteral("COLOURDROP%1").arg(n));
            QPixmap pm(12, 12);
            pm.fill(Qt::red);
            swatch->setPicture(QIcon(pm));
            colours->insertTool(swatch);
        }
        colours->addTool(102, "DropMoreColors")->setCaption("More Colors...");
        QCOMPARE(colours->menu()->title(), QString("Colors"));
        // The swatches stand in a grid; the text tool below them.
        auto* swatch = colours->menu()->findChild<QToolButton*>("popColors_COLOURDROP1");
        QVERIFY(swatch);
        QCOMPARE(colours->menu()->actions().last(), bars->tool("DropMoreColors")->action());
        QSignalSpy clicked(bars, &CommandBarControl::toolClicked);
        // Clicking a grid button sends the swatch tool's name, the same way a menu entry does.
        swatch->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toString(), QString("COLOURDROP1"));

        // popupBand opens the menu at a point. QTRY waits for it to show, then the menu is closed
        // so no popup is left for the next test.
        bars->popupBand("popColors", QPoint(10, 10));
        QTRY_VERIFY(colours->menu()->isVisible());
        colours->menu()->close();
    }

    void windowsAreHostedInTheirBands()
    {
        designed();
        // Each widget is hosted by the tool whose name it carries. The designed layout places
        // frmFloatTags in the Toolbox's Tags tab and frmSideBar in the SideBar dock.
        auto* tags = new QWidget;
        tags->setObjectName("frmFloatTags");
        auto* side = new QWidget;
        side->setObjectName("frmSideBar");
        bars->tool("frmFloatTags")->setHostedWidget(tags);
        bars->tool("frmSideBar")->setHostedWidget(side);

        QDockWidget* toolbox = bars->band("Toolbox")->dockWidget();
        auto* tabs = toolbox->findChild<QTabWidget*>();
        QVERIFY(tabs);
        // The Toolbox shows its child bands as four tabs, in this order and with these captions.
        QCOMPARE(tabs->count(), 4);
        const QStringList captions = {"Tags", "Characters", "Colour", "Custom"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tabs->tabText(i), captions[i]);
        QCOMPARE(bars->band("Toolbox")->childBand("Tags")->widget(), tabs->widget(0));
        QVERIFY(tabs->widget(0)->isAncestorOf(tags));
        QVERIFY(bars->band("SideBar")->dockWidget()->isAncestorOf(side));
        // SideBar is its own docking band, not a child of the Toolbox.
        QVERIFY(!bars->band("Toolbox")->childBand("SideBar"));

        // A new layout keeps what is hosted under the same tool name.
        QVERIFY(bars->setLayoutText(bars->layoutText()));
        QVERIFY(bars->band("SideBar")->dockWidget()->isAncestorOf(side));
        QVERIFY(bars->band("Tags")->widget()->isAncestorOf(tags));
        bars->clear();
        QCOMPARE(side->parentWidget(), window);
    }

    void customizeShowsAndHidesToolsAndBands()
    {
        designed();
        // Unticks the list entry whose UserRole data is the given band or tool name; the shown
        // text is not used.
        auto untick = [](QListWidget* list, const QString& name) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == name)
                    list->item(i)->setCheckState(Qt::Unchecked);
        };
        // Rejected first, then Accepted, with the same unticking each time. The rejected dialog
        // must change nothing. The accepted one hides both the band and the tool. customize
        // returns the dialog's result.
        for (int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
            DialogSeam::answerDialog([&](QDialog* d) {
                untick(d->findChild<QListWidget*>("lstBands"), "Standard");
                untick(d->findChild<QListWidget*>("lstTools"), "mnusave");
                return result;
            });
            QCOMPARE(bars->customize(0), result);
            const bool applied = result == QDialog::Accepted;
            QCOMPARE(bars->bandVisible("Standard"), !applied);
            QCOMPARE(bars->tool("mnusave")->visible(), !applied);
        }
        // Each customize call records one dialog event, and its text is the dialog's object name.
        QCOMPARE(DialogSeam::events().size(), 2);
        QCOMPARE(DialogSeam::events().first().kind, SeamEvent::Dialog);
        QCOMPARE(DialogSeam::events().first().text, QString("frmCustomize"));
    }

    // ---- the designed layout ----

    void designedBandsStandWithTheirCaptions_data()
    {
        QTest::addColumn<QString>("band");
        // The kind is stored as an int, because the test data columns here use plain types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("firstTool");
        QTest::addColumn<int>("tools");
        // Per band: its kind, its caption, its first tool and its number of tools. Bands with no
        // tools give an empty first tool, which the test skips.
        QTest::newRow("menu bar") << "Menu Bar" << int(BandKind::MenuBar) << "Menu Bar" << "mnuFile" << 9;
        QTest::newRow("file") << "mnuFile" << int(BandKind::Popup) << "File Menu" << "mnunew" << 21;
        QTest::newRow("window") << "mnuWindow" << int(BandKind::Popup) << "Windows" << "mnuBlank" << 9;
        QTest::newRow("builders menu") << "PopupBuilders" << int(BandKind::Popup) << "HTML Builders"
                                       << "wizHomePageBuilder" << 19;
        QTest::newRow("recent") << "mnuRecentList" << int(BandKind::Popup) << "Recent File List" << "" << 0;
        QTest::newRow("table band") << "bndTable" << int(BandKind::Popup) << "Table Band" << "HTML_Table" << 3;
        QTest::newRow("standard") << "Standard" << int(BandKind::Toolbar) << "Standard" << "mnunew" << 26;
        QTest::newRow("builders bar") << "HTML Builders" << int(BandKind::Toolbar) << "Builders" << "wizURL" << 17;
        QTest::newRow("html bar") << "bndHTML" << int(BandKind::Toolbar) << "HTML" << "toolTable" << 1;
        QTest::newRow("toolbox") << "Toolbox" << int(BandKind::Docking) << "Toolbox" << "frmToolbox" << 1;
        QTest::newRow("tags tab") << "Tags" << int(BandKind::Child) << "Tags" << "frmFloatTags" << 1;
        QTest::newRow("side bar") << "SideBar" << int(BandKind::Docking) << "SideBar" << "frmSideBar" << 1;
        QTest::newRow("colours") << "popColors" << int(BandKind::Popup) << "Band25" << "" << 0;
    }

    void designedBandsStandWithTheirCaptions()
    {
        QFETCH(QString, band);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, firstTool);
        QFETCH(int, tools);
        designed();
        CommandBand* b = bars->band(band);
        QVERIFY(b);
        QCOMPARE(int(b->kind()), kind);
        QCOMPARE(b->caption(), caption);
        QCOMPARE(b->toolCount(), tools);
        if (tools)
            QCOMPARE(b->toolAt(0)->name(), firstTool);
    }

    void designedLayoutHoldsTogether()
    {
        designed();
        // Every band of the table is built, and every tool it names exists.
        QCOMPARE(bars->bands().size(), int(designedBands().size()));
        for (const DesignedBand& d : designedBands()) {
            CommandBand* b = bars->band(d.name);
            QVERIFY2(b, d.name);
            QCOMPARE(b->toolNames(), QString(d.tools).split(',', Qt::SkipEmptyParts));
        }
        QSet<QString> names;
        for (const DesignedTool& t : designedTools())
            QVERIFY2(!names.contains(t.name) && (names.insert(t.name), true), t.name);
        QCOMPARE(bars->toolCount(), names.size());
        // A tool with a sub-band opens that band: its action's menu must be the sub-band's menu.
        for (int i = 0; i < bars->toolCount(); ++i) {
            CommandTool* t = bars->toolAt(i);
            if (!t->subBand().isEmpty())
                QVERIFY2(bars->band(t->subBand()) && t->action()->menu() == bars->band(t->subBand())->menu(),
                         qPrintable(t->name()));
        }
        // The Help menu's tool stands on the window's real menu bar.
        QVERIFY(bars->window()->menuBar()->actions().contains(bars->tool("mnuHelp")->action()));

        // Spot checks of the texts, kept as the program spells them.
        QCOMPARE(bars->tool("mnuConvertSlashSel")->caption(), QString("Covert \\ to /"));
        QCOMPARE(bars->tool("mnuEmbededDocument")->caption(), QString("Embeded &Document"));
        QCOMPARE(bars->tool("Lowercase")->caption(), QString("Lowercase"));
        QCOMPARE(bars->tool("mnuImport")->caption(), QString("Import Menu"));
        QCOMPARE(bars->tool("Search Menu")->subBand(), QString("mnuSearch"));
        // A tool with an id but no caption is still a tool with its own name.
        QCOMPARE(bars->tool("Tool10175")->id(), 10175);
        QVERIFY(bars->tool("Tool10175")->caption().isEmpty());
        QVERIFY(bars->tool("mnuprintpreview"));

        // Every tool on a toolbar has a picture.
        for (CommandBand* b : bars->bands())
            if (b->kind() == BandKind::Toolbar)
                for (int i = 0; i < b->toolCount(); ++i)
                    QVERIFY2(b->toolAt(i)->isSeparator() || !b->toolAt(i)->picture().isNull(),
                             qPrintable(b->toolAt(i)->name()));
        QVERIFY(bars->tool("mnusave")->picturePath().endsWith("mnusave.svg"));
        QVERIFY(!bars->tool("mnusave")->picture().pixmap(16, 16).isNull());
    }

    void eachKeySequenceHasOneTool()
    {
        designed();
        // Maps each key sequence to the first tool that holds it. A second tool with the same
        // sequence fails with both names.
        QHash<QKeySequence, QString> owners;
        int owned = 0;
        for (int i = 0; i < bars->toolCount(); ++i) {
            CommandTool* t = bars->toolAt(i);
            const QKeySequence seq = t->action()->shortcut();
            if (seq.isEmpty())
                continue;
            ++owned;
            QVERIFY2(!owners.contains(seq), qPrintable(t->name() + " and " + owners.value(seq)));
            owners.insert(seq, t->name());
            QVERIFY(t->ownsShortcut());
        }
        // 50 tools name a key, but F4 and F7 are each named twice, and only the first holder owns
        // them, so 48 actions have shortcuts.
        QCOMPARE(owned, 48); // 50 tools have keys; F4 and F7 stand twice
        QCOMPARE(owners.value(QKeySequence("F4")), QString("menuBrowsers"));
        QCOMPARE(owners.value(QKeySequence("F7")), QString("mnuFloatingToolBox"));
        QCOMPARE(owners.value(QKeySequence("Ctrl+Shift+Y")), QString("mnuDelCurrentLine"));
        QCOMPARE(owners.value(QKeySequence("Ctrl+F11")), QString("wizHomePageBuilder"));
        // The tool that lost its key still shows it.
        CommandTool* spelling = bars->tool("mnuSpelling");
        QVERIFY(!spelling->ownsShortcut());
        QCOMPARE(spelling->shortcut(), QString("F7"));
        QCOMPARE(spelling->action()->text(), QString("&Spelling\tF7"));
        QCOMPARE(bars->tool("mnuExternalBrowser")->action()->text(), QString("Default External Browser\tF4"));
        QVERIFY(bars->tool("mnuExit")->shortcut().isEmpty());
    }

    void designedKeysWinOverTheEditor_data()
    {
        QTest::addColumn<int>("combined");
        QTest::addColumn<QString>("tool");
        // The key is stored as the int from toCombined and turned back with fromCombined in the
        // test.
        QTest::newRow("Ctrl+L") << QKeyCombination(Qt::ControlModifier, Qt::Key_L).toCombined() << "mnuLineBreak";
        QTest::newRow("Ctrl+T") << QKeyCombination(Qt::ControlModifier, Qt::Key_T).toCombined() << "mnuTimeDate";
        QTest::newRow("Ctrl+D") << QKeyCombination(Qt::ControlModifier, Qt::Key_D).toCombined() << "mnuHypertextAnchor";
        QTest::newRow("Ctrl+U") << QKeyCombination(Qt::ControlModifier, Qt::Key_U).toCombined() << "wizURL";
        QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y).toCombined() << "mnuRedo";
        QTest::newRow("F7") << QKeyCombination(Qt::NoModifier, Qt::Key_F7).toCombined() << "mnuFloatingToolBox";
        QTest::newRow("F4") << QKeyCombination(Qt::NoModifier, Qt::Key_F4).toCombined() << "menuBrowsers";
        QTest::newRow("Ctrl+F4") << QKeyCombination(Qt::ControlModifier, Qt::Key_F4).toCombined() << "wizFontBuilder";
        // The Development toolbar is hidden in the designed layout.
        QTest::newRow("Ctrl+5") << QKeyCombination(Qt::ControlModifier, Qt::Key_5).toCombined() << "devASP";
    }

    void designedKeysWinOverTheEditor()
    {
        QFETCH(int, combined);
        QFETCH(QString, tool);
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        designed();
        auto* area = static_cast<QMdiArea*>(window->centralWidget());
        // A QScintilla editor in an MDI subwindow, which has key bindings of its own, receives the
        // key first.
        auto* editor = new QsciScintilla;
        editor->setText("first line\nsecond line\n");
        QMdiSubWindow* sub = area->addSubWindow(editor);
        // Without this call, the subwindow's system menu would take Ctrl+F4 and the wizFontBuilder
        // row would not reach the tool.
        bars->yieldDesignedKeys(sub); // its system menu's Ctrl+F4
        sub->show();
        showWindow();
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());

        QSignalSpy clicked(bars, &CommandBarControl::toolClicked);
        // The designed key must reach the tool once and leave the editor's text untouched, so the
        // editor never handled it.
        QTest::keyClick(editor, key.key(), key.keyboardModifiers());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toString(), tool);
        QCOMPARE(editor->text(), QString("first line\nsecond line\n"));

        // A key no tool holds still reaches the editor.
        QTest::keyClick(editor, Qt::Key_X);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(editor->text().startsWith('x'));
    }

    // ---- layout files ----

    void savingTheSameLayoutTwiceGivesTheSameBytes()
    {
        designed();
        // Two saves of one layout must be byte for byte equal, and the file must begin with the
        // format line.
        const QString a = env.root() + "a.tbr";
        const QString b = env.root() + "b.tbr";
        QVERIFY(bars->saveLayout(a));
        QVERIFY(bars->saveLayout(b));
        QCOMPARE(readAll(a), readAll(b));
        QVERIFY(readAll(a).startsWith("TarnwickCommandBars\t1\n"));

        // Shown on screen, the layout reads back the same way twice.
        showWindow();
        QVERIFY(bars->saveLayout(a));
        QVERIFY(bars->saveLayout(b));
        QCOMPARE(readAll(a), readAll(b));

        // A fresh control with the same layout writes the same file.
        QMainWindow other;
        CommandBarControl again(&other);
        buildDesignedLayout(again);
        QVERIFY(again.saveLayout(b));
        QVERIFY(bars->setLayoutText(readAll(a)));
        writeAll(a, bars->layoutText());
        QCOMPARE(readAll(a), readAll(b));
    }

    void aSavedLayoutLoadsBackWhole()
    {
        designed();
        // Each change below touches one kind of field, so the round trip covers them all. These
        // include a caption with a tab and a backslash, a tag text with a newline, a floating size
        // and place, a new bottom toolbar, and a key already held by another tool.
        bars->setBandVisible("Standard", false);
        bars->setBandVisible("Markers", true);
        bars->band("Common HTML")->setCaption("My\tHTML\\bar");
        bars->setToolVisible("mnuSpelling", false);
        bars->setToolChecked("mnusave", true);
        bars->setToolEnabled("mnuopen", false);
        bars->tool("mnuTips")->setTagText("line\nbreak");
        CommandBand* toolbox = bars->band("Toolbox");
        toolbox->setWidth(4000);
        toolbox->setHeight(5000);
        toolbox->setLeft(1500);
        toolbox->setTop(3000);
        CommandBand* mine = bars->addBand("Mine", BandKind::Toolbar);
        mine->setDock(BandDock::Bottom, 0);
        mine->addTool(7, "myTool")->setCaption("&Mine");
        mine->insertTool(bars->tool("btnBold"));
        bars->tool("myTool")->setShortcut("Ctrl+B"); // already held by btnBold
        // Taken after all the changes, this is the text the load must reproduce exactly.
        const QByteArray saved = bars->layoutText();
        const QString path = env.root() + "round.tbr";
        QVERIFY(bars->saveLayout(path));

        // Building the designed layout again must give a different text, so the load below has
        // something to restore.
        designed();
        QVERIFY(bars->layoutText() != saved);
        QString error;
        QVERIFY2(bars->loadLayout(path, &error), qPrintable(error));
        QCOMPARE(bars->layoutText(), saved);
        QVERIFY(!bars->bandVisible("Standard"));
        QVERIFY(bars->bandVisible("Markers"));
        QCOMPARE(bars->band("Common HTML")->caption(), QString("My\tHTML\\bar"));
        QCOMPARE(bars->band("Common HTML")->toolBar()->windowTitle(), QString("My\tHTML\\bar"));
        QVERIFY(!bars->tool("mnuSpelling")->action()->isVisible());
        QVERIFY(bars->tool("mnusave")->action()->isChecked());
        QVERIFY(!bars->tool("mnuopen")->action()->isEnabled());
        QCOMPARE(bars->tool("mnuTips")->tagText(), QString("line\nbreak"));
        // Loading keeps the order of the designed tool list, with mnuTips still at index 44.
        QCOMPARE(bars->toolAt(44)->name(), QString("mnuTips"));
        toolbox = bars->band("Toolbox");
        QCOMPARE(toolbox->width(), 4000);
        QCOMPARE(toolbox->left(), 1500);
        QVERIFY(toolbox->dockWidget()->isFloating());
        // As stored, or wider where the tabs' captions need it.
        QCOMPARE(toolbox->dockWidget()->width(),
                 std::max(twipsToPixels(4000), toolbox->dockWidget()->minimumSizeHint().width()));
        QCOMPARE(window->toolBarArea(bars->band("Mine")->toolBar()), Qt::BottomToolBarArea);
        QCOMPARE(bars->band("Mine")->toolNames(), QStringList({"myTool", "btnBold"}));
        // Ctrl+B stays with btnBold, which held it first. myTool keeps no shortcut, even after the
        // load.
        QCOMPARE(bars->tool("btnBold")->action()->shortcut(), QKeySequence("Ctrl+B"));
        QVERIFY(bars->tool("myTool")->action()->shortcut().isEmpty());
        // btnBold now stands on the new "Mine" band and is still found in the mnuHTML menu.
        // mnuFile's action still opens its band's menu.
        QVERIFY(bars->band("mnuHTML")->menu()->actions().contains(bars->tool("btnBold")->action()));
        QCOMPARE(bars->tool("mnuFile")->action()->menu(), bars->band("mnuFile")->menu());
    }

    void aFileThatIsNoLayoutIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A valid format line and a valid tool record, used to build the rows that fail for a
        // reason other than the format.
        const QByteArray head = "TarnwickCommandBars\t1\n";
        const QByteArray tool = "tool\tt1\t1\tCap\t\t\t\t\t\t\t0\t0\t\t1\t0\t1\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not ours") << QByteArray("[Layout]\nx=1\n");
        QTest::newRow("later format") << QByteArray("TarnwickCommandBars\t2\nend\t0\t0\t0\n");
        // The length is given explicitly, because the bytes start with a NUL and would otherwise
        // read as empty.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02garbage", 10);
        // A file with a good format line and a tool, but no "Menu Bar" band, is refused.
        QTest::newRow("no menu bar") << head + tool + "end\t1\t0\t0\n";
        QTest::newRow("nothing reads") << head + "toolz\tt1\n" + "band\tMenu Bar\n" + "end\t0\t0\t0\n";
        QTest::newRow("menu bar of no kind")
            << head + "band\tMenu Bar\tmenu\tMenu Bar\t\t1\ttop\t0\t0\t0\t0\t0\t0\nend\t0\t1\t0\n";
    }

    void aFileThatIsNoLayoutIsRefusedWhole()
    {
        QFETCH(QByteArray, bytes);
        designed();
        // A checked tool marks the control's state, so the test can prove that a refused load
        // leaves it unchanged.
        bars->setToolChecked("mnusave", true);
        const QByteArray before = bars->layoutText();
        const QString path = env.root() + "damaged.tbr";
        writeAll(path, bytes);
        QString error;
        QVERIFY(!bars->loadLayout(path, &error));
        QVERIFY(!error.isEmpty());
        // A refused file must leave the whole layout as it was, with the error filled in. A
        // missing file also gives false.
        QCOMPARE(bars->layoutText(), before);
        QVERIFY(!bars->loadLayout(env.root() + "missing.tbr"));
    }

    // One bad value or record leaves the rest of the user's layout as it was;
    // the damaged file is kept aside before anything writes over it.
    void aDamagedLayoutKeepsWhatReads_data()
    {
        QTest::addColumn<QByteArray>("from");   // a part of the saved layout
        QTest::addColumn<QByteArray>("to");     // the same part damaged
        QTest::addColumn<QByteArray>("healed"); // how the layout reads back there
        QTest::addColumn<bool>("cut");          // the file ends before its end record
        // A tool record that stands in no band, so damaging it touches nothing else in the layout.
        const QByteArray loose = "tool\tTool10170\t10170\t\t\t\t\t\t\t\t0\t0\t\t0\t0\t1\n"; // in no band
        // Replaces one tab-separated field of the loose record, counting from 0, and puts the
        // newline back. Field 10 is the width, field 3 the caption, and field 15 a 0-or-1 flag, as
        // the row names say.
        const auto field = [&](int index, const QByteArray& value) {
            QList<QByteArray> f = loose.chopped(1).split('\t');
            f[index] = value;
            return f.join('\t') + '\n';
        };
        // The "healed" column is how that part reads back. The loose record itself means the bad
        // value is dropped and the record reads as saved. An empty array means the whole record is
        // dropped.
        QTest::newRow("width not a number") << loose << field(10, "x") << loose << false;
        QTest::newRow("width out of range") << loose << field(10, "-2000000000") << loose << false;
        QTest::newRow("flag not 0 or 1") << loose << field(15, "2") << loose << false;
        QTest::newRow("bad escape") << loose << field(3, "C\\q") << loose << false;
        QTest::newRow("not UTF-8") << loose << field(3, "\xff\xfe") << QByteArray() << false;
        // Dropping everything after the last tab removes the final field, so the record is short
        // one field and is dropped.
        QTest::newRow("field missing") << loose << loose.left(loose.lastIndexOf('\t')) + '\n' << QByteArray()
                                       << false;
        // The second copy of the tool is dropped, leaving one record.
        QTest::newRow("tool twice") << loose << loose + loose << loose << false;
        QTest::newRow("unknown record") << loose << loose + "toolz\tx\n" << loose << false;
        const QByteArray recent = "band\tmnuRecentList\tpopup\tRecent File List\t\t1\ttop\t0\t0\t0\t0\t0\t0\n";
        QTest::newRow("band of no kind") << recent << QByteArray(recent).replace("popup", "ribbon") << QByteArray()
                                         << false;
        // "counts differ" puts an extra digit on the end record's first count. "no end" keeps the
        // text but, through cut, ends the file just before the end record.
        const QByteArray about = "item\tmnuaboutTarnwick\n", end = "\nend\t";
        QTest::newRow("item of no tool") << about << QByteArray("item\tnoSuchTool\n") << QByteArray() << false;
        QTest::newRow("counts differ") << end << end + "1" << end << false;
        QTest::newRow("no end") << end << end << end << true;
    }

    void aDamagedLayoutKeepsWhatReads()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QByteArray, healed);
        QFETCH(bool, cut);
        designed();
        bars->setBandVisible("Markers", true);
        bars->setToolEnabled("Tool10170", false);
        QByteArray saved = bars->layoutText();
        // The part must occur exactly once in the saved text, or replace would damage more than
        // one place.
        QVERIFY2(saved.count(from) == 1, from.constData());
        QByteArray damaged = QByteArray(saved).replace(from, to);
        if (cut)
            damaged.truncate(damaged.lastIndexOf("\nend\t") + 1);
        writeAll(customLayoutPath(), damaged);
        // This version makes loadOrRebuildLayout take the user's file rather than rebuild it.
        Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, QString("1.1.204"));

        // A new window and control stand for the next start of the program.
        delete window;
        window = new QMainWindow;
        bars = new CommandBarControl(window);
        designed();
        QVERIFY(loadOrRebuildLayout(*bars, keys::appMain, QSize(800, 600)));
        // The counts of the end record follow what was read.
        const auto withoutEnd = [](QByteArray text) { return text.left(text.lastIndexOf("\nend\t") + 1); };
        QCOMPARE(withoutEnd(bars->layoutText()), withoutEnd(saved.replace(from, healed)));
        QVERIFY(bars->bandVisible("Markers"));
        // The damaged file is copied aside next to the custom layout, with ".bak" added. The
        // custom file itself is not rewritten during the load.
        QCOMPARE(readAll(damagedLayoutBackupPath()), damaged);
        QCOMPARE(damagedLayoutBackupPath(), customLayoutPath() + ".bak");
        QCOMPARE(readAll(customLayoutPath()), damaged); // written again at close only
    }

    // Sizes of two thousand million twips once made a window of 32767 pixels
    // square: sizes and places are cut to the screen.
    void hugeLayoutValuesStayOnTheScreen()
    {
        designed();
        bars->setBandVisible("Toolbox", true);
        QByteArray text = bars->layoutText();
        // The Toolbox record as the designed layout saves it while shown. It is then replaced with
        // place and size values near the limits of a 32-bit int.
        const QByteArray toolbox = "band\tToolbox\tdocking\tToolbox\t\t1\tfloating\t0\t0\t0\t3800\t5200\t0\n";
        QVERIFY(text.contains(toolbox));
        text.replace(toolbox, "band\tToolbox\tdocking\tToolbox\t\t1\tfloating\t0\t-2000000000\t2000000000\t"
                              "2000000000\t2147483647\t2000000000\n");
        const QByteArray bold = "tool\tbtnBold\t";
        const qsizetype at = text.indexOf(bold);
        // Splits btnBold's record into fields and sets field 10, its width, to two thousand
        // million twips.
        QList<QByteArray> f = text.mid(at, text.indexOf('\n', at) - at).split('\t');
        const QByteArray boldLine = f.join('\t');
        f[10] = "2000000000";
        text.replace(boldLine, f.join('\t'));
        QStringList damage;
        // The layout still loads, but the damage list is not empty, so the out-of-range values
        // were reported.
        QVERIFY(bars->setLayoutText(text, nullptr, &damage));
        QVERIFY(!damage.isEmpty());

        showWindow();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The window stays at the size showWindow gave it; a huge band must not grow it.
        QCOMPARE(window->size(), QSize(900, 600)); // as the test made it, not grown
        QDockWidget* dock = bars->band("Toolbox")->dockWidget();
        QVERIFY(dock->isFloating());
        // The floating Toolbox's top-left corner and its size must fit the screen's available
        // area. So must the band's stored place and size, converted to pixels.
        QVERIFY(area.contains(dock->frameGeometry().topLeft()));
        QVERIFY(dock->width() <= area.width() && dock->height() <= area.height());
        CommandBand* band = bars->band("Toolbox");
        QVERIFY(area.contains(QRect(twipsToPixels(band->left()), twipsToPixels(band->top()),
                                    twipsToPixels(band->width()), twipsToPixels(band->height()))));
        QVERIFY(twipsToPixels(bars->tool("btnBold")->width()) <= area.width());
    }

    // A top row too long for the window shows broken over more lines and
    // whole again once it fits; a bar the user drags to a row of its own
    // keeps it through every width. The saved layout changes only when a
    // bar is moved.
    void toolbarRowsKeepWhatTheUserMade()
    {
        // False on a first start: no user layout exists, so the designed layout is built and
        // written.
        QVERIFY(!loadOrRebuildLayout(*bars, keys::appMain, QSize(1024, 768)));
        showWindow();
        QList<QStringList> lines = topLines();
        const QStringList shown = flattened(lines);
        int wide = 0;
        // The width all the top bars need in one line: each size hint plus 12 pixels, plus 200
        // more as a margin. Half of that forces the row to break.
        for (const QString& name : shown)
            wide += bars->band(name)->toolBar()->sizeHint().width() + 12;
        QVERIFY(shown.size() >= 4);
        wide += 200;
        const int narrow = wide / 2;
        resizeTo(wide);
        // At full width every shown bar stands on one line, in its first order.
        QCOMPARE(topLines(), QList<QStringList>{shown});
        const QByteArray unmoved = bars->layoutText();

        resizeTo(narrow);
        lines = topLines();
        QVERIFY(lines.size() > 1);
        // At half width the row breaks over more lines, but keeps its order. Breaking must not
        // change the saved layout.
        QCOMPARE(flattened(lines), shown);
        QCOMPARE(bars->layoutText(), unmoved);
        resizeTo(wide);
        QCOMPARE(topLines(), QList<QStringList>{shown});
        QCOMPARE(bars->layoutText(), unmoved);

        // A bar from the middle dragged to a row of its own.
        const QString moved = shown[1];
        dragBelowTheToolbars(bars->band(moved)->toolBar());
        QStringList others = shown;
        others.removeAll(moved);
        QCOMPARE(topLines(), (QList<QStringList>{others, {moved}}));
        const QByteArray rearranged = bars->layoutText();
        QVERIFY(rearranged != unmoved);

        resizeTo(narrow);
        lines = topLines();
        // At half width the other bars may break, but the moved bar keeps its own last line. Back
        // at full width, the two lines and the saved text are as after the drag.
        QCOMPARE(lines.last(), QStringList{moved});
        lines.removeLast();
        QCOMPARE(flattened(lines), others);
        resizeTo(wide);
        QCOMPARE(topLines(), (QList<QStringList>{others, {moved}}));
        QCOMPARE(bars->layoutText(), rearranged);
    }

    void firstStartWritesBothFilesAndTheVersion()
    {
        QVERIFY(!loadOrRebuildLayout(*bars, keys::appMain, QSize(1024, 768)));
        // A first start writes the custom file and a default file with the same bytes, and sets
        // the version.
        const QByteArray custom = readAll(customLayoutPath());
        QVERIFY(!custom.isEmpty());
        QCOMPARE(readAll(defaultLayoutPath()), custom);
        QCOMPARE(customLayoutPath(), AppPaths::userDataPath() + "CustomToolbar.tbr");
        QCOMPARE(toolbarVersion(), QString("1.1.204"));
        CommandBand* toolbox = bars->band("Toolbox");
        QCOMPARE(toolbox->width(), 3800);
        QCOMPARE(toolbox->height(), 5200);
        // The floating Toolbox is placed from the screen size in twips: 1024 × 15 = 15360, minus
        // the width of 3800 and a margin of 500, gives a left of 11060. 768 × 15 = 11520, minus
        // the height of 5200 and 1000, gives a top of 5320. Those are the pixel places of the
        // dock.
        QCOMPARE(toolbox->left(), 1024 * 15 - 3800 - 500);
        QCOMPARE(toolbox->top(), 768 * 15 - 5200 - 1000);
        QCOMPARE(toolbox->dockWidget()->pos(), QPoint(twipsToPixels(11060), twipsToPixels(5320)));
        QCOMPARE(bars->band("SideBar")->width(), 3000);
        // No backup is made on a first start, because nothing was written over.
        QVERIFY(!QFile::exists(damagedLayoutBackupPath()));

        // The next start takes the user's layout as it was left.
        bars->setBandVisible("Development", true);
        // Saved at close with Development shown. The next start must load that layout, while the
        // default file stays as the first start wrote it.
        QVERIFY(saveLayoutAtClose(*bars));
        QVERIFY(!bars->bandVisible("Toolbox"));
        delete window;
        window = new QMainWindow;
        bars = new CommandBarControl(window);
        QVERIFY(loadOrRebuildLayout(*bars, keys::appMain, QSize(1024, 768)));
        QVERIFY(bars->bandVisible("Development"));
        QCOMPARE(readAll(defaultLayoutPath()), custom);
    }

    // "Toolbar Version" decides whether the user's layout file is taken: an
    // older version has the layout rebuilt and both files written again, the
    // user's file first kept as it was; this version, however its numbers
    // are written, and a newer program's version keep the layout, and the
    // version stays as written; without a settings file it is a first start.
    // A version that is none (empty, words) is damage, as any settings file
    // found damaged, which may have lost the version: the file decides, one that reads stays the
    // layout, and the version is set again for the next start.
    void theLayoutVersionDecidesUnlessTheSettingsAreDamaged_data()
    {
        // Each row gives the version stored before the start, and whether another line of the
        // settings file is damaged. It then gives whether the settings end up found damaged,
        // whether the user's layout is kept, and the version afterwards.
        QTest::addColumn<QString>("version"); // "-" for none
        QTest::addColumn<bool>("otherDamage"); // a line besides the version does not read
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("userLayoutStays");
        QTest::addColumn<QString>("versionAfter");
        QTest::newRow("this version") << "1.1.204" << false << false << true << "1.1.204";
        // A fourth part of 0 or a leading zero still counts as this version, and the version stays
        // written as it was.
        QTest::newRow("this version, a fourth part") << "1.1.204.0" << false << false << true << "1.1.204.0";
        QTest::newRow("this version, a leading zero") << "01.1.204" << false << false << true << "01.1.204";
        QTest::newRow("older version") << "1.1.203" << false << false << false << "1.1.204";
        QTest::newRow("older, fewer parts") << "1.1" << false << false << false << "1.1.204";
        QTest::newRow("first run") << "FirstRun" << false << false << false << "1.1.204";
        // An empty version, or one that is no version, is damage. The user's file decides, and the
        // version is set again to this program's.
        QTest::newRow("empty version") << "" << false << true << true << "1.1.204";
        QTest::newRow("no version at all") << "garbage" << false << true << true << "1.1.204";
        QTest::newRow("a version with words") << "1.1.300 beta" << false << true << true << "1.1.204";
        QTest::newRow("no settings file") << "-" << false << false << false << "1.1.204";
        QTest::newRow("newer version") << "1.1.300" << false << false << true << "1.1.300";
        QTest::newRow("newer, more parts") << "1.1.204.1" << false << false << true << "1.1.204.1";
        // Newer versions keep the layout, and their version text is left as written.
        QTest::newRow("newer major version") << "2" << false << false << true << "2";
        // When the settings are damaged, the user's layout is kept even with an older version. The
        // version is set again, unless it is newer.
        QTest::newRow("damaged settings, older version") << "1.1.203" << true << true << true << "1.1.204";
        QTest::newRow("damaged settings, no version") << "-" << true << true << true << "1.1.204";
        QTest::newRow("damaged settings, newer version") << "1.2.0" << true << true << true << "1.2.0";
    }
    void theLayoutVersionDecidesUnlessTheSettingsAreDamaged()
    {
        QFETCH(QString, version);
        QFETCH(bool, otherDamage);
        QFETCH(bool, damaged);
        QFETCH(bool, userLayoutStays);
        QFETCH(QString, versionAfter);
        designed();
        bars->setBandVisible("Development", true);
        // The user's layout with Development shown, to tell it apart from the designed one. "old"
        // in the default file shows whether the start writes that file again.
        QVERIFY(bars->saveLayout(customLayoutPath()));
        const QByteArray stored = readAll(customLayoutPath());
        writeAll(defaultLayoutPath(), "old");
        QFile::remove(damagedLayoutBackupPath());
        // "-" removes the version key instead of setting it.
        if (version == "-")
            Settings::remove(keys::appMain, keys::secSettings, keys::toolbarVersion);
        else
            Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, version);
        // The settings are written out and read back before the ini file is edited directly.
        Settings::reset();
        const QString ini = Settings::filePath(keys::appMain);
        if (otherDamage) {
            // What follows the version does not read as text.
            QVERIFY(QDir().mkpath(QFileInfo(ini).absolutePath()));
            // Bytes that are not valid UTF-8 after the version make the settings file damaged
            // without touching the version line.
            writeAll(ini, readAll(ini) + "[Other]\nValue=\xff\xfe\x01\n");
            Settings::reset();
        }

        delete window;
        window = new QMainWindow;
        bars = new CommandBarControl(window);
        designed();
        // The result says whether the user's layout was taken, which must match the row.
        QCOMPARE(loadOrRebuildLayout(*bars, keys::appMain, QSize(800, 600)), userLayoutStays);
        QCOMPARE(Settings::foundDamaged(keys::appMain), damaged);
        QCOMPARE(toolbarVersion(), versionAfter);
        // No note is stored in any of these rows.
        QCOMPARE(storedLayoutNote(), QString());
        // Kept: the user's file, the "old" default file and no backup. Rebuilt: both files hold
        // the new designed layout with Development hidden, the Toolbox is placed for an 800 × 600
        // screen, and the user's old file is in the backup.
        if (userLayoutStays) {
            QVERIFY(bars->bandVisible("Development"));
            QCOMPARE(readAll(customLayoutPath()), stored);
            QCOMPARE(readAll(defaultLayoutPath()), QByteArray("old"));
            QVERIFY(!QFile::exists(damagedLayoutBackupPath()));
        } else {
            QVERIFY(!bars->bandVisible("Development"));
            const QByteArray rebuilt = readAll(customLayoutPath());
            QVERIFY(rebuilt.contains("band\tDevelopment\ttoolbar\tDevelopment\t\t0\t"));
            QCOMPARE(readAll(defaultLayoutPath()), rebuilt);
            QCOMPARE(bars->band("Toolbox")->left(), 800 * 15 - 3800 - 500);
            QCOMPARE(readAll(damagedLayoutBackupPath()), stored);
        }
        // The settings file gets a ".bak" copy exactly when it was found damaged. QFile::remove
        // gives true only if that copy existed.
        QCOMPARE(QFile::remove(ini + ".bak"), damaged);
    }

    // A layout file that is gone, of another format or damaged, and a newer
    // program's layout that does not read cleanly here (a format of its own,
    // a record not known here), give way to the designed layout as a whole:
    // both files written again, the file written over kept first and told;
    // the version is this program's, as after any rebuild.
    void anOutdatedOrMissingLayoutIsWrittenAgain_data()
    {
        // "-" deletes the user's file. "older" and "newer" change the format number to 0 or 2.
        // "record" adds a record kind this program does not know. Any other value is written as
        // the whole file.
        QTest::addColumn<QByteArray>("file"); // "-" for no file
        QTest::addColumn<QString>("version");
        QTest::newRow("older format") << QByteArray("older") << "1.1.204";
        QTest::newRow("file deleted") << QByteArray("-") << "1.1.204";
        QTest::newRow("file damaged") << QByteArray("TarnwickCommandBars\t1\ntool\n") << "1.1.204";
        QTest::newRow("newer program, a format of its own") << QByteArray("newer") << "1.1.300";
        QTest::newRow("newer program, a record not known here") << QByteArray("record") << "1.1.300";
    }

    void anOutdatedOrMissingLayoutIsWrittenAgain()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, version);
        // A user's layout with a mark of its own, and a stale default file.
        designed();
        bars->setBandVisible("Development", true);
        QVERIFY(bars->saveLayout(customLayoutPath()));
        writeAll(defaultLayoutPath(), "old");
        const auto format = [](const char* number) { return "TarnwickCommandBars\t" + QByteArray(number) + "\n"; };
        if (file == "-")
            QVERIFY(QFile::remove(customLayoutPath()));
        else if (file == "older" || file == "newer")
            writeAll(customLayoutPath(), readAll(customLayoutPath()).replace(format("1"), format(file == "older" ? "0" : "2")));
        else if (file == "record")
            writeAll(customLayoutPath(), readAll(customLayoutPath()).replace(format("1"), format("1") + "ribbon\tHome\n"));
        else
            writeAll(customLayoutPath(), file);
        // The bytes the backup must hold afterwards; there are none when the file was deleted.
        const QByteArray stored = file == "-" ? QByteArray() : readAll(customLayoutPath());
        QFile::remove(damagedLayoutBackupPath());
        // The setting says nothing against the file.
        Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, version);

        // The next start: the window holds the designed layout, its tools
        // already set for no open document.
        delete window;
        window = new QMainWindow;
        bars = new CommandBarControl(window);
        designed();
        // Tool states set before the load must survive the rebuild. mnusave stays disabled, as for
        // no open document.
        bars->setToolEnabled("mnusave", false);
        QVERIFY(!loadOrRebuildLayout(*bars, keys::appMain, QSize(800, 600)));
        QVERIFY(!bars->bandVisible("Development"));
        QVERIFY(!bars->tool("mnusave")->enabled());
        const QByteArray custom = readAll(customLayoutPath());
        QCOMPARE(readAll(defaultLayoutPath()), custom);
        QVERIFY(custom.contains("band\tDevelopment\ttoolbar\tDevelopment\t\t0\t"));
        QCOMPARE(toolbarVersion(), QString("1.1.204"));
        // 800 × 15 − 3800 − 500 = 7700 twips: the Toolbox is placed again for this screen size.
        QCOMPARE(bars->band("Toolbox")->left(), 800 * 15 - 3800 - 500);
        // The file written over is kept.
        if (file == "-") {
            QVERIFY(!QFile::exists(damagedLayoutBackupPath()));
            QCOMPARE(storedLayoutNote(), QString());
        } else {
            QCOMPARE(readAll(damagedLayoutBackupPath()), stored);
            // The note says the file is damaged when the version is this program's. With a newer
            // version it says the file does not read here, and calls it just "file" rather than
            // "damaged file".
            const QString why = version == "1.1.204" ? "is damaged" : "is from a newer version of the program and "
                                                                      "does not read here";
            const QString which = version == "1.1.204" ? "damaged file" : "file";
            QCOMPARE(storedLayoutNote(), "The toolbar layout file '" + customLayoutPath() + "' " + why
                                             + ": the designed layout is used.\r\n\r\nThe " + which
                                             + " is kept as '" + damagedLayoutBackupPath() + "'.");
        }
    }

    // A FIFO, a device or a file far too large in the layout file's place is
    // no layout: never read (nothing blocks), told, and left as it is at load
    // and at close; the designed layout serves the run, and "Default.tbr" is
    // written as after any rebuild.
    void aLayoutFileThatIsNoPlainFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // Each row gives the kind of entry put in the layout file's place, and the reason the note
        // must name.
        QTest::newRow("FIFO") << "FIFO" << "it is not a plain file";
        QTest::newRow("device") << "device" << "it is not a plain file";
        QTest::newRow("sparse 1 GiB") << "sparse 1 GiB" << "it is far too large";
    }
    void aLayoutFileThatIsNoPlainFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString path = customLayoutPath();
        QVERIFY(QDir().mkpath(AppPaths::userDataPath()));
        Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, QString("1.1.204"));
        // Only the FIFO row creates a trap. A device row skips when the user cannot make one. The
        // sparse file is 1 GiB but starts with a valid format line.
        std::optional<test::FifoTrap> trap;
        if (kind == "FIFO")
            trap.emplace(path);
        else if (kind == "device" && !test::makeDevice(path))
            QSKIP("this user cannot make a device");
        else if (kind == "sparse 1 GiB")
            test::writeSparse(path, qint64(1) << 30, "TarnwickCommandBars\t1\n");
        // lstat looks at the entry itself without following it. The entry must keep its type, and
        // for the sparse file also its exact size, or it was written over.
        const auto untouched = [&] {
            struct stat entry {};
            if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
                return false;
            return kind == "FIFO"     ? S_ISFIFO(entry.st_mode)
                   : kind == "device" ? S_ISCHR(entry.st_mode)
                                      : S_ISREG(entry.st_mode) && entry.st_size == (qint64(1) << 30);
        };

        designed();
        QVERIFY(!loadOrRebuildLayout(*bars, keys::appMain, QSize(800, 600)));
        // A FIFO that was opened for reading would block. The trap is sprung when that happens,
        // and the test fails with this message.
        QVERIFY2(!trap || !trap->sprung(), "blocked on the FIFO");
        QVERIFY(untouched());
        // Nothing is copied aside, because the entry is never read.
        QVERIFY(!QFileInfo::exists(damagedLayoutBackupPath()));
        QCOMPARE(storedLayoutNote(), "The toolbar layout file '" + path + "' cannot be read (" + why
                                         + ").\r\n\r\nIt is left as it is: the designed layout is used, and the "
                                           "layout is not saved in this run.");
        QCOMPARE(bars->band("Toolbox")->left(), 800 * 15 - 3800 - 500);
        QVERIFY(readAll(defaultLayoutPath()).startsWith("TarnwickCommandBars\t1\n"));
        QCOMPARE(toolbarVersion(), QString("1.1.204"));
        // The note is only stored; no messages are recorded during the load.
        QCOMPARE(test::messages(), QStringList());

        QString reason;
        // Saving at close refuses and gives no reason, and again leaves the entry and the trap as
        // they were.
        QVERIFY(!saveLayoutAtClose(*bars, &reason));
        QCOMPARE(reason, QString());
        QVERIFY2(!trap || !trap->sprung(), "blocked on the FIFO");
        QVERIFY(untouched());
        // The trap is released before the entry is removed, so no FIFO is left for later tests.
        trap.reset();
        QFile::remove(path);
    }

    // Where no copy of the user's layout can be kept, the file stays as it
    // is, at load and at close, and the next start can take it again.
    void aLayoutThatCannotBeKeptIsNotWrittenOver()
    {
        designed();
        bars->setBandVisible("Development", true);
        QVERIFY(bars->saveLayout(customLayoutPath()));
        const QByteArray stored = readAll(customLayoutPath());
        QFile::remove(damagedLayoutBackupPath());
        // A folder at the backup path means the copy cannot be made.
        QVERIFY(QDir().mkpath(damagedLayoutBackupPath())); // a folder in the copy's place
        // A layout of another format is replaced by the designed one.
        const QByteArray older = QByteArray(stored).replace("TarnwickCommandBars\t1\n", "TarnwickCommandBars\t0\n");
        writeAll(customLayoutPath(), older);
        Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, QString("1.1.204"));

        delete window;
        window = new QMainWindow;
        bars = new CommandBarControl(window);
        designed();
        QVERIFY(!loadOrRebuildLayout(*bars, keys::appMain, QSize(800, 600)));
        QVERIFY(!bars->bandVisible("Development"));
        // Because no copy can be kept, the file is not written over at load. The note says why and
        // that nothing is saved in this run. Saving at close then refuses too, so the next start
        // finds the file unchanged.
        QCOMPARE(readAll(customLayoutPath()), older);
        QVERIFY(storedLayoutNote().contains("is damaged, and no copy of it could be kept ("));
        QVERIFY(storedLayoutNote().endsWith("the designed layout is used, and the layout is not saved in this run."));
        QVERIFY(!saveLayoutAtClose(*bars));
        QCOMPARE(readAll(customLayoutPath()), older);
        // Removes the folder so it does not block backups in later tests.
        QVERIFY(QDir(damagedLayoutBackupPath()).removeRecursively());
    }
};

TW_TEST_MAIN(TestCommandBars)
#include "test_commandbars.moc"
