// The form builder (TWBForm.clsBuilder): its dialog driven through the dialog
// seam, the HTML of each element kind, the panels of the kinds, the contents
// grid and the whole form, the questions before closing, and the components
// it calls.
#include "tests/support/BuilderFixture.h"
#include "tests/support/SeamEvents.h"

#include "platform/AppPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace tw;
using tw::test::control;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
const QString kSkeleton = QStringLiteral("\r\n<!-- *** FORM *** -->\r\n<FORM ACTION=\"\" METHOD=\"\" ENCTYPE=\"\">\r\n"
                                         "<INPUT TYPE=\"\" NAME=\"\" VALUE=\"\">\r\n</FORM>\r\n<!-- ************* -->\r\n");

// The element fields by name; "Check1"/"chkCheckStatus" tick when "1";
// "Combo2 list" picks the entry of Combo2's list.
using Fields = QList<std::pair<QString, QString>>;

void fill(QDialog* d, const Fields& fields)
{
    for (const auto& [name, value] : fields) {
        if (name == "Combo2") {
            control<QComboBox>(d, "Combo2")->setEditText(value);
        } else if (name == "Combo2 list") {
            auto* box = control<QComboBox>(d, "Combo2");
            const int at = box->findText(value, Qt::MatchExactly);
            QVERIFY2(at >= 0, qPrintable(value));
            box->setCurrentIndex(at);
        } else if (name == "Check1" || name == "chkCheckStatus") {
            control<QCheckBox>(d, qPrintable(name))->setChecked(value == "1");
        } else {
            type(d, qPrintable(name), value);
        }
    }
}

QTableWidget* grid(QDialog* d) { return control<QTableWidget>(d, "Grid1"); }
QString cell(QDialog* d, int row, int column)
{
    const QTableWidgetItem* item = grid(d)->item(row, column);
    return item ? item->text() : QString();
}
bool shown(QDialog* d, const char* name) { return !control(d, name)->isHidden(); }
} // namespace

class TestFormBuilder : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    TestFormBuilder() : test::BuilderFixture("TWBForm", "<p>doc</p>", "sel") {}

private:

    // The HTML of one element: its kind's button, its fields, then "Insert Element".
    QString element(const QString& kind, const Fields& fields)
    {
        return open([&](QDialog* d) {
                   press(d, qPrintable(kind));
                   fill(d, fields);
                   press(d, "Command18");
                   return int(QDialog::Accepted);
               })
            .text;
    }

