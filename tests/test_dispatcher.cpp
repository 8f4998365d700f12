// The command dispatcher: matching, history, the busy gate, the fault for an
// unknown command, bodies that need a document or fail, and the table itself.
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/FaultReport.h"
#include "tests/support/TestEnv.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

using namespace tw;

namespace {
// A matching row whose command names no group.
constexpr Cmd kNoCommand{};
} // namespace

// Each test drives CommandDispatcher through runmacro and reads the outcome from process-wide
// recordings. Those recordings are the unavailableCommands list (placeholder bodies add their
// group to it), DialogSeam events and the FaultReport record, and they outlive any one dispatcher.
class TestDispatcher : public QObject {
    Q_OBJECT

    tw::test::TestEnv env;

    // A dispatcher over the real table with counting hooks.
    struct Fixture {
        // The hook lambdas capture this, so a Fixture must stay where it was built; every test
        // keeps it as a local and never copies it.
        CommandDispatcher dispatcher;
        // Starts true, so commands that need a document reach their body unless a test clears it.
        bool documentOpen = true;
        // Tells whether runmacro got as far as the refocus step after a body, a fault or nothing
        // at all.
        int refocusCount = 0;
        Fixture()
        {
            // The field is read at call time, so later changes to documentOpen take effect without
            // setting the hook again.
            dispatcher.isDocumentOpen = [this] { return documentOpen; };
            dispatcher.refocusEditor = [this] { ++refocusCount; };
        }
    };

    // Counts the fault dialogs shown since the last clearEvents; each bool adds 0 or 1.
    static int faultDialogsShown()
    {
        int shown = 0;
        for (const SeamEvent& e : DialogSeam::events())
            shown += e.kind == SeamEvent::Dialog && e.text == QLatin1String("frmError");
        return shown;
    }

private slots:
    // QTest calls init before every test function, and this resets every shared recording: dialog
    // events, the fault record (Number back to 0), the unavailable list, the status hook and the
    // busy pointer. Without it, leftovers from the last test would break the comparisons.
    void init()
    {
        DialogSeam::clearEvents();
        FaultReport() = FaultReportRecord();
        clearUnavailableCommands();
        commandNotAvailableStatus() = nullptr;
        Busy::clear();
    }

    // Each row gives the string sent, the group expected to run (or kNoCommand for the fault) and
    // whether the string enters history. Only the delete-tool forms are left out of history.
    void matching_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Cmd>("group"); // kNoCommand: names no command
        QTest::addColumn<bool>("recorded");

