// The marquee, horizontal-rule and background-sound builders: their dialogs
// driven through the dialog seam, the tags they hand back, the questions
// they ask, and the picker, file dialog, help and preview they call.
#include "tests/support/BuilderDrive.h"
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/Busy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>

using namespace tw;
using tw::test::child;
using tw::test::messages;
using tw::test::press;

namespace {
// The program folder the builders are expected to report. It appears in the picker's setAppPath
// call and in the help file paths checked below.
const QString kAppPath = QStringLiteral("/opt/tarnwick/");

// One field setting, by the control's name: "Text4=20" types, "Option8" clicks,
// "Combo1#2" picks the item, "Combo2~3" types into the combo's edit part,
// "Check2" ticks.
void apply(QDialog* d, const QString& step)
{
    // The control's name is everything before the first '=', '#' or '~', so "Combo1#2" gives
    // "Combo1". A step with none of them is a name on its own. The separators are tested in the
    // order '=', '#', '~', and that order picks the branch.
    const QByteArray name = step.section(QRegularExpression("[=#~]"), 0, 0).toLatin1();
    if (step.contains('=')) {
        child<QLineEdit>(d, name)->setText(step.section('=', 1));
    } else if (step.contains('#')) {
        child<QComboBox>(d, name)->setCurrentIndex(step.section('#', 1).toInt());
    } else if (step.contains('~')) {
        auto* combo = child<QComboBox>(d, name);
        // The edit part is cleared and then typed into key by key, so the dialog sees the same key
        // events a user would produce. This branch needs an editable combo.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), step.section('~', 1));
    } else if (auto* option = d->findChild<QRadioButton*>(QLatin1String(name))) {
        option->click();
    } else {
        child<QCheckBox>(d, name)->click();
    }
}

void applyAll(QDialog* d, const QStringList& steps)
{
    for (const QString& s : steps)
        apply(d, s);
}

// Reads a swatch's colour from its "fillColor" property as an int, for example 0x00C0C0C0 for the
// marquee's default background.
int fill(QDialog* d, const char* name)
{
    return child(d, name)->property("fillColor").toInt();
}
} // namespace

// Each BuilderDrive opens its builder by prog id and hands the shown dialog to a callback, whose
// return value closes it. init rebuilds the component folder and clears the seam's events, the
// busy state and the recorder, so no test sees another's calls or messages.
class TestElementBuilders : public QObject {
    Q_OBJECT
    test::TestEnv env;
    std::unique_ptr<test::ComponentFolder> folder;
    test::BuilderDrive marquee{QStringLiteral("TWMarquee.clsBuilder")};
    test::BuilderDrive rule{QStringLiteral("TWBHR.clsBuilder")};
    test::BuilderDrive sound{QStringLiteral("TWSound.clsBuilder")};

    // The three builders, and of the services those named.
    void useComponents(const QStringList& services)
    {
        // Resetting first destroys the old folder before the new one is built. Assigning alone
        // would build the new folder while the old one still existed.
        folder.reset();
        folder = std::make_unique<test::ComponentFolder>();
        // TWRecBuilder is always added, as a double, so that `recorder()` can reach it. Each
        // service named by the caller is added as a double as well.
        folder->add("TWMarquee").add("TWBHR").add("TWSound").addDouble("TWRecBuilder");
        for (const QString& s : services)
            folder->addDouble(s);
        folder->use();
    }
    // Each call creates a new recorder object. The tests script the recorder through one instance
    // and read its calls back through another.
    std::unique_ptr<QObject> recorder() { return Components::create("TWRecBuilder.clsBuilder"); }
    QStringList callLog() { return Components::value(recorder().get(), "callLog").toStringList(); }
    // `code` is what the scripted picker reports, and `colour` is the colour it hands back. In the
    // data rows, 3 goes with a chosen colour, 0 with a cancel, and other codes bring the "Don't
    // Know What to Do" message.
    void scriptPicker(int code, int colour)
    {
        auto r = recorder();
        Components::call(r.get(), "scriptReturnType", {code});
        Components::call(r.get(), "scriptReturnColour", {colour});
    }

private slots:
    void init()
    {
        // No services are installed by default, so the picker, file dialog, help and preview are
        // absent unless a test adds them.
        useComponents({});
        DialogSeam::clearEvents();
        Busy::clear();
        Components::call(recorder().get(), "resetRecording");
    }