private slots:
    void init() { startCase(); }

    void opensWithItsLoadValues()
    {
        QStringList missing, tabs, encodings, wraps, headers;
        QString caption, title, encoding, wrap;
        int tab = -1, rows = -1;
        bool post = false, get = true, gridShown = true, anyDefault = true;
        QMap<QString, bool> visible;
        open([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            for (const char* name :
                 {"vsIndexTab1", "Picture1", "Picture2", "Picture3", "Frame5", "txtFormName", "Text7", "Command24",
                  "Command23", "Option1", "Option2", "Combo4", "Command22", "Frame1", "Frame2", "Frame4", "Label9",
                  "Command17", "Label12", "Command15", "Command18", "Frame3", "Label14", "List1", "Grid1", "Command21",
                  "Command19", "Command16", "Command2", "Command3", "Command1", "Command4", "Command9", "Command5",
                  "Command6", "Command13", "Command12", "Command14", "Command7", "Command8", "Command10", "Command11"})
                if (!d->findChild<QWidget*>(name))
                    missing << name;
            auto* tw = control<QTabWidget>(d, "vsIndexTab1");
            for (int i = 0; i < tw->count(); ++i)
                tabs << tw->tabText(i);
            tab = tw->currentIndex();
            auto* c4 = control<QComboBox>(d, "Combo4");
            for (int i = 0; i < c4->count(); ++i)
                encodings << c4->itemText(i);
            encoding = c4->currentText();
            auto* c2 = control<QComboBox>(d, "Combo2");
            for (int i = 0; i < c2->count(); ++i)
                wraps << c2->itemText(i);
            wrap = c2->currentText();
            post = control<QRadioButton>(d, "Option1")->isChecked();
            get = control<QRadioButton>(d, "Option2")->isChecked();
            gridShown = shown(d, "Grid1");
            rows = grid(d)->rowCount();
            for (int c = 0; c < grid(d)->columnCount(); ++c)
                headers << grid(d)->horizontalHeaderItem(c)->text();
            title = control<QLabel>(d, "Label9")->text();
            for (const char* f : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Check1", "Combo2",
                                  "chkCheckStatus"})
                visible[f] = shown(d, f);
            anyDefault = false;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                anyDefault = anyDefault || b->isDefault() || b->autoDefault();
            return int(QDialog::Rejected);
        });
        QCOMPARE(missing, QStringList());
        QCOMPARE(caption, QString("Form Builder|Formwiz"));
        QCOMPARE(tabs, (QStringList{"Form &Setup", "Form &Elements", "Form &Contents"}));
        QCOMPARE(tab, 0);
        QCOMPARE(encodings, (QStringList{"application/x-www-form-urlencoded", "multipart/form-data"}));
        QCOMPARE(encoding, QString());
        QCOMPARE(wraps, (QStringList{"DEFAULT", "VIRTUAL", "PHYSICAL"}));
        QCOMPARE(wrap, QString());
        QVERIFY(post && !get);
        QVERIFY(!gridShown);
        QCOMPARE(rows, 1);
        QCOMPARE(headers, (QStringList{"Item", "Type", "Name", "Default", "Length", "Size", "Rows", "Visible",
                                       "Multiple", "Wrap", "HTML"}));
        QCOMPARE(title, QString("Text Box"));
        const QMap<QString, bool> textBox = {{"Text1", true},  {"Text2", true},  {"Text3", true},
                                             {"Text4", true},  {"Text5", false}, {"Text6", false},
                                             {"Check1", false}, {"Combo2", false}, {"chkCheckStatus", false}};
        QCOMPARE(visible, textBox);
        QVERIFY(!anyDefault);
    }

    void enterAndEscapePressNothing()
    {
        bool stillOpen = false;
        const Result r = open([&](QDialog* d) {
            auto* name = control<QLineEdit>(d, "txtFormName");
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(name, Qt::Key_Enter);
            QTest::keyClick(name, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Escape);
            stillOpen = d->isVisible() && d->result() == 0;
            return int(QDialog::Rejected);
        });
        QVERIFY(stillOpen);
        QCOMPARE(r.code, 0);
    }

    void wholeFormAsSetUp()
    {
        QStringList items;
        int tab = -1;
        bool gridShown = false;
        QStringList listed;
        const Result r = open([&](QDialog* d) {
            type(d, "txtFormName", "f");
            control<QRadioButton>(d, "Option2")->click();
            type(d, "Text7", "/cgi");
            control<QComboBox>(d, "Combo4")->setCurrentIndex(1);
            press(d, "Command22");
            type(d, "Text1", "a");
            press(d, "Command17");
            press(d, "Command21");
            press(d, "Command10");
            press(d, "Command17");
            tab = control<QTabWidget>(d, "vsIndexTab1")->currentIndex();
            gridShown = shown(d, "Grid1");
            items << cell(d, 0, 0) << cell(d, 1, 0) << cell(d, 0, 1) << cell(d, 1, 3) << cell(d, 1, 8);
            auto* list = control<QListWidget>(d, "List1");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, QString("<FORM NAME=\"f\" METHOD=get ACTION=\"/cgi\" ENCTYPE=\"multipart/form-data\">\r\n"
                                 "<INPUT NAME=\"a\" TYPE=\"TEXT\">\r\n<INPUT TYPE=\"SUBMIT\" VALUE=\"Submit\">\r\n"
                                 "</FORM>\r\n"));
        QCOMPARE(items, (QStringList{" 1", " 2", "Text Box", "Submit", " 0"}));
        QCOMPARE(listed, (QStringList{"Text Box > <INPUT NAME=\"a\" TYPE=\"TEXT\">",
                                      "Submit Button > <INPUT TYPE=\"SUBMIT\" VALUE=\"Submit\">"}));
        QCOMPARE(tab, 2);
        QVERIFY(gridShown);
    }

    void formOpeningLine_data()
    {
        QTest::addColumn<Fields>("setup");
        QTest::addColumn<bool>("get");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as loaded") << Fields{} << false << "<FORM METHOD=post>\r\n\r\n</FORM>\r\n";
        QTest::newRow("get") << Fields{} << true << "<FORM METHOD=get>\r\n\r\n</FORM>\r\n";
        QTest::newRow("as typed") << Fields{{"txtFormName", " "}, {"Text7", "a\"b<&é>"}, {"Combo4", "text/x y"}}
                                  << false
                                  << "<FORM NAME=\" \" METHOD=post ACTION=\"a&quot;b<&é>\" ENCTYPE=\"text/x y\">\r\n\r\n"
                                     "</FORM>\r\n";
    }
    void formOpeningLine()
    {
        QFETCH(Fields, setup);
        QFETCH(bool, get);
        QFETCH(QString, expected);
        const Result r = open([&](QDialog* d) {
            for (const auto& [name, value] : setup) {
                if (name == "Combo4")
                    control<QComboBox>(d, "Combo4")->setEditText(value);
                else
                    type(d, qPrintable(name), value);
            }
            if (get)
                control<QRadioButton>(d, "Option2")->click();
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.text, expected);
        QVERIFY(messages().isEmpty()); // no element added, no question
    }

    void elementHtml_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text box empty") << "Command4" << Fields{} << "<INPUT TYPE=\"TEXT\">";
        // Max Length is the most characters taken, Size/Columns the width.
        QTest::newRow("text box MAXLENGTH and SIZE")
            << "Command4" << Fields{{"Text1", "n"}, {"Text2", "v"}, {"Text3", "60"}, {"Text4", "40"}}
            << "<INPUT NAME=\"n\" TYPE=\"TEXT\" VALUE=\"v\" MAXLENGTH=\"60\" SIZE=40>";
        QTest::newRow("text box width only") << "Command4" << Fields{{"Text4", "40"}} << "<INPUT TYPE=\"TEXT\" SIZE=40>";
        QTest::newRow("password MAXLENGTH and SIZE")
            << "Command7" << Fields{{"Text3", "60"}, {"Text4", "40"}}
            << "<INPUT TYPE=\"PASSWORD\" MAXLENGTH=\"60\" SIZE=40>";
        QTest::newRow("blank name is a name") << "Command6" << Fields{{"Text1", " "}}
                                              << "<INPUT NAME=\" \" TYPE=\"RADIO\">";
        QTest::newRow("text area")
            << "Command9"
            << Fields{{"Text1", "t"}, {"Text2", "d"}, {"Text3", "500"}, {"Text5", "4"}, {"Text4", "40"}, {"Combo2", "soft"}}
            << "<TEXTAREA NAME=\"t\" MAXLENGTH=\"500\" ROWS=4 COLS=40 WRAP=soft>d</TEXTAREA>";
        QTest::newRow("text area wrap from the list") << "Command9" << Fields{{"Combo2 list", "VIRTUAL"}}
                                                      << "<TEXTAREA WRAP=VIRTUAL></TEXTAREA>";
        QTest::newRow("text area physical wrap") << "Command9" << Fields{{"Text4", "60"}, {"Combo2 list", "PHYSICAL"}}
                                                 << "<TEXTAREA COLS=60 WRAP=PHYSICAL></TEXTAREA>";
        // The default text stands between the tags, where a browser shows it.
        QTest::newRow("text area default text only") << "Command9" << Fields{{"Text2", "a & <b> \"q\""}}
                                                     << "<TEXTAREA>a &amp; &lt;b&gt; \"q\"</TEXTAREA>";
        QTest::newRow("check box checked") << "Command5" << Fields{{"Text2", "y"}, {"chkCheckStatus", "1"}}
                                           << "<INPUT TYPE=\"CHECKBOX\" VALUE=\"y\" CHECKED>";
        QTest::newRow("dropdown")
            << "Command13" << Fields{{"Check1", "1"}, {"Text1", "s"}, {"Text5", "3"}, {"Text6", "2"}}
            << "<SELECT MULTIPLE NAME=\"s\" SIZE=2>\r\n<OPTION>\r\n<OPTION>\r\n<OPTION>\r\n</SELECT>";
        QTest::newRow("dropdown no rows") << "Command13" << Fields{} << "<SELECT>\r\n</SELECT>";
        QTest::newRow("image") << "Command12" << Fields{{"Text2", "v"}, {"Text4", "a b.gif"}}
                               << "<INPUT TYPE=\"IMAGE\" VALUE=\"v\" SRC=\"a b.gif\">";
        QTest::newRow("file") << "Command14" << Fields{{"Text1", "f"}} << "<INPUT NAME=\"f\" TYPE=\"FILE\">";
        QTest::newRow("hidden as typed") << "Command8" << Fields{{"Text1", "<&>"}, {"Text2", "\"é\""}}
                                         << "<INPUT NAME=\"<&>\" TYPE=\"HIDDEN\" VALUE=\"&quot;é&quot;\">";
        QTest::newRow("submit") << "Command10" << Fields{} << "<INPUT TYPE=\"SUBMIT\" VALUE=\"Submit\">";
        QTest::newRow("reset named") << "Command11" << Fields{{"Text1", "r"}}
                                     << "<INPUT NAME=\"r\" TYPE=\"RESET\" VALUE=\"Reset\">";
        // Hidden fields of a kind are still read: an earlier kind's tick.
        QTest::newRow("text box ignores ticks") << "Command4" << Fields{{"Check1", "1"}, {"chkCheckStatus", "1"}}
                                                << "<INPUT TYPE=\"TEXT\">";
    }
    void elementHtml()
    {
        QFETCH(QString, kind);
        QFETCH(Fields, fields);
        QFETCH(QString, expected);
        QCOMPARE(element(kind, fields), expected);
    }

    // The Rows text of a Dropdown List: lenient reading, half to even, 0..32766.
    void optionLines_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        QTest::newRow("0.5 to even") << "0.5" << 0;
        QTest::newRow("2.51") << "2.51" << 3;
        QTest::newRow("then letters") << "12abc" << 12;
        QTest::newRow("blanks inside") << " 1 2\t" << 12;
        QTest::newRow("exponent") << "1e1" << 10;
        QTest::newRow("bare exponent") << "7e" << 7;
        QTest::newRow("hex") << "&H1F" << 31;
        QTest::newRow("octal") << "&o17" << 15;
        QTest::newRow("largest") << "32766" << 32766;
        QTest::newRow("32767 clamped") << "32767" << 32766;
        QTest::newRow("1E9") << "1E9" << 32766;
        QTest::newRow("-1E9") << "-1E9" << 0;
        QTest::newRow("&HFFFFFFFF") << "&HFFFFFFFF" << 32766;
        QTest::newRow("10,000 digits") << QString(10000, '9') << 32766;
        QTest::newRow("1.5E+308") << "1.5E+308" << 32766;
        QTest::newRow("past double") << "1E999" << 32766;
        QTest::newRow("NaN") << "NaN" << 0;
    }
    void optionLines()
    {
        QFETCH(QString, rows);
        QFETCH(int, count);
        const QString html = element("Command13", {{"Text5", rows}});
        QVERIFY(html.startsWith("<SELECT>\r\n"));
        QVERIFY(html.endsWith("</SELECT>"));
        QCOMPARE(int(html.count("<OPTION>\r\n")), count);
        QCOMPARE(html.size(), 19 + count * 10);
    }

    void kindPanels_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownFields"); // of Text3..Text6, Check1, Combo2, chkCheckStatus
        QTest::addColumn<QString>("captions");    // Label4|Label8
        QTest::addColumn<QString>("preset");
        QTest::newRow("text box") << "Command4" << "Text Box" << "Text3 Text4" << "Size/Columns|Default Value" << "";
        QTest::newRow("text area") << "Command9" << "Text Area" << "Text3 Text4 Text5 Combo2"
                                   << "Size/Columns|Default Value" << "";
        QTest::newRow("check box") << "Command5" << "Check Box" << "chkCheckStatus" << "Size/Columns|Default Value"
                                   << "";
        QTest::newRow("radio") << "Command6" << "Radio Button" << "" << "Size/Columns|Default Value" << "";
        QTest::newRow("dropdown") << "Command13" << "Dropdown List" << "Text5 Text6 Check1"
                                  << "Size/Columns|Default Value" << "";
        QTest::newRow("image") << "Command12" << "Image" << "Text4" << "URL|Default Value" << "";
        QTest::newRow("file") << "Command14" << "File Transfer" << "" << "Size/Columns|Default Value" << "";
        QTest::newRow("password") << "Command7" << "Password" << "Text3 Text4" << "Size/Columns|Default Value" << "";
        QTest::newRow("hidden") << "Command8" << "Hidden" << "" << "Size/Columns|Default Value" << "";
        QTest::newRow("submit") << "Command10" << "Submit Button" << "" << "Size/Columns|Button Title" << "Submit";
        QTest::newRow("reset") << "Command11" << "Reset Button" << "" << "Size/Columns|Button Title" << "Reset";
    }
    void kindPanels()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, shownFields);
        QFETCH(QString, captions);
        QFETCH(QString, preset);
        QString gotTitle, gotCaptions, gotPreset, emptied;
        QStringList gotShown;
        bool nameShown = false;
        open([&](QDialog* d) {
            // Start from another kind with every field filled: the press empties them.
            press(d, "Command12");
            fill(d, {{"Text1", "a"}, {"Text2", "b"}, {"Text3", "c"}, {"Text4", "d"}, {"Text5", "e"}, {"Text6", "f"},
                     {"Combo2", "g"}});
            press(d, qPrintable(kind));
            gotTitle = control<QLabel>(d, "Label9")->text();
            for (const char* f : {"Text3", "Text4", "Text5", "Text6", "Check1", "Combo2", "chkCheckStatus"})
                if (shown(d, f))
                    gotShown << f;
            // A field shows and hides with its label.
            for (const auto& [f, l] : {std::pair{"Text3", "Label1"}, {"Text4", "Label4"}, {"Text5", "Label5"},
                                       {"Text6", "Label6"}, {"Combo2", "Label7"}})
                if (shown(d, f) != shown(d, l))
                    gotShown << QString("label of ") + f;
            gotCaptions = control<QLabel>(d, "Label4")->text() + "|" + control<QLabel>(d, "Label8")->text();
            gotPreset = textOf(d, "Text2");
            emptied = textOf(d, "Text1") + textOf(d, "Text3") + textOf(d, "Text4") + textOf(d, "Text5")
                      + textOf(d, "Text6") + control<QComboBox>(d, "Combo2")->currentText();
            nameShown = shown(d, "Text1") && shown(d, "Text2");
            return int(QDialog::Rejected);
        });
        QCOMPARE(gotTitle, title);
        QCOMPARE(gotShown.join(' '), shownFields);
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotPreset, preset);
        QCOMPARE(emptied, QString());
        QVERIFY(nameShown);
    }

    void ticksSurviveKindsAndReachTheGrid()
    {
        QString multiple, html;
        bool statusTicked = false, statusShown = true;
        open([&](QDialog* d) {
            press(d, "Command13");
            fill(d, {{"Check1", "1"}});
            press(d, "Command5");
            fill(d, {{"chkCheckStatus", "1"}});
            press(d, "Command4");
            statusShown = shown(d, "chkCheckStatus");
            press(d, "Command17");
            multiple = cell(d, 0, 8);
            html = cell(d, 0, 10);
            press(d, "Command5");
            statusTicked = control<QCheckBox>(d, "chkCheckStatus")->isChecked() && shown(d, "chkCheckStatus");
            return int(QDialog::Rejected);
        });
        QVERIFY(!statusShown);
        QCOMPARE(multiple, QString(" 1"));
        QCOMPARE(html, QString("<INPUT TYPE=\"TEXT\">"));
        QVERIFY(statusTicked);
    }

    void formWithAMultiLineElement()
    {
        QStringList rowCells;
        const Result r = open([&](QDialog* d) {
            press(d, "Command4");
            fill(d, {{"Text1", "t"}, {"Text3", "9"}});
            press(d, "Command17");
            press(d, "Command13");
            fill(d, {{"Text5", "2"}, {"Combo2", "x"}});
            press(d, "Command17");
            for (int c = 0; c < 11; ++c)
                rowCells << cell(d, 0, c);
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(rowCells, (QStringList{" 1", "Text Box", "t", "", "9", "", "", "", " 0", "",
                                        "<INPUT NAME=\"t\" TYPE=\"TEXT\" MAXLENGTH=\"9\">"}));
        QCOMPARE(r.text, QString("<FORM METHOD=post>\r\n<INPUT NAME=\"t\" TYPE=\"TEXT\" MAXLENGTH=\"9\">\r\n"
                                 "<SELECT>\r\n<OPTION>\r\n<OPTION>\r\n</SELECT>\r\n</FORM>\r\n"));
    }

    void insertElementReturnsOnlyTheCurrentOne()
    {
        const Result r = open([&](QDialog* d) {
            type(d, "Text1", "first");
            press(d, "Command17");
            type(d, "Text1", "second");
            press(d, "Command18");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, QString("<INPUT NAME=\"second\" TYPE=\"TEXT\">"));
        QVERIFY(messages().isEmpty());
    }

    // What marks the dialog changed, seen through "&Quick" and "&Cancel".
    void questionsBeforeClosing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("setup fields") << "setup" << false;
        QTest::newRow("check status") << "status" << false;
        QTest::newRow("kind press on empty fields") << "Command9" << false;
        QTest::newRow("typed name") << "Text1" << true;
        QTest::newRow("wrap typed") << "Combo2" << true;
        QTest::newRow("wrap typed by keys") << "wrap keys" << true;
        QTest::newRow("wrap picked by the arrow key") << "wrap arrow" << false;
        QTest::newRow("wrap picked from the list") << "wrap list" << false;
        QTest::newRow("multiple ticked") << "Check1" << true;
        QTest::newRow("submit preset") << "Command10" << true;
        QTest::newRow("add") << "Command17" << true;
    }
    void questionsBeforeClosing()
    {
        QFETCH(QString, action);
        QFETCH(bool, asks);
        auto act = [&](QDialog* d) {
            if (action == "setup") {
                type(d, "txtFormName", "n");
                type(d, "Text7", "u");
                control<QRadioButton>(d, "Option2")->click();
                control<QComboBox>(d, "Combo4")->setEditText("e");
            } else if (action == "status") {
                press(d, "Command5");
                control<QCheckBox>(d, "chkCheckStatus")->setChecked(true);
            } else if (action == "Text1") {
                type(d, "Text1", "x");
            } else if (action == "Combo2") {
                control<QComboBox>(d, "Combo2")->setEditText("w");
            } else if (action.startsWith("wrap ")) {
                press(d, "Command9");
                auto* wrap = control<QComboBox>(d, "Combo2");
                wrap->setFocus();
                if (action == "wrap keys") {
                    QTest::keyClicks(wrap, "OFF");
                } else if (action == "wrap arrow") {
                    QTest::keyClick(wrap, Qt::Key_Down);
                } else {
                    wrap->showPopup();
                    QAbstractItemView* view = wrap->view();
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(view->model()->index(1, 0)).center());
                }
                QVERIFY(!wrap->currentText().isEmpty());
            } else if (action == "Check1") {
                control<QCheckBox>(d, "Check1")->click();
            } else if (!action.isEmpty()) {
                press(d, qPrintable(action));
            }
        };
        for (const char* closer : {"Command2", "Command1"}) {
            const bool quick = QByteArray(closer) == "Command2";
            DialogSeam::clearEvents();
            bool keptAfterEnter = false;
            bool keptAfterNo = false;
            const Result r = open([&](QDialog* d) {
                int finishedCount = 0;
                connect(d, &QDialog::finished, d, [&] { ++finishedCount; });
                act(d);
                // Enter and No leave everything as it was.
                const int rows = grid(d)->rowCount();
                const QString name = textOf(d, "Text1");
                const auto kept = [&] {
                    return finishedCount == 0 && grid(d)->rowCount() == rows && textOf(d, "Text1") == name;
                };
                if (asks) {
                    press(d, closer);
                    keptAfterEnter = kept();
                }
                pressConfirming(d, closer, asks, [&] { keptAfterNo = kept(); });
                return int(QDialog::Accepted);
            });
            const QString question = quick ? "Lose all changes" : "Quit Form Builder ?";
            QCOMPARE(messages(), asks ? QStringList(3, question) : QStringList());
            if (asks) {
                QVERIFY(keptAfterEnter);
                QVERIFY(keptAfterNo);
                QCOMPARE(DialogSeam::events().value(1).title, QString("Are you sure ?"));
            }
            QCOMPARE(r.code, quick ? 2 : 0);
            if (quick)
                QCOMPARE(r.text, kSkeleton);
        }
    }

    void actionUrlFromComponents_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("stored") << "Command24" << "TWURLMAN" << 2 << "s.cgi" << QStringList{};
        QTest::newRow("stored cancelled") << "Command24" << "TWURLMAN" << 0 << "keep" << QStringList{};
        QTest::newRow("stored odd code") << "Command24" << "TWURLMAN" << 7 << "keep"
                                         << QStringList{"Don't Know What to Do with Builder Return!"};
        QTest::newRow("stored missing") << "Command24" << "" << 0 << "keep"
                                        << QStringList{"Error can not open `TWURLMAN.DLL`"};
        QTest::newRow("file") << "Command23" << "TWcomdlg" << 0 << "/tmp/cgi%20bin/a.pl" << QStringList{};
        QTest::newRow("file missing") << "Command23" << "" << 0 << "keep" << QStringList{"Can't Open 'TWcomdlg.dll'"};
    }
    void actionUrlFromComponents()
    {
        QFETCH(QString, button);
        QFETCH(QString, library);
        QFETCH(int, code);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        useComponents(library.isEmpty() ? QStringList{} : QStringList{library});
        script(code, "s.cgi");
        scriptFileChoice("/tmp/cgi bin/a.pl");
        QString after;
        open([&](QDialog* d) {
            type(d, "Text7", "keep");
            press(d, qPrintable(button));
            after = textOf(d, "Text7");
            return int(QDialog::Rejected);
        });
        QCOMPARE(after, field);
        QCOMPARE(messages(), shown);
        QVERIFY(!Busy::isBusy());
        if (library == "TWcomdlg")
            QCOMPARE(recordedLog().value(0), "clsComDlg.fileopen(Picture ?, All File Types|*.*, "
                                                 + AppPaths::homePath() + ", " + recordedLog().value(0).section(", ", 3, 3)
                                                 + ", 7172)");
        if (library == "TWURLMAN")
            QCOMPARE(recordedLog().mid(0, 4), (QStringList{"clsPicker.setAppPath(/opt/tarnwick/)",
                                                           "clsPicker.setAllText(<p>doc</p>)",
                                                           "clsPicker.setSelectedText(sel)", "clsPicker.openPicker()"}));
    }

    void previewsAndHelp()
    {
        useComponents({"TWprevw", "TWhelp"});
        open([&](QDialog* d) {
            type(d, "Text1", "e");
            press(d, "Command15");
            press(d, "Command16");
            press(d, "Command19");
            return int(QDialog::Rejected);
        });
        const QStringList log = recordedLog();
        QCOMPARE(log.value(0), QString("clsPreview.setAllText(<INPUT NAME=\"e\" TYPE=\"TEXT\">)"));
        QVERIFY(log.value(1).startsWith("clsPreview.openPreview(/"));
        QCOMPARE(log.value(2), QString("clsPreview.setAllText(<FORM METHOD=post>\r\n\r\n</FORM>\r\n)"));
        QCOMPARE(log.value(4), QString("clsHelp.openHtmlHelp(/opt/tarnwick/help/290.htm)"));
        useComponents();
        open(pressing({"Command15", "Command19"}));
        QCOMPARE(messages(), (QStringList{"Error can not open `TWprevw.DLL`", "Error can not open `TWhelp.DLL`"}));
        QVERIFY(!Busy::isBusy());
    }

    void manyAddsStillAssemble()
    {
        QString last;
        const Result r = open([&](QDialog* d) {
            for (int i = 1; i <= 5000; ++i) {
                type(d, "Text1", QString::number(i));
                press(d, "Command17");
            }
            last = cell(d, 4999, 0);
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(last, QString(" 5000"));
        QCOMPARE(int(r.text.count("\r\n")), 5002);
        QVERIFY(r.text.contains("\r\n<INPUT NAME=\"5000\" TYPE=\"TEXT\">\r\n</FORM>\r\n"));
    }
};

QTEST_MAIN(TestFormBuilder)
#include "test_formbuilder.moc"
