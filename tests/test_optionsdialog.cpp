// The options dialog of the running program: what it shows of the stored
// options, what Apply, OK and Cancel store and do to the open documents, the
// editor colours, and the file-type page with its one-entry editor.
#include "tests/support/DialogControls.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/TagDatabase.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandDispatcher.h"
#include "shell/FileTypes.h"
#include "shell/HelpAccess.h"
#include "tools/FileTypeDialog.h"
#include "tools/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace tw;
using tw::test::bytesOf;
using tw::test::control;
using tw::test::press;

namespace {

// Flushes pending writes before reading a key of the main application, so a check sees what the
// dialog's save handed to the store.
QString stored(QLatin1StringView section, QLatin1StringView key)
{
    Settings::flush();
    return Settings::get(keys::appMain, section, key);
}

// Reads what the dialog's file-type list shows, row by row, which can differ from fileTypeList()
// until Apply or OK.
QStringList listed(QDialog* d)
{
    QStringList entries;
    auto* list = control<QListWidget>(d, "listFileTypes");
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

// Apply is enabled only while the dialog holds a change not yet applied: it opens disabled and
// turns off again after Apply, as the tests below check.
bool applyEnabled(QDialog* d)
{
    return control<QPushButton>(d, "cmdApply")->isEnabled();
}

// Apply, which a change must have enabled (a disabled button ignores a click).
void pressApply(QDialog* d)
{
    // qFatal ends the run here, since a click on a disabled Apply would do nothing and a test
    // could pass without applying.
    if (!applyEnabled(d))
        qFatal("Apply pressed while disabled");
    press(d, "cmdApply");
}

// Text of a row's colour box; rows 0 to 4 are the text, tag, code, bookmark and comment colours,
// as pickingAndDefaultColours shows; empty when no item is selected.
QString shownColour(QDialog* d, int row)
{
    return control<QComboBox>(d, qPrintable(QStringLiteral("ImageCombo1_%1").arg(row)))->currentText();
}

using Handler = std::function<void(QDialog*)>;

} // namespace

// Each test works the real options dialog of a shell started in init: runOptions answers the
// dialog when it opens, and checks then follow on the store, the settings, open documents and the
// file types.
class TestOptionsDialog : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Started afresh in init and ended in cleanup, so no window or document outlives a test.
    test::ShellFixture shell;

