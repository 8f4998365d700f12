// The frame-set builder (TWBFrame.clsBuilder): its dialog driven through the
// dialog seam, the document each layout writes, the rows each layout shows,
// the layout pictures, the confirming Cancel and the components it calls.
#include "tests/support/BuilderFixture.h"
#include "tests/support/SeamEvents.h"

#include "platform/AppPaths.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tw;
using tw::test::control;
using tw::test::messageTitles;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
// Returns the combo box named "Combo<n>"; boxes 1 to 5 hold each row's URL and boxes 6 to 10 its
// scrolling value, so row n uses n and n + 5.
QComboBox* combo(QDialog* d, int n) { return control<QComboBox>(d, QStringLiteral("Combo%1").arg(n).toLatin1()); }
// A layout is chosen by clicking its picture, "Picture<layout>", with the left button.
void pick(QDialog* d, int layout) { QTest::mouseClick(control(d, QStringLiteral("Picture%1").arg(layout).toLatin1()), Qt::LeftButton); }

// Which of rows 3 to 5 show all six of their controls (none may show part of a row).
QString rowsShown(QDialog* d)
{
    // Collects the numbers of the rows shown, e.g. "345" for all three or "" for none; a partly
    // shown row returns a message instead, so QCOMPARE fails with readable text.
    QString shown;
    for (int n = 3; n <= 5; ++n) {
        // Row n's six controls are its label and name edit at index n - 1, URL box n, scrolling
        // box n + 5, and the buttons Command(n + 2) and Command(n + 7); for row 3 these are
        // Label1_2, Combo3, txtName_2, Combo8, Command5 and Command10.
        const QList<QWidget*> row = {control(d, QStringLiteral("Label1_%1").arg(n - 1).toLatin1()), combo(d, n),
                                     control(d, QStringLiteral("txtName_%1").arg(n - 1).toLatin1()), combo(d, n + 5),
                                     control(d, QStringLiteral("Command%1").arg(n + 2).toLatin1()),
                                     control(d, QStringLiteral("Command%1").arg(n + 7).toLatin1())};
        // Counts the controls visible relative to the dialog, so the check holds even when the
        // dialog itself is not shown on screen.
        int visible = 0;
        for (QWidget* w : row)
            visible += w->isVisibleTo(d) ? 1 : 0;
        // Any count other than zero or six means the row is only partly shown.
        if (visible != 0 && visible != row.size())
            return QStringLiteral("row %1 half shown").arg(n);
        if (visible)
            shown += QString::number(n);
    }
    return shown;
}

// Builds one expected FRAME tag; empty arguments give empty quoted values, as the untouched layout
// 11 document expects.
QString frameLine(const QString& name, const QString& scroll, const QString& url)
{
    return QStringLiteral("<FRAME NAME=\"%1\" SCROLLING=\"%2\" SRC=\"%3\">").arg(name, scroll, url);
}

// Builds the whole expected document: head with title, the opening marker, the layout's lines, the
// closing marker and "</html>", joined by CRLF with no line break after the last line.
QString document(const QString& title, const QStringList& layoutLines)
{
    return (QStringList{"<html>", "<head>", "<title>" + title + "</title>", "</head>", "",
                        "<! ******** FRAME DETAILS ******** !>"}
            + layoutLines + QStringList{"<! ******************************* !>", "", "</html>"})
        .join("\r\n");
}

// The NOFRAMES block most layouts write; layout 1 writes two spaces on its body line instead, and
// layout 2 writes the block before its inner framesets.
const QStringList kNoFrames = {"<NOFRAMES>", "<BODY>", "", "</BODY>", "</NOFRAMES>"};
} // namespace

// Drives the builder through the fixture set up for "TWBFrame"; open runs the dialog, calls the
// given function with it and returns a Result whose code and text the cases check.
class TestFrameBuilder : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    TestFrameBuilder() : test::BuilderFixture("TWBFrame") {}

private:

    // Fills every row (name, scrolling, URL "n1".."n5", "s1".., "u1"..), picks the layout, presses "&To Doc".
    QString documentOf(int layout)
    {
        // Row n gets name "n<n>", scrolling "s<n>" and URL "u<n>", so F(n) in the data table is
        // exactly row n's frame line.
        return open([layout](QDialog* d) {
                   pick(d, layout);
                   for (int n = 1; n <= 5; ++n) {
                       type(d, QStringLiteral("txtName_%1").arg(n - 1).toLatin1(), QStringLiteral("n%1").arg(n));
                       combo(d, n + 5)->setEditText(QStringLiteral("s%1").arg(n));
                       combo(d, n)->setEditText(QStringLiteral("u%1").arg(n));
                   }
                   press(d, "Command1");
                   return int(QDialog::Accepted);
               })
            .text;
    }

