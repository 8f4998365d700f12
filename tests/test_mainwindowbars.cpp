// The main window's bars, driven through the real window: the stored
// layouts, tool clicks and the Window menu, the colour band, the tool state
// that follows the open documents, the open-documents strip, the status bar
// with its clock and save state, and the command bar with its history.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/OutlinedControls.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocumentFiles.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/StatusLine.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/LayoutFiles.h"
#include "shell/commandbars/ToolIcons.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using namespace tw;

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing layout
// file compares as empty and the isEmpty check below proves the file was written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads one value from the main application's settings store; the tests use it to see what the
// shell stored for the bars.
QString setting(QLatin1StringView section, QLatin1StringView key)
{
    return Settings::get(keys::appMain, section, key);
}

// Opens a menu band as a click on its title would.
void openBand(CommandBarControl* bars, const QString& name)
{
    // Emitting aboutToShow by name runs whatever fills the menu (the Window list is rebuilt this
    // way) without the popup opening. A failed QVERIFY here only leaves this helper; the calling
    // test goes on.
    QMenu* menu = bars->band(name)->menu();
    QVERIFY(menu);
    QMetaObject::invokeMethod(menu, "aboutToShow");
}

} // namespace

// Each test slot gets a fresh shell: init wipes the stored config and data and starts it, and
// cleanup closes it again, so no band, setting or document carries over from one slot to the next.
class TestMainWindowBars : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Used both ways: shell-> reaches the running shell, shell.start() and shell.end() start and
    // stop it, and "if (shell)" asks whether one is running.
    test::ShellFixture shell;

    MainWindow* main() const { return shell->mainWindow(); }
    CommandBarControl* bars() const { return main()->bars(); }
    // Finds a control by object name under the main window, skipping any whose own name or an
    // ancestor's name starts with "frmFloat". findChild is tried first; only if that hit is hosted
    // are all matches scanned. Returns nullptr and logs a warning when none is left.
    template <typename T>
    T* child(const char* name) const
    {
        // The toolbox tabs have controls of the same names.
        const auto hosted = [](const QObject* o) {
            // The walk starts at the object itself, so a control that is itself named
            // "frmFloat..." also counts as hosted.
            for (; o; o = o->parent())
                if (o->objectName().startsWith(QLatin1String("frmFloat")))
                    return true;
            return false;
        };
        if (T* w = main()->findChild<T*>(QLatin1String(name)); w && !hosted(w))
            return w;
        for (T* w : main()->findChildren<T*>(QLatin1String(name)))
            if (!hosted(w))
                return w;
        qWarning("no %s in the main window", name);
        return nullptr;
    }
    // The dispatcher's record of every command run, oldest first; the command bar's list mirrors
    // it.
    QStringList history() const { return shell->dispatcher()->history(); }
    // value() with index size()-1 gives an empty QString when the history is empty (index -1)
    // instead of reading out of range.
    QString lastRun() const { return history().value(history().size() - 1); }

    // Focus tests need the main window to be the active window, so startup waits for activation;
    // dialog events raised while starting are cleared so later checks count only their own.
    void startShell()
    {
        QVERIFY(shell.start());
        main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main()));
        DialogSeam::clearEvents();
    }

    // EXIT runs through the command path before the fixture ends, so the shell shuts down as a
    // user exit would, including writing the layout that the closing-layout test reads back.
    void exitShell()
    {
        shell->runmacro("EXIT");
        shell.end();
    }

    // Returns nullptr if no window could be made. A caption also becomes the filename, so the
    // strip, the side bar and the status line show it as a path.
    DocumentWindow* newDoc(const QString& caption = QString(), const QString& text = QString())
    {
        DocumentWindow* w = newDocumentWindow();
        if (!w)
            return nullptr;
        if (!caption.isEmpty()) {
            w->setCaption(caption);
            w->filename = caption;
        }
        if (!text.isEmpty()) {
            // Loading the text with its undo cleared and then resetting dirty makes the preset
            // text count as unchanged, so cleanup and the save-state checks start from a saved
            // document.
            w->txtTextNew->setTextClearingUndo(text);
            w->dirty = false;
        }
        return w;
    }