    void versionClassesCarryTheLibraryVersions_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("revision");
        QTest::newRow("marquee") << "TWMarquee" << 38;
        QTest::newRow("rule") << "TWBHR" << 52;
        QTest::newRow("sound") << "TWSound" << 33;
    }
    void versionClassesCarryTheLibraryVersions()
    {
        QFETCH(QString, library);
        QFETCH(int, revision);
        // Every library's version class must report 1.5, and only the revision differs between
        // them.
        auto version = Components::create(library + ".clsDLLVersion");
        QVERIFY(version);
        QCOMPARE(Components::value(version.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(version.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(version.get(), "dllRevision").toInt(), revision);
    }

    // ---- marquee ---------------------------------------------------------

    void marqueeOpensWithTheSelectionAndItsLists()
    {
        QString caption, header, text, loop, behaviour;
        QStringList items1, items2;
        bool defaults = false;
        QPoint offCentre;
        // The first argument is the document, the second is the selection. The selection holds
        // quotes, angle brackets, an ampersand and an accented letter, and must reach Text1
        // unchanged.
        const int code = marquee.open("<p>doc</p>", "Hello \"<&>\" \u00e9", [&](QDialog* d) {
            // The offset of the dialog's centre from the primary screen's centre. It is allowed
            // two pixels of Manhattan distance further down.
            offCentre = d->geometry().center() - QGuiApplication::primaryScreen()->geometry().center();
            caption = d->windowTitle() + "|" + d->objectName();
            header = child<QLabel>(d, "Label20")->text() + "|" + child<QLabel>(d, "lblBuilderTitle")->text();
            text = child<QLineEdit>(d, "Text1")->text();
            auto* c1 = child<QComboBox>(d, "Combo1");
            auto* c2 = child<QComboBox>(d, "Combo2");
            for (int i = 0; i < c1->count(); ++i)
                items1 << c1->itemText(i);
            for (int i = 0; i < c2->count(); ++i)
                items2 << c2->itemText(i);
            behaviour = c1->currentText();
            loop = c2->currentText();
            // The defaults are Option1, Option5 and Option7 chosen, both boxes unticked, a grey
            // background swatch (Shape1) and a black text swatch (Shape2). Combo1 is a fixed list
            // and Combo2 accepts typing.
            defaults = child<QRadioButton>(d, "Option1")->isChecked() && child<QRadioButton>(d, "Option5")->isChecked()
                       && child<QRadioButton>(d, "Option7")->isChecked() && !child<QCheckBox>(d, "Check1")->isChecked()
                       && !child<QCheckBox>(d, "Check2")->isChecked() && fill(d, "Shape1") == 0x00C0C0C0
                       && fill(d, "Shape2") == 0 && !child<QComboBox>(d, "Combo1")->isEditable()
                       && child<QComboBox>(d, "Combo2")->isEditable();
            // `child` is called on each name only to check that these six buttons exist.
            for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6"})
                child(d, name);
            return int(QDialog::Rejected);
        });
        QCOMPARE(caption, QString("Marquee Wizard|frmMarquee"));
        QCOMPARE(header, QString("Marquee Builder|Marquee Builder"));
        QCOMPARE(text, QString("Hello \"<&>\" \u00e9"));
        QCOMPARE(items1, (QStringList{"Scroll off the page", "Scroll to the edge of the page",
                                      "Scroll back and forth in the page"}));
        QCOMPARE(items2, (QStringList{"Unlimited", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        // Neither combo starts with a current item, which is why the tag with no steps carries no
        // behavior or loop.
        QCOMPARE(behaviour + loop, QString());
        QVERIFY(defaults);
        QVERIFY2(offCentre.manhattanLength() <= 2, "centred on the screen");
        // A rejected dialog makes `open` return 0; an accepted one returns 2, as the later tests
        // show.
        QCOMPARE(code, 0);
    }

    void marqueeToDocHandsBackTheElement_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // With no steps the tag still carries direction=left, because Option5 is chosen at the
        // start.
        QTest::newRow("at once") << "Hello" << QStringList{} << "<MARQUEE direction=left>Hello</MARQUEE>";
        QTest::newRow("empty selection") << "" << QStringList{} << "<MARQUEE direction=left></MARQUEE>";
        QTest::newRow("selection over lines") << "a\r\n\tb\nc" << QStringList{}
                                              << "<MARQUEE direction=left>a\r\n\tb\nc</MARQUEE>";
        // The attributes come out in a fixed order: align, behavior, loop, direction,
        // scrollamount, scrolldelay, height, width, hspace, vspace, bgcolor. That order does not
        // depend on the order of the steps. Option8 adds '%' to height and width, Check2 writes
        // the grey swatch as bgcolor, and Check1 wraps the text in a font tag with the black
        // swatch.
        QTest::newRow("every field")
            << "Hello"
            << QStringList{"Option3", "Combo1#2", "Combo2#3", "Option6", "Text2=6", "Text3=85", "Text4=20", "Text5=50",
                           "Option8", "Text6=4", "Text7=2", "Check2", "Check1"}
            << "<MARQUEE align=middle behavior=alternate loop=3 direction=right scrollamount=6 scrolldelay=85 height=20%"
               " width=50% hspace=4 vspace=2 bgcolor=#C0C0C0><font color=#000000>Hello</font></MARQUEE>";
        // Percent without sizes writes nothing, because height and width are only written when
        // their boxes hold text.
        QTest::newRow("percent without sizes") << "x" << QStringList{"Option8"} << "<MARQUEE direction=left>x</MARQUEE>";
        // Sizes are not checked as numbers: "abc" goes into the width as typed.
        QTest::newRow("pixels") << "x" << QStringList{"Text4=20", "Text5=abc"}
                                << "<MARQUEE direction=left height=20 width=abc>x</MARQUEE>";
        QTest::newRow("top, scroll, unlimited") << "x" << QStringList{"Option2", "Combo1#0", "Combo2#0"}
                                                << "<MARQUEE align=top behavior=scroll loop=infinite direction=left>x</MARQUEE>";
        // Typing "Unlimited" into the loop box gives loop=infinite, the same as picking item 0.
        QTest::newRow("bottom, slide, typed loop") << "x" << QStringList{"Option4", "Combo1#1", "Combo2~Unlimited"}
                                                   << "<MARQUEE align=bottom behavior=slide loop=infinite direction=left>x</MARQUEE>";
        // Any other typed loop text goes out as it is, with its leading space.
        QTest::newRow("loop typed as is") << "x" << QStringList{"Combo2~ 2 x"}
                                          << "<MARQUEE loop= 2 x direction=left>x</MARQUEE>";
        // Attribute values and Text1 are written with no quoting or escaping. Text1's own text
        // replaces the selection between the tags.
        QTest::newRow("values as typed") << "a\"b" << QStringList{"Text2=\"<&\u00e9", "Text1= <b>&amp; \u00fc "}
                                         << "<MARQUEE direction=left scrollamount=\"<&\u00e9> <b>&amp; \u00fc </MARQUEE>";
    }
    void marqueeToDocHandsBackTheElement()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const int code = marquee.open("", selection, [&](QDialog* d) {
            applyAll(d, steps);
            // Command1 puts the element into the document: the run returns 2, hands back the tag
            // and asks no question.
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(marquee.returnText(), expected);
        QVERIFY(messages().isEmpty());
    }

    // Only what the user typed or clicked away from the first choice counts as
    // an edit; the question's No keeps every field as it was.
    void marqueeCancelAsksOnlyAfterAnEdit_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << QStringList{} << false;
        // Picking from the lists never counts as an edit.
        QTest::newRow("list picks") << QStringList{"Combo1#1", "Combo2#4"} << false;
        // Clicking a non-default option counts as an edit even after going back to the default.
        // Clicking the options already chosen, as in the next row, does not count, and neither do
        // the tick boxes.
        QTest::newRow("right, back to left") << QStringList{"Option6", "Option5", "Check1", "Check2"} << true;
        QTest::newRow("none, left, pixels, ticks") << QStringList{"Option1", "Option5", "Option7", "Check1"} << false;
        QTest::newRow("typed loop") << QStringList{"Combo2~5"} << true;
        QTest::newRow("top") << QStringList{"Option2"} << true;
        QTest::newRow("percent") << QStringList{"Option8"} << true;
        QTest::newRow("a box") << QStringList{"Text7=1"} << true;
        QTest::newRow("the text") << QStringList{"Text1="} << true;
    }
    void marqueeCancelAsksOnlyAfterAnEdit()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, asks);
        int finishedAfterNo = -1;
        QString textAfterNo;
        const int code = marquee.open("", "Hello", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            applyAll(d, steps);
            if (asks) {
                // The queued answer is used by the next question. No must leave the dialog open
                // (the finished count stays 0) with its fields untouched. Yes then lets the second
                // Cancel close it.
                DialogSeam::answerMessage(MsgNo);
                press(d, "Command2");
                finishedAfterNo = spy.count();
                textAfterNo = child<QLineEdit>(d, "Text1")->text() + "|" + child<QLineEdit>(d, "Text7")->text();
                DialogSeam::answerMessage(MsgYes);
            }
            press(d, "Command2");
            return int(QDialog::Rejected);
        });
        QCOMPARE(code, 0);
        if (!asks) {
            QCOMPARE(messages(), QStringList());
            return;
        }
        // Both Cancel presses asked, so the same question appears twice.
        QCOMPARE(messages(), QStringList(2, "Quit Marquee Builder ?"));
        const SeamEvent question = DialogSeam::events().at(1); // after the dialog's own
        QCOMPARE(question.title, QString("Are you sure ?"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(finishedAfterNo, 0);
        // The fields expected after No are Text1 emptied only when a step cleared it, and Text7
        // holding "1" only when a step typed it.
        const QString text1 = steps.contains("Text1=") ? QString() : QString("Hello");
        const QString text7 = steps.contains("Text7=1") ? QString("1") : QString();
        QCOMPARE(textAfterNo, text1 + "|" + text7);
    }

    // The picker starts from the swatch's colour; a chosen colour is written
    // only while its box is ticked, and a colour outside 0..FFFFFF is read by
    // its first six digits.
    void marqueeColours_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<QString>("ticked");
        const QString plain = "<MARQUEE direction=left>x</MARQUEE>";
        const QString design = "<MARQUEE direction=left bgcolor=#C0C0C0>x</MARQUEE>";
        // Without the picker library an error is shown and the swatch keeps its grey. The ticked
        // run therefore writes the default #C0C0C0.
        QTest::newRow("missing") << false << 0 << 0xFF << "Error can not open `TWColour.DLL`" << plain << design;
        QTest::newRow("cancelled") << true << 0 << 0xFF << "" << plain << design;
        // The colour's low byte is red. 0x00FF8000 holds red 00, green 80 and blue FF, so it is
        // written as #0080FF.
        QTest::newRow("chosen") << true << 3 << 0x00FF8000 << "" << plain
                                << "<MARQUEE direction=left bgcolor=#0080FF>x</MARQUEE>";
        // 0x80000005 has eight hex digits. Its first six, 800000, read as red 00, green 00, blue
        // 80, which gives #000080.
        QTest::newRow("system colour") << true << 3 << int(0x80000005u) << "" << plain
                                       << "<MARQUEE direction=left bgcolor=#000080>x</MARQUEE>";
        // -1 is FFFFFFFF in hex. Its first six digits, FFFFFF, give white.
        QTest::newRow("negative") << true << 3 << -1 << "" << plain
                                  << "<MARQUEE direction=left bgcolor=#FFFFFF>x</MARQUEE>";
        // A return code other than 0 or 3 brings this message and leaves the swatch as it was.
        QTest::newRow("odd code") << true << 2 << 0xFF << "Don't Know What to Do with Builder Return!" << plain << design;
    }
    void marqueeColours()
    {
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(int, chosen);
        QFETCH(QString, message);
        QFETCH(QString, unticked);
        QFETCH(QString, ticked);
        useComponents(present ? QStringList{"TWColour"} : QStringList{});
        scriptPicker(code, chosen);
        int finished = -1;
        bool busy = true;
        QString first;
        marquee.open("", "x", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            // Command5 opens the background picker. The dialog must stay open after the picker
            // returns, and the busy state must be cleared.
            press(d, "Command5");
            finished = spy.count();
            busy = Busy::isBusy();
            press(d, "Command1");
            first = marquee.returnText();
            return int(QDialog::Accepted);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(finished, 0);
        QVERIFY(!busy);
        QCOMPARE(first, unticked);
        // The picker is started with the swatch's grey, passed as a decimal string.
        if (present)
            QCOMPARE(Components::value(recorder().get(), "lastArgument", {"setMyColour"}).toString(),
                     QString::number(0x00C0C0C0));
        // Again, ticked this time; no question on Cancel for a colour alone.
        DialogSeam::clearEvents();
        scriptPicker(code, chosen);
        marquee.open("", "x", [&](QDialog* d) {
            press(d, "Command5");
            DialogSeam::clearEvents();
            // The box is ticked after the colour was picked, so the picked colour is used as
            // bgcolor.
            apply(d, "Check2");
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(marquee.returnText(), ticked);
    }

    void marqueeTextColourGoesIntoTheFontTag()
    {
        useComponents({"TWColour"});
        // 0x000000FF has red in its low byte, so the text colour is written as #FF0000.
        scriptPicker(3, 0x000000FF);
        marquee.open("", "Hi", [&](QDialog* d) {
            // Command6 picks the text colour, and Check1 is what lets that colour into a font tag.
            press(d, "Command6");
            apply(d, "Check1");
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(marquee.returnText(), QString("<MARQUEE direction=left><font color=#FF0000>Hi</font></MARQUEE>"));
    }

    // ---- horizontal rule -------------------------------------------------

    void ruleOpensEmptyAndGrey()
    {
        QString caption, align;
        QStringList items;
        int colour = 0;
        bool shaded = false;
        const int code = rule.open("<p>doc</p>", "sel", [&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName() + "|" + child<QLabel>(d, "lblHeader")->text();
            auto* box = child<QComboBox>(d, "comAlign");
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            // The alignment box and both size boxes start empty, so these three joined texts give
            // an empty string.
            align = box->currentText() + child<QLineEdit>(d, "Text1")->text() + child<QLineEdit>(d, "Text2")->text();
            colour = fill(d, "lblCOL");
            shaded = !child<QCheckBox>(d, "chkNoshade")->isChecked();
            for (const char* name : {"Command1", "cmdHelp", "cmdPreview", "cmdQuick", "cmdOK", "cmdCancel"})
                child(d, name);
            return int(QDialog::Rejected);
        });
        QCOMPARE(caption, QString("Horizontal Rule Builder|frmBuilder|Tarnwick Builder"));
        QCOMPARE(items, (QStringList{"left", "middle", "right"}));
        QCOMPARE(align, QString());
        // The rule's colour swatch starts at mid grey, 0x00808080.
        QCOMPARE(colour, 0x00808080);
        QVERIFY(shaded);
        QCOMPARE(code, 0);
    }

    void ruleToDocHandsBackTheTag_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("colour"); // -2: none chosen
        QTest::addColumn<QString>("expected");
        QTest::newRow("at once") << QStringList{} << -2 << "<hr>";
        // The attributes come out in the order align, color, noshade, size, width. Ticking
        // chkNoshade adds a bare noshade.
        QTest::newRow("every field") << QStringList{"comAlign~left", "chkNoshade", "Text1=3", "Text2=50%"} << 0x000000FF
                                     << "<hr align=left color=#FF0000 noshade size=3 width=50%>";
        // Picking the starting grey writes no colour, but black (0) is written, so only 0x00808080
        // means "no colour".
        QTest::newRow("grey is no colour") << QStringList{} << 0x00808080 << "<hr>";
        QTest::newRow("black") << QStringList{} << 0 << "<hr color=#000000>";
        QTest::newRow("system colour") << QStringList{} << int(0x80000005u) << "<hr color=#000080>";
        // Leading and trailing spaces are trimmed. A width box holding only spaces is left out. A
        // typed "center" is accepted even though the list offers "middle".
        QTest::newRow("blanks trimmed") << QStringList{"Text1=  4  ", "Text2=   ", "comAlign~ center "} << -2
                                        << "<hr align=center size=4>";
        // Only spaces are trimmed: the leading tab stays in the size.
        QTest::newRow("tabs kept") << QStringList{"Text1=\t4 "} << -2 << "<hr size=\t4>";
        QTest::newRow("as typed") << QStringList{"comAlign#2", "Text2=\"<&\u00e9"} << -2 << "<hr align=right width=\"<&\u00e9>";
    }
    void ruleToDocHandsBackTheTag()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, colour);
        QFETCH(QString, expected);
        useComponents({"TWColour"});
        scriptPicker(3, colour);
        const int code = rule.open("", "", [&](QDialog* d) {
            applyAll(d, steps);
            // The picker is opened only for rows with a colour; the -2 rows never call it.
            if (colour != -2)
                press(d, "Command1");
            press(d, "cmdOK");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(rule.returnText(), expected);
    }

    void ruleQuickAndCancel()
    {
        int code = rule.open("", "", [&](QDialog* d) {
            applyAll(d, {"Text1=3", "chkNoshade"});
            // Quick ignores the fields filled in and hands back a bare "<hr>".
            press(d, "cmdQuick");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(rule.returnText(), QString("<hr>"));
        // Cancel returns 0, and the returned text still reads "<hr>".
        code = rule.open("", "", [&](QDialog* d) {
            applyAll(d, {"Text1=3"});
            press(d, "cmdCancel");
            return int(QDialog::Rejected);
        });
        QCOMPARE(code, 0);
        QCOMPARE(rule.returnText(), QString("<hr>"));
        QVERIFY(messages().isEmpty());
    }

    void rulePicker_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("colour");
        QTest::newRow("missing") << false << 3 << "Error can not open `TWColour.DLL`" << 0x00808080;
        QTest::newRow("cancelled") << true << 0 << "" << 0x00808080;
        // A chosen colour goes straight into the lblCOL swatch; every other row leaves it grey.
        QTest::newRow("chosen") << true << 3 << "" << 0x00123456;
        QTest::newRow("odd code") << true << 1 << "Don't Know What to Do with Builder Return!" << 0x00808080;
    }
    void rulePicker()
    {
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(int, colour);
        useComponents(present ? QStringList{"TWColour"} : QStringList{});
        scriptPicker(code, 0x00123456);
        int after = 0, finished = -1;
        rule.open("", "", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            press(d, "Command1");
            finished = spy.count();
            after = fill(d, "lblCOL");
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(after, colour);
        QCOMPARE(finished, 0);
        QVERIFY(!Busy::isBusy());
        if (present) {
            // The picker is told the program folder, then the current grey as a decimal, and only
            // then opened.
            QCOMPARE(callLog().mid(0, 3), (QStringList{"clsPicker.setAppPath(" + kAppPath + ")",
                                                       "clsPicker.setMyColour(" + QString::number(0x00808080) + ")",
                                                       "clsPicker.openPicker()"}));
        }
    }

    // ---- background sound -------------------------------------------------

    void soundOpensEmpty()
    {
        QString caption, header, fileText, loop;
        QStringList items;
        bool anyDefault = true;
        const int code = sound.open("<p>doc</p>", "sel", [&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            header = child<QLabel>(d, "Label3")->text() + "|" + child<QLabel>(d, "lblBuilderTitle")->text();
            fileText = child<QLineEdit>(d, "Text1")->text();
            auto* combo = child<QComboBox>(d, "Combo1");
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            loop = combo->currentText();
            anyDefault = false;
            // No push button may be the default or an auto-default one.
            for (QPushButton* b : d->findChildren<QPushButton*>())
                anyDefault = anyDefault || b->isDefault() || b->autoDefault();
            for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5"})
                child(d, name);
            return int(QDialog::Rejected);
        });
        QCOMPARE(caption, QString("Background Sound|frmSound"));
        QCOMPARE(header, QString("My Sound Builder|Sound Builder"));
        QCOMPARE(fileText + loop, QString());
        QCOMPARE(items, (QStringList{"Infinite", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        QVERIFY(!anyDefault);
        QCOMPARE(code, 0);
    }

    void soundToDocHandsBackTheTag_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // An empty loop is written quoted as LOOP="", while INFINITE and numbers go out unquoted.
        QTest::newRow("empty loop") << QStringList{"Text1=a.wav"} << "<BGSOUND SRC=\"a.wav\" LOOP=\"\">";
        QTest::newRow("nothing") << QStringList{} << "<BGSOUND SRC=\"\" LOOP=\"\">";
        QTest::newRow("picked infinite") << QStringList{"Text1=a.wav", "Combo1#0"} << "<BGSOUND SRC=\"a.wav\" LOOP=INFINITE>";
        // Typed loop text is matched against "infinite" ignoring case and then written as
        // INFINITE.
        QTest::newRow("typed infinite") << QStringList{"Combo1~iNfinite"} << "<BGSOUND SRC=\"\" LOOP=INFINITE>";
        QTest::newRow("picked number") << QStringList{"Combo1#3"} << "<BGSOUND SRC=\"\" LOOP=3>";
        QTest::newRow("typed words") << QStringList{"Combo1~ 2 times"} << "<BGSOUND SRC=\"\" LOOP= 2 times>";
        // Inside SRC only the double quote becomes &quot;. The backslash, '<', '&' and the
        // accented letter stay as typed.
        QTest::newRow("as typed") << QStringList{"Text1=C:\\a\"b<&\u00e9.wav"}
                                  << "<BGSOUND SRC=\"C:\\a&quot;b<&\u00e9.wav\" LOOP=\"\">";
    }
    void soundToDocHandsBackTheTag()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const int code = sound.open("", "", [&](QDialog* d) {
            applyAll(d, steps);
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(sound.returnText(), expected);
        // The next use closed by the close box hands back nothing.
        QCOMPARE(sound.open("", "", [](QDialog*) { return int(QDialog::Rejected); }), 0);
        // The rejected run leaves the earlier returned tag in place.
        QCOMPARE(sound.returnText(), expected);
    }

    void soundFileButton_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("chosen"); // "" cancels
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        // The chosen path comes back percent-encoded: a space is %20, '#' is %23 and 'é' is its
        // UTF-8 bytes %C3%A9, while the slashes are kept.
        QTest::newRow("chosen") << true << "/home/u/my song#1 \u00e9.wav" << ""
                                << "/home/u/my%20song%231%20%C3%A9.wav";
        // A cancelled or missing file dialog leaves the box's own text.
        QTest::newRow("cancelled") << true << "" << "" << "kept.wav";
        QTest::newRow("missing") << false << "" << "Can't Open 'TWcomdlg.dll'" << "kept.wav";
    }
    void soundFileButton()
    {
        QFETCH(bool, present);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(QString, box);
        useComponents(present ? QStringList{"TWcomdlg"} : QStringList{});
        Components::call(recorder().get(), "scriptFileChoice", {chosen});
        QString after;
        int finished = -1;
        sound.open("", "", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            apply(d, "Text1=kept.wav");
            press(d, "Command5");
            finished = spy.count();
            after = child<QLineEdit>(d, "Text1")->text();
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(after, box);
        QCOMPARE(finished, 0);
        QVERIFY(!Busy::isBusy());
        if (!present)
            return;
        const QString filter = "All Sound Types|*.wav;*.snd;*.au;*.aif;*.aifc;*.aiff;*.wma;*.mp3;*.asx;*.wax;*.m3u;"
                               "*.wvx;*.wmx;*.mid;;*.rmi;;*.midi;*.avi;*.wvm;*.asf;*.wm;*.wma;*.wmv|All Files (*.*)|*.*";
        // Checks the length of the expected filter literal before it is compared with the recorded
        // call.
        QCOMPARE(filter.size(), 170);
        // The first recorded argument line is the file dialog's title, filter, starting folder and
        // further values, joined by ", ".
        const QStringList args = Components::value(recorder().get(), "callArguments").toStringList();
        QVERIFY(!args.isEmpty());
        // Not the program folder: with no document or work folder known, home.
        QVERIFY2(args.first().startsWith("Sound File ?, " + filter + ", " + AppPaths::homePath() + ", "),
                 qPrintable(args.first()));
        QVERIFY(args.first().endsWith(", 7172"));
    }

    // ---- help and preview, all three ---------------------------------------

    void helpAndPreview_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("log"); // "%1": the library's folder
        const QString marqueeTag = "<MARQUEE direction=left>x&amp;</MARQUEE>";
        QTest::newRow("marquee help") << "TWMarquee.clsBuilder" << "Command3" << true << ""
                                      << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/305.htm)"};
        QTest::newRow("marquee help missing") << "TWMarquee.clsBuilder" << "Command3" << false
                                              << "Error can not open `TWhelp.DLL`" << QStringList{};
        QTest::newRow("marquee preview") << "TWMarquee.clsBuilder" << "Command4" << true << ""
                                         << QStringList{"clsPreview.setAllText(" + marqueeTag + ")",
                                                        "clsPreview.openPreview(%1)"};
        QTest::newRow("marquee preview missing") << "TWMarquee.clsBuilder" << "Command4" << false
                                                 << "Error can not open `TWprevw.DLL`" << QStringList{};
        QTest::newRow("rule help") << "TWBHR.clsBuilder" << "cmdHelp" << true << ""
                                   << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/270.htm)"};
        QTest::newRow("rule preview") << "TWBHR.clsBuilder" << "cmdPreview" << true << ""
                                      << QStringList{"clsPreview.setAllText(<hr>)", "clsPreview.openPreview(%1)"};
        QTest::newRow("rule preview missing") << "TWBHR.clsBuilder" << "cmdPreview" << false
                                              << "Error can not open `TWprevw.DLL`" << QStringList{};
        QTest::newRow("sound help") << "TWSound.clsBuilder" << "Command3" << true << ""
                                    << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/310.htm)"};
        QTest::newRow("sound help missing") << "TWSound.clsBuilder" << "Command3" << false
                                            << "Error can not open `TWhelp.DLL`" << QStringList{};
        QTest::newRow("sound preview") << "TWSound.clsBuilder" << "Command4" << true << ""
                                       << QStringList{"clsPreview.setAllText(<BGSOUND SRC=\"\" LOOP=\"\">)",
                                                      "clsPreview.openPreview(%1)"};
    }
    void helpAndPreview()
    {
        QFETCH(QString, progId);
        QFETCH(QString, button);
        QFETCH(bool, present);
        QFETCH(QString, message);
        QFETCH(QStringList, log);
        QStringList services;
        // Help buttons are "cmdHelp" or "Command3" and need TWhelp; the preview buttons need
        // TWprevw. Nothing is added for the "missing" rows.
        if (present)
            services << (button.contains("Help") || button == "Command3" ? "TWhelp" : "TWprevw");
        useComponents(services);
        test::BuilderDrive drive{progId};
        int finished = -1;
        // The selection "x&amp;" reaches the preview unchanged inside each builder's tag, as the
        // expected setAllText calls show.
        const int code = drive.open("", "x&amp;", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            press(d, qPrintable(button));
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        QCOMPARE(code, 0);
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QStringList expected;
        // "%1" in a logged line stands for the component folder, which is where the preview is
        // opened.
        for (const QString& line : log)
            expected << QString(line).replace("%1", folder->path());
        QCOMPARE(callLog(), expected);
        QVERIFY(!Busy::isBusy());
    }
};

TW_TEST_MAIN(TestElementBuilders)
#include "test_elementbuilders.moc"
