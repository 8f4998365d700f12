// The toolbox's Colour tab: its arrangement of the colour editing panel,
// what it loads (and the messages when the tag database fails it), "To &Doc"
// and the double-clicks, the user colours it stores at once, "&More Colours"
// through the picker with the reload of its swatches, Help, and the ten
// colours the main window writes when it unloads.
#include "tests/support/ComponentFolder.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "components/common/ColourPanel.h"
#include "components/common/ColourPickerClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/HelpAccess.h"
#include "tools/FloatColour.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

using namespace tw;
using tw::test::messages;

namespace {

// Application name under which these tests file all their Settings reads and writes; loadFailures
// also hands it to the program as its registry entry, so a standalone tab reads the section the
// test filled.
const QString kApp = QStringLiteral("TARN2002");

// Builds one colour per swatch, counting up from first, so numbered(100) gives 100, 101, 102 and
// on; distinct values let a test see both where a swatch went and whether the tab reloaded it.
UserColours numbered(Colour first)
{
    UserColours colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = first + Colour(i);
    return colours;
}

void storeUserColours(const UserColours& colours)
{
    // Writes each swatch as a number under its own key in the colours section, the form the tab
    // reads when it loads and again after the picker closes.
    for (int i = 0; i < kUserColourCount; ++i)
        Settings::set(kApp, keys::secColors, keys::userColourKey(i), (long long)colours[size_t(i)]);
}

UserColours storedUserColours()
{
    UserColours colours{};
    // toUInt turns anything that is not a whole number into 0, so a missing key reads back as 0.
    for (int i = 0; i < kUserColourCount; ++i)
        colours[size_t(i)] = Settings::get(kApp, keys::secColors, keys::userColourKey(i)).toUInt();
    return colours;
}

QString hexBoxes(const ColourPanel* p)
{
    // Joins the three hex boxes in red, green, blue order: with the panel on white and component 1
    // set to 0x80 the result is "FF80FF".
    return p->Text2[0]->text() + p->Text2[1]->text() + p->Text2[2]->text();
}

// A copy of the shipped tag database with one statement run on it.
QString changedDatabase(const test::TestEnv& env, const QString& folder, const QString& statement)
{
    const QString dir = env.root() + folder + QLatin1Char('/');
    QDir().mkpath(dir);
    // The shipped database is copied rather than changed in place, so each row's statement touches
    // only its own folder's copy.
    QFile::copy(QStringLiteral(TW_PROGRAM_DIR) + QStringLiteral("tarnsrc.db"), dir + QStringLiteral("tarnsrc.db"));
    // Gives the owner read and write on the copy, whatever permissions it came with, so the
    // statement can change it.
    QFile(dir + QStringLiteral("tarnsrc.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        // The connection is named after the folder, which gives each data row its own connection
        // name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), folder);
        db.setDatabaseName(dir + QStringLiteral("tarnsrc.db"));
        db.open();
        QSqlQuery(db).exec(statement);
        db.close();
    }
    // Runs after the block above has destroyed its QSqlDatabase handle; QtSql warns when a
    // connection that is still in use is removed.
    QSqlDatabase::removeDatabase(folder);
    return dir;
}

} // namespace

class TestColourTab : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Each test that needs the main window starts it itself; cleanup ends it.
    test::ShellFixture shell;
    // Set only by tests that swap the picker component; cleanup drops it before the shell ends.
    std::unique_ptr<test::ComponentFolder> folder;
    // The window made by openDocument; programHooks clears its dirty flag before closing the main
    // window.
    DocumentWindow* doc = nullptr;

    frmFloatColour* tab() const
    {
        // Asking the main window for this tool window loads the tab when it is not loaded yet:
        // programHooks sees the swatch hook appear only after this call.
        return static_cast<frmFloatColour*>(shell.main()->toolWindow(QStringLiteral("frmFloatColour")));
    }
    ColourPanel* panel() const { return tab()->panel(); }
    void openDocument(const QString& text)
    {
        doc = newDocumentWindow();
        doc->txtTextNew->setTextClearingUndo(text);
        // Selects the first three characters, "abc", so anything the tab inserts replaces them and
        // the untouched " def" after them shows whether anything was inserted.
        doc->setSel(0, 0, 3, 0); // "abc" selected
    }
    QString documentText() const { return doc->txtTextNew->text(); }

