// The table builder (TWBTable.clsBuilder): its dialog driven through the
// dialog seam, the table text it hands back, its TARN2001 settings, and the
// colour picker, help viewer and preview it calls.
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/BuilderClient.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>

using namespace tw;
using tw::test::messages;

namespace {
const QString kAppPath = QStringLiteral("/opt/tarnwick/");
const QString kCrLf = QStringLiteral("\r\n");
const QString kQuick = QStringLiteral("<table>\r\n<tr><td><!|!></td></tr>\r\n</table>");
// Fill value the swatch shows when no colour is stored. Wrapping the unsigned literal in int()
// keeps the same bits in a signed int, so it compares equal to the negative int that fill() reads
// back.
constexpr int kWindowBackground = int(0x80000005u);

// The live dialog's controls, found by their names.
struct Table {
    // The dialog the seam hands to the answer callback. Every other member is looked up under it
    // by object name and is null when no child has that name and type.
    QDialog* d;
    QTableWidget* grid;
    QLineEdit* rows;
    QLineEdit* columns;
    QLineEdit* border;
    QCheckBox* background;
    QCheckBox* hasBorder;
    // The colour shape. Its colour is kept as an int in the "fillColor" property, not in a
    // palette, which is why fill() and the tests read and write that property.
    QWidget* swatch;
    QPlainTextEdit* contents;

    // A missing control leaves its pointer null instead of failing here. The first-opening test
    // turns any null into "a field" in its missing list.
    explicit Table(QDialog* dialog)
        : d(dialog),
          grid(d->findChild<QTableWidget*>("grid")),
          rows(d->findChild<QLineEdit*>("txtRows")),
          columns(d->findChild<QLineEdit*>("txtColumns")),
          border(d->findChild<QLineEdit*>("txtBorder")),
          background(d->findChild<QCheckBox*>("chkBackground")),
          hasBorder(d->findChild<QCheckBox*>("chkBorder")),
          swatch(d->findChild<QWidget*>("Shape1")),
          contents(d->findChild<QPlainTextEdit*>("txtContents"))
    {
    }
    // Clicks the named button, and the click's handlers run before this returns. An unknown name
    // stops the whole run with qFatal, so no later check runs against the wrong dialog.
    void press(const char* name) const
    {
        auto* b = d->findChild<QPushButton*>(QLatin1String(name));
        if (!b)
            qFatal("no button %s", name);
        b->click();
    }
    // toInt() gives 0 when the property is absent, so a swatch without fillColor reads as 0.
    int fill() const { return swatch->property("fillColor").toInt(); }
    QString cell(int r, int c) const
    {
        // Cells never written have no item and read as empty text, so untouched cells compare
        // equal to "".
        const QTableWidgetItem* item = grid->item(r, c);
        return item ? item->text() : QString();
    }
    // Selects the cell as the keys do, and types its contents ("\n" presses Enter).
    void type(int r, int c, const QString& text) const
    {
        // Selecting first makes the dialog load that cell into the contents box. selectAll then
        // lets the first typed key replace the old text instead of appending to it.
        grid->setCurrentCell(r, c);
        contents->selectAll();
        // With empty text the loop below types nothing, so Delete is pressed to clear the selected
        // old text.
        if (text.isEmpty())
            QTest::keyClick(contents, Qt::Key_Delete);
        for (QChar ch : text) {
            // A newline is sent as a Return key press rather than as a character, so the box
            // reacts as it would to a user pressing Enter.
            if (ch == '\n')
                QTest::keyClick(contents, Qt::Key_Return);
            else
                QTest::keyClicks(contents, QString(ch));
        }
    }
    // The cells painted in the selection colours.
    QList<QPoint> highlighted() const
    {
        // Points are (column, row), the order the _data tables use. Items with no background of
        // their own never match the Highlight colour.
        QList<QPoint> cells;
        const QColor selection = grid->palette().color(QPalette::Highlight);
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c); item && item->background().color() == selection)
                    cells << QPoint(c, r);
        return cells;
    }
    void clickCell(int r, int c) const
    {
        // Clicks the centre of the cell on the viewport, the widget that takes the grid's mouse
        // input. The cell has to be on screen, or visualRect is empty.
        const QRect rect = grid->visualRect(grid->model()->index(r, c));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

// Builds the body the builder writes for untouched cells. For example, emptyRows(2, 3) gives two
// lines of "<tr><td></td><td></td><td></td></tr>", each ending in CRLF.
QString emptyRows(int rows, int columns)
{
    QString html;
    for (int r = 0; r < rows; ++r)
        html += "<tr>" + QString("<td></td>").repeated(columns) + "</tr>" + kCrLf;
    return html;
}

QString setting(QLatin1StringView key)
{
    // "<unset>" tells a missing key apart from an empty one, which is how the tests prove that
    // nothing was written.
    return Settings::get(keys::appTable, keys::secTable, key, QStringLiteral("<unset>"));
}

} // namespace