    // Runs the options command; the handler works the live dialog, which
    // then closes with what its buttons left (Cancel when none closed it).
    void runOptions(const Handler& work)
    {
        // The handler runs when the next dialog opens; returning d->result() closes the dialog
        // with whatever the handler's presses left.
        DialogSeam::answerDialog([work](QDialog* d) {
            work(d);
            return d->result();
        });
        // The OPTIONS command opens the dialog and with it the handler.
        shell->dispatcher()->runmacro(QStringLiteral("OPTIONS"));
        // No answer left over proves the dialog really opened; otherwise the handler's checks
        // would silently not run.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    DocumentWindow* document()
    {
        // Fixed text, and the window marked as unchanged, so it holds no pending edit while
        // options are applied to it.
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>text</p>"));
        w->dirty = false;
        return w;
    }

    // filetypes.dat in the user data folder, where Apply and OK write the list.
    QString userFileTypes() const { return AppPaths::userDataPath() + QStringLiteral("filetypes.dat"); }

private slots:
    void init()
    {
        Settings::flush();
        // Both the config and the data folder are emptied, so stored options and filetypes.dat
        // start from nothing.
        QDir(env.root() + "config").removeRecursively();
        QDir(env.root() + "data").removeRecursively();
        Settings::reset();
        QVERIFY(shell.start({.scripted = true}));
        // Clears the recorded dialogs and messages, so the event counts in each test cover only
        // its own run.
        DialogSeam::clearEvents();
    }

    void cleanup() { shell.endCleanly(); }

    // ---- opening --------------------------------------------------------

    // Stored values, in range or not, and what the controls show of them.
    void opensWithTheStoredOptions_data()
    {
        // The first three columns are stored texts, a null string meaning nothing stored; the
        // others are what the dialog must show: the conversion button, the grouping button and the
        // width-and-height box.
        QTest::addColumn<QString>("convertMode");
        QTest::addColumn<QString>("undoGroup");
        QTest::addColumn<QString>("widthAndHeight"); // null: missing
        QTest::addColumn<QString>("conversionShown");
        QTest::addColumn<QString>("groupingShown"); // empty: none
        QTest::addColumn<bool>("widthAndHeightTicked");
        QTest::newRow("nothing stored") << QString() << QString() << QString() << "Option6" << "Option1" << true;
        // convertMode 0 shows Option4, undoGroup 2 shows Option3, and "False" unticks chkHW.
        QTest::newRow("in range") << "0" << "2" << "False" << "Option4" << "Option3" << false;
        QTest::newRow("filename only") << "1" << "1" << "True" << "Option5" << "Option2" << true;
        // 7 shows Option6, the button of the default mode 2; -1 selects no grouping button at all;
        // "yes" ticks chkHW like "True".
        QTest::newRow("out of range") << "7" << "-1" << "yes" << "Option6" << "" << true;
        // Texts that are no numbers fall back: Option6 for conversion, and Option1, grouping 0,
        // for undo.
        QTest::newRow("not numbers") << "two" << "x" << QString() << "Option6" << "Option1" << true;
    }
    void opensWithTheStoredOptions()
    {
        QFETCH(QString, convertMode);
        QFETCH(QString, undoGroup);
        QFETCH(QString, widthAndHeight);
        QFETCH(QString, conversionShown);
        QFETCH(QString, groupingShown);
        QFETCH(bool, widthAndHeightTicked);
        if (!convertMode.isNull())
            Settings::set(keys::appMain, keys::secOptions, keys::convertMode, convertMode);
        if (!undoGroup.isNull())
            Settings::set(keys::appMain, keys::secSettings, keys::undoGroup, undoGroup);
        if (!widthAndHeight.isNull())
            Settings::set(keys::appMain, keys::secSettings, keys::includeHeightAndWidth, widthAndHeight);
        // Stored off so that an unticked Autot shows the dialog reads the store, not the defaults.
        Settings::set(keys::appMain, keys::secOptions, keys::autoSuggest, false);
        // Loaded again so the values just set reach optionsStore() before the dialog opens.
        optionsStore().load();

        QStringList checked;
        bool apply = true;
        int page = -1;
        runOptions([&](QDialog* d) {
            // Collects every ticked checkable button by name; the handler presses nothing, so the
            // dialog closes as Cancel.
            for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                if (b->isCheckable() && b->isChecked())
                    checked << b->objectName();
            apply = applyEnabled(d);
            page = control<QTabWidget>(d, "vsIndexTab1")->currentIndex();
        });
        // Showing the stored values is no change, so Apply starts disabled.
        QVERIFY(!apply);
        QCOMPARE(page, 0);
        QVERIFY(checked.contains(conversionShown));
        // Exactly the expected button of each radio group is ticked, or none where the row expects
        // an empty name.
        for (const char* other : {"Option4", "Option5", "Option6"})
            QCOMPARE(checked.contains(other), conversionShown == other);
        for (const char* other : {"Option1", "Option2", "Option3"})
            QCOMPARE(checked.contains(other), groupingShown == other);
        QCOMPARE(checked.contains("chkHW"), widthAndHeightTicked);
        QVERIFY(!checked.contains("Autot"));
        // Capital tags start off; the boxes checked next are on by default.
        QVERIFY(!checked.contains("Captags"));
        for (const char* on : {"autoclose", "chkAutoCheck", "chkShowLineNumbers", "chkShowDescription",
                               "chkCloseToolbox", "Converslsh"})
            QVERIFY2(checked.contains(on), on);
    }

    // The title, the pages and the caption of every button and frame.
    void showsItsTitlePagesAndCaptions()
    {
        QMap<QString, QString> seen;
        QStringList pages;
        runOptions([&](QDialog* d) {
            seen["title"] = d->windowTitle();
            auto* tabs = control<QTabWidget>(d, "vsIndexTab1");
            for (int i = 0; i < tabs->count(); ++i)
                pages << tabs->tabText(i);
            for (const char* name : {"Autot", "autoclose", "chkAutoCheck", "Captags", "shsidbarbox", "Option1",
                                     "Option2", "Option3", "chkShowLineNumbers", "chkHW", "chkShowDescription",
                                     "chkCloseToolbox", "Option4", "Option5", "Option6", "Converslsh", "addfil",
                                     "cmdHelp", "cmdOK", "cmdCancel", "cmdApply", "cmdDefaultColours",
                                     "cmdAddFileType", "cmdEdit", "cmdRemove", "cmdDefaultSettings"})
                seen[name] = control<QAbstractButton>(d, name)->text();
            for (const char* name : {"fraUndo", "fraColours", "fraToolbox", "fraConversion"})
                seen[name] = control<QGroupBox>(d, name)->title();
        });
        // Captions are compared character for character, so a change to any caption text must be
        // made in this map as well.
        QCOMPARE(seen["title"], QString("Options"));
        QCOMPARE(pages, QStringList({"&Editor", "&HTML", "&File Types"}));
        const QMap<QString, QString> expected{
            {"Autot", "Suggest HTML"}, {"autoclose", "Auto Close Tags"}, {"chkAutoCheck", "Auto Check Tags"},
            {"Captags", "Capital Tags"}, {"shsidbarbox", "Show Sidebar at Startup"}, {"Option1", "No Grouping"},
            {"Option2", "Common Grouping"}, {"Option3", "Block Grouping"}, {"chkShowLineNumbers", "Show Line Numbers"},
            {"chkHW", "Images Include Width and Height"}, {"chkShowDescription", "Show Description"},
            {"chkCloseToolbox", "Close Toolbox on ToDoc"}, {"Option4", "Full Refrence"}, {"Option5", "Filename only"},
            {"Option6", "Best Trim (Reletive)"}, {"Converslsh", "Convert \\ to /"}, {"addfil", "Add `file:///`"},
            {"cmdHelp", "&Help"}, {"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}, {"cmdApply", "&Apply"},
            {"cmdDefaultColours", "Set Colours To &Default"}, {"cmdAddFileType", "&Add"}, {"cmdEdit", "&Edit"},
            {"cmdRemove", "&Remove"}, {"cmdDefaultSettings", "&Default"}, {"fraUndo", "Undo Grouping"},
            {"fraColours", "Editor Colours"}, {"fraToolbox", "Toolbox"},
            {"fraConversion", "Local file conversion settings : "}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(seen[it.key()], it.value());
    }

    // ---- colours ----------------------------------------------------------

    // Which item a stored colour shows (red is the value's lowest byte), and
    // what Apply stores; a stored text that is no colour counts as missing.
    void colourRowsShowTheMatchingItem_data()
    {
        // stored is the comment colour's stored text, shown the item its box (row 4) must show,
        // applied the number OK must store.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown"); // empty: no item selected
        QTest::addColumn<qlonglong>("applied");
        // 0 selects Default, the first item, although other items hold the same value.
        QTest::newRow("0 is Default, never Black") << "0" << "Default" << 0LL;
        QTest::newRow("fixed item") << "8388608" << "Navy" << 0x800000LL;
        // A value found both among the fixed items and in the table selects the fixed item.
        QTest::newRow("fixed item wins over table") << QString::number(0xFFFF00) << "Aqua" << 0xFFFF00LL;
        // Table colours are written as RGB text and turned around into 0x00BBGGRR, so red FF,
        // green 7F and blue 50 give the value 0x507FFF.
        QTest::newRow("table row, red lowest") << QString::number(0x507FFF) << "Coral" << 0x507FFFLL;
        // When several table rows share a value, the last of them is selected.
        QTest::newRow("last of equal rows") << QString::number(0xA9A9A9) << "Darkgrey" << 0xA9A9A9LL;
        // A value matching no item leaves the box empty, yet OK stores it unchanged.
        QTest::newRow("no item") << QString::number(0x123456) << "" << 0x123456LL;
        // Text that is no number, a value beyond 32 bits (2^40 = 1099511627776) and a negative one
        // all count as missing, so the default comment colour 0x8000, Green, is shown and stored.
        QTest::newRow("not a number") << "abc" << "Green" << 0x8000LL;
        QTest::newRow("2^40") << "1099511627776" << "Green" << 0x8000LL;
        QTest::newRow("negative") << "-5" << "Green" << 0x8000LL;
    }
    void colourRowsShowTheMatchingItem()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(qlonglong, applied);
        Settings::set(keys::appMain, keys::secOptions, keys::colourComment, stored);
        optionsStore().load();
        QString text = "not shown";
        int count = 0;
        runOptions([&](QDialog* d) {
            text = shownColour(d, 4);
            count = control<QComboBox>(d, "ImageCombo1_4")->count();
            press(d, "cmdOK"); // applies though nothing changed
        });
        QCOMPARE(text, shown);
        // The box holds the 17 fixed items followed by the table's 147 rows.
        QCOMPARE(count, 17 + 147);
        // OK keeps the colour whether or not an item shows it.
        QCOMPARE(::stored(keys::secOptions, keys::colourComment), QString::number(applied));
    }

    void matchingRulesOnTheirOwn()
    {
        // Four table records after the 17 fixed items make 21 items.
        const std::vector<ColourItem> items =
            colourItems(std::vector<ColorRecord>{{"RED", "FF0000"}, {"tomato", "ff6347"}, {"second", "FF6347"}, {"bad", "zz"}});
        QCOMPARE(items.size(), size_t(21));
        // Names are put in title case, "RED" becoming "Red", and the text FF0000 becomes 0xFF, red
        // in the lowest byte.
        QCOMPARE(items[17].text, QString("Red"));
        QCOMPARE(items[17].value, Colour(0xFF));
        // "ff6347" becomes 0x4763FF; "FF6347" in the next record gives the same value.
        QCOMPARE(items[18].value, Colour(0x4763FF));
        // Hex text that cannot be read, "zz", gives the value 0.
        QCOMPARE(items[20].value, Colour(0));
        QCOMPARE(matchingColourItem(items, 0xFF), 14); // fixed "Red" before the table's
        // Items 18 and 19 both hold 0x4763FF; the later one, 19, is returned.
        QCOMPARE(matchingColourItem(items, 0x4763FF), 19);
        // 0 matches item 0 before the table's item 20, which also holds 0.
        QCOMPARE(matchingColourItem(items, 0), 0);
        // A value no item holds gives -1.
        QCOMPARE(matchingColourItem(items, 0xFFFFFFFF), -1);
    }

    void pickingAndDefaultColours()
    {
        // 0x123456 matches no item, so the text row opens empty.
        Settings::set(keys::appMain, keys::secOptions, keys::colourText, 0x123456LL);
        optionsStore().load();
        QStringList afterNo;
        QStringList afterYes;
        bool applyAfterNo = true;
        runOptions([&](QDialog* d) {
            auto* tag = control<QComboBox>(d, "ImageCombo1_1");
            // setCurrentIndex alone does not emit activated, which Qt sends only for a user's
            // choice, so the signal is emitted by hand to stand for the pick.
            tag->setCurrentIndex(tag->findText("Red"));
            emit tag->activated(tag->currentIndex());
            QVERIFY(applyEnabled(d));
            // Applies Red, which turns Apply off again.
            pressApply(d);
            // Answering No leaves every row as it was and Apply off.
            DialogSeam::answerMessage(MsgNo);
            press(d, "cmdDefaultColours");
            applyAfterNo = applyEnabled(d);
            for (int row = 0; row < 5; ++row)
                afterNo << shownColour(d, row);
            // Yes puts all five rows back to their defaults and enables Apply; OK then stores
            // them.
            DialogSeam::answerMessage(MsgYes);
            press(d, "cmdDefaultColours");
            for (int row = 0; row < 5; ++row)
                afterYes << shownColour(d, row);
            QVERIFY(applyEnabled(d));
            press(d, "cmdOK");
        });
        QVERIFY(!applyAfterNo);
        QCOMPARE(afterNo, QStringList({"", "Red", "Purple", "Aqua", "Green"}));
        QCOMPARE(afterYes, QStringList({"Default", "Navy", "Purple", "Teal", "Green"}));
        const QList<SeamEvent> events = DialogSeam::events();
        // The options window and the two questions, the first question being events[1].
        QCOMPARE(events.size(), 3);
        QCOMPARE(events[1].text, QString("Are your sure you want to set colours to default?"));
        QCOMPARE(events[1].title, QString("Are you sure ?"));
        QCOMPARE(events[1].buttons, MsgButtons::YesNo);
        const Options& o = optionsStore().options();
        // The default text colour is 0, the Default item, so the stored 0x123456 is replaced.
        QCOMPARE(o.colourText, Colour(0));
        QCOMPARE(o.colourTag, Colour(0x800000));
        QCOMPARE(o.colourCode, Colour(0x800080));
        QCOMPARE(o.colourBookmark, Colour(0x808000));
        QCOMPARE(o.colourComment, Colour(0x8000));
        QCOMPARE(stored(keys::secOptions, keys::colourBookmark), QString::number(0x808000));
    }

    // ---- Apply, OK, Cancel --------------------------------------------------

    // Apply stores everything and fits each document; Cancel afterwards keeps
    // it, and the documents take the colours once the window has closed.
    void applyThenCancelKeepsAndReachesTheDocuments()
    {
        // 7 is out of range, so the dialog shows Option6 and Apply stores mode 2.
        Settings::set(keys::appMain, keys::secOptions, keys::convertMode, QStringLiteral("7"));
        // The link colour has no row in the dialog and must come through unchanged.
        Settings::set(keys::appMain, keys::secOptions, keys::colourLink, 0x0A0B0CLL);
        optionsStore().load();
        // Three documents, one per margin state: the numbers margin, no margin, and a gap.
        DocumentWindow* numbered = document();
        DocumentWindow* bare = document();
        DocumentWindow* gap = document();
        // A new window shows line numbers, that option being on by default.
        QCOMPARE(numbered->txtTextNew->marginWidth(), SourceView::MarginWidth::Numbers);
        bare->txtTextNew->setMarginWidth(SourceView::MarginWidth::None);
        gap->txtTextNew->setMarginWidth(SourceView::MarginWidth::Gap);
        Colour colourDuringDialog = 0;
        runOptions([&](QDialog* d) {
            // Each click flips a box: the first four go off, while addfil and shsidbarbox, off by
            // default, go on.
            for (const char* box : {"Autot", "autoclose", "chkShowLineNumbers", "chkHW", "addfil", "shsidbarbox"})
                control<QCheckBox>(d, box)->click();
            // Option3 is block grouping, stored as undoGroup 2.
            control<QRadioButton>(d, "Option3")->click();
            auto* tag = control<QComboBox>(d, "ImageCombo1_1");
            tag->setCurrentIndex(tag->findText("Red"));
            emit tag->activated(tag->currentIndex());
            pressApply(d);
            QVERIFY(!applyEnabled(d));
            // Style 2 carries the tag colour; it is read while the dialog is still open.
            colourDuringDialog = numbered->txtTextNew->foregroundColor(2);
            // Cancel after Apply undoes nothing: everything checked below was stored by Apply.
            press(d, "cmdCancel");
        });
        const Options& o = optionsStore().options();
        QVERIFY(!o.autoSuggest && !o.autoCloseTags && !o.showLineNumbers && o.addFile && o.showSideBarAtStartup);
        QCOMPARE(o.convertMode, 2);
        QCOMPARE(o.undoGroup, 2);
        // Stored as the mode the dialog showed, not the 7 that was loaded.
        QCOMPARE(stored(keys::secOptions, keys::convertMode), QString("2"));
        QCOMPARE(stored(keys::secOptions, keys::autoSuggest), QString("False"));
        QCOMPARE(stored(keys::secSettings, keys::undoGroup), QString("2"));
        QCOMPARE(stored(keys::secSettings, keys::showLineNumbers), QString("False"));
        QCOMPARE(stored(keys::secSettings, keys::includeHeightAndWidth), QString("False"));
        QCOMPARE(stored(keys::secOptions, keys::colourLink), QString::number(0x0A0B0C));
        QCOMPARE(stored(keys::secOptions, keys::colourTag), QString::number(0xFF));
        // The colours reach the documents only after the window has closed.
        QCOMPARE(colourDuringDialog, Colour(0x800000));
        // All three documents take the new tag colour and the grouping.
        for (DocumentWindow* w : {numbered, bare, gap}) {
            QCOMPARE(w->txtTextNew->foregroundColor(2), Colour(0xFF));
            QCOMPARE(w->txtTextNew->undoGrouping(), 2);
        }
        // Turning numbers off narrows Numbers to Gap and leaves None and Gap as they were.
        QCOMPARE(numbered->txtTextNew->marginWidth(), SourceView::MarginWidth::Gap);
        QCOMPARE(bare->txtTextNew->marginWidth(), SourceView::MarginWidth::None);
        QCOMPARE(gap->txtTextNew->marginWidth(), SourceView::MarginWidth::Gap);

        // On again: only the width of 1 widens.
        runOptions([&](QDialog* d) {
            control<QCheckBox>(d, "chkShowLineNumbers")->click();
            press(d, "cmdOK");
        });
        // Turning them on widens Gap back to Numbers, while None stays.
        QCOMPARE(numbered->txtTextNew->marginWidth(), SourceView::MarginWidth::Numbers);
        QCOMPARE(gap->txtTextNew->marginWidth(), SourceView::MarginWidth::Numbers);
        QCOMPARE(bare->txtTextNew->marginWidth(), SourceView::MarginWidth::None);
    }

    // What each way out stores, with and without a change.
    void waysOut_data()
    {
        // exit names how the dialog is left after Autot is clicked; stores whether that click
        // reaches the store.
        QTest::addColumn<QString>("exit");
        QTest::addColumn<bool>("stores");
        QTest::newRow("OK") << "ok" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        // Return on a check box presses no button, so the dialog is still open when the handler
        // returns and closes as Cancel.
        QTest::newRow("Enter takes no button") << "enter" << false;
    }
    void waysOut()
    {
        QFETCH(QString, exit);
        QFETCH(bool, stores);
        int result = -1;
        runOptions([&](QDialog* d) {
            control<QCheckBox>(d, "Autot")->click();
            if (exit == "ok")
                press(d, "cmdOK");
            else if (exit == "cancel")
                press(d, "cmdCancel");
            else
                QTest::keyClick(control<QCheckBox>(d, "Autot"), exit == "escape" ? Qt::Key_Escape : Qt::Key_Return);
            // Read before the handler returns, so this is the result the exit itself produced.
            result = d->result();
        });
        // autoSuggest starts on; the click turns it off only where it was stored.
        QCOMPARE(optionsStore().options().autoSuggest, !stores);
        // The store was emptied in init, so the key exists only if this exit saved.
        QCOMPARE(Settings::contains(keys::appMain, keys::secOptions, keys::autoSuggest), stores);
        // Only OK accepts; Cancel, Escape and the unanswered Return reject.
        QCOMPARE(result, exit == "ok" ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // OK announces the tag case whenever the box changed state while the
    // window was open, ticking it on opening included; once per OK.
    void capitalTagsAnnounceTheCase_data()
    {
        QTest::addColumn<bool>("capitalBefore");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<int>("announced");
        QTest::addColumn<bool>("capitalAfter");
        // Columns: capital tags before opening, whether Captags is clicked, how the dialog is
        // left, how many tagCaseChanged signals are expected, and the state afterwards.
        QTest::newRow("off, untouched, OK") << false << false << "ok" << 0 << false;
        QTest::newRow("off, ticked, OK") << false << true << "ok" << 1 << true;
        // Opening with capital tags on ticks the box, which counts as a change, so OK announces it
        // once.
        QTest::newRow("on, untouched, OK") << true << false << "ok" << 1 << true;
        // Apply announces as well, so Apply then OK gives two signals.
        QTest::newRow("off, ticked, Apply then OK") << false << true << "apply-ok" << 2 << true;
        // Cancel announces nothing and leaves capital tags off.
        QTest::newRow("off, ticked, Cancel") << false << true << "cancel" << 0 << false;
    }
    void capitalTagsAnnounceTheCase()
    {
        QFETCH(bool, capitalBefore);
        QFETCH(bool, click);
        QFETCH(QString, exit);
        QFETCH(int, announced);
        QFETCH(bool, capitalAfter);
        // Set before the dialog opens, so the box is ticked while opening.
        optionsStore().setCapitalTags(capitalBefore);
        QSignalSpy spy(&optionsStore(), &OptionsStore::tagCaseChanged);
        runOptions([&](QDialog* d) {
            if (click)
                control<QCheckBox>(d, "Captags")->click();
            if (exit == "apply-ok")
                pressApply(d);
            press(d, exit == "cancel" ? "cmdCancel" : "cmdOK");
        });
        QCOMPARE(spy.count(), announced);
        QCOMPARE(optionsStore().capitalTags(), capitalAfter);
        if (!spy.isEmpty())
            QCOMPARE(spy.last().at(0).toBool(), capitalAfter);
    }

    // Capital tags hold for one run only: after the shell starts again they are off and the box
    // opens unticked.
    void capitalTagsAreOffAfterARestart()
    {
        runOptions([&](QDialog* d) {
            control<QCheckBox>(d, "Captags")->click();
            press(d, "cmdOK");
        });
        QVERIFY(optionsStore().capitalTags());
        QVERIFY(shell.start({.scripted = true}));
        QVERIFY(!optionsStore().capitalTags());
        bool ticked = true;
        runOptions([&](QDialog* d) { ticked = control<QCheckBox>(d, "Captags")->isChecked(); });
        QVERIFY(!ticked);
    }

    // Each Help press records a help context; the file-type window opened by Add passes its own.
    void helpButtons()
    {
        int optionsPage = 0;
        int fileTypePage = 0;
        runOptions([&](QDialog* d) {
            press(d, "cmdHelp");
            optionsPage = lastHelpContext();
            // Answers the file-type window that Add opens; it is rejected, so no entry is added.
            DialogSeam::answerDialog([&](QDialog* f) {
                press(f, "cmdHelp");
                fileTypePage = lastHelpContext();
                return int(QDialog::Rejected);
            });
            press(d, "cmdAddFileType");
        });
        // The context numbers as the two dialogs pass them.
        QCOMPARE(optionsPage, 125);
        QCOMPARE(fileTypePage, 300);
    }

    // ---- the file-type page ------------------------------------------------

    void removeAsksAndEditNeedsASelection()
    {
        const QStringList before = fileTypeList().entries();
        QStringList afterNo, afterYes, afterNothingSelected;
        int selectedAfterRemove = 0;
        bool applyAfterNo = true;
        runOptions([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "listFileTypes");
            // The list opens with its first row selected.
            QCOMPARE(list->currentRow(), 0);
            list->setCurrentRow(2);
            DialogSeam::answerMessage(MsgNo);
            // No keeps the list whole and leaves Apply off.
            press(d, "cmdRemove");
            afterNo = listed(d);
            applyAfterNo = applyEnabled(d);
            DialogSeam::answerMessage(MsgYes);
            // Yes removes row 2 and leaves no row selected.
            press(d, "cmdRemove");
            afterYes = listed(d);
            selectedAfterRemove = list->currentRow();
            // Nothing selected: Edit, Remove and the moves change nothing.
            press(d, "cmdEdit");
            press(d, "cmdRemove");
            press(d, "Command4");
            press(d, "Command5");
            afterNothingSelected = listed(d);
        });
        QCOMPARE(afterNo, before);
        QVERIFY(!applyAfterNo);
        QStringList expected = before;
        expected.removeAt(2);
        QCOMPARE(afterYes, expected);
        QCOMPARE(selectedAfterRemove, -1);
        QCOMPARE(afterNothingSelected, expected);
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 3); // the window and two questions; nothing else
        for (int i : {1, 2}) {
            QCOMPARE(events[i].text, QString("Delete Support For File Format!\r\n\r\nAre your sure ?"));
            QCOMPARE(events[i].title, QString("Are you sure ?"));
            QCOMPARE(events[i].buttons, MsgButtons::YesNo);
        }
        QCOMPARE(fileTypeList().entries(), before); // Cancel: nothing applied
    }

    void movesAndDefault()
    {
        // Three entries keep the move buttons' edge cases easy to trace: Command4 moves the
        // selected entry up, Command5 down.
        fileTypeList().setEntries({"A|*.a", "B|*.b", "C|*.c"});
        QStringList afterMoves, afterDefault;
        QList<bool> applyAfterEdgeMove;
        runOptions([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "listFileTypes");
            press(d, "Command4"); // first entry: stays, Apply still enabled
            applyAfterEdgeMove << applyEnabled(d);
            // Apply turns Apply off, so its state after the next moves shows what they did.
            pressApply(d);
            // With A selected, A,B,C becomes B,A,C and then B,C,A; the third press finds A last
            // and leaves it.
            press(d, "Command5");
            press(d, "Command5");
            press(d, "Command5"); // last: stays
            applyAfterEdgeMove << applyEnabled(d);
            list->setCurrentRow(1);
            // C, now at row 1, moves up to give C,B,A, and the selection follows it to row 0.
            press(d, "Command4");
            QCOMPARE(list->currentRow(), 0);
            afterMoves = listed(d);
            DialogSeam::answerMessage(MsgYes);
            // Default needs no selection; the Yes answers its question.
            list->setCurrentRow(-1);
            press(d, "cmdDefaultSettings");
            afterDefault = listed(d);
            press(d, "cmdOK");
        });
        QCOMPARE(applyAfterEdgeMove, QList<bool>({true, true}));
        QCOMPARE(afterMoves, QStringList({"C|*.c", "B|*.b", "A|*.a"}));
        QCOMPARE(afterDefault, defaultFileTypes());
        QCOMPARE(fileTypeList().entries(), defaultFileTypes());
    }

    // Add and Edit through the one-entry window: OK, Cancel and its close box.
    void addAndEditThroughTheEntryWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("way"); // "ok", "cancel", "close"
        QTest::addColumn<QStringList>("expected");
        // Add appends the new entry at the end, not after the selected row; Edit replaces the
        // selected row.
        QTest::newRow("add, OK") << "cmdAddFileType" << "ok" << QStringList{"A|*.a", "B|*.b", "New|*.n"};
        QTest::newRow("add, Cancel") << "cmdAddFileType" << "cancel" << QStringList{"A|*.a", "B|*.b"};
        QTest::newRow("add, close box") << "cmdAddFileType" << "close" << QStringList{"A|*.a", "B|*.b"};
        QTest::newRow("edit, OK") << "cmdEdit" << "ok" << QStringList{"A|*.a", "New|*.n"};
        QTest::newRow("edit, close box") << "cmdEdit" << "close" << QStringList{"A|*.a", "B|*.b"};
    }
    void addAndEditThroughTheEntryWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, way);
        QFETCH(QStringList, expected);
        fileTypeList().setEntries({"A|*.a", "B|*.b"});
        QStringList seen;
        QStringList boxes;
        bool apply = false;
        runOptions([&](QDialog* d) {
            // Row 1 is B, so Edit opens with "B" and "*.b".
            control<QListWidget>(d, "listFileTypes")->setCurrentRow(1);
            DialogSeam::answerDialog([&](QDialog* f) {
                // Records what the window opens with: Edit splits the entry at "|", Add opens
                // empty.
                boxes << test::textOf(f, "txtFileTypeDesctipion") << test::textOf(f, "txtExtentions");
                test::type(f, "txtFileTypeDesctipion", "New");
                // The trailing ";" is cut on OK, giving "*.n".
                test::type(f, "txtExtentions", "*.n;");
                if (way == "ok")
                    press(f, "cmdOK");
                else if (way == "cancel")
                    press(f, "cmdCancel");
                else
                    f->close();
                // Cancel and the close box both leave a rejected result, so the list keeps its
                // entries.
                return f->result();
            });
            press(d, qPrintable(button));
            seen = listed(d);
            apply = applyEnabled(d);
        });
        QCOMPARE(boxes, button == "cmdEdit" ? QStringList({"B", "*.b"}) : QStringList({"", ""}));
        QCOMPARE(seen, expected);
        // Only an accepted entry window counts as a change and enables Apply.
        QCOMPARE(apply, way == "ok");
    }

    // What the entry window's OK accepts, refuses and trims.
    void entryWindowOk_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("result"); // the marker: refused
        QTest::addColumn<QString>("message");
        // kFileTypeCancel is what editFileType returns when the window is not accepted.
        const QString kept = QString(kFileTypeCancel);
        const QString noDescription = "You must enter a Description (Without a Pipe '|')";
        const QString noType = "You must enter a File Type (Without a Pipe '|')";
        QTest::newRow("plain") << "Pages" << "*.htm;*.html" << "Pages|*.htm;*.html" << "";
        // A single trailing ";" is cut; the next row shows only one is cut from ";;".
        QTest::newRow("one ; cut") << "Pages" << "*.htm;*.html;" << "Pages|*.htm;*.html" << "";
        QTest::newRow(";; leaves one") << "Pages" << "*.htm;;" << "Pages|*.htm;" << "";
        // Blanks around both parts are kept, not trimmed.
        QTest::newRow("blanks kept") << " Pages " << " *.htm " << " Pages | *.htm " << "";
        QTest::newRow("empty description") << "" << "*.htm" << kept << noDescription;
        QTest::newRow("pipe in description") << "a|b" << "*.htm" << kept << noDescription;
        QTest::newRow("line break in description") << "a\nb" << "*.htm" << kept << noDescription;
        // With both boxes wrong, only the description's message is shown.
        QTest::newRow("both wrong: description first") << "" << "" << kept << noDescription;
        QTest::newRow("empty extensions") << "Pages" << "" << kept << noType;
        QTest::newRow("pipe in extensions") << "Pages" << "*.a|*.b" << kept << noType;
        // A control character such as \x01, or a CR, refuses the extensions just as a pipe does.
        QTest::newRow("control in extensions") << "Pages" << QString("*.a\x01") << kept << noType;
        QTest::newRow("CR in extensions") << "Pages" << "*.a\r" << kept << noType;
    }
    void entryWindowOk()
    {
        QFETCH(QString, description);
        QFETCH(QString, extensions);
        QFETCH(QString, result);
        QFETCH(QString, message);
        bool stillOpen = false;
        DialogSeam::answerDialog([&](QDialog* f) {
            control<QLineEdit>(f, "txtFileTypeDesctipion")->setText(description);
            control<QLineEdit>(f, "txtExtentions")->setText(extensions);
            press(f, "cmdOK");
            // A refused OK shows its message and leaves the window open and unaccepted; the
            // handler returns that result, so editFileType gives the marker.
            stillOpen = f->result() != QDialog::Accepted;
            return f->result();
        });
        QCOMPARE(editFileType("Old|*.o"), result);
        QCOMPARE(stillOpen, !message.isEmpty());
        // test::messages collects the messages shown; a refused OK must show exactly one.
        QCOMPARE(test::messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void entryWindowOpensAndKeys()
    {
        QStringList boxes;
        int cursor = -1;
        bool openAfterEscape = false;
        QString afterEnter;
        const QString huge = "D|" + QString(100000, 'x');
        DialogSeam::answerDialog([&](QDialog* f) {
            boxes << test::textOf(f, "txtFileTypeDesctipion") << test::textOf(f, "txtExtentions");
            return int(QDialog::Rejected);
        });
        // With no "|" the whole entry goes to the extensions box and the description is empty.
        QCOMPARE(editFileType("*.htm;*.html"), QString(kFileTypeCancel)); // no "|": all patterns
        QCOMPARE(boxes, QStringList({"", "*.htm;*.html"}));

        // Built directly rather than through the seam, so real key presses reach it.
        FileTypeDialog dialog("Name|*.n");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The cursor starts at the end of the description: 4, after "Name".
        cursor = dialog.txtFileTypeDesctipion->cursorPosition();
        // Escape does not close this window.
        QTest::keyClick(dialog.txtFileTypeDesctipion, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
        // Return accepts it, and strReturn gives the entry back unchanged as "Name|*.n".
        QTest::keyClick(dialog.txtFileTypeDesctipion, Qt::Key_Return);
        afterEnter = dialog.strReturn();
        QCOMPARE(cursor, 4);
        QVERIFY(openAfterEscape);
        QCOMPARE(afterEnter, QString("Name|*.n"));
        QVERIFY(!dialog.isVisible());

        // Entries far beyond a line edit's usual limit.
        DialogSeam::answerDialog([&](QDialog* f) {
            press(f, "cmdOK");
            return f->result();
        });
        // "D|" plus 100000 characters comes back whole, beyond QLineEdit's default maximum length
        // of 32767.
        QCOMPARE(editFileType(huge), huge);
    }

    // Apply writes the list: filetypes.dat in CR LF, the dialogs' filter and
    // the side bar's pattern; an empty list writes an empty file and the open
    // dialog offers every file.
    void applyWritesTheList()
    {
        // Counts FileTypeList::changed, which OK must emit once.
        QSignalSpy saved(&fileTypeList(), &FileTypeList::changed);
        runOptions([&](QDialog* d) {
            DialogSeam::answerMessage(MsgYes);
            press(d, "cmdDefaultSettings");
            auto* list = control<QListWidget>(d, "listFileTypes");
            // Selects the last default entry for removal.
            list->setCurrentRow(list->count() - 1);
            DialogSeam::answerMessage(MsgYes);
            press(d, "cmdRemove");
            press(d, "cmdOK");
        });
        QStringList expected = defaultFileTypes();
        expected.removeLast();
        QCOMPARE(fileTypeList().entries(), expected);
        // Each entry is written on its own line ending in CR LF, the last included, as Latin-1
        // bytes.
        QCOMPARE(bytesOf(userFileTypes()), (expected.join("\r\n") + "\r\n").toLatin1());
        // The dialogs' filter is the entries joined with "|" and closed by one more "|".
        QCOMPARE(fileTypesFilter(), expected.join('|') + '|');
        QVERIFY(!fileTypeList().htmlFilePattern().isEmpty());
        QCOMPARE(saved.count(), 1);

        runOptions([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "listFileTypes");
            // Each removal leaves no row selected, so row 0 is selected again before every press.
            while (list->count() > 0) {
                list->setCurrentRow(0);
                DialogSeam::answerMessage(MsgYes);
                press(d, "cmdRemove");
            }
            pressApply(d);
        });
        QVERIFY(fileTypeList().entries().isEmpty());
        // An empty list writes a file of zero bytes, with no line end.
        QCOMPARE(bytesOf(userFileTypes()), QByteArray());
        QStringList offered;
        DialogSeam::answerDialog([&](QDialog* f) {
            if (auto* files = qobject_cast<QFileDialog*>(f))
                offered = files->nameFilters();
            return int(QDialog::Rejected);
        });
        // If the open dialog does not reach the handler, this entry stays and the check below
        // fails.
        offered << "not shown";
        // OPEN shows a QFileDialog, whose filters the handler records.
        shell->dispatcher()->runmacro(QStringLiteral("OPEN"));
        // No filter of its own: the dialog's own "All Files (*)".
        QVERIFY2(offered.isEmpty() || offered == QStringList{QFileDialog::tr("All Files (*)")}, qPrintable(offered.join(',')));
    }

    // OK writes the list only when the page changed it: a list read in its
    // own way stays byte for byte, and a damaged one is not replaced by the
    // defaults the run uses in its place (a copy is kept beside it).
    void unchangedTypesAreNotWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // LF line ends and a name with "(*.m)" in it, read as they are.
        QTest::newRow("read as it is") << QByteArray("Mine (*.m)|*.m\nWeb|*.htm");
        // The \x01 inside makes the file load as damaged.
        QTest::newRow("damaged") << QByteArray("Web|*.h\x01tm\r\n");
    }
    void unchangedTypesAreNotWritten()
    {
        QFETCH(QByteArray, bytes);
        test::writeBytes(userFileTypes(), bytes);
        // So any copy found afterwards was made during this row.
        QFile::remove(userFileTypes() + ".bak");
        // Loading sets the run's list, damaged or not, before the dialog opens.
        const bool damaged = loadFileTypes(userFileTypes()) == FileTypesStatus::Damaged;
        runOptions([&](QDialog* d) {
            // Autot is changed so OK has something to save while the file types stay as they are.
            control<QCheckBox>(d, "Autot")->click();
            press(d, "cmdOK");
        });
        QCOMPARE(bytesOf(userFileTypes()), bytes);
        // The copy is there exactly when the file was damaged.
        QCOMPARE(QFile::exists(userFileTypes() + ".bak"), damaged);
    }

    // A damaged list whose copy cannot be made is held for the run: OK
    // says so and leaves the file as it is, even when the page changed the
    // list; the run goes on with the new list.
    void aDamagedListWithoutACopyIsNotWrittenOver()
    {
        const QByteArray damaged("Web|*.h\x01tm\r\n");
        test::writeBytes(userFileTypes(), damaged);
        QFile::remove(userFileTypes() + ".bak");
        // mkpath makes a folder where the copy would go, so no copy can be written.
        QVERIFY(QDir().mkpath(userFileTypes() + ".bak")); // a folder in the copy's place
        QCOMPARE(loadFileTypes(userFileTypes()), FileTypesStatus::Damaged);
        // Drops the events of earlier steps, so only this run's messages are counted.
        DialogSeam::clearEvents();
        runOptions([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "listFileTypes");
            list->setCurrentRow(0);
            DialogSeam::answerMessage(MsgYes);
            // Removes the first of the default entries the run uses in place of the damaged list.
            press(d, "cmdRemove");
            press(d, "cmdOK");
        });
        QStringList expected = defaultFileTypes();
        expected.removeFirst();
        QCOMPARE(fileTypeList().entries(), expected);
        // The damaged bytes stay although the list changed.
        QCOMPARE(bytesOf(userFileTypes()), damaged);
        QStringList told;
        for (const SeamEvent& e : DialogSeam::events()) {
            if (e.kind == SeamEvent::Message && e.text.startsWith("The file types could not be saved!"))
                told << e.text;
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("The file types could not be saved!\r\n\r\n" + userFileTypes()
                                    + ": the file is damaged, and no copy of it could be kept ("),
                 qPrintable(told[0]));
        // Removes the folder so later tests can make the copy again.
        QVERIFY(QDir(userFileTypes() + ".bak").removeRecursively());

        // A list read again that is whole is written as before.
        test::writeBytes(userFileTypes(), "Mine|*.m\r\n");
        // A whole file loads as Loaded, and the next save writes over it.
        QCOMPARE(loadFileTypes(userFileTypes()), FileTypesStatus::Loaded);
        fileTypeList().setEntries({"Yours|*.y"});
        QVERIFY(saveFileTypes());
        QCOMPARE(bytesOf(userFileTypes()), QByteArray("Yours|*.y\r\n"));
    }

    // Ten thousand entries open, move and save.
    void manyEntries()
    {
        QStringList many;
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("Type %1|*.t%1").arg(i);
        fileTypeList().setEntries(many);
        runOptions([&](QDialog* d) {
            auto* list = control<QListWidget>(d, "listFileTypes");
            QCOMPARE(list->count(), 10000);
            // Selects the last of 10000 entries; Command4 moves it up, so the last two swap.
            list->setCurrentRow(9999);
            press(d, "Command4");
            press(d, "cmdOK");
        });
        many.swapItemsAt(9998, 9999);
        QCOMPARE(fileTypeList().entries(), many);
        // One CR LF per entry.
        QCOMPARE(bytesOf(userFileTypes()).count("\r\n"), qsizetype(10000));
    }

    // A store that cannot be written is reported once, with its path and
    // reason; everything else is still saved and the run keeps the new list.
    void unwritableStoresAreReported_data()
    {
        // Which store a folder blocks in each row.
        QTest::addColumn<bool>("fileTypesBlocked");
        QTest::addColumn<bool>("settingsBlocked");
        QTest::newRow("filetypes.dat") << true << false;
        QTest::newRow("settings") << false << true;
        QTest::newRow("both") << true << true;
    }
    void unwritableStoresAreReported()
    {
        QFETCH(bool, fileTypesBlocked);
        QFETCH(bool, settingsBlocked);
        fileTypeList().setEntries({"A|*.a"});
        const QString settingsFile = Settings::filePath(QString(keys::appMain));
        // A folder in the file's place stops the write, for root as well.
        if (fileTypesBlocked) {
            QFile::remove(userFileTypes());
            // Removes the file and makes a folder, with a child in it, at its path.
            QVERIFY(QDir().mkpath(userFileTypes() + "/x"));
        }
        if (settingsBlocked) {
            // Read while sound: a folder found at the read would be told then.
            Settings::flush();
            Settings::reset();
            Settings::get(QString(keys::appMain), QString(keys::secOptions), QString(keys::autoSuggest));
            // Only after that read is the file removed and a folder made in its place.
            QFile::remove(settingsFile);
            QVERIFY(QDir().mkpath(settingsFile + "/x"));
        }
        runOptions([&](QDialog* d) {
            // Ticked first: a value an earlier row could not write may linger.
            control<QCheckBox>(d, "Autot")->setChecked(true);
            control<QCheckBox>(d, "Autot")->click();
            // Added straight to the widget, past the entry window; OK still writes it.
            control<QListWidget>(d, "listFileTypes")->addItem("B|*.b");
            press(d, "cmdOK");
        });
        const QStringList texts = test::messages();
        // One message for each blocked store, the file-type one first.
        QCOMPARE(texts.size(), int(fileTypesBlocked) + int(settingsBlocked));
        if (fileTypesBlocked)
            QVERIFY2(texts.first().contains(userFileTypes() + ": "), qPrintable(texts.first()));
        if (settingsBlocked)
            QVERIFY2(texts.last().contains(settingsFile + ": "), qPrintable(texts.last()));
        // The run keeps the new list and the new option even where they could not be written.
        QCOMPARE(fileTypeList().entries(), QStringList({"A|*.a", "B|*.b"}));
        QVERIFY(!optionsStore().options().autoSuggest);
        if (!settingsBlocked)
            QCOMPARE(stored(keys::secOptions, keys::autoSuggest), QString("False"));
        if (!fileTypesBlocked)
            QCOMPARE(bytesOf(userFileTypes()), QByteArray("A|*.a\r\nB|*.b\r\n"));
        // Removes both folders and resets the store, so the next row starts unblocked.
        QDir(userFileTypes()).removeRecursively();
        QDir(settingsFile).removeRecursively();
        Settings::reset();
    }
};

TW_TEST_MAIN(TestOptionsDialog)
#include "test_optionsdialog.moc"