    // While a ComponentFolder holding the "TWColour" double is in use, this reaches that double,
    // whose recorded calls the tests read back.
    std::unique_ptr<QObject> recorder() { return Components::create(colourpicker::kProgId); }
    void useRecordingPicker(int code, int colour)
    {
        folder = std::make_unique<test::ComponentFolder>();
        // A fresh folder with a double named "TWColour" becomes the one components are looked up
        // in, so "&More Colours" runs the double.
        folder->addDouble("TWColour").use();
        auto r = recorder();
        // Clears earlier recordings, then scripts what the double's next run reports: the result
        // code (0 nothing, 2 unknown, 3 a colour, as moreColoursResults_data uses them) and the
        // colour that goes with code 3.
        Components::call(r.get(), "resetRecording");
        Components::call(r.get(), "scriptReturnType", {code});
        Components::call(r.get(), "scriptReturnColour", {colour});
    }

private slots:
    void init()
    {
        // Both sections are removed so each test starts with no stored user colours and no written
        // custom colours; a swatch with no stored value loads as white.
        Settings::removeSection(kApp, keys::secColors);
        Settings::removeSection(kApp, keys::secCustomColours);
    }

    void cleanup()
    {
        // The component folder goes first, then the shell, then program-wide state, so the next
        // test starts without a swapped picker or a loaded tab.
        folder.reset();
        shell.end();
        test::resetProgramState();
    }

    // The tab's panel: no palette picture, horizontal bars, hover box,
    // default colours or old colour; its own names; the bars still mirror.
    void tabArrangement()
    {
        // Built directly, without a shell, so only the panel's own construction in Tab style is
        // checked.
        ColourPanel p(nullptr, ColourPanel::Style::Tab);
        for (const char* name : {"vsIndexTab2", "Picture7", "Picture8", "Command9", "Text4", "Text3_2", "Text2_0",
                                 "VScroll3_1", "Label11_9", "Label6_34", "ListView1"})
            QVERIFY2(p.findChild<QWidget*>(QLatin1String(name)), name);
        for (const char* name : {"picPallett", "HScroll1_0", "Label7_0", "picCColHov", "oldcol", "Picture5_0"})
            QVERIFY2(!p.findChild<QWidget*>(QLatin1String(name)), name);
        QCOMPARE(p.vsIndexTab1->tabText(0), QStringLiteral("&Colour"));
        QCOMPARE(p.vsIndexTab1->tabText(1), QStringLiteral("&Constants"));
        QCOMPARE(p.vsIndexTab1->widget(1), p.ListView1);

        // The panel starts on white; setting bar 1 to 0x80 changes only green, giving FF80FF in
        // the boxes.
        p.VScroll3[1]->setValue(0x80);
        QCOMPARE(p.component(1), 0x80);
        QCOMPARE(hexBoxes(&p), QStringLiteral("FF80FF"));
        // The two bar sets mirror each other: moving VScroll2[2] to 0x10 moves VScroll3[2] and
        // sets blue to 10, so the label reads #FF8010.
        p.VScroll2[2]->setValue(0x10);
        QCOMPARE(p.VScroll3[2]->value(), 0x10);
        QCOMPARE(p.Label18->text(), QStringLiteral("#FF8010"));

        // User swatches take a click, nothing else; hovering shows nowhere.
        int chosen = 0;
        // Counts how often the panel reports a chosen colour, which a double-click on a basic
        // swatch raises.
        p.onChosen = [&] { ++chosen; };
        p.Label11[4]->setColour(0x00FF00);
        QTest::mouseMove(p.Label11[4]);
        QTest::mouseDClick(p.Label11[4], Qt::LeftButton);
        QCOMPARE(chosen, 0);
        // A single click on the user swatch loads it into the boxes; only the double-click on
        // basic swatch 13 raises the count.
        QTest::mouseClick(p.Label11[4], Qt::LeftButton);
        QCOMPARE(hexBoxes(&p), QStringLiteral("00FF00"));
        QTest::mouseDClick(p.Label6[13], Qt::LeftButton);
        QCOMPARE(chosen, 1);
    }