// Each test opens a fresh builder through open(), drives its dialog from a callback, then checks
// the return type, return text, stored settings and messages. init() resets components, settings,
// seam events, the busy flag and the recorder before every test.
class TestTableBuilder : public QObject {
    Q_OBJECT
    test::TestEnv env;
    std::unique_ptr<test::ComponentFolder> folder;
    // Kept as a member so that returnText() and returnType can still be read after open() returns.
    std::unique_ptr<QObject> builder;

    // Opens the dialog; `act` works it and answers what the seam hands back
    // (QDialog::Rejected stands for the close box). Answers the result code.
    int open(const std::function<int(Table&)>& act)
    {
        // A new builder is made on every call, so anything that survives from one opening to the
        // next (return text, settings) lives outside the builder object.
        builder = Components::create("TWBTable.clsBuilder");
        if (!builder)
            qFatal("TWBTable.clsBuilder cannot be created");
        builderclient::setAppPath(builder.get(), kAppPath);
        builderclient::setAllText(builder.get(), "<p>document</p>");
        builderclient::setSelectedText(builder.get(), "");
        // The callback is registered before openBuilder because the dialog is shown and answered
        // inside openBuilder. Capturing act by reference is fine because it runs before open()
        // returns.
        DialogSeam::answerDialog([&act](QDialog* d) {
            Table t(d);
            return act(t);
        });
        builderclient::openBuilder(builder.get());
        // Tests expect 0 after the close box or cmdCancel, and 2 after Command3 or cmdQuick.
        return builderclient::returnType(builder.get()).value.toInt();
    }
    QString returnText() { return builderclient::returnText(builder.get()).value.toString(); }

    // Which of the components the table builder calls are present.
    void useComponents(bool picker, bool help, bool preview)
    {
        folder.reset();
        folder = std::make_unique<test::ComponentFolder>();
        // The real TWBTable and the TWRecBuilder double are always present, and recorder() depends
        // on the double. The other three doubles are left out when their flag is false, so the
        // builder has to report that it cannot open them.
        folder->add("TWBTable").addDouble("TWRecBuilder");
        if (picker)
            folder->addDouble("TWColour");
        if (help)
            folder->addDouble("TWhelp");
        if (preview)
            folder->addDouble("TWprevw");
        // Called last, after every add, so the folder is in use only in its final form.
        folder->use();
    }
    std::unique_ptr<QObject> recorder()
    {
        // Each call makes a new instance, yet the tests read calls and scripted replies through
        // it. The recording therefore outlives an instance, and init() resets it explicitly.
        return Components::create("TWRecBuilder.clsBuilder");
    }

    // Replaces the settings file by hand, as a user with an editor would.
    void writeSettingsFile(const QByteArray& ini)
    {
        // Flush first, then write the raw bytes, then reset. reset() makes the next read load from
        // the hand-made file instead of from values read before.
        Settings::flush(); // nothing pending may land on the hand-made file
        const QString path = Settings::filePath(keys::appTable);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        Settings::reset();
    }

private slots:
    void init()
    {
        useComponents(false, false, false);
        // Removing the section makes setting() answer "<unset>" unless the test itself writes a
        // key.
        Settings::removeSection(keys::appTable, keys::secTable);
        DialogSeam::clearEvents();
        Busy::clear();
        // Skipped when create gives null.
        if (auto r = recorder())
            Components::call(r.get(), "resetRecording");
    }