private slots:
    void init()
    {
        // Each case starts from fresh fixture state and must find no scripted answers left over
        // from an earlier case.
        startCase();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    void opensOnLayout11AndWritesItAtOnce()
    {
        QString caption, strip, scrolls, names;
        QStringList boxes;
        bool toDocBold = false, cancelBold = false, urlBold = false;
        const Result r = open([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            // Reads the pictures in Frame3's layout in display order; mid(7) drops the "Picture"
            // prefix, leaving each layout number.
            auto* stripLayout = control<QGroupBox>(d, "Frame3")->layout();
            for (int i = 0; i < stripLayout->count(); ++i)
                if (QWidget* w = stripLayout->itemAt(i)->widget())
                    strip += w->objectName().mid(7) + " ";
            for (int n = 1; n <= 10; ++n)
                boxes << combo(d, n)->currentText();
            // The scrolling list offers AUTO, YES and NO, and index -1 means nothing is chosen, so
            // scrolling starts empty.
            scrolls = QStringList{combo(d, 6)->itemText(0), combo(d, 6)->itemText(1), combo(d, 6)->itemText(2)}.join(",");
            scrolls += "|" + QString::number(combo(d, 6)->currentIndex());
            for (int n = 0; n < 5; ++n)
                names += textOf(d, QStringLiteral("txtName_%1").arg(n).toLatin1());
            toDocBold = control<QPushButton>(d, "Command1")->font().bold();
            cancelBold = control<QPushButton>(d, "Command2")->font().bold();
            // True only when URL box 1 is bold and both URL box 1 and scrolling box 6 accept typed
            // text.
            urlBold = combo(d, 1)->font().bold() && combo(d, 1)->isEditable() && combo(d, 6)->isEditable();
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(caption, QString("Frame Builder|Frame"));
        QCOMPARE(strip, QString("11 12 9 10 2 1 5 6 4 3 8 7 "));
        QCOMPARE(boxes, QStringList(10, QString()));
        QCOMPARE(scrolls, QString("AUTO,YES,NO|-1"));
        QCOMPARE(names, QString("Frame1Frame2Frame3Frame4Frame5"));
        QVERIFY(toDocBold && cancelBold && urlBold);
        // Pressing "&To Doc" at once gives code 3 and the layout 11 document: frame 2 above frame
        // 1 with the default names and empty values.
        QCOMPARE(r.code, 3);
        QCOMPARE(r.text, document("", QStringList{"<FRAMESET COLS=100%>", "<FRAMESET ROWS=25%,75%>",
                                                  frameLine("Frame2", "", ""), frameLine("Frame1", "", ""),
                                                  "</FRAMESET>", "</FRAMESET>"} + kNoFrames));
        // The document ends on "</html>" with no trailing line break.
        QVERIFY(!r.text.endsWith("\n"));
    }

    void everyLayoutWritesItsLinesAndShowsItsRows_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("rows");
        // F(n) is the frame line row n writes when filled by documentOf.
        auto F = [](int n) { return frameLine(QStringLiteral("n%1").arg(n), QStringLiteral("s%1").arg(n), QStringLiteral("u%1").arg(n)); };
        const QString E = "</FRAMESET>", R = "<FRAMESET ROWS=100%>", C = "<FRAMESET COLS=100%>";
        // Differs from kNoFrames only by the two spaces on the body line.
        const QStringList layout1Block = {"<NOFRAMES>", "<BODY>", "  ", "</BODY>", "</NOFRAMES>"};
        // The rows column is "3" for layouts 1 to 6, "345" for layouts 7 and 8, and "" for layouts
        // 9 to 12; rows 1 and 2 are not examined by rowsShown.
        QTest::newRow("1") << 1 << QStringList{R, "<FRAMESET COLS=25%,75%>", F(3), "<FRAMESET ROWS=25%,75%>", F(2), F(1), E, E, E} + layout1Block << "3";
        QTest::newRow("2") << 2 << QStringList{C} + kNoFrames + QStringList{"<FRAMESET ROWS=25%,75%>", F(2), "<FRAMESET COLS=25%,75%>", F(3), F(1), E, E, E} << "3";
        QTest::newRow("3") << 3 << QStringList{C, "<FRAMESET ROWS=25%,75%>", F(3), "<FRAMESET COLS=75%,25%>", F(1), F(2), E, E, E} + kNoFrames << "3";
        QTest::newRow("4") << 4 << QStringList{"<FRAMESET COLS=75%,25%>", "<FRAMESET ROWS=25%,75%>", F(3), F(1), E, R, F(2), E, E} + kNoFrames << "3";
        QTest::newRow("5") << 5 << QStringList{"<FRAMESET ROWS=75%,25%>", "<FRAMESET COLS=25%,75%>", F(2), F(1), E, C, F(3), E, E} + kNoFrames << "3";
        QTest::newRow("6") << 6 << QStringList{"<FRAMESET ROWS=75%,25%>", "<FRAMESET COLS=75%,25%>", F(1), F(2), E, C, F(3), E, E} + kNoFrames << "3";
        QTest::newRow("7") << 7 << QStringList{R, "<FRAMESET COLS=25%,50%,25%>", F(4), "<FRAMESET ROWS=25%,50%,25%>", F(2), F(1), F(3), E, R, F(5), E, E, E} + kNoFrames << "345";
        QTest::newRow("8") << 8 << QStringList{C, "<FRAMESET ROWS=25%,50%,25%>", F(2), "<FRAMESET COLS=25%,50%,25%>", F(4), F(1), F(5), E, C, F(3), E, E, E} + kNoFrames << "345";
        QTest::newRow("9") << 9 << QStringList{R, "<FRAMESET COLS=25%,75%>", F(2), F(1), E, E} + kNoFrames << "";
        QTest::newRow("10") << 10 << QStringList{R, "<FRAMESET COLS=75%,25%>", F(1), F(2), E, E} + kNoFrames << "";
        QTest::newRow("11") << 11 << QStringList{C, "<FRAMESET ROWS=25%,75%>", F(2), F(1), E, E} + kNoFrames << "";
        QTest::newRow("12") << 12 << QStringList{C, "<FRAMESET ROWS=75%,25%>", F(1), F(2), E, E} + kNoFrames << "";
    }
    void everyLayoutWritesItsLinesAndShowsItsRows()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, lines);
        QFETCH(QString, rows);
        // The document is checked in one dialog, then a second dialog is opened to inspect which
        // rows show and which pictures have a border.
        QCOMPARE(documentOf(layout), document("", lines));
        QString shown;
        QStringList borders;
        open([&](QDialog* d) {
            pick(d, layout);
            shown = rowsShown(d);
            for (int p = 1; p <= 12; ++p)
                if (control<QFrame>(d, QStringLiteral("Picture%1").arg(p).toLatin1())->frameShape() != QFrame::NoFrame)
                    borders << QString::number(p);
            // Rejecting closes the dialog without writing a document.
            return int(QDialog::Rejected);
        });
        QCOMPARE(shown, rows);
        // Only the picture of the chosen layout may carry a frame shape.
        QCOMPARE(borders, QStringList{QString::number(layout)});
    }

    // Typed values reach the document as typed ("<", "&", non-ASCII), but for a
    // quote inside a quoted value, which would end it.
    void valuesAreWrittenAsTyped()
    {
        // Holds a double quote, angle brackets, an ampersand and a non-ASCII letter.
        const QString odd = "a\"b<c>&d é";
        const Result r = open([&](QDialog* d) {
            type(d, "Text1", odd);
            type(d, "txtName_0", odd);
            // Free text in a scrolling box is written verbatim.
            combo(d, 6)->setEditText("sideways");
            combo(d, 1)->setEditText(odd);
            // Index 2 is "NO", the third item of the scrolling list.
            combo(d, 7)->setCurrentIndex(2);
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        // The title is not inside quotes, so it keeps the raw double quote.
        QVERIFY(r.text.contains("<title>" + odd + "</title>\r\n"));
        // Inside quoted attribute values only the double quote is replaced, by "&quot;".
        const QString inQuotes = QString(odd).replace("\"", "&quot;");
        QVERIFY(r.text.contains(frameLine(inQuotes, "sideways", inQuotes)));
        QVERIFY(r.text.contains(frameLine("Frame2", "NO", "")));
    }

    void hiddenRowsKeepTheirTextsAndAreNotWritten()
    {
        QString shownAt7, shownAt11, shownAgain, textsAgain;
        // Text typed into rows 3 to 5 under layout 7 must survive switching to layout 11 and back.
        const Result r = open([&](QDialog* d) {
            pick(d, 7);
            shownAt7 = rowsShown(d);
            for (int n = 3; n <= 5; ++n)
                QTest::keyClicks(combo(d, n)->lineEdit(), QStringLiteral("page%1.htm").arg(n));
            pick(d, 11);
            shownAt11 = rowsShown(d);
            pick(d, 7);
            shownAgain = rowsShown(d);
            for (int n = 3; n <= 5; ++n)
                textsAgain += combo(d, n)->currentText() + " ";
            pick(d, 11);
            press(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(shownAt7, QString("345"));
        QCOMPARE(shownAt11, QString());
        QCOMPARE(shownAgain, QString("345"));
        QCOMPARE(textsAgain, QString("page3.htm page4.htm page5.htm "));
        // Layout 11 writes only its two frames, so the hidden rows' URLs never reach the document.
        QCOMPARE(r.text.count("<FRAME "), 2);
        // Layout 11 writes frame 2 before frame 1.
        QVERIFY(r.text.indexOf("NAME=\"Frame2\"") < r.text.indexOf("NAME=\"Frame1\""));
        QVERIFY(!r.text.contains("page"));
    }

    void pictureShowsEachFrameInItsRowColour()
    {
        QImage seven, eleven;
        open([&](QDialog* d) {
            // grab renders each picture to an image without the dialog needing to be shown.
            seven = control(d, "Picture7")->grab().toImage();
            eleven = control(d, "Picture11")->grab().toImage();
            return int(QDialog::Rejected);
        });
        auto colours = [](const QImage& image) {
            QSet<QRgb> found;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    found.insert(image.pixel(x, y) & 0xFFFFFF);
            return found;
        };
        const QSet<QRgb> all = colours(seven);
        // Layout 7's picture must contain white plus the four other colours, one for each of its
        // five frames.
        for (QRgb c : {0xFFFFFFu, 0x00FF00u, 0x00FFFFu, 0xFFFF00u, 0xFF00FFu})
            QVERIFY2(all.contains(c), qPrintable(QString::number(c, 16)));
        QVERIFY(colours(eleven).contains(0x00FF00u));
        // Layout 11 has two frames, so green appears and cyan does not.
        QVERIFY(!colours(eleven).contains(0x00FFFFu));
        // Layout 11: frame 2 (green) above frame 1 (white).
        QCOMPARE(eleven.pixel(eleven.width() / 2, 6) & 0xFFFFFF, 0x00FF00u);
        QCOMPARE(eleven.pixel(eleven.width() / 2, eleven.height() - 6) & 0xFFFFFF, 0xFFFFFFu);
    }

    // ---- Cancel ------------------------------------------------------------

    void cancelAsksOnlyAfterAUrlBoxChanged_data()
    {
        // The edit column names the control changed before Cancel; only typing into a URL box
        // should make Cancel ask.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("title") << "title" << false;
        QTest::newRow("name") << "name" << false;
        QTest::newRow("scrolling") << "scroll" << false;
        QTest::newRow("layout") << "layout" << false;
        QTest::newRow("URL typed") << "url" << true;
    }
    void cancelAsksOnlyAfterAUrlBoxChanged()
    {
        QFETCH(QString, edit);
        QFETCH(bool, asks);
        bool openAfterNo = false;
        QString keptAfterNo;
        const Result r = open([&](QDialog* d) {
            if (edit == "title")
                QTest::keyClicks(control(d, "Text1"), "T");
            if (edit == "name")
                QTest::keyClicks(control(d, "txtName_1"), "x");
            if (edit == "scroll")
                combo(d, 6)->setCurrentIndex(1);
            if (edit == "layout")
                pick(d, 7);
            if (edit == "url")
                QTest::keyClicks(combo(d, 1)->lineEdit(), "a.htm");
            // -1 marks the dialog as still open, so a result still equal to -1 after a press shows
            // the press did not close it.
            d->setResult(-1);
            // When asks is true the question is expected twice, and the callback checks that after
            // the first answer the dialog stays open with the typed URL kept.
            pressConfirming(d, "Command2", asks, [&] {
                openAfterNo = d->result() == -1;
                keptAfterNo = combo(d, 1)->currentText();
            });
            return d->result();
        });
        // Cancel ends with code 0 in every row, whether or not it asked.
        QCOMPARE(r.code, 0);
        if (asks) {
            QCOMPARE(messages(), QStringList(2, "Quit Frame Builder ?"));
            QCOMPARE(messageTitles(), QStringList(2, "Are you sure ?"));
            QVERIFY(openAfterNo);
            QCOMPARE(keptAfterNo, QString("a.htm"));
        } else {
            QVERIFY(messages().isEmpty());
        }
    }

    // ---- the components it calls -------------------------------------------

    void urlButtonGivesTheRowTextAndTakesTheUrl()
    {
        // Only the URL builder is provided, scripted to answer 2 with a URL that the row's box
        // should take.
        useComponents({"TWBURL"});
        script(2, "http://example.org/");
        QString url, row1;
        bool focused = false, changedAsks = false;
        open([&](QDialog* d) {
            pick(d, 7);
            combo(d, 4)->setEditText("old.htm");
            // Clears earlier events so that only the Cancel question is counted later.
            DialogSeam::clearEvents();
            press(d, "Command6");
            url = combo(d, 4)->currentText();
            // After the builder returns, focus is back in row 4's box, or the dialog is not the
            // active window.
            focused = combo(d, 4)->hasFocus() || combo(d, 4)->lineEdit()->hasFocus() || !d->isActiveWindow();
            row1 = combo(d, 1)->currentText();
            // A URL set by the builder counts as a change, so Cancel asks; Yes is queued to close
            // the dialog.
            DialogSeam::answerMessage(MsgYes);
            press(d, "Command2");
            changedAsks = messages() == QStringList{"Quit Frame Builder ?"};
            return d->result();
        });
        QCOMPARE(url, QString("http://example.org/"));
        QVERIFY(focused);
        // Only the pressed row's box changes; row 1 stays empty.
        QCOMPARE(row1, QString());
        QVERIFY(changedAsks);
        // The builder receives the row's current text both as its whole text and as its selected
        // text.
        QCOMPARE(recordedArgument("setAllText"), QString("old.htm"));
        QCOMPARE(recordedArgument("setSelectedText"), QString("old.htm"));
        // The folder above the one the library was loaded from.
        QString libFolder = folder->path();
        libFolder.chop(1);
        QCOMPARE(recordedArgument("setAppPath"), libFolder.left(libFolder.lastIndexOf('/') + 1));
    }

    void nestedFailuresLeaveTheBoxAsItWas_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("URL builder missing") << "TWBURL" << "Command3" << 2 << "Error can not open `TWBURL.DLL`";
        QTest::newRow("URL builder answers 3") << "" << "Command3" << 3 << "Don't Know What to Do with Builder Return!";
        QTest::newRow("URL builder answers 0") << "" << "Command3" << 0 << "";
        QTest::newRow("file dialog missing") << "TWcomdlg" << "Command8" << 0 << "Can't Open 'TWcomdlg.dll'";
        QTest::newRow("file dialog cancelled") << "" << "Command8" << 0 << "";
        QTest::newRow("help missing") << "TWhelp" << "Command13" << 0 << "Error can not open `TWhelp.DLL`";
    }
    void nestedFailuresLeaveTheBoxAsItWas()
    {
        QFETCH(QString, missing);
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Every component is provided except the one named missing; an empty name removes nothing.
        QStringList doubles = {"TWBURL", "TWcomdlg", "TWhelp"};
        doubles.removeAll(missing);
        useComponents(doubles);
        // code is the URL builder's scripted answer; with 0, or with 3, which also shows a
        // message, the box keeps its text.
        script(code, "http://x/");
        QString kept;
        bool open_ = false;
        open([&](QDialog* d) {
            combo(d, 1)->setEditText("keep.htm");
            d->setResult(-1);
            press(d, button.toLatin1());
            kept = combo(d, 1)->currentText();
            open_ = d->result() == -1;
            return int(QDialog::Rejected);
        });
        QCOMPARE(kept, QString("keep.htm"));
        QVERIFY(open_);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Each failure path must leave the busy state cleared.
        QVERIFY(!Busy::isBusy());
    }

    void fileButtonPutsALinkToTheChosenFile()
    {
        useComponents({"TWcomdlg"});
        // The chosen path contains a space, "#" and a non-ASCII letter.
        scriptFileChoice("/tmp/my pages/a#1 é.htm");
        QString url;
        open([&](QDialog* d) {
            press(d, "Command9");
            url = combo(d, 2)->currentText();
            return int(QDialog::Rejected);
        });
        // The link percent-encodes the space as %20, "#" as %23 and "é" as its UTF-8 bytes %C3%A9,
        // while the slashes are kept.
        QCOMPARE(url, QString("/tmp/my%20pages/a%231%20%C3%A9.htm"));
        // The recorded file-dialog arguments are joined by ", "; the title, filter and starting
        // folder come first, and the last one is compared as recorded.
        const QStringList args = recordedArgument("fileopen").split(", ");
        QCOMPARE(args.at(0), QString("File ?"));
        QCOMPARE(args.at(1), QString("All Files (*.*)|*.*"));
        QCOMPARE(args.at(2), AppPaths::homePath());
        QCOMPARE(args.last(), QString("7172"));
    }
};

TW_TEST_MAIN(TestFrameBuilder)
#include "test_framebuilder.moc"