    // Load: white, the named colours, the stored user colours (anything but a
    // colour value reads as white), Help's caption with and without +DEVHELP.
    void loadsWhiteNamesAndUserColours()
    {
        // Ten values under keys "0" to "9", traced against the expected list below: "255", "0",
        // "7" and " 42 " load as numbers with blanks ignored, and 16777215 loads as itself, while
        // "abc", "-5", "", the overlong number and 16777216, one above 0xFFFFFF, read as white.
        const QStringList stored = {"255", "abc", "-5", "16777216", "", "99999999999999999999999", "0", "7", " 42 ", "16777215"};
        for (int i = 0; i < stored.size(); ++i)
            Settings::set(kApp, keys::secColors, QString::number(i), stored[i]);
        QVERIFY(shell.start());
        // A good database and these values raise no message.
        QVERIFY(messages().isEmpty());
        QCOMPARE(tab()->windowTitle(), QStringLiteral("TARN Toolbox"));
        QCOMPARE(panel()->Label18->text(), QStringLiteral("#FFFFFF"));
        // Text4 holds the colour in decimal: 16777215 is 0xFFFFFF.
        QCOMPARE(panel()->Text4->text(), QStringLiteral("16777215"));
        QCOMPARE(hexBoxes(panel()), QStringLiteral("FFFFFF"));
        // The named colours come from the shipped tag database; column 2 holds each as "#" and six
        // hex digits.
        QVERIFY(panel()->ListView1->topLevelItemCount() > 100);
        const QTreeWidgetItem* first = panel()->ListView1->topLevelItem(0);
        QVERIFY(first->text(2).startsWith(QLatin1Char('#')));
        QCOMPARE(first->text(2).size(), 7);
        const UserColours expected = {255, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 7, 42, 0xFFFFFF};
        QCOMPARE(tab()->userColours(), expected);
        QCOMPARE(tab()->cmdHelp3->text(), QStringLiteral("&Help"));
        shell.end();

        // A second tab, built without the shell after the first has ended, checks that help-ID
        // mode adds the help context 140 to the Help caption.
        test::setFact(&ProgramFacts::appPath, QStringLiteral(TW_PROGRAM_DIR));
        test::setFact(&ProgramFacts::helpIdMode, true);
        frmFloatColour devhelp;
        QCOMPARE(devhelp.cmdHelp3->text(), QStringLiteral("&Help 140"));
    }