    // Runs first: nothing from an earlier use.
    void firstOpeningStartsFromDefaultsAndTheCloseBoxGivesNothing()
    {
        QString caption;
        QStringList missing;
        int rows = 0, columns = 0;
        QString rowsText, columnsText, borderText, contents;
        // The flags start true and fill starts at 0, the opposite of what is expected. A callback
        // that never reaches the reads then fails the checks instead of passing by default.
        bool backgroundTicked = true, borderTicked = true;
        int fill = 0;
        const int code = open([&](Table& t) {
            caption = t.d->windowTitle() + "|" + t.d->objectName();
            // Every control the dialog is expected to carry, listed by object name.
            for (const char* name : {"shpTop", "imgIcon", "lblHeader", "lblBuilderTitle", "imgDown", "cmdDelRow",
                                     "cmdAddRow", "cmdDelCol", "cmdAddCol", "cmdChoose", "cmdDelBorder",
                                     "cmdAddBorder", "cmdRefresh", "cmdHelp", "cmdPreview", "cmdQuick", "Command3",
                                     "cmdCancel"})
                if (!t.d->findChild<QWidget*>(name))
                    missing << name;
            if (!t.grid || !t.rows || !t.columns || !t.border || !t.background || !t.hasBorder || !t.swatch
                || !t.contents)
                missing << "a field";
            else {
                // Everything is read inside the callback because the dialog is no longer there
                // once open() returns.
                rows = t.grid->rowCount();
                columns = t.grid->columnCount();
                rowsText = t.rows->text();
                columnsText = t.columns->text();
                borderText = t.border->text();
                backgroundTicked = t.background->isChecked();
                borderTicked = t.hasBorder->isChecked();
                fill = t.fill();
                contents = t.contents->toPlainText();
            }
            return int(QDialog::Rejected);
        });
        QCOMPARE(missing, QStringList());
        QCOMPARE(caption, QString("Table Builder|frmBuilder"));
        QCOMPARE(rows, 3);
        QCOMPARE(columns, 3);
        // This is the three box texts joined together: rows "3", columns "3" and border "1".
        QCOMPARE(rowsText + columnsText + borderText, QString("331"));
        QVERIFY(!backgroundTicked && !borderTicked);
        QCOMPARE(fill, kWindowBackground);
        QCOMPARE(contents, QString());
        QCOMPARE(code, 0);
        QCOMPARE(returnText(), QString());
        // The close box writes no settings at all.
        QCOMPARE(setting(keys::tableRows), QString("<unset>"));
    }