private slots:
    // Order matters: pending settings are flushed before the config and data folders are deleted,
    // then the store is reset and the shell started, so startup sees no stored value at all.
    void init()
    {
        // Hooks set by an earlier slot are replaced by a default-constructed set.
        documentHooks() = DocumentHooks{};
        Settings::flush(); // nothing pending may land in the fresh store
        QDir(env.root() + "config").removeRecursively();
        QDir(env.root() + "data").removeRecursively();
        Settings::reset();
        // The program's folder is fixed to the build's directory so layouts and pictures are
        // looked up where the build put them.
        AppPaths::setAppPath(TW_PROGRAM_DIR);
        DialogSeam::clearEvents();
        startShell();
    }

    void cleanup()
    {
        // Dirty flags are cleared first so no save question blocks EXIT.
        if (shell) {
            // Nothing asks to save on the way out.
            for (DocumentWindow* w : documentWindows())
                w->dirty = false;
            exitShell();
        }
        // Holds even when the test body failed early, so a slot that leaves documents behind is
        // reported here.
        QCOMPARE(openDocCount(), 0);
    }

    // ---- layout files ----

    void firstStartWritesBothLayoutsAndANewVersionWritesThemAgain()
    {
        // On a first start both layout files are written and are byte-for-byte the same, and the
        // version the bars were built for is recorded in the settings.
        const QByteArray custom = readAll(customLayoutPath());
        QVERIFY(!custom.isEmpty());
        QCOMPARE(readAll(defaultLayoutPath()), custom);
        QCOMPARE(setting(keys::secSettings, keys::toolbarVersion), QString("1.1.204"));

        // The user's layout comes back at the next start...
        bars()->setBandVisible("Development", true);
        exitShell();
        startShell();
        QVERIFY(bars()->bandVisible("Development"));
        QCOMPARE(readAll(defaultLayoutPath()), custom);
        // ... with the colour band built afresh.
        QCOMPARE(bars()->band("popColors")->caption(), QString("Colors"));
        QCOMPARE(bars()->band("popColors")->toolCount(), 41);

        // A layout of another format version is replaced by the designed one,
        // whatever the setting says.
        exitShell();
        // The header line is a 19-byte word, a tab at offset 19 and the format digit "1" at offset
        // 20; writing "0" at offset 20 makes the file claim format 0 while the rest stays intact.
        QFile layout(customLayoutPath());
        QVERIFY(layout.open(QIODevice::ReadWrite));
        QVERIFY(layout.readLine() == "TarnwickCommandBars\t1\n");
        layout.seek(20);
        layout.write("0");
        layout.close();
        // An older recorded version and a missing default file are set up together with the
        // changed format, and the start must still end with both files equal to the designed
        // layout and the current version recorded.
        Settings::set(keys::appMain, keys::secSettings, keys::toolbarVersion, QString("1.1.203"));
        QFile::remove(defaultLayoutPath());
        startShell();
        QVERIFY(!bars()->bandVisible("Development"));
        QCOMPARE(setting(keys::secSettings, keys::toolbarVersion), QString("1.1.204"));
        QCOMPARE(readAll(defaultLayoutPath()), custom);
        QCOMPARE(readAll(customLayoutPath()), custom);
    }

    // The toolbox and the side bar are both shown, then the shell exits so that the layout written
    // on the way out can be read back.
    void theClosingLayoutHasTheToolboxHiddenAndTheSideBarAsLeft()
    {
        shell->runmacro("TOOLBOX");
        shell->runmacro("SIDEBAR");
        QVERIFY(bars()->bandVisible("Toolbox"));
        QVERIFY(bars()->bandVisible("SideBar"));
        exitShell();

        // A separate control on a throwaway main window reads the saved file, so what is checked
        // is the file itself and not the shell's live bars.
        QMainWindow window;
        CommandBarControl saved(&window);
        QVERIFY(saved.loadLayout(customLayoutPath()));
        QVERIFY(!saved.bandVisible("Toolbox"));
        QVERIFY(saved.bandVisible("SideBar"));
        QVERIFY(!saved.toolChecked("mnusave"));
        QVERIFY(!saved.toolChecked("mnusaveall"));

        // The side bar at the next start follows the option alone.
        startShell();
        QVERIFY(!bars()->bandVisible("SideBar"));
        QVERIFY(!bars()->toolChecked("drpfullSideBar"));
    }

    // An empty string means the key is not written at all; then the side bar starts hidden and the
    // open-documents bar starts shown.
    void barsStartFromTheirSettings_data()
    {
        QTest::addColumn<QString>("sideBar");
        QTest::addColumn<QString>("docsBar");
        QTest::addColumn<bool>("sideBarShown");
        QTest::addColumn<bool>("docsBarShown");
        QTest::newRow("stored on") << "True" << "True" << true << true;
        QTest::newRow("stored off") << "False" << "False" << false << false;
        QTest::newRow("not stored") << "" << "" << false << true;
    }

    void barsStartFromTheirSettings()
    {
        QFETCH(QString, sideBar);
        QFETCH(QString, docsBar);
        QFETCH(bool, sideBarShown);
        QFETCH(bool, docsBarShown);
        // The values are written while no shell runs, so the next start reads them from the store.
        exitShell();
        if (!sideBar.isEmpty())
            Settings::set(keys::appMain, keys::secOptions, keys::showSideBarAtStartup, sideBar);
        if (!docsBar.isEmpty())
            Settings::set(keys::appMain, keys::secSettings, keys::showOpenFileBar, docsBar);
        startShell();
        QCOMPARE(bars()->bandVisible("SideBar"), sideBarShown);
        QCOMPARE(bars()->toolChecked("drpfullSideBar"), sideBarShown);
        // Picture2 is the open-documents bar and picMacroEnter the command bar, which starts
        // hidden in every row.
        QCOMPARE(child<QWidget>("Picture2")->isVisible(), docsBarShown);
        QVERIFY(child<QWidget>("picMacroEnter")->isHidden());
    }

    // toolWindow(name) makes a window on first request and puts it in its band's place;
    // madeToolWindow only reports whether that has happened yet.
    void toolWindowsAreHostedInTheirBands()
    {
        // None is made while its band is closed; each goes into its band's
        // place when made.
        for (const char* name : {"frmFloatTags", "frmFloatChars", "frmFloatColour", "frmFloatCustom", "frmSideBar"}) {
            QVERIFY2(bars()->tool(name)->hostedWidget(), name);
            QVERIFY2(!main()->madeToolWindow(name), name);
        }
        // Asking for the Tags window makes that one only; the side bar's window is still not made.
        QWidget* tags = main()->toolWindow("frmFloatTags");
        QCOMPARE(tags->objectName(), QString("frmFloatTags"));
        QVERIFY(bars()->band("Tags")->widget()->isAncestorOf(tags));
        QVERIFY(!main()->madeToolWindow("frmSideBar"));
        QVERIFY(bars()->band("SideBar")->widget()->isAncestorOf(main()->toolWindow("frmSideBar")));

        // Showing the toolbox makes all its tabs, and only those.
        exitShell();
        // A fresh start gives a shell where nothing is made yet, so what TOOLBOX|ON makes can be
        // told apart from earlier requests.
        startShell();
        shell->runmacro("TOOLBOX|ON");
        QVERIFY(bars()->bandVisible("Toolbox"));
        for (const char* name : {"frmFloatTags", "frmFloatChars", "frmFloatColour", "frmFloatCustom"})
            QVERIFY2(main()->madeToolWindow(name), name);
        QVERIFY(!main()->madeToolWindow("frmSideBar"));

        // The tool-window code supplies its own windows through the factory.
        exitShell();
        // The factory is installed while the shell is stopped. Returning nullptr for every other
        // name makes the shell build its own window for those, which the Tags check below shows.
        toolWindowFactory() = [](const QString& name, QWidget* parent) -> QWidget* {
            if (name != "frmFloatChars")
                return nullptr;
            auto* w = new QLabel("characters", parent);
            w->setProperty("fromFactory", true);
            return w;
        };
        startShell();
        QVERIFY(main()->toolWindow("frmFloatChars")->property("fromFactory").toBool());
        QVERIFY(!main()->toolWindow("frmFloatTags")->property("fromFactory").toBool());
        // Cleared so later slots get the built-in windows again.
        toolWindowFactory() = nullptr;
    }

    // ---- tool state ----

    void toolsFollowWhetherADocumentIsOpen_data()
    {
        // Each row names a tool and whether its action should be enabled with no document open and
        // with one open.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("withoutDocument");
        QTest::addColumn<bool>("withDocument");
        QTest::newRow("Save") << "mnusave" << false << true;
        QTest::newRow("Bold") << "btnBold" << false << true;
        QTest::newRow("Save All") << "mnusaveall" << false << true;
        QTest::newRow("Open") << "mnuopen" << true << true;
        QTest::newRow("Options") << "mnuOptions" << true << true;
        QTest::newRow("Recent Files") << "mnuRecentFiles" << true << true;
        QTest::newRow("Frame Builder") << "wizFrameBuilder" << true << true;
        QTest::newRow("Close, position 3") << "mnuclose" << true << true;
        QTest::newRow("Tip of the Day, position 44") << "mnuTips" << true << true;
        QTest::newRow("Edit menu title") << "mnuEdit" << true << true;
        QTest::newRow("Window menu title") << "mnuWindow" << true << true;
        QTest::newRow("a colour swatch") << "COLOURDROP3" << false << true;
    }

    // The same action is checked three times, so the state must follow the document count both
    // ways: off, on with one document, off again once it closes.
    void toolsFollowWhetherADocumentIsOpen()
    {
        QFETCH(QString, tool);
        QFETCH(bool, withoutDocument);
        QFETCH(bool, withDocument);
        QAction* action = bars()->tool(tool)->action();
        QCOMPARE(action->isEnabled(), withoutDocument);
        QVERIFY(!main()->docToolsEnabled());

        DocumentWindow* w = newDoc();
        QVERIFY(w);
        QCOMPARE(action->isEnabled(), withDocument);
        QVERIFY(main()->docToolsEnabled());

        w->close();
        QCOMPARE(action->isEnabled(), withoutDocument);
        QVERIFY(!main()->docToolsEnabled());
    }

    // Only the first document hides the spelling and table tools and fills the caret-position
    // label.
    void theFirstDocumentHidesToolsForGoodAndTheLastOneClosedResetsTheBars()
    {
        QVERIFY(bars()->tool("mnuSpelling")->action()->isVisible());
        DocumentWindow* first = newDoc();
        QVERIFY(!bars()->tool("mnuSpelling")->action()->isVisible());
        QVERIFY(!bars()->tool("drpTable")->action()->isVisible());
        QVERIFY(!main()->lineno()->text().isEmpty());
        shell->runmacro("TOOLBOX|ON");
        QVERIFY(bars()->bandVisible("Toolbox"));

        // A second document leaves the tools as they are.
        bars()->setToolEnabled("btnItalics", false);
        DocumentWindow* second = newDoc();
        QVERIFY(!bars()->tool("btnItalics")->action()->isEnabled());

        second->close();
        QVERIFY(bars()->bandVisible("Toolbox"));
        first->close();
        // Closing the last document hides the toolbox and clears its tool, leaves spelling hidden
        // and now disabled, puts the start-up text back in the status line, and empties the caret
        // label, the save picture's tip and the strip.
        QVERIFY(!bars()->bandVisible("Toolbox"));
        QVERIFY(!bars()->toolChecked("mnuFloatingToolBox"));
        QVERIFY(!bars()->tool("mnuSpelling")->action()->isVisible());
        QVERIFY(!bars()->tool("mnuSpelling")->action()->isEnabled());
        QCOMPARE(main()->statusText(), QString("Tarnwick 2002 - Version 4.3.1"));
        QVERIFY(main()->lineno()->text().isEmpty());
        QVERIFY(child<QLabel>("imgstatus")->toolTip().isEmpty());
        QVERIFY(!child<QTabBar>("documentselector")->isVisible());
    }

    // ---- clicks, the Window menu, bands ----

    void aToolClickSendsItsNameAndKeepsIt()
    {
        // A tool click runs "TOOLBAR|" plus the tool's name through the dispatcher, and the main
        // window keeps the same string as its last command.
        bars()->tool("drpfullSideBar")->action()->trigger();
        QCOMPARE(lastRun(), QString("TOOLBAR|drpfullSideBar"));
        QCOMPARE(main()->lastCommand(), QString("TOOLBAR|drpfullSideBar"));
        QVERIFY(bars()->bandVisible("SideBar"));
        QVERIFY(bars()->toolChecked("drpfullSideBar"));

        // A disabled tool sends nothing.
        bars()->tool("mnuFloatingToolBox")->action()->trigger();
        QCOMPARE(lastRun(), QString("TOOLBAR|drpfullSideBar"));

        // Customize opens the command bars' own dialog.
        DialogSeam::clearEvents();
        shell->runmacro("CUSTOMIZETOOLBAR");
        const QList<SeamEvent> shown = DialogSeam::events();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, SeamEvent::Dialog);
        QCOMPARE(shown[0].text, QString("frmCustomize"));
    }

    // Four documents are made and the first and third closed, so the Window list must skip gaps;
    // the fourth gets a caption with an "&" to show how a literal ampersand is kept.
    void theWindowMenuListsTheOpenDocuments()
    {
        QList<DocumentWindow*> windows;
        for (int i = 0; i < 4; ++i)
            windows << newDoc();
        windows[0]->close();
        windows[2]->close();
        windows[3]->setCaption("/tmp/R&D.htm");
        openBand(bars(), "mnuWindow");

        CommandBand* band = bars()->band("mnuWindow");
        // Eight fixed entries and two separators, then one entry per open document named HTMLDOC
        // plus the window's creation number (2 and 4), in order: 11 entries, matching the menu's
        // action count.
        QCOMPARE(band->toolNames(), (QStringList{"mnuclose", "mnucloseall", "miSeparator", "mnucascade",
                                                 "mnuHorizontal", "mnuTileVertical", "mnuMinimise", "mnuMaximise",
                                                 "miSeparator", "HTMLDOC2", "HTMLDOC4"}));
        CommandTool* second = bars()->tool("HTMLDOC2");
        // The list position gives both the mnemonic and the shortcut: the second window made is
        // first in the list, so "&1:" and Control+1.
        QCOMPARE(second->caption(), QString("&1: Untitled2.htm"));
        QCOMPARE(second->id(), 20001);
        QCOMPARE(second->shortcut(), QString("Control+1"));
        QVERIFY(!second->checked());
        CommandTool* fourth = bars()->tool("HTMLDOC4");
        // The caption's "&" is doubled so the menu shows "R&D" literally instead of taking D as a
        // mnemonic; the fourth window is the one in front, so only its entry is checked.
        QCOMPARE(fourth->caption(), QString("&2: /tmp/R&&D.htm"));
        QCOMPARE(fourth->shortcut(), QString("Control+2"));
        QVERIFY(fourth->checked());
        QCOMPARE(band->menu()->actions().size(), 11);

        // An entry brings its document to the front without a command.
        const int commands = history().size();
        second->action()->trigger();
        QCOMPARE(activeDocument(), windows[1]);
        QTest::keyClick(windows[1]->txtTextNew, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(activeDocument(), windows[3]);
        QCOMPARE(history().size(), commands);

        // An entry whose document is gone focuses nothing.
        windows[1]->close();
        second->action()->trigger();
        QCOMPARE(activeDocument(), windows[3]);
        openBand(bars(), "mnuWindow");
        QVERIFY(!band->holds("HTMLDOC2"));
        // Rebuilt without the second window, the fourth window's entry moves to position 1 and
        // takes Control+1, while the stale HTMLDOC2 tool keeps no shortcut.
        QCOMPARE(bars()->tool("HTMLDOC4")->shortcut(), QString("Control+1"));
        QVERIFY(bars()->tool("HTMLDOC2")->shortcut().isEmpty());
    }

    void openingAMenuEnablesTheFileEntriesAndRefocusesTheEditor()
    {
        // Both are disabled by hand with no document open, so enabling must come from opening the
        // File menu itself.
        bars()->setToolEnabled("mnuRecentFiles", false);
        bars()->setToolEnabled("mnuclose", false);
        openBand(bars(), "mnuFile");
        QVERIFY(bars()->tool("mnuRecentFiles")->action()->isEnabled());
        QVERIFY(bars()->tool("mnuclose")->action()->isEnabled());

        DocumentWindow* w = newDoc();
        // RUNMACRO shows the command bar and moves the keys into its input; opening the Edit menu
        // afterwards must hand them back to the editor.
        shell->runmacro("RUNMACRO");
        auto* input = child<QLineEdit>("macroinput");
        QTRY_VERIFY(input->hasFocus());
        openBand(bars(), "mnuEdit");
        QTRY_VERIFY(w->txtTextNew->hasFocus());
    }

    // The toolbox commands leave the focus alone; the toggle twice is no
    // change. (The offscreen platform activates every window it shows, so
    // the focus is read before window-system events run.)
    void toolboxTwiceLeavesToolboxAndFocus()
    {
        newDoc();
        shell->runmacro("RUNMACRO");
        auto* input = child<QLineEdit>("macroinput");
        QTRY_VERIFY(input->hasFocus());
        // First pass: OFF, then one toggle shows it and a second hides it again with its tool
        // cleared. Second pass: ON, then hidden, then shown with its tool checked. The input keeps
        // the focus after every step.
        for (const bool shown : {false, true}) {
            shell->runmacro(shown ? "TOOLBOX|ON" : "TOOLBOX|OFF");
            shell->runmacro("TOOLBOX");
            QCOMPARE(bars()->bandVisible("Toolbox"), !shown);
            QVERIFY(input->hasFocus());
            shell->runmacro("TOOLBOX");
            QCOMPARE(bars()->bandVisible("Toolbox"), shown);
            QCOMPARE(bars()->toolChecked("mnuFloatingToolBox"), shown);
            QVERIFY(input->hasFocus());
        }
    }

    void closingABandByHandClearsItsToolOnceStartedUp_data()
    {
        // Each band with the tool that mirrors it, closed once during startup and once after.
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("startingUp");
        QTest::newRow("toolbox") << "Toolbox" << "mnuFloatingToolBox" << false;
        QTest::newRow("toolbox while starting") << "Toolbox" << "mnuFloatingToolBox" << true;
        QTest::newRow("side bar") << "SideBar" << "drpfullSideBar" << false;
        QTest::newRow("side bar while starting") << "SideBar" << "drpfullSideBar" << true;
    }

    void closingABandByHandClearsItsToolOnceStartedUp()
    {
        QFETCH(QString, band);
        QFETCH(QString, tool);
        QFETCH(bool, startingUp);
        // The band and its tool are set on together, and the dock must really be shown before it
        // is closed by hand.
        bars()->setBandVisible(band, true);
        bars()->setToolChecked(tool, true);
        QTRY_VERIFY(bars()->band(band)->dockWidget()->isVisible());
        // The starting-up flag is set only around the close and put back to false before the
        // checks, so later steps run in normal mode.
        Shell::instance()->setStartingUp(startingUp);
        bars()->band(band)->dockWidget()->close();
        Shell::instance()->setStartingUp(false);
        QVERIFY(!bars()->bandVisible(band));
        // A hand close clears the tool after startup; while starting up the tool stays checked.
        QCOMPARE(bars()->toolChecked(tool), startingUp);
    }

    // ---- colour band ----

    void theColourBandHoldsFortySwatchesAndMoreColors()
    {
        CommandBand* band = bars()->band("popColors");
        QCOMPARE(band->caption(), QString("Colors"));
        // The band's stored size, compared as the stored values.
        QCOMPARE(band->width(), 2100);
        QCOMPARE(band->height(), 2625);
        QCOMPARE(band->toolCount(), 41);
        // Swatch n is named COLOURDROPn with id 200000+n and caption "Color n": swatch 17 is
        // COLOURDROP17 with id 200017.
        for (int n = 0; n < 40; ++n) {
            CommandTool* swatch = band->toolAt(n);
            QCOMPARE(swatch->name(), QString("COLOURDROP%1").arg(n));
            QCOMPARE(swatch->id(), 200000 + n);
            QCOMPARE(swatch->caption(), QString("Color %1").arg(n));
        }
        // The forty-first tool, index 40, is the "More Colors..." entry with its own id, not a
        // swatch.
        CommandTool* more = band->toolAt(40);
        QCOMPARE(more->name(), QString("DropMoreColors"));
        QCOMPARE(more->id(), 102);
        QCOMPARE(more->caption(), QString("More Colors..."));

        // Palette entry 17 is 0x0000FF: red, outlined in a colour that stands
        // out from the band's ground.
        const QImage image = bars()->tool("COLOURDROP17")->picture().pixmap(12, 12).toImage();
        QCOMPARE(image.size(), QSize(12, 12));
        QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
        const QRgb edge = outlineOn(QApplication::palette(), QPalette::Window).rgb();
        QCOMPARE(image.pixel(0, 0), edge);
        QCOMPARE(image.pixel(11, 11), edge);
        QCOMPARE(image.pixel(11, 5), edge);
    }

    void aSwatchInsertsItsColourCode_data()
    {
        // Swatch index and the colour code it must insert; rows 26 and 27 share one colour.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("code");
        QTest::newRow("0 white") << 0 << "#FFFFFF";
        QTest::newRow("1") << 1 << "#FFC0C0";
        QTest::newRow("17 red") << 17 << "#FF0000";
        QTest::newRow("22 blue") << 22 << "#0000FF";
        QTest::newRow("27 equals 26") << 27 << "#C04000";
        QTest::newRow("39") << 39 << "#400040";
    }

    void aSwatchInsertsItsColourCode()
    {
        QFETCH(int, n);
        QFETCH(QString, code);
        // The document holds "<p>", and the caret is placed as an empty selection at offset 3, the
        // end of that text, so the code is appended: swatch 17 gives "<p>#FF0000".
        DocumentWindow* w = newDoc(QString(), "<p>");
        w->txtTextNew->setSel(3, 0, 3, 0);
        bars()->tool(QString("COLOURDROP%1").arg(n))->action()->trigger();
        QCOMPARE(lastRun(), QString("TOOLBAR|COLOURDROP%1").arg(n));
        QCOMPARE(w->txtTextNew->text(), "<p>" + code);
        // The insertion goes through the editor, so the document becomes dirty like any other
        // edit.
        QVERIFY(w->dirty);
    }

    // ---- open-documents strip ----

    // The program's own pictures, not Qt's: on the main window and on each
    // document window (its system-menu icon when maximised).
    void windowsShowTheProgramsIcons()
    {
        // Icons are compared by their 32 by 32 renders, since QIcon has no equality of content;
        // the program and document pictures must also differ from each other.
        auto picture = [](const QIcon& icon) { return icon.pixmap(QSize(32, 32)).toImage(); };
        QVERIFY(!programIcon().isNull() && !documentIcon().isNull());
        QVERIFY(picture(programIcon()) != picture(documentIcon()));
        QCOMPARE(picture(main()->windowIcon()), picture(programIcon()));
        DocumentWindow* w = newDoc();
        // Maximised, the window's icon is the one shown as its system-menu icon.
        w->showMaximized();
        QCOMPARE(picture(w->windowIcon()), picture(documentIcon()));
    }

    void theStripShowsOneTabPerDocument()
    {
        auto* strip = child<QTabBar>("documentselector");
        // With no document open the strip is hidden.
        QVERIFY(!strip->isVisible());
        DocumentWindow* a = newDoc("/tmp/site/a.htm");
        // The "|" in this name is the character that splits a command from its argument in the
        // history; the tab and the side-bar list must show it unchanged.
        DocumentWindow* b = newDoc("/tmp/site/b|c.htm");
        DocumentWindow* c = newDoc("/tmp/site/c.htm");
        bringDocumentToFront(b);
        // The strip is rebuilt by calling its timer's slot directly instead of waiting for the
        // timer.
        main()->resortdocs_Timer();
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->count(), 3);
        // Each tab reads "position:file name", counting from 1; the current tab follows the window
        // in front (b, index 1), and the strip's tooltip shows that window's full path.
        QCOMPARE(strip->tabText(0), QString("1:a.htm"));
        QCOMPARE(strip->tabText(1), QString("2:b|c.htm"));
        QCOMPARE(strip->tabText(2), QString("3:c.htm"));
        QCOMPARE(strip->currentIndex(), 1);
        QCOMPARE(strip->toolTip(), QString("/tmp/site/b|c.htm"));
        // The side bar's window is made on request; its open-files list mirrors the strip, entry
        // for entry, with the same current row.
        main()->toolWindow("frmSideBar");
        QTRY_VERIFY(child<QListWidget>("lstOpenFiles"));
        auto* list = child<QListWidget>("lstOpenFiles");
        QTRY_COMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), QString("2:b|c.htm"));
        QCOMPARE(list->currentRow(), 1);

        // A tab click brings its document forward and names its file.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
        QCOMPARE(activeDocument(), c);
        QCOMPARE(main()->statusText(), QString("/tmp/site/c.htm"));

        // Save All carries a check mark while any document is dirty.
        a->txtTextNew->insert(0, 0, "x");
        QVERIFY(a->dirty);
        QTRY_VERIFY(bars()->toolChecked("mnusaveall"));
        // Clearing dirty directly does not tell the bars, so a rebuild is started by hand to let
        // Save All lose its check mark.
        a->dirty = false;
        main()->startResortdocs();
        QTRY_VERIFY(!bars()->toolChecked("mnusaveall"));

        a->close();
        b->close();
        c->close();
        QTRY_VERIFY(!strip->isVisible());
        // Closing every document hides the strip and empties the side-bar list too.
        QCOMPARE(list->count(), 0);
    }

    void aStripClickHandsTheKeyboardToTheEditor_data()
    {
        // Tab 0 is a window behind; tab 1 is the window already in front, which must still hand
        // over the keys.
        QTest::addColumn<int>("clicked");
        QTest::newRow("another document") << 0;
        QTest::newRow("the document in front") << 1;
    }
    void aStripClickHandsTheKeyboardToTheEditor()
    {
        QFETCH(int, clicked);
        const QList<DocumentWindow*> docs{newDoc("/tmp/site/a.htm"), newDoc("/tmp/site/b.htm")};
        main()->resortdocs_Timer();
        auto* strip = child<QTabBar>("documentselector");
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(clicked).center());
        DocumentWindow* w = docs[clicked];
        QCOMPARE(activeDocument(), w);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        // Typed keys land in the text; Right moves the caret, not the tab.
        QTest::keyClicks(QApplication::focusWidget(), "x");
        // The window's doc index staying at 0 shows that Right reached the editor's caret and not
        // a tab control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(w->txtTextNew->text(), QString("x"));
        QCOMPARE(w->doc->currentIndex(), 0);
    }

    void theStripsMenuSendsItsCommands()
    {
        DocumentWindow* w = newDoc();
        main()->resortdocs_Timer();
        auto* strip = child<QTabBar>("documentselector");
        auto* menu = child<QMenu>("smnudocumebt");
        // The right press opens the strip's menu; it is hidden before the release, and its items
        // are then triggered directly by object name.
        QTest::mousePress(strip, Qt::RightButton, {}, strip->tabRect(0).center());
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QTest::mouseRelease(strip, Qt::RightButton, {}, strip->tabRect(0).center());

        auto item = [&](const char* name) { return menu->findChild<QAction*>(name); };
        QCOMPARE(item("smnuHideOpen")->text(), QString("&Hide Open Files Bar"));
        item("smnuHideOpen")->trigger();
        // Each menu item runs its command, and the open-documents bar's state is stored as "True"
        // or "False" at once.
        QCOMPARE(lastRun(), QString("DOCSOPENBAR|OFF"));
        QVERIFY(!child<QWidget>("Picture2")->isVisible());
        QCOMPARE(setting(keys::secSettings, keys::showOpenFileBar), QString("False"));
        item("smnuShowOpen")->trigger();
        QCOMPARE(lastRun(), QString("DOCSOPENBAR|ON"));
        QVERIFY(child<QWidget>("Picture2")->isVisible());
        QVERIFY(bars()->toolChecked("MNUTOGGLEDOCSOPENBAR"));
        QCOMPARE(setting(keys::secSettings, keys::showOpenFileBar), QString("True"));
        // WINDOW|CLOSE may delete the window, so a QPointer guards it; either the window is gone
        // or it reports itself as no longer loaded.
        QPointer<DocumentWindow> guard(w);
        item("smnuCloseCurrent")->trigger();
        QCOMPARE(lastRun(), QString("WINDOW|CLOSE"));
        QTRY_VERIFY(!guard || !guard->isLoaded());
    }

    void toggleDocsBarTwiceRestoresIt()
    {
        auto* bar = child<QWidget>("Picture2");
        QVERIFY(bar->isVisible());
        // Each toggle flips the bar, its tool and the stored setting together, and the second
        // toggle restores all three.
        shell->runmacro("TOGGLEDOCSOPENBAR");
        QVERIFY(!bar->isVisible());
        QVERIFY(!bars()->toolChecked("MNUTOGGLEDOCSOPENBAR"));
        QCOMPARE(setting(keys::secSettings, keys::showOpenFileBar), QString("False"));
        shell->runmacro("TOGGLEDOCSOPENBAR");
        QVERIFY(bar->isVisible());
        QCOMPARE(setting(keys::secSettings, keys::showOpenFileBar), QString("True"));
    }

    // ---- status bar ----

    void statusKindsColourTheMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // Plain uses the system palette's button colours, so the expected colours are read at run
        // time.
        const QPalette system = QApplication::palette();
        QTest::newRow("0 plain") << 0 << system.color(QPalette::Button) << system.color(QPalette::ButtonText);
        QTest::newRow("1 navy") << 1 << QColor(0, 0, 0x80) << QColor(Qt::white);
        QTest::newRow("2 red") << 2 << QColor(0xFF, 0, 0) << QColor(Qt::white);
        QTest::newRow("3 green") << 3 << QColor(0, 0x80, 0) << QColor(Qt::white);
        // Keep leaves the colours of the message before (red).
        QTest::newRow("keep") << int(StatusKind::Keep) << QColor(0xFF, 0, 0) << QColor(Qt::white);
    }

    void statusKindsColourTheMessage()
    {
        QFETCH(int, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        main()->showStatus("before", StatusKind::Red);
        main()->showStatus("Saved it", StatusKind(kind));
        auto* label = child<QLabel>("statusmessage");
        // The label gets a trailing space after the message, while its tooltip and statusText hold
        // the message exactly as given.
        QCOMPARE(label->text(), QString("Saved it "));
        QCOMPARE(label->toolTip(), QString("Saved it"));
        QCOMPARE(main()->statusText(), QString("Saved it"));
        QCOMPARE(label->palette().color(QPalette::Window), background);
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
    }

    void theClockTicks()
    {
        // The clock's timer is found by name and fires every 1000 ms.
        auto* timer = main()->findChild<QTimer*>("timeupdate");
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        const QLocale locale = QLocale::system();
        // The clock reads its time through a replaceable function; a fixed value lets the labels
        // be checked exactly, and the 3000 ms wait allows a few ticks for it to be picked up.
        main()->status()->currentTime = [] { return QDateTime(QDate(2024, 1, 3), QTime(14, 5, 9)); };
        // A 12-hour clock without a leading zero and without seconds: 14:05:09 shows "2:05" plus
        // the locale's PM text, and 0:00 shows "12:00" plus its AM text.
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("curtime")->text(), "2:05 " + locale.pmText(), 3000);
        QCOMPARE(child<QLabel>("Curdate")->text(), locale.toString(QDate(2024, 1, 3), "dd MMM yyyy"));
        main()->status()->currentTime = [] { return QDateTime(QDate(2024, 1, 4), QTime(0, 0)); };
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("curtime")->text(), "12:00 " + locale.amText(), 3000);
        QCOMPARE(child<QLabel>("Curdate")->text(), locale.toString(QDate(2024, 1, 4), "dd MMM yyyy"));
        // Setting the function back to nullptr returns the clock to the real time.
        main()->status()->currentTime = nullptr;
    }

    void statusBarDoubleClicksSendTheirCommands_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("command");
        // The date and the time both insert the date and time; the caret-position label opens the
        // go-to dialog.
        QTest::newRow("date") << "Curdate" << "INSERT|TIMEDATE";
        QTest::newRow("time") << "curtime" << "INSERT|TIMEDATE";
        QTest::newRow("caret position") << "Lineno" << "DOCUMENT|GOTO";
    }

    void statusBarDoubleClicksSendTheirCommands()
    {
        QFETCH(QString, label);
        QFETCH(QString, command);
        // These labels are looked up directly, not through child(), and only checked to exist.
        auto* target = main()->findChild<QLabel*>(label);
        QVERIFY(target);
        QTest::mouseDClick(target, Qt::LeftButton);
        QCOMPARE(lastRun(), command);
    }

    void theSaveStateFollowsTheActiveDocument()
    {
        auto* picture = child<QLabel>("imgstatus");
        DocumentWindow* w = newDoc();
        // A new document starts out saved, so the picture shows the saved tip and Save is
        // unchecked.
        QTRY_COMPARE(picture->toolTip(), QString(kSavedTip));
        QVERIFY(!bars()->toolChecked("mnusave"));
        w->txtTextNew->setFocus();
        QTest::keyClicks(w->txtTextNew, "ab");
        QTRY_COMPARE(picture->toolTip(), QString(kNeedsSavingTip));
        QVERIFY(bars()->toolChecked("mnusave"));

        // The No answer is queued before the close, so the question about unsaved changes is
        // answered without a dialog.
        DialogSeam::answerMessage(MsgNo); // the save question
        w->close();
        // With no document left the tooltip is empty and Save unchecked, and the next document
        // puts its own state back.
        QVERIFY(picture->toolTip().isEmpty());
        QVERIFY(!bars()->toolChecked("mnusave"));
        // The next document shows its state again.
        newDoc();
        QTRY_COMPARE(picture->toolTip(), QString(kSavedTip));
    }

    void theSavedMessageFollowsTheDocumentShownAndTheLastSave()
    {
        // The first file holds a non-ASCII byte, which later makes its save raise a question about
        // the text's encoding.
        QVERIFY(openFileByPath(env.writeFile("saved/a.htm", "caf\xE9\n")));
        DocumentWindow* a = activeDocument();
        QVERIFY(openFileByPath(env.writeFile("saved/b.htm", "b\n")));
        DocumentWindow* b = activeDocument();
        // The saved message is the window's caption followed by " Saved!".
        const QString savedA = a->caption() + " Saved!";

        bringDocumentToFront(a);
        QCOMPARE(saveDocument(a), SaveResult::Saved);
        QCOMPARE(main()->statusText(), savedA);
        // Another document shown: the message is not about it.
        bringDocumentToFront(b);
        // The switch is waited for since activation may arrive through window events.
        QTRY_COMPARE(activeDocument(), b);
        QVERIFY(!main()->statusText().contains("Saved!"));
        bringDocumentToFront(a);
        QVERIFY(!main()->statusText().contains("Saved!"));

        // Saved, then changed, then the save declined: nothing says saved.
        QCOMPARE(saveDocument(a), SaveResult::Saved);
        QCOMPARE(main()->statusText(), savedA);
        // Editing after a save removes the saved message at once, before any further save is
        // tried.
        a->txtTextNew->insert(0, 0, QString::fromUtf8("日本 "));
        QVERIFY(!main()->statusText().contains("Saved!"));
        // With non-ASCII text added, saving asks about the encoding; answering No makes the save
        // fail, so no saved message appears and the save picture shows the needs-saving tip.
        DialogSeam::answerMessage(MsgNo); // "save it as UTF-8 instead?"
        QVERIFY(saveDocument(a) != SaveResult::Saved);
        QVERIFY(!main()->statusText().contains("Saved!"));
        QCOMPARE(child<QLabel>("imgstatus")->toolTip(), QString(kNeedsSavingTip));

        // A newer message of someone else is left alone.
        bringDocumentToFront(b);
        QCOMPARE(saveDocument(b), SaveResult::Saved);
        // A message shown after b's save is newer; switching to a must leave it standing.
        main()->showStatus("other", StatusKind::Plain);
        bringDocumentToFront(a);
        QCOMPARE(main()->statusText(), QString("other"));
    }

    // ---- command bar ----

    void theCommandBarRunsWhatIsTypedAndKeepsItsHistory()
    {
        auto* bar = child<QWidget>("picMacroEnter");
        auto* input = child<QLineEdit>("macroinput");
        auto* list = child<QListWidget>("macros");
        QVERIFY(!bar->isVisible());
        // RUNMACRO shows the command bar with an empty input holding the keys.
        shell->runmacro("RUNMACRO");
        QVERIFY(bar->isVisible());
        QTRY_VERIFY(input->hasFocus());
        QVERIFY(input->text().isEmpty());

        QTest::keyClicks(input, "TOOLBOX");
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY(bars()->bandVisible("Toolbox"));
        QVERIFY(bars()->toolChecked("mnuFloatingToolBox"));
        // A command typed and run is appended to the list and selected, and the input keeps the
        // text for running again.
        QCOMPARE(list->item(list->count() - 1)->text(), QString("TOOLBOX"));
        QCOMPARE(list->currentRow(), list->count() - 1);
        QCOMPARE(input->text(), QString("TOOLBOX"));
        // The Run button runs the input's text again; TOOLBOX toggles, so the toolbox hides.
        QTest::mouseClick(child<QPushButton>("runcommand"), Qt::LeftButton);
        QVERIFY(!bars()->bandVisible("Toolbox"));
        // The list holds the whole history, including RUNMACRO and the commands run from menus.
        QCOMPARE(list->count(), history().size());

        // A click copies an entry, a double-click runs it.
        QListWidgetItem* first = list->findItems("RUNMACRO", Qt::MatchExactly).value(0);
        QVERIFY(first);
        // A single click only copies the entry into the input; nothing runs and the list does not
        // grow.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(first).center());
        QCOMPARE(input->text(), QString("RUNMACRO"));
        const int before = list->count();
        QListWidgetItem* toolbox = list->item(list->count() - 1);
        const QPoint at = list->visualItemRect(toolbox).center();
        // Click, double-click and release on the same point make up a full double-click on the
        // last entry, TOOLBOX, which shows the toolbox again and adds exactly one entry.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(bars()->bandVisible("Toolbox"));
        QCOMPARE(list->count(), before + 1);

        // The close picture hides the bar; the command shows it again.
        QTest::mouseClick(child<QToolButton>("imgCloseMac"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        // COMMANDBAR toggles the bar: shown by the first run, hidden by the second.
        shell->runmacro("COMMANDBAR");
        QVERIFY(bar->isVisible());
        shell->runmacro("COMMANDBAR");
        QVERIFY(!bar->isVisible());
    }

    // Alt and a menu title's letter opens that menu at every press, also
    // while controls of the window underline the same letter (the side
    // bar's "&Folder", a document's "&Edit" tab); nothing reaches the page,
    // nor from an Alt chord that no menu takes.
    void altLetterAlwaysOpensItsMenu()
    {
        DocumentWindow* w = newDoc(QString(), "<p>page</p>");
        // The side bar is shown so that a control of its own underlines one of the same letters as
        // a menu title.
        shell->runmacro("SIDEBAR");
        QTRY_VERIFY(child<QPushButton>("Command2")->isVisible());
        // Repeated presses of one letter test that a menu opens again after it was closed, not
        // only the first time.
        const QList<std::pair<Qt::Key, QString>> presses{
            {Qt::Key_F, "mnuFile"}, {Qt::Key_F, "mnuFile"}, {Qt::Key_E, "mnuEdit"},
            {Qt::Key_E, "mnuEdit"}, {Qt::Key_F, "mnuFile"}};
        for (const auto& [key, band] : presses) {
            w->txtTextNew->setFocus();
            QTRY_VERIFY(w->txtTextNew->hasFocus());
            QTest::keyClick(w->txtTextNew, key, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), bars()->band(band)->menu());
            // Each menu is closed with Escape, and the loop waits until no popup is left before
            // the next press.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        // Letters no menu underlines open nothing and type nothing either.
        w->txtTextNew->setFocus();
        for (Qt::Key key : {Qt::Key_J, Qt::Key_K, Qt::Key_Q, Qt::Key_N})
            QTest::keyClick(w->txtTextNew, key, Qt::AltModifier);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w->txtTextNew->text(), QString("<p>page</p>"));
    }

    // View Command Bar hands the shown bar the keys: what is typed next is a
    // command, not text for the page; hidden again, the keys go back.
    void showingTheCommandBarHandsItTheKeys()
    {
        DocumentWindow* w = newDoc(QString(), "<p>page</p>");
        auto* input = child<QLineEdit>("macroinput");
        // The bar is hidden first if it is showing, so the test starts with the keys in the
        // editor.
        if (input->isVisible())
            shell->runmacro("COMMANDBAR");
        QTRY_VERIFY(!input->isVisible());
        w->txtTextNew->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        bars()->tool("mnuCommandBar")->action()->trigger();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(input));
        // Typing into whatever holds the focus proves the keys went to the input: the text appears
        // there and the page is unchanged.
        QTest::keyClicks(QApplication::focusWidget(), "HTML|BOLD");
        QCOMPARE(input->text(), QString("HTML|BOLD"));
        QCOMPARE(w->txtTextNew->text(), QString("<p>page</p>"));
        // Hiding the bar through the same tool gives the keys back to the editor.
        bars()->tool("mnuCommandBar")->action()->trigger();
        QTRY_VERIFY(!input->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
    }

    // A command run from the bar (Enter, "&Run", a double-clicked entry)
    // hands the keys to the document, as from a menu: what is typed next is
    // text for the page. A command whose row keeps the focus where it is
    // leaves the keys in the bar, its text selected for the next command.
    void aCommandRunFromTheBarHandsTheKeysToTheDocument()
    {
        DocumentWindow* w = newDoc(QString(), "<p>page</p>");
        // The caret is placed right after "<p>", where the bold tags are inserted.
        w->txtTextNew->moveCaret(3, 0);
        auto* input = child<QLineEdit>("macroinput");
        auto* list = child<QListWidget>("macros");
        bars()->tool("mnuCommandBar")->action()->trigger();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(input));

        QTest::keyClicks(QApplication::focusWidget(), "HTML|BOLD");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lastRun(), QString("HTML|BOLD"));
        // Enter runs the command and hands the keys to the editor; HTML|BOLD leaves the caret
        // between the tags, so the typed "x" ends up bold while the input keeps the command text.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        QTest::keyClicks(QApplication::focusWidget(), "x");
        QCOMPARE(w->txtTextNew->text(), QString("<p><b>x</b>page</p>"));
        QCOMPARE(input->text(), QString("HTML|BOLD"));

        // A row that keeps the focus: the keys stay in the bar.
        input->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(input));
        // TOOLBOX keeps the focus in the bar and its text ends up selected, so the next keys
        // replace it: "DOCSOPENBAR|OFF" takes the place of "TOOLBOX".
        QTest::keyClicks(QApplication::focusWidget(), "TOOLBOX");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lastRun(), QString("TOOLBOX"));
        QVERIFY(bars()->bandVisible("Toolbox"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(input));
        QTRY_COMPARE(input->selectedText(), QString("TOOLBOX"));
        QTest::keyClicks(QApplication::focusWidget(), "DOCSOPENBAR|OFF");
        QCOMPARE(input->text(), QString("DOCSOPENBAR|OFF"));

        // "&Run" and a double-clicked entry hand the keys on the same way.
        QTest::mouseClick(child<QPushButton>("runcommand"), Qt::LeftButton);
        QCOMPARE(lastRun(), QString("DOCSOPENBAR|OFF"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        // The last list entry is DOCSOPENBAR|OFF; double-clicking it runs it once more, so the
        // list grows with the history and the last run is the same text.
        const QPoint at = list->visualItemRect(list->item(list->count() - 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(list->count(), history().size());
        QCOMPARE(lastRun(), QString("DOCSOPENBAR|OFF"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtTextNew));
        // The caret is still just after "x" inside the bold tags, so "y" makes "xy".
        QTest::keyClicks(QApplication::focusWidget(), "y");
        QCOMPARE(w->txtTextNew->text(), QString("<p><b>xy</b>page</p>"));
    }

    // The close picture hides the bar and nothing more: the document in
    // front stays in front and takes the next keys, whatever its place
    // among the documents.
    void closingTheCommandBarLeavesTheKeysWithTheDocumentInFront()
    {
        // Three documents, with the middle one brought forward by its tab, show that the window in
        // front keeps the keys whatever its place in the list.
        const QList<DocumentWindow*> docs{newDoc(), newDoc(), newDoc()};
        main()->resortdocs_Timer();
        auto* strip = child<QTabBar>("documentselector");
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
        QCOMPARE(activeDocument(), docs[1]);
        bars()->tool("mnuCommandBar")->action()->trigger();
        auto* input = child<QLineEdit>("macroinput");
        QVERIFY(input->isVisible());
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
        QTest::keyClicks(input, "HTML|BOLD");
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(lastRun(), QString("HTML|BOLD"));

        // Hiding the bar with its close picture must leave the middle document in front and give
        // it the keys; the other two documents stay empty.
        QTest::mouseClick(child<QToolButton>("imgCloseMac"), Qt::LeftButton);
        QVERIFY(!child<QWidget>("picMacroEnter")->isVisible());
        QCOMPARE(activeDocument(), docs[1]);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(docs[1]->txtTextNew));
        QTest::keyClicks(QApplication::focusWidget(), "KEYS");
        QVERIFY(docs[1]->txtTextNew->text().contains("KEYS"));
        for (DocumentWindow* other : {docs[0], docs[2]})
            QCOMPARE(other->txtTextNew->text(), QString());
    }

    void theHistoryListKeepsItsBound()
    {
        // 105 commands are run on top of any from startup; the list keeps at most 101 entries, so
        // at least four of the oldest are dropped.
        for (int i = 0; i < 105; ++i)
            shell->runmacro(i % 2 ? "TOOLBOX|ON" : "TOOLBOX|OFF");
        auto* list = child<QListWidget>("macros");
        QCOMPARE(list->count(), 101);
        QCOMPARE(list->count(), history().size());
        // The list and the dispatcher drop the same oldest entries, so the first and last rows
        // match the history's first and last.
        QCOMPARE(list->item(0)->text(), history().first());
        QCOMPARE(list->item(100)->text(), lastRun());
    }

    void aDesignedKeyRunsOnceWithADocumentFocused_data()
    {
        QTest::addColumn<int>("combined");
        QTest::addColumn<QString>("command");
        // Key combinations are stored as ints in the data and rebuilt with fromCombined in the
        // test.
        QTest::newRow("Ctrl+L") << QKeyCombination(Qt::ControlModifier, Qt::Key_L).toCombined()
                                << "TOOLBAR|mnuLineBreak";
        QTest::newRow("Ctrl+F4") << QKeyCombination(Qt::ControlModifier, Qt::Key_F4).toCombined()
                                 << "TOOLBAR|wizFontBuilder";
        QTest::newRow("F7") << QKeyCombination(Qt::NoModifier, Qt::Key_F7).toCombined()
                            << "TOOLBAR|mnuFloatingToolBox";
    }

    void aDesignedKeyRunsOnceWithADocumentFocused()
    {
        QFETCH(int, combined);
        QFETCH(QString, command);
        // Each row's key is pressed in a focused editor holding two lines of text.
        const QKeyCombination key = QKeyCombination::fromCombined(combined);
        DocumentWindow* w = newDoc(QString(), "first line\nsecond line\n");
        QPointer<DocumentWindow> guard(w);
        w->txtTextNew->setFocus();
        QTRY_VERIFY(w->txtTextNew->hasFocus());
        const int before = history().size();
        QTest::keyClick(w->txtTextNew, key.key(), key.keyboardModifiers());
        // Exactly one history entry shows the key ran its command once, not also through a second
        // binding.
        QCOMPARE(history().size(), before + 1);
        QCOMPARE(lastRun(), command);
        // The editing control's own binding (cut line, close window) did not run.
        QVERIFY(guard && guard->isLoaded());
        QVERIFY(w->txtTextNew->text().contains("first line\nsecond line\n"));
    }
};

TW_TEST_MAIN(TestMainWindowBars)
#include "test_mainwindowbars.moc"