    // A tag database that fails the tab: one message per failing step; the
    // tab opens on white with its user colours, without names; nothing created.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("steps");
        // The first three rows fail both opening and reading the colours; an empty table opens, so
        // only its recordset step fails and one message shows.
        QTest::newRow("missing") << "missing" << QStringList{"9:Open Database", "11:Open Recordset 2"};
        QTest::newRow("not a database") << "garbage" << QStringList{"9:Open Database", "11:Open Recordset 2"};
        QTest::newRow("no colour table") << "drop" << QStringList{"9:Open Database", "11:Open Recordset 2"};
        QTest::newRow("no colours") << "empty" << QStringList{"11:Open Recordset 2"};
    }
    void loadFailures()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, steps);
        // For "missing" and "garbage" nothing is copied: the first leaves the folder without a
        // database, the second puts 4096 bytes of 'x' in its place.
        QString dir = env.root() + database + QLatin1Char('/');
        if (database == "garbage")
            env.writeFile(database + QStringLiteral("/tarnsrc.db"), QByteArray(4096, 'x'));
        else if (database == "drop")
            dir = changedDatabase(env, database, QStringLiteral("DROP TABLE tblColors"));
        else if (database == "empty")
            dir = changedDatabase(env, database, QStringLiteral("DELETE FROM tblColors"));
        // The tab looks for tarnsrc.db in the program's folder, so pointing that at dir makes it
        // use this row's database.
        test::setFact(&ProgramFacts::appPath, dir);
        test::setFact(&ProgramFacts::strREGENTRY, kApp);
        // User colours 100 to 109 must survive the failed load unchanged.
        storeUserColours(numbered(100));
        // Cleared so that messages() holds only what the tab shows.
        DialogSeam::clearEvents();

        frmFloatColour t;
        const QStringList shown = messages();
        QCOMPARE(shown.size(), steps.size());
        // Each message names its step in quotes after "Error in Form_Load ", then a colon and the
        // error text.
        for (int i = 0; i < steps.size(); ++i)
            QVERIFY2(shown[i].startsWith(QStringLiteral("Error in Form_Load '") + steps[i] + QStringLiteral("': ")),
                     qPrintable(shown[i]));
        QCOMPARE(t.panel()->ListView1->topLevelItemCount(), 0);
        QCOMPARE(t.panel()->Label18->text(), QStringLiteral("#FFFFFF"));
        QCOMPARE(t.userColours(), numbered(100));
        // A failed open leaves no file behind: the folder of "missing" still has no database.
        QCOMPARE(QFile::exists(dir + QStringLiteral("tarnsrc.db")), database != "missing");
        // Without names the colour shows its code alone.
        t.panel()->setComponents(0, 0, 0);
        QVERIFY(t.panel()->Label19->isHidden());
    }

    // "To &Doc" writes the hex boxes as they stand; a double-click on a basic
    // swatch or a named colour inserts it; on a user swatch or the preview nothing.
    void toDocAndDoubleClicks_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("inserted");
        // Each row's text replaces the selected "abc", and "abc" means nothing was inserted. The
        // typed row puts "ff" into the red box over FF; To Doc writes the boxes' text as it
        // stands, case included, giving "#ffFFFF".
        QTest::newRow("typed over 255, as typed") << "typed" << "#ffFFFF";
        QTest::newRow("basic swatch 13") << "basic" << "#008080";
        // Left empty here: the test fills it from the row it double-clicks.
        QTest::newRow("named colour") << "named" << "";
        QTest::newRow("user swatch") << "user" << "abc";
        QTest::newRow("preview") << "preview" << "abc";
    }
    void toDocAndDoubleClicks()
    {
        QFETCH(QString, action);
        QFETCH(QString, inserted);
        QVERIFY(shell.start());
        openDocument(QStringLiteral("abc def"));
        ColourPanel* p = panel();
        if (action == "typed") {
            p->Text2[0]->setText(QStringLiteral("ff"));
            tab()->Command4->click();
        } else if (action == "basic") {
            // The click comes before the double-click, the sequence a real mouse produces.
            QTest::mouseClick(p->Label6[13], Qt::LeftButton);
            QTest::mouseDClick(p->Label6[13], Qt::LeftButton);
        } else if (action == "named") {
            QTreeWidgetItem* row = p->ListView1->topLevelItem(3);
            // A named colour is inserted with its hex uppercased.
            inserted = row->text(2).toUpper();
            p->ListView1->setCurrentItem(row);
            // The tree's signals are emitted directly, click before double-click, instead of mouse
            // events on the item.
            emit p->ListView1->itemClicked(row, 1);
            emit p->ListView1->itemDoubleClicked(row, 1);
        } else if (action == "user") {
            p->Label11[0]->setColour(0x0000FF);
            QTest::mouseClick(p->Label11[0], Qt::LeftButton);
            QTest::mouseDClick(p->Label11[0], Qt::LeftButton);
        } else {
            QTest::mouseDClick(p->pickcolour, Qt::LeftButton);
        }
        QCOMPARE(documentText(), inserted + QStringLiteral(" def"));
    }

    // "<<< &Add to Custom" shifts the swatches and stores all ten at once; a
    // picker opened afterwards shows them in the new order.
    void addToCustomStoresAtOnce()
    {
        // Stored before start, so the tab loads 1000 to 1009.
        storeUserColours(numbered(1000));
        QVERIFY(shell.start());
        // Components go red, green, blue, and the colour value keeps red in its low byte: 0x12,
        // 0x34, 0x56 give 0x563412.
        panel()->setComponents(0x12, 0x34, 0x56);
        panel()->Command2->click();
        UserColours expected{};
        // The new colour takes swatch 0 and the others move up one, so swatch i holds 1000 + i - 1
        // and 1009 drops off the end.
        expected[0] = 0x563412;
        for (size_t i = 1; i < expected.size(); ++i)
            expected[i] = 1000 + Colour(i) - 1;
        QCOMPARE(tab()->userColours(), expected);
        // Settings hold the new order at once, before any unload.
        QCOMPARE(storedUserColours(), expected);

        std::array<qint32, 10> inPicker{};
        DialogSeam::answerDialog([&](QDialog* d) {
            inPicker = d->findChild<ColourPanel*>()->userColours();
            // Command1 closes the picker without a choice; its swatches are read first.
            d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            return int(QDialog::Rejected);
        });
        // Command10 is "&More Colours"; the answer queued above handles the picker it opens.
        tab()->Command10->click();
        for (size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(Colour(inPicker[i]), expected[i]);
    }

    // "&More Colours" with the real picker: the start colour is the tab's;
    // afterwards the swatches equal the stored values whatever the ending,
    // and only OK brings the chosen colour back.
    void moreColoursWithThePicker_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancelled") << false;
        QTest::newRow("OK") << true;
    }
    void moreColoursWithThePicker()
    {
        QFETCH(bool, ok);
        storeUserColours(numbered(2000));
        QVERIFY(shell.start());
        // 0x11, 0x22, 0x33 make 0x332211, the colour the picker must open with.
        panel()->setComponents(0x11, 0x22, 0x33);
        qint32 opened = 0;
        DialogSeam::answerDialog([&](QDialog* d) {
            ColourPanel* p = d->findChild<ColourPanel*>();
            // oldcol shows the colour the picker started from.
            opened = p->oldcol->colour();
            p->setComponents(0xAA, 0xBB, 0xCC);
            // Adding inside the picker puts 0xCCBBAA on the picker's first swatch before either
            // ending.
            p->Command2->click();
            d->findChild<QPushButton*>(QLatin1String(ok ? "OK" : "Command1"))->click();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        tab()->Command10->click();
        QCOMPARE(opened, 0x332211);
        // After either ending the tab reloads its swatches from Settings, so they match what is
        // stored.
        QCOMPARE(tab()->userColours(), storedUserColours());
        // Only OK keeps the picker's added colour first; after a cancel swatch 0 still holds 2000.
        QCOMPARE(tab()->userColours()[0], ok ? Colour(0xCCBBAA) : Colour(2000));
        QCOMPARE(hexBoxes(panel()), ok ? QStringLiteral("AABBCC") : QStringLiteral("112233"));
        QCOMPARE(panel()->Text4->text(), QString::number(ok ? 0xCCBBAA : 0x332211));
    }

    // Result codes from a recording picker, and a picker that is missing.
    void moreColoursResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QStringList>("shown");
        // Code 0 brings nothing back and code 3 brings the scripted 0x123456, whose low byte 0x56
        // is red, so the boxes read "563412"; code 2 shows a message; -1 marks a run with no
        // picker component at all.
        QTest::newRow("nothing") << 0 << "FFFFFF" << QStringList();
        QTest::newRow("a colour") << 3 << "563412" << QStringList();
        QTest::newRow("unknown") << 2 << "FFFFFF" << QStringList{"Don't Know What to Do with Builder Return!"};
        QTest::newRow("missing") << -1 << "FFFFFF" << QStringList{"Error can not open `TWColour.DLL`"};
    }
    void moreColoursResults()
    {
        QFETCH(int, code);
        QFETCH(QString, hex);
        QFETCH(QStringList, shown);
        QVERIFY(shell.start());
        // The tab is loaded here, before the picker is swapped and before user colours are stored,
        // so it starts with white swatches.
        QVERIFY(tab());
        if (code >= 0) {
            useRecordingPicker(code, 0x123456);
        } else {
            // An empty folder in use leaves "TWColour" unfound, which gives the missing-picker
            // message.
            folder = std::make_unique<test::ComponentFolder>();
            folder->use();
        }
        // Stored only after the tab loaded, so the tab shows them only if it reloads.
        storeUserColours(numbered(300));
        DialogSeam::clearEvents();
        tab()->Command10->click();
        QCOMPARE(messages(), shown);
        QCOMPARE(hexBoxes(panel()), hex);
        // Reloaded whenever the picker was opened.
        UserColours white{};
        white.fill(0xFFFFFF);
        // Opening the picker reloads the swatches to 300 to 309; with no picker they stay the
        // white the tab loaded with.
        QCOMPARE(tab()->userColours(), code >= 0 ? numbered(300) : white);
        if (code >= 0) {
            auto r = recorder();
            // The picker is handed the tab's colour as decimal text through setMyColour: white is
            // 16777215.
            QCOMPARE(Components::call(r.get(), "lastArgument", {QStringLiteral("setMyColour")}).value.toString(),
                     QString::number(0xFFFFFF));
        }
    }

    // The colour-code command reloads this tab; Help shows page 140; the
    // unload writes the ten swatches to "Custom Colours"; the hook comes and
    // goes with the tab.
    void programHooks()
    {
        QVERIFY(shell.start());
        // No swatch hook before the tab is loaded; asking for the tab brings it.
        QVERIFY(!userColourSwatches());
        QVERIFY(tab());
        QVERIFY(userColourSwatches());
        // Code 0, so the colour-code command's picker run brings back nothing.
        useRecordingPicker(0, 0);
        // Stored after the tab loaded, so only the reload by goColourCode can show them.
        storeUserColours(numbered(500));
        openDocument(QStringLiteral("abc"));
        goColourCode();
        QCOMPARE(tab()->userColours(), numbered(500));

        tab()->cmdHelp3->click();
        QCOMPARE(lastHelpContext(), 140);

        panel()->setComponents(1, 2, 3);
        panel()->Command2->click();
        // Cleared so closing the main window does not stop on the unsaved document.
        doc->dirty = false;
        shell.main()->close();
        shell.end();
        // 1, 2, 3 give 0x030201 on swatch 0 through "<<< &Add to Custom"; the loaded 500 to 509
        // move up one, so C2 holds 500 and C10 holds 508, with 509 dropped.
        QCOMPARE(Settings::get(kApp, keys::secCustomColours, QStringLiteral("C1")), QString::number(0x030201));
        QCOMPARE(Settings::get(kApp, keys::secCustomColours, QStringLiteral("C2")), QStringLiteral("500"));
        QCOMPARE(Settings::get(kApp, keys::secCustomColours, QStringLiteral("C10")), QStringLiteral("508"));
        // Closing removed the hook and unloaded the tab.
        QVERIFY(!userColourSwatches());
        QVERIFY(!frmFloatColour::loaded());
    }

    // A run that never showed the toolbox still writes "Custom Colours",
    // from the stored user colours.
    void unloadWritesCustomColoursWithoutTheTab()
    {
        storeUserColours(numbered(700));
        QVERIFY(shell.start());
        // The tab was never asked for, so its swatches never loaded; the unload takes the stored
        // colours and writes 700 + i under each custom colour key.
        shell.main()->close();
        shell.end();
        QVERIFY(!frmFloatColour::loaded());
        for (int i = 0; i < kUserColourCount; ++i)
            QCOMPARE(Settings::get(kApp, keys::secCustomColours, keys::customColourKey(i)), QString::number(700 + i));
    }
};

TW_TEST_MAIN(TestColourTab)
#include "test_colourtab.moc"