    void versionClassCarriesTheLibraryVersion()
    {
        auto version = Components::create("TWBTable.clsDLLVersion");
        QVERIFY(version);
        QCOMPARE(Components::value(version.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(version.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(version.get(), "dllRevision").toInt(), 58);
        QCOMPARE(Components::value(version.get(), "dllAlive").toBool(), true);
    }

    void toDocHandsBackTheTable_data()
    {
        // Border width starts at 1, so 0 steps writes width 1 and -1 writes width 0.
        QTest::addColumn<int>("borderSteps"); // ">" (positive) or "<" (negative) presses
        QTest::addColumn<bool>("borderTick");
        QTest::addColumn<bool>("backgroundTick");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QStringList>("cells"); // "row,column=text"
        QTest::addColumn<QString>("expected");

        QTest::newRow("at once") << 0 << false << false << kWindowBackground << QStringList{}
                                 << "<table>" + kCrLf + emptyRows(3, 3) + "</table>";
        // The colour int holds red in its low byte, then green, then blue, while the hex text
        // lists red first. For example, 0x000000FF gives #FF0000 and 0x00FF8000 gives #0080FF.
        QTest::newRow("border 1, white") << 0 << true << true << 0x00FFFFFF << QStringList{}
                                         << "<table border=1 bgcolor=#FFFFFF>" + kCrLf + emptyRows(3, 3) + "</table>";
        QTest::newRow("red") << 0 << false << true << 0x000000FF << QStringList{}
                             << "<table bgcolor=#FF0000>" + kCrLf + emptyRows(3, 3) + "</table>";
        QTest::newRow("mixed colour") << 0 << false << true << 0x00FF8000 << QStringList{}
                                      << "<table bgcolor=#0080FF>" + kCrLf + emptyRows(3, 3) + "</table>";
        // A ticked border with width 0 still writes the attribute, as border=0.
        QTest::newRow("border 0") << -1 << true << false << 0 << QStringList{}
                                  << "<table border=0>" + kCrLf + emptyRows(3, 3) + "</table>";
        // An unticked border writes no attribute, but the width 3 that two presses give is still
        // stored.
        QTest::newRow("border unticked") << 2 << false << false << 0 << QStringList{}
                                         << "<table>" + kCrLf + emptyRows(3, 3) + "</table>";
        // The window-background default is written as the light default, white.
        QTest::newRow("default colour") << 0 << false << true << kWindowBackground << QStringList{}
                                        << "<table bgcolor=#FFFFFF>" + kCrLf + emptyRows(3, 3) + "</table>";
        // Cell text goes out unescaped ("a<b", "x & y"), leading and trailing spaces are kept, and
        // an Enter inside a cell becomes CRLF.
        QTest::newRow("cells as typed")
            << 0 << false << false << 0 << QStringList{"0,0=a<b", "1,1=x & y", "2,2=one\ntwo", "0,2= sp "}
            << "<table>" + kCrLf + "<tr><td>a<b</td><td></td><td> sp </td></tr>" + kCrLf
                   + "<tr><td></td><td>x & y</td><td></td></tr>" + kCrLf
                   + "<tr><td></td><td></td><td>one\r\ntwo</td></tr>" + kCrLf + "</table>";
    }
    void toDocHandsBackTheTable()
    {
        QFETCH(int, borderSteps);
        QFETCH(bool, borderTick);
        QFETCH(bool, backgroundTick);
        QFETCH(int, colour);
        QFETCH(QStringList, cells);
        QFETCH(QString, expected);
        int fill = 0;
        const int code = open([&](Table& t) {
            for (int i = 0; i < qAbs(borderSteps); ++i)
                t.press(borderSteps > 0 ? "cmdAddBorder" : "cmdDelBorder");
            // The tick is set after the presses because a width change ticks the border box, as
            // arrowButtons checks. Setting it here makes the row's value the one that counts.
            t.hasBorder->setChecked(borderTick);
            t.swatch->setProperty("fillColor", colour);
            t.background->setChecked(backgroundTick);
            for (const QString& cell : cells) {
                const int eq = cell.indexOf('=');
                const QStringList at = cell.left(eq).split(',');
                t.type(at[0].toInt(), at[1].toInt(), cell.mid(eq + 1));
            }
            // Read just before Command3 so that the stored BgColour can be compared with what the
            // swatch held.
            fill = t.fill();
            t.press("Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(returnText(), expected);
        QCOMPARE(setting(keys::tableRows), QString("3"));
        QCOMPARE(setting(keys::tableColumns), QString("3"));
        // The width is stored even when the tick is clear. For example, "border unticked" stores 1
        // + 2 = 3.
        QCOMPARE(setting(keys::tableBorderWidth), QString::number(1 + borderSteps));
        // The colour is stored even when the background tick is clear.
        QCOMPARE(setting(keys::tableBgColour), QString::number(fill));
        QCOMPARE(messages(), QStringList());
    }

    void quickHandsBackTheSkeletonAndWritesNothing()
    {
        // The added row and the typed cell are ignored: cmdQuick always hands back kQuick and
        // writes no settings.
        const int code = open([](Table& t) {
            t.press("cmdAddRow");
            t.type(1, 1, "ignored");
            t.press("cmdQuick");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(returnText(), kQuick);
        QCOMPARE(setting(keys::tableRows), QString("<unset>"));
    }

    void cancelHandsBackNothingAndKeepsTheLastText()
    {
        // This opening leaves kQuick as the return text. The next open() makes a new builder that
        // must still report it after a cancel.
        open([](Table& t) { t.press("cmdQuick"); return int(QDialog::Accepted); });
        int finished = 0;
        const int code = open([&](Table& t) {
            QSignalSpy spy(t.d, &QDialog::finished);
            t.press("cmdAddCol");
            t.press("cmdCancel");
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        // cmdCancel ends the dialog by itself, and finished is emitted exactly once.
        QCOMPARE(finished, 1);
        QCOMPARE(code, 0);
        QCOMPARE(returnText(), kQuick);
        QCOMPARE(setting(keys::tableColumns), QString("<unset>"));
        QCOMPARE(messages(), QStringList());
    }

    void theNextOpeningStartsFromTheLastToDoc()
    {
        useComponents(true, false, false);
        auto r = recorder();
        // The picker double is scripted to answer type 3 (colour chosen) with 0x00336699, so
        // cmdChoose takes that colour and ticks the background.
        Components::call(r.get(), "scriptReturnColour", {0x00336699});
        Components::call(r.get(), "scriptReturnType", {3});
        open([](Table& t) {
            t.press("cmdAddRow");
            t.press("cmdAddRow");
            t.press("cmdDelCol");
            t.press("cmdAddBorder");
            t.press("cmdAddBorder");
            t.press("cmdChoose");
            t.type(0, 0, "kept?");
            t.press("Command3");
            return int(QDialog::Accepted);
        });
        // The presses give 3+2 = 5 rows, 3-1 = 2 columns and width 1+2 = 3. Colour 0x00336699 has
        // red 99, green 66 and blue 33, so it is written #996633.
        QCOMPARE(returnText(), "<table border=3 bgcolor=#996633>" + kCrLf + "<tr><td>kept?</td><td></td></tr>" + kCrLf
                                   + emptyRows(4, 2) + "</table>");
        QString state;
        open([&](Table& t) {
            state = QString("%1x%2 %3 %4 %5%6 %7")
                        .arg(t.grid->rowCount())
                        .arg(t.grid->columnCount())
                        .arg(t.rows->text() + "/" + t.columns->text() + "/" + t.border->text())
                        .arg(t.fill())
                        .arg(t.hasBorder->isChecked())
                        .arg(t.background->isChecked())
                        .arg(t.cell(0, 0));
            return int(QDialog::Rejected);
        });
        // Only the sizes, the width and the colour carry over. Both ticks come back clear (printed
        // as "00") and cell (0,0) comes back empty.
        QCOMPARE(state, QString("5x2 5/2/3 %1 00 ").arg(0x00336699));
    }

    void arrowButtons_data()
    {
        QTest::addColumn<QString>("key");
        // The text stored under key before the dialog opens, so the dialog starts from it.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("borderTicked");
        // The limits are 1 to 999 for rows, 1 to 99 for columns and 0 to 99 for the border. A
        // press at a limit changes nothing.
        QTest::newRow("rows up") << "Rows" << "3" << "cmdAddRow" << "txtRows" << "4" << false;
        QTest::newRow("rows down at 1") << "Rows" << "1" << "cmdDelRow" << "txtRows" << "1" << false;
        QTest::newRow("columns down") << "Columns" << "3" << "cmdDelCol" << "txtColumns" << "2" << false;
        QTest::newRow("columns down at 1") << "Columns" << "1" << "cmdDelCol" << "txtColumns" << "1" << false;
        QTest::newRow("rows up at the limit") << "Rows" << "999" << "cmdAddRow" << "txtRows" << "999" << false;
        QTest::newRow("columns up at the limit") << "Columns" << "99" << "cmdAddCol" << "txtColumns" << "99" << false;
        // A press that changes the width ticks the border box. A press that is refused at 0 leaves
        // the box unticked.
        QTest::newRow("border up ticks") << "Border Width" << "1" << "cmdAddBorder" << "txtBorder" << "2" << true;
        QTest::newRow("border down ticks") << "Border Width" << "1" << "cmdDelBorder" << "txtBorder" << "0" << true;
        QTest::newRow("border down at 0 leaves the tick") << "Border Width" << "0" << "cmdDelBorder" << "txtBorder"
                                                          << "0" << false;
        QTest::newRow("border up at the limit") << "Border Width" << "99" << "cmdAddBorder" << "txtBorder" << "99"
                                                << false;
    }
    void arrowButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(bool, borderTicked);
        // Written before open() so the dialog starts from this value.
        Settings::set(keys::appTable, keys::secTable, key, stored);
        QString after;
        bool ticked = false;
        int rows = 0, columns = 0;
        QString rowsText, columnsText;
        open([&](Table& t) {
            t.press(qPrintable(button));
            after = t.d->findChild<QLineEdit*>(box)->text();
            ticked = t.hasBorder->isChecked();
            rows = t.grid->rowCount();
            columns = t.grid->columnCount();
            rowsText = t.rows->text();
            columnsText = t.columns->text();
            return int(QDialog::Rejected);
        });
        QCOMPARE(after, value);
        QCOMPARE(ticked, borderTicked);
        // Whatever the press did, the grid's size has to match the texts in the boxes.
        QCOMPARE(QString::number(rows), rowsText);
        QCOMPARE(QString::number(columns), columnsText);
    }

    void removingTheSelectedLastRowOrColumnMovesTheSelection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPoint>("selected"); // column, row
        QTest::addColumn<QPoint>("after");
        // Points are (column, row). Removing the last column while (2,1) is selected moves the
        // selection to (1,1); when a different column is selected, it stays where it is.
        QTest::newRow("last column") << "cmdDelCol" << QPoint(2, 1) << QPoint(1, 1);
        QTest::newRow("last row") << "cmdDelRow" << QPoint(1, 2) << QPoint(1, 1);
        QTest::newRow("another column") << "cmdDelCol" << QPoint(0, 2) << QPoint(0, 2);
    }
    void removingTheSelectedLastRowOrColumnMovesTheSelection()
    {
        QFETCH(QString, button);
        QFETCH(QPoint, selected);
        QFETCH(QPoint, after);
        QList<QPoint> painted;
        QString shown;
        open([&](Table& t) {
            // "stays" is typed into the target cell first and "dropped" last, so the cell to be
            // removed is the current one when the button is pressed.
            t.type(after.y(), after.x(), "stays");
            t.type(selected.y(), selected.x(), "dropped");
            t.press(qPrintable(button));
            painted = t.highlighted();
            shown = t.contents->toPlainText();
            // cmdQuick accepts the dialog without writing settings, so nothing is left for later
            // tests.
            t.press("cmdQuick");
            return int(QDialog::Accepted);
        });
        QCOMPARE(painted, QList<QPoint>{after});
        // When the selection moves, the box shows the new cell's text "stays"; when it does not
        // move, the box still shows "dropped".
        QCOMPARE(shown, QString(selected == after ? "dropped" : "stays"));
    }

    void typingEditsTheSelectedCellAndClickingSelectsAnother()
    {
        QStringList seen;
        QList<QPoint> paintedFirst, paintedSecond;
        QString shownOnReturn;
        QString kept;
        bool focusInContents = false;
        open([&](Table& t) {
            // Real mouse clicks need a shown, exposed window. If the window never appears, the
            // callback gives up with Rejected and the checks below fail.
            t.d->show();
            if (!QTest::qWaitForWindowExposed(t.d))
                return int(QDialog::Rejected);
            t.clickCell(0, 1);
            // Also passes when no widget has focus at all.
            focusInContents = t.contents->hasFocus() || QApplication::focusWidget() == nullptr;
            paintedFirst = t.highlighted();
            for (QChar ch : QString("ab")) {
                QTest::keyClicks(t.contents, QString(ch));
                // Each key updates the cell at once, so the cell reads "a" and then "ab".
                seen << t.cell(0, 1);
            }
            QTest::keyClick(t.contents, Qt::Key_Return);
            QTest::keyClicks(t.contents, "c");
            // Clicking row 2, column 0 moves the highlight to QPoint(0, 2) and loads that cell's
            // empty text into the box.
            t.clickCell(2, 0);
            paintedSecond = t.highlighted();
            seen << t.contents->toPlainText();
            t.clickCell(0, 1);
            shownOnReturn = t.contents->toPlainText();
            kept = t.cell(0, 1);
            return int(QDialog::Rejected);
        });
        QVERIFY(focusInContents);
        QCOMPARE(paintedFirst, QList<QPoint>{QPoint(1, 0)});
        QCOMPARE(seen, (QStringList{"a", "ab", ""}));
        QCOMPARE(paintedSecond, QList<QPoint>{QPoint(0, 2)});
        QCOMPARE(shownOnReturn, QString("ab\nc"));
        // The box shows a plain newline, while the cell keeps CRLF.
        QCOMPARE(kept, QString("ab\r\nc"));
    }

    void aCellTakesAnyTextWithoutBreakingTheDialog()
    {
        // The text is 20000 copies of markup, an entity, a tab and two Unicode format characters,
        // followed by a NUL and "end". None of it may be changed or escaped.
        const QString big = QString("<td>&amp;\t\u00a0\u202e").repeated(20000) + QChar(0) + "end";
        int code = 0;
        code = open([&](Table& t) {
            t.grid->setCurrentCell(1, 0);
            t.contents->setPlainText(big);
            // Moving the selection away and back commits the box text to row 1, column 0 before
            // Command3 builds the table.
            t.grid->setCurrentCell(0, 0);
            t.grid->setCurrentCell(1, 0);
            t.press("Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QVERIFY(returnText().contains("<tr><td>" + big + "</td><td></td><td></td></tr>"));
    }

    void handEditedSettingsAreClamped_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("sizes"); // rows/columns/border as the boxes show them
        QTest::addColumn<int>("fill");
        // The keys are written exactly as they appear in the file, with the space in the border
        // key percent-encoded.
        QTest::newRow("negative") << QByteArray("[Table]\nRows=-5\nColumns=-1\nBorder%20Width=-3\nBgColour=-1\n")
                                  << "1/1/0" << kWindowBackground;
        QTest::newRow("huge") << QByteArray("[Table]\nRows=99999999999999999999\nColumns=1e308\n"
                                            "Border%20Width=100000\nBgColour=16777216\n")
                              << "999/99/99" << kWindowBackground;
        // Text that is not a number gives the defaults 3/3/1.
        QTest::newRow("not numbers") << QByteArray("[Table]\nRows=abc\nColumns=\nBorder%20Width=x1\nBgColour=red\n")
                                     << "3/3/1" << kWindowBackground;
        QTest::newRow("fractions and blanks")
            << QByteArray("[Table]\nRows=2.6\nColumns=\" 4 \"\nBorder%20Width=2.4\nBgColour=255\n") << "3/4/2" << 255;
        QTest::newRow("not finite") << QByteArray("[Table]\nRows=inf\nColumns=nan\nBorder%20Width=-inf\n") << "3/3/1"
                                    << kWindowBackground;
        QTest::newRow("another system colour")
            << QByteArray("[Table]\nBgColour=-2147483640\n") << "3/3/1" << int(0x80000008u);
    }
    void handEditedSettingsAreClamped()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, sizes);
        QFETCH(int, fill);
        writeSettingsFile(ini);
        QString shown;
        QString grid;
        int shownFill = 0;
        const int code = open([&](Table& t) {
            shown = t.rows->text() + "/" + t.columns->text() + "/" + t.border->text();
            grid = QString("%1/%2").arg(t.grid->rowCount()).arg(t.grid->columnCount());
            shownFill = t.fill();
            // The border is ticked so that the width appears in the opening tag, which the
            // startsWith check below reads.
            t.hasBorder->setChecked(true);
            t.press("Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(shown, sizes);
        // section() keeps the "rows/columns" part of sizes.
        QCOMPARE(grid, sizes.section('/', 0, 1));
        QCOMPARE(shownFill, fill);
        QCOMPARE(code, 2);
        const QStringList n = sizes.split('/');
        QVERIFY(returnText().startsWith("<table border=" + n[2] + ">"));
        // Each row writes exactly one <tr>, so the count equals the clamped row number.
        QCOMPARE(returnText().count("<tr>"), n[0].toInt());
        // What goes back to the file is the clamped value.
        QCOMPARE(setting(keys::tableRows) + "/" + setting(keys::tableColumns) + "/" + setting(keys::tableBorderWidth),
                 sizes);
        QCOMPARE(setting(keys::tableBgColour), QString::number(fill));
    }

    void colourPicker_data()
    {
        QTest::addColumn<bool>("present");
        // The return type the picker double is scripted to give. Only 3 takes the colour and ticks
        // the background; 0 changes nothing; any other code shows a message.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("fill");
        QTest::newRow("missing") << false << 0 << "Error can not open `TWColour.DLL`" << false << 0x000000FF;
        QTest::newRow("chosen") << true << 3 << "" << true << 0x0000FF00;
        QTest::newRow("cancelled") << true << 0 << "" << false << 0x000000FF;
        QTest::newRow("odd code") << true << 2 << "Don't Know What to Do with Builder Return!" << false << 0x000000FF;
    }
    void colourPicker()
    {
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, ticked);
        QFETCH(int, fill);
        // The stored colour 255 is the value setMyColour has to receive, as text.
        Settings::set(keys::appTable, keys::secTable, keys::tableBgColour, QStringLiteral("255"));
        useComponents(present, false, false);
        auto r = recorder();
        Components::call(r.get(), "scriptReturnType", {code});
        Components::call(r.get(), "scriptReturnColour", {0x0000FF00});
        bool tickAfter = true;
        int fillAfter = 0;
        int finished = -1;
        bool busy = true;
        open([&](Table& t) {
            QSignalSpy spy(t.d, &QDialog::finished);
            t.press("cmdChoose");
            finished = spy.count();
            busy = Busy::isBusy();
            tickAfter = t.background->isChecked();
            fillAfter = t.fill();
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        // Choosing a colour must neither close the table dialog nor leave the busy flag set.
        QCOMPARE(finished, 0);
        QVERIFY(!busy);
        QCOMPARE(tickAfter, ticked);
        QCOMPARE(fillAfter, fill);
        if (!present)
            return;
        // The required call order on the picker. getReturnColour is called only when the type is
        // 3.
        QStringList expected{"setAppPath", "setMyColour", "openPicker", "getReturnType"};
        if (code == 3)
            expected << "getReturnColour";
        QCOMPARE(Components::value(r.get(), "calls").toStringList(), expected);
        QCOMPARE(Components::value(r.get(), "lastArgument", {"setAppPath"}).toString(), kAppPath);
        QCOMPARE(Components::value(r.get(), "lastArgument", {"setMyColour"}).toString(), QString("255"));
    }

    // The real picker: its OK gives the table the colour chosen in it.
    void realPickerGivesItsColour()
    {
        folder.reset();
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBTable").add("TWColour");
        folder->use();
        QString shown;
        int fillAfter = 0;
        open([&](Table& t) {
            // Set inside the first callback, this handler answers the picker dialog that cmdChoose
            // opens.
            DialogSeam::answerDialog([&](QDialog* picker) {
                shown = picker->objectName();
                picker->findChild<QLineEdit*>("Text3_1")->setText("128");
                picker->findChild<QPushButton*>("OK")->click();
                return int(QDialog::Accepted);
            });
            t.press("cmdChoose");
            fillAfter = t.fill();
            return int(QDialog::Rejected);
        });
        QCOMPARE(shown, QStringLiteral("frmColourPicker"));
        // 128 << 8 is 0x8000. The field set to 128 has to come out as the middle (green) byte of
        // the fill.
        QCOMPARE(fillAfter & 0x00FF00, 128 << 8);
    }

    // The page never takes the desktop's colours: on a dark desktop the
    // default background is still written white, ticked as it is or taken
    // through the picker (which starts from white and hands it back).
    void theDefaultColourIsWhiteOnADarkDesktop_data()
    {
        QTest::addColumn<bool>("throughThePicker");
        QTest::newRow("ticked") << false;
        QTest::newRow("Choose, OK") << true;
    }
    void theDefaultColourIsWhiteOnADarkDesktop()
    {
        QFETCH(bool, throughThePicker);
        // The dark palette is set for the whole application. The scope guard puts the original
        // back even when a QCOMPARE returns early.
        const QPalette original = QApplication::palette();
        const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
        QPalette dark = original;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            dark.setColor(role, QColor(0x24, 0x24, 0x24));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xE6, 0xE6, 0xE6));
        QApplication::setPalette(dark);

        folder.reset();
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBTable").add("TWColour");
        folder->use();
        int pickerStart = -1;
        const int code = open([&](Table& t) {
            if (throughThePicker) {
                DialogSeam::answerDialog([&](QDialog* picker) {
                    // The picker's Text4 field must start at 0xFFFFFF (16777215) and not at the
                    // dark window colour.
                    pickerStart = picker->findChild<QLineEdit*>("Text4")->text().toInt();
                    picker->findChild<QPushButton*>("OK")->click();
                    return int(QDialog::Accepted);
                });
                t.press("cmdChoose");
            } else {
                t.background->setChecked(true);
            }
            t.press("Command3");
            return int(QDialog::Accepted);
        });
        QCOMPARE(code, 2);
        QCOMPARE(returnText(), "<table bgcolor=#FFFFFF>" + kCrLf + emptyRows(3, 3) + "</table>");
        if (throughThePicker)
            QCOMPARE(pickerStart, 0xFFFFFF);
    }

    void helpAndPreview_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        // Each entry is one expected line of the help or preview double's call log, after %1 and
        // %2 are replaced.
        QTest::addColumn<QStringList>("log"); // "%1" stands for the folder of the library, "%2" for the table
        QTest::newRow("help missing") << "cmdHelp" << false << "Error can not open `TWhelp.DLL`" << QStringList{};
        QTest::newRow("help") << "cmdHelp" << true << "" << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/265.htm)"};
        QTest::newRow("preview missing") << "cmdPreview" << false << "Error can not open `TWprevw.DLL`"
                                         << QStringList{};
        QTest::newRow("preview") << "cmdPreview" << true << ""
                                 << QStringList{"clsPreview.setAllText(%2)", "clsPreview.openPreview(%1)"};
    }
    void helpAndPreview()
    {
        QFETCH(QString, button);
        QFETCH(bool, present);
        QFETCH(QString, message);
        QFETCH(QStringList, log);
        // Only the component behind the pressed button is loaded, and only when present is true.
        useComponents(false, present && button == "cmdHelp", present && button == "cmdPreview");
        int finished = -1;
        open([&](Table& t) {
            QSignalSpy spy(t.d, &QDialog::finished);
            t.type(0, 0, "x<y");
            // Ticked with the default width 1, so the preview gets "<table border=1>".
            t.hasBorder->setChecked(true);
            t.press(qPrintable(button));
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        // Neither help nor preview ends the table dialog.
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        const QString table = "<table border=1>" + kCrLf + "<tr><td>x<y</td><td></td><td></td></tr>" + kCrLf
                              + emptyRows(2, 3) + "</table>";
        QStringList expected;
        for (const QString& line : log)
            expected << QString(line).replace("%1", folder->path()).replace("%2", table);
        auto r = recorder();
        QCOMPARE(Components::value(r.get(), "callLog").toStringList(), expected);
        // Neither help nor preview sets a return type; the close box leaves 0.
        QCOMPARE(builderclient::returnType(builder.get()).value.toInt(), 0);
    }
};

TW_TEST_MAIN(TestTableBuilder)
#include "test_tablebuilder.moc"