        QTest::newRow("save") << "save" << Cmd::Save << true;
        QTest::newRow("Save") << "Save" << Cmd::Save << true;
        QTest::newRow("SAVE") << "SAVE" << Cmd::Save << true;
        // A toolbar click string is an alias of its own, mapping here to the same group as SAVE.
        QTest::newRow("tool click") << "TOOLBAR|mnusave" << Cmd::Save << true;
        // Matching is case-insensitive but takes the whole string, so a blank on either side or an
        // empty string falls through to the fault.
        QTest::newRow("leading blank") << " SAVE" << kNoCommand << true;
        QTest::newRow("trailing blank") << "SAVE " << kNoCommand << true;
        QTest::newRow("empty") << "" << kNoCommand << true;
        // DOCUMENT|DELETE and document|save work because they are aliases in their own right; a
        // prefix is not stripped from other commands, so DOCUMENT|BOLD faults.
        QTest::newRow("prefix is no pattern") << "DOCUMENT|BOLD" << kNoCommand << true;
        // The delete tool runs Delete in any case but leaves history untouched, unlike DELETE and
        // DOCUMENT|DELETE.
        QTest::newRow("delete tool") << "TOOLBAR|mnudelete" << Cmd::Delete << false;
        QTest::newRow("delete tool upper") << "TOOLBAR|MNUDELETE" << Cmd::Delete << false;
        QTest::newRow("delete tool mixed") << "toolbar|MnuDelete" << Cmd::Delete << false;
        QTest::newRow("DELETE") << "DELETE" << Cmd::Delete << true;
        QTest::newRow("DOCUMENT|DELETE") << "DOCUMENT|DELETE" << Cmd::Delete << true;
        QTest::newRow("internal browser") << "BROWSER" << Cmd::InternalBrowser << true;
        QTest::newRow("external browser") << "EXTERNALBROWSER" << Cmd::ExternalBrowser << true;
        QTest::newRow("default browser") << "defaultbrowser" << Cmd::ExternalBrowser << true;
        QTest::newRow("browsers tool") << "TOOLBAR|menuBrowsers" << Cmd::ExternalBrowser << true;
        QTest::newRow("swatch 0") << "TOOLBAR|COLOURDROP0" << Cmd::DropColour << true;
        QTest::newRow("swatch 39") << "TOOLBAR|COLOURDROP39" << Cmd::DropColour << true;
        // Swatches run only from 0 to 39, written without a leading zero, so 40 and 07 are not
        // aliases.
        QTest::newRow("swatch 40") << "TOOLBAR|COLOURDROP40" << kNoCommand << true;
        QTest::newRow("swatch 07") << "TOOLBAR|COLOURDROP07" << kNoCommand << true;
        QTest::newRow("recent 1") << "TOOLBAR|RECENT1" << Cmd::RecentFile << true;
        QTest::newRow("recent 10") << "toolbar|recent10" << Cmd::RecentFile << true;
        // Recent files run only from 1 to 10.
        QTest::newRow("recent 0") << "TOOLBAR|RECENT0" << kNoCommand << true;
        QTest::newRow("recent 11") << "TOOLBAR|RECENT11" << kNoCommand << true;
        QTest::newRow("open tag") << "<" << Cmd::OpenHtml << true;
        QTest::newRow("close pair") << "</>" << Cmd::CloseHtml << true;
        QTest::newRow("table tag") << "<table>" << Cmd::Table << true;
        // Only the spelling munpaste is in the table; mnuPaste faults.
        QTest::newRow("paste tool as named") << "TOOLBAR|munpaste" << Cmd::Paste << true;
        QTest::newRow("paste tool other spelling") << "TOOLBAR|mnuPaste" << kNoCommand << true;
        QTest::newRow("form") << "FORM" << Cmd::FormBuilder << true;
        QTest::newRow("frame") << "FRAME" << Cmd::FrameBuilder << true;
        QTest::newRow("menu heading") << "TOOLBAR|mnuFile" << Cmd::MenuHeading << true;
    }

    // Each row runs on a fresh Fixture. A known group runs its placeholder body, which records the
    // group and raises no fault; an unknown string shows the fault dialog once and fills
    // FaultReport.
    void matching()
    {
        QFETCH(QString, command);
        QFETCH(Cmd, group);
        QFETCH(bool, recorded);
        Fixture f;

        f.dispatcher.runmacro(command);

        // History keeps the string exactly as sent, not upper-cased, and selects its only entry
        // (index 0); an unrecorded string leaves the list empty with selection -1.
        QCOMPARE(f.dispatcher.history(), recorded ? QStringList{command} : QStringList{});
        QCOMPARE(f.dispatcher.selectedHistoryIndex(), recorded ? 0 : -1);
        if (group != kNoCommand) {
            QCOMPARE(unavailableCommands(), QList<Cmd>{group});
            QCOMPARE(faultDialogsShown(), 0);
            QCOMPARE(FaultReport().Number, 0);
            return;
        }
        QVERIFY(unavailableCommands().isEmpty());
        QCOMPARE(faultDialogsShown(), 1);
        const FaultReportRecord& r = FaultReport();
        QCOMPARE(r.Number, 100000);
        QCOMPARE(r.Type, QStringLiteral("Macro Command Fault"));
        QCOMPARE(r.Module, QStringLiteral("Macro"));
        QCOMPARE(r.Location, QStringLiteral("Sub - runmacro()"));
        // The report holds the string upper-cased, e.g. TOOLBAR|mnuPaste becomes TOOLBAR|MNUPASTE.
        QCOMPARE(r.Command, command.toUpper());
        QCOMPARE(r.Notes, QStringLiteral("A Macro command was unable to successfully run."));
        QCOMPARE(r.Serious, QStringLiteral("Recoverable Fault"));
        // The editor is refocused after a fault as well.
        QCOMPARE(f.refocusCount, 1);
    }

    // The toolbox, exit, find, replace, help, web-link and run-macro groups leave the focus alone
    // after their body; the others refocus once.
    void refocusAfterBody_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("refocused");

        QTest::newRow("save") << "SAVE" << 1;
        QTest::newRow("bold") << "BOLD" << 1;
        QTest::newRow("menu heading") << "TOOLBAR|MNUEDIT" << 1;
        QTest::newRow("toolbox off") << "TOOLBOX|OFF" << 0;
        QTest::newRow("toolbox on") << "TOOLBOX|ON" << 0;
        QTest::newRow("toolbox") << "TOOLBOX" << 0;
        QTest::newRow("exit") << "EXIT" << 0;
        QTest::newRow("find") << "FIND" << 0;
        QTest::newRow("replace") << "REPLACE" << 0;
        QTest::newRow("help") << "HELPCONTENTS" << 0;
        QTest::newRow("web link") << "TOOLBAR|LNKKB" << 0;
        QTest::newRow("run macro") << "RUNMACRO" << 0;
    }

    void refocusAfterBody()
    {
        QFETCH(QString, command);
        QFETCH(int, refocused);
        Fixture f;
        f.dispatcher.runmacro(command);
        // Every row names a known group, so exactly one placeholder run is recorded.
        QCOMPARE(unavailableCommands().size(), 1);
        QCOMPARE(f.refocusCount, refocused);
    }

    // A body can leave the focus alone for one run; a nested run's choice
    // does not leak into the command that ran it.
    void skipRefocusIsPerRun()
    {
        Fixture f;
        CommandDispatcher& d = f.dispatcher;
        // NEW's body asks for no refocus on its own run.
        d.setBody(Cmd::NewDocument, [&d](const QString&) { d.skipRefocus(); });
        // BOLD's body starts a nested run of NEW.
        d.setBody(Cmd::Bold, [&d](const QString&) { d.runmacro(QStringLiteral("NEW")); });

        d.runmacro(QStringLiteral("NEW"));
        QCOMPARE(f.refocusCount, 0);

        d.runmacro(QStringLiteral("BOLD"));
        // The nested NEW skipped only its own refocus; BOLD's run still refocuses once.
        QCOMPARE(f.refocusCount, 1);
        // BOLD is recorded before its body runs, so the nested NEW comes after it in history.
        QCOMPARE(d.history(), (QStringList{"NEW", "BOLD", "NEW"}));

        d.runmacro(QStringLiteral("SAVE"));
        // The skip does not persist: SAVE refocuses normally.
        QCOMPARE(f.refocusCount, 2);
    }

    // At 101 commands nothing is dropped; beyond that the oldest entries go.
    void historyKeepsAtMost101_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("kept");

        QTest::newRow("100") << 100 << 100;
        QTest::newRow("101") << 101 << 101;
        QTest::newRow("102") << 102 << 101;
        QTest::newRow("150") << 150 << 101;
    }

    void historyKeepsAtMost101()
    {
        QFETCH(int, sent);
        QFETCH(int, kept);
        Fixture f;
        // What a list widget following the signals would show.
        QStringList mirror;
        int mirrorSelection = -1;
        int changes = 0;
        connect(&f.dispatcher, &CommandDispatcher::historyEntryRemoved, this,
                [&](int index) { mirror.removeAt(index); });
        connect(&f.dispatcher, &CommandDispatcher::historyEntryAppended, this,
                [&](const QString& entry) { mirror.append(entry); });
        connect(&f.dispatcher, &CommandDispatcher::historySelectionChanged, this,
                [&](int index) { mirrorSelection = index; });
        connect(&f.dispatcher, &CommandDispatcher::historyChanged, this, [&] { ++changes; });

        QStringList expected;
        for (int i = 1; i <= sent; ++i) {
            // Known and unknown commands alike are recorded.
            const QString command = i % 3 ? QStringLiteral("Cmd %1").arg(i) : QStringLiteral("Save");
            f.dispatcher.runmacro(command);
            expected.append(command);
        }
        // Keeps the newest kept entries, e.g. sent 150 and kept 101 drops the first 49.
        expected = expected.mid(sent - kept);

        QCOMPARE(f.dispatcher.history(), expected);
        // The selection always follows the newest entry.
        QCOMPARE(f.dispatcher.selectedHistoryIndex(), kept - 1);
        QCOMPARE(mirror, expected);
        QCOMPARE(mirrorSelection, kept - 1);
        // One historyChanged per command sent, including the runs that also drop an entry.
        QCOMPARE(changes, sent);
    }

    void busyPointerDropsCommands()
    {
        Fixture f;
        // BOLD runs before the busy block, giving one history entry and one refocus.
        f.dispatcher.runmacro(QStringLiteral("BOLD"));
        // Clears BOLD's record so that only effects from the busy period are counted.
        clearUnavailableCommands();
        DialogSeam::clearEvents();
        int changes = 0;
        connect(&f.dispatcher, &CommandDispatcher::historyChanged, this, [&] { ++changes; });
        {
            // While the scope holds the busy pointer, runmacro drops known, unknown and
            // delete-tool strings alike: no history, no signal, no body, no fault and no refocus.
            BusyScope busy;
            f.dispatcher.runmacro(QStringLiteral("SAVE"));
            f.dispatcher.runmacro(QStringLiteral("no such command"));
            f.dispatcher.runmacro(QStringLiteral("TOOLBAR|MNUDELETE"));
        }
        QCOMPARE(f.dispatcher.history(), QStringList{"BOLD"});
        QCOMPARE(changes, 0);
        QVERIFY(unavailableCommands().isEmpty());
        QCOMPARE(faultDialogsShown(), 0);
        QCOMPARE(FaultReport().Number, 0);
        // The only refocus is BOLD's, from before the busy period.
        QCOMPARE(f.refocusCount, 1);

        // Once the pointer is back, commands run again.
        f.dispatcher.runmacro(QStringLiteral("SAVE"));
        QCOMPARE(unavailableCommands(), QList<Cmd>{Cmd::Save});
    }

    // Rows with false reach their body only when a document is open; rows with true run either
    // way.
    void documentCommandsNeedADocument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Cmd>("group");
        QTest::addColumn<bool>("runsWithoutDocument");

        QTest::newRow("time and date") << "TIMEDATE" << Cmd::TimeDate << false;
        QTest::newRow("save") << "SAVE" << Cmd::Save << false;
        QTest::newRow("save as") << "SAVEAS" << Cmd::SaveAs << false;
        QTest::newRow("close") << "WINDOW|CLOSE" << Cmd::Close << false;
        QTest::newRow("bold") << "BOLD" << Cmd::Bold << false;
        QTest::newRow("delete key") << "DELETE" << Cmd::Delete << false;
        QTest::newRow("internal browser") << "BROWSER" << Cmd::InternalBrowser << false;
        QTest::newRow("external browser") << "EXTERNALBROWSER" << Cmd::ExternalBrowser << false;
        QTest::newRow("document builder") << "BUILDER|DOC" << Cmd::DocBuilder << false;
        QTest::newRow("url manager") << "URLMANAGER" << Cmd::UrlManager << false;
        QTest::newRow("new") << "NEW" << Cmd::NewDocument << true;
        QTest::newRow("open") << "OPEN" << Cmd::Open << true;
        QTest::newRow("save all") << "SAVEALL" << Cmd::SaveAll << true;
        QTest::newRow("print checks itself") << "PRINT" << Cmd::Print << true;
        QTest::newRow("home page builder") << "BUILDER|HOME" << Cmd::HomeBuilder << true;
        QTest::newRow("frame builder") << "FRAME" << Cmd::FrameBuilder << true;
        QTest::newRow("import") << "IMPORT|RTF" << Cmd::ImportRtf << true;
        QTest::newRow("recent file") << "TOOLBAR|RECENT3" << Cmd::RecentFile << true;
        QTest::newRow("options") << "OPTIONS" << Cmd::Options << true;
    }

    // Checks three cases: a closed document, a dispatcher with no hook, and an open document. A
    // command is recorded and shows no fault even when its body is skipped.
    void documentCommandsNeedADocument()
    {
        QFETCH(QString, command);
        QFETCH(Cmd, group);
        QFETCH(bool, runsWithoutDocument);
        // The groups expected to run without a document: the row's group or none.
        const QList<Cmd> ran = runsWithoutDocument ? QList<Cmd>{group} : QList<Cmd>{};

        Fixture f;
        f.documentOpen = false;
        f.dispatcher.runmacro(command);
        QCOMPARE(unavailableCommands(), ran);
        QCOMPARE(f.dispatcher.history(), QStringList{command});
        QCOMPARE(faultDialogsShown(), 0);

        // With no hook set, no document counts as open.
        clearUnavailableCommands();
        CommandDispatcher bare;
        bare.runmacro(command);
        QCOMPARE(unavailableCommands(), ran);

        clearUnavailableCommands();
        f.documentOpen = true;
        f.dispatcher.runmacro(command);
        // With a document open, every row's body runs.
        QCOMPARE(unavailableCommands(), QList<Cmd>{group});
    }

    // Bodies that throw a std::exception or a plain int are both contained inside runmacro.
    void failingBodyDoesNotEscape()
    {
        Fixture f;
        f.dispatcher.setBody(Cmd::Bold, [](const QString&) { throw std::runtime_error("no active document"); });
        f.dispatcher.setBody(Cmd::Italics, [](const QString&) { throw 42; });
        // This refocus hook throws. Because the count stays 0 after BOLD and ITALICS, refocus is
        // never reached after a failing body.
        f.dispatcher.refocusEditor = [&f] {
            ++f.refocusCount;
            throw std::runtime_error("refocus failed");
        };

        f.dispatcher.runmacro(QStringLiteral("BOLD"));
        f.dispatcher.runmacro(QStringLiteral("ITALICS"));
        QCOMPARE(f.refocusCount, 0); // the body's failure ends the command
        // Failing commands are still recorded, and their failure shows no fault dialog.
        QCOMPARE(f.dispatcher.history(), (QStringList{"BOLD", "ITALICS"}));
        QCOMPARE(faultDialogsShown(), 0);

        // SAVE's placeholder body succeeds, so the throwing refocus runs (count 1) and runmacro
        // still returns normally.
        f.dispatcher.runmacro(QStringLiteral("SAVE"));
        QCOMPARE(unavailableCommands(), QList<Cmd>{Cmd::Save});
        QCOMPARE(f.refocusCount, 1);
    }

    void placeholderAndSetBody()
    {
        Fixture f;
        QStringList status;
        // The status hook receives one message per placeholder run, containing the string as sent
        // (lower case here).
        commandNotAvailableStatus() = [&status](const QString& text) { status.append(text); };

        f.dispatcher.runmacro(QStringLiteral("document|save"));
        QCOMPARE(unavailableCommands(), QList<Cmd>{Cmd::Save});
        QCOMPARE(status.size(), 1);
        QVERIFY(status.first().contains(QLatin1String("document|save")));

        QString received;
        // A valid group takes the new body, and the body receives the string as sent ("Save"), not
        // upper-cased.
        QVERIFY(f.dispatcher.setBody(Cmd::Save, [&received](const QString& command) { received = command; }));
        // Group numbers outside 1..121, such as 0 and 122, are refused with false.
        QVERIFY(!f.dispatcher.setBody(Cmd(0), {}));
        QVERIFY(!f.dispatcher.setBody(Cmd(122), {}));
        f.dispatcher.runmacro(QStringLiteral("Save"));
        QCOMPARE(received, QStringLiteral("Save"));
        // The replaced Save body records nothing, so the list still holds only the earlier
        // placeholder run.
        QCOMPARE(unavailableCommands(), QList<Cmd>{Cmd::Save});
    }

    // Positions count from 1. "TOOLBAR|" is 8 characters; adding COLOURDROP (10) puts the digits
    // at 19, and adding RECENT (6) puts them at 15. At most two characters are read, and leading
    // digits are used: "123" gives 12, "1X" gives 1, "X1" or nothing gives 0.
    void toolNumbers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("number");

        QTest::newRow("swatch 7") << "TOOLBAR|COLOURDROP7" << 19 << 7;
        QTest::newRow("swatch 39") << "TOOLBAR|COLOURDROP39" << 19 << 39;
        QTest::newRow("swatch 0") << "TOOLBAR|COLOURDROP0" << 19 << 0;
        QTest::newRow("lower case") << "toolbar|colourdrop7" << 19 << 7;
        QTest::newRow("recent 10") << "TOOLBAR|RECENT10" << 15 << 10;
        QTest::newRow("recent 1") << "TOOLBAR|RECENT1" << 15 << 1;
        QTest::newRow("two characters only") << "TOOLBAR|RECENT123" << 15 << 12;
        QTest::newRow("digit then letter") << "TOOLBAR|RECENT1X" << 15 << 1;
        QTest::newRow("no digit") << "TOOLBAR|RECENTX1" << 15 << 0;
        QTest::newRow("nothing there") << "TOOLBAR|RECENT" << 15 << 0;
    }

    void toolNumbers()
    {
        QFETCH(QString, command);
        QFETCH(int, position);
        QFETCH(int, number);
        QCOMPARE(commandNumberAt(command, position), number);
        // colourDropNumber and recentFileNumber must give the same result as reading at 19 and at
        // 15.
        QCOMPARE(position == 19 ? colourDropNumber(command) : recentFileNumber(command), number);
    }

    // The numbered tools' bodies read the number from the string as sent.
    void numberedToolBodiesGetTheirNumber()
    {
        Fixture f;
        QList<int> swatches, recent;
        f.dispatcher.setBody(Cmd::DropColour, [&](const QString& c) { swatches.append(colourDropNumber(c)); });
        f.dispatcher.setBody(Cmd::RecentFile, [&](const QString& c) { recent.append(recentFileNumber(c)); });
        // The strings mix cases; the numbers still come out, in the order sent.
        for (const char* c : {"TOOLBAR|COLOURDROP0", "toolbar|ColourDrop7", "TOOLBAR|COLOURDROP39",
                              "TOOLBAR|RECENT1", "Toolbar|Recent10"})
            f.dispatcher.runmacro(QString::fromLatin1(c));
        QCOMPARE(swatches, (QList<int>{0, 7, 39}));
        QCOMPARE(recent, (QList<int>{1, 10}));
    }

    // The table has 121 groups numbered 1..121 in order. Each group has a unique non-empty name,
    // at least one alias and a body. Aliases are upper case and unique across the table, and
    // findGroup finds each in upper and lower case.
    void tableIntegrity()
    {
        const std::vector<CommandGroup> table = commandTable();
        QCOMPARE(int(table.size()), 121);

        CommandDispatcher d;
        QHash<QString, int> owner;
        QSet<QString> names;
        for (int i = 0; i < int(table.size()); ++i) {
            const CommandGroup& g = table[i];
            QCOMPARE(g.number, i + 1);
            QVERIFY2(!g.aliases.isEmpty(), qPrintable(g.name));
            QVERIFY2(!g.name.isEmpty() && !names.contains(g.name), qPrintable(g.name));
            names.insert(g.name);
            QVERIFY(g.body);
            for (const QString& alias : g.aliases) {
                QVERIFY2(alias == alias.toUpper(), qPrintable(alias));
                // On a clash the message names both groups holding the alias.
                QVERIFY2(!owner.contains(alias),
                         qPrintable(alias + " in groups " + QString::number(owner.value(alias)) + " and "
                                    + QString::number(g.number)));
                owner.insert(alias, g.number);
                QCOMPARE(d.findGroup(alias)->number, g.number);
                QCOMPARE(d.findGroup(alias.toLower())->number, g.number);
            }
        }

        // The numbered tools: each string its own alias, swatch 0 tried last.
        QStringList swatches;
        for (int n = 1; n <= 39; ++n)
            swatches << QStringLiteral("TOOLBAR|COLOURDROP%1").arg(n);
        swatches << QStringLiteral("TOOLBAR|COLOURDROP0");
        // table[1] is group 2, whose aliases are 1 to 39 followed by 0.
        QCOMPARE(table[1].aliases, swatches);
        QStringList recent;
        for (int n = 1; n <= 10; ++n)
            recent << QStringLiteral("TOOLBAR|RECENT%1").arg(n);
        // table[71] is group 72, the recent files 1 to 10.
        QCOMPARE(table[71].aliases, recent);
    }

    // A table that lists an alias twice: the first group in order wins.
    void firstGroupWins()
    {
        // B is listed in both groups.
        std::vector<CommandGroup> groups(2);
        QList<int> ran;
        groups[0].number = 1;
        groups[0].aliases = {"A", "B"};
        groups[0].body = [&ran](const QString&) { ran.append(1); };
        groups[1].number = 2;
        groups[1].aliases = {"B", "C"};
        groups[1].body = [&ran](const QString&) { ran.append(2); };
        CommandDispatcher d(groups);
        // b matches group 1, which lists it first; c is only in group 2.
        d.runmacro(QStringLiteral("b"));
        d.runmacro(QStringLiteral("c"));
        QCOMPARE(ran, (QList<int>{1, 2}));
    }
};

TW_TEST_MAIN(TestDispatcher)
#include "test_dispatcher.moc"
