// The toolbox's Tags tab: its load against good and broken databases, the
// rows of a tag and the start tag they build, the buttons, the description
// pane, the edit-tag command's fill, the Edit More dialog, and the colour
// popup and pick list.
#include "tests/support/ComponentFolder.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandDispatcher.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/commandbars/CommandBarControl.h"
#include "tools/ColourCode.h"
#include "tools/EditMoreDialog.h"
#include "tools/TagPalette.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

using namespace tw;
using tw::test::messages;

namespace {

const QStringList kSchema = {
    "CREATE TABLE tblHTMLTags(TagName TEXT COLLATE NOCASE, Description TEXT, \"Closing tag\" TEXT)",
    "CREATE TABLE tblAttributes(HTMLTag TEXT COLLATE NOCASE, Attribute TEXT COLLATE NOCASE, Equals TEXT, "
    "TypeCode REAL, Description TEXT, TypeValue TEXT, \"default\" INTEGER)",
    "CREATE TABLE tblColors(Name TEXT COLLATE NOCASE, Code TEXT)",
    "CREATE TABLE tblCharacters(Code INTEGER, HTMLCode TEXT, Description TEXT)",
};

// font: rows stored out of name order, one with a Null Equals; BR: no
// attributes; odd: the Null cases.
const QStringList kRows = {
    "INSERT INTO tblHTMLTags VALUES ('font', 'Font face and size', '/font'), ('BR', NULL, NULL), "
    "('odd', 'Odd records', '/odd')",
    "INSERT INTO tblAttributes VALUES "
    "('FONT', 'size', '=', 2, 'Size', '1|2|3', 0), "
    "('font', 'face', '=\"', 1, 'Face', 'string', 0), "
    "('font', 'Zattr', NULL, 1, NULL, 'string', 0), "
    "('font', 'color', '=\"', 15, 'Colour', 'color', 0), "
    "('odd', NULL, '=', 1, 'nameless', 'string', 0), "
    "('odd', 'frac', '=', 15.5, 'fraction', 'a||b', 0), "
    "('odd', 'nocode', '=', NULL, 'no code', 'ignored', 0)",
    "INSERT INTO tblColors VALUES ('black', '000000')",
    "INSERT INTO tblCharacters VALUES (38, '&amp', 'ampersand')",
};

void makeDatabase(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("tagpalette-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The part of a load message before its description.
QStringList loadFailures()
{
    QStringList heads;
    for (const QString& m : messages())
        heads << m.left(m.indexOf(QLatin1String(" - ")));
    return heads;
}

} // namespace

class TestTagPalette : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    std::unique_ptr<test::ComponentFolder> folder;
    QString fixtureFolder;

    // ---- a palette of its own on a program folder of the test's making ----
    std::unique_ptr<TagPalette> standalone(const QStringList& statements, bool customDb = false,
                                           const QByteArray& rawDatabase = {})
    {
        fixtureFolder = test::freshFolder(env, QStringLiteral("program"));
        if (!rawDatabase.isEmpty())
            test::writeBytes(fixtureFolder + "tarnsrc.db", rawDatabase);
        else if (!statements.isEmpty())
            makeDatabase(fixtureFolder + "tarnsrc.db", statements);
        if (customDb)
            makeDatabase(fixtureFolder + "Custom.db", {"CREATE TABLE tblCustom(Custom_ID INTEGER)"});
        test::setFact(&ProgramFacts::appPath, fixtureFolder);
        AppPaths::setAppPath(fixtureFolder);
        DialogSeam::startScript();
        DialogSeam::clearEvents();
        auto p = std::make_unique<TagPalette>();
        p->resize(300, 420);
        return p;
    }
    static void choose(TagPalette* p, const QString& item)
    {
        const int index = p->cmbotags->findText(item, Qt::MatchFixedString);
        QVERIFY2(index >= 0, qPrintable(item));
        p->cmbotags->setCurrentIndex(index);
        p->goFill();
    }
    static int rowNamed(TagPalette* p, const QString& name)
    {
        for (int i = 1; i < p->rowCount(); ++i)
            if (p->row(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // ---- the program's own palette ----
    TagPalette* palette() const
    {
        return qobject_cast<TagPalette*>(shell.main()->toolWindow(QStringLiteral("frmFloatTags")));
    }
    // The pending fill has run.
    void settle()
    {
        QTRY_VERIFY(!palette()->fillPending());
    }
    DocumentWindow* openDocument(const QString& text)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = false;
        return w;
    }
    QString documentText() const { return activeDocument()->txtTextNew->text(); }
    // The program's palette after EDITTAG in the tag at column 4 of a new
    // document holding text; the toolbox stays open after To Doc.
    TagPalette* editTagOf(const QString& text)
    {
        if (!shell.start({.scripted = true}))
            return nullptr;
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        openDocument(text);
        activeDocument()->setSel(4, 0, 4, 0);
        shell->runmacro("EDITTAG");
        settle();
        return palette();
    }
    // F8 with the caret at offset of the active document's text.
    void editTagAt(qsizetype offset)
    {
        const QString text = documentText();
        const int line = int(text.left(offset).count(QLatin1Char('\n')));
        const int column = int(offset - (text.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1));
        activeDocument()->setSel(column, line, column, line);
        shell->runmacro("EDITTAG");
        settle();
    }
    // Just after the "<" of every start tag of a page without "<" in its values.
    static QList<qsizetype> startTags(const QString& text)
    {
        QList<qsizetype> at;
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            const char16_t next = text.at(i + 1).unicode();
            if (text.at(i) == u'<' && ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')))
                at << i + 1;
        }
        return at;
    }
    void usePicker()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->addDouble("TWColour").use();
        Components::call(Components::create("TWColour.clsPicker").get(), "resetRecording");
    }
    void scriptPicker(int code, int colour)
    {
        auto r = Components::create("TWColour.clsPicker");
        Components::call(r.get(), "scriptReturnType", {code});
        Components::call(r.get(), "scriptReturnColour", {colour});
    }

private slots:
    void cleanup()
    {
        DialogSeam::stopScript();
        DialogSeam::clearEvents();
        folder.reset();
        shell.end();
        test::resetProgramState();
        AppPaths::setAppPath(QString::fromUtf8(TW_PROGRAM_DIR));
    }

    // ---------------------------------------------------------------- load

    void loadReportsEachFailingStep_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("customDb");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<int>("tags");
        const QString custom = "Error in Form_Load '16:Custom Tags': 3024";
        const QStringList noDatabase = {"Error in Form_Load '10:Open Recordset': 91",
                                        "Error in Form_Load '11:Open Recordset 2': 91",
                                        "Error in Form_Load '15:Add Tags': 91"};
        QTest::newRow("all there") << "good" << true << QStringList{} << 3;
        QTest::newRow("no snippet database") << "good" << false << QStringList{custom} << 3;
        QTest::newRow("no tag database")
            << "missing" << true << QStringList{"Error in Form_Load '9:Open Database': 3024"} + noDatabase << 0;
        QTest::newRow("not a database")
            << "garbage" << false << QStringList{"Error in Form_Load '9:Open Database': 3343"} + noDatabase + QStringList{custom}
            << 0;
        QTest::newRow("a table missing")
            << "notable" << true << QStringList{"Error in Form_Load '9:Open Database': 3343"} + noDatabase << 0;
        QTest::newRow("no colours")
            << "nocolours" << true << QStringList{"Error in Form_Load '11:Open Recordset 2': 3021"} << 3;
    }
    void loadReportsEachFailingStep()
    {
        QFETCH(QString, database);
        QFETCH(bool, customDb);
        QFETCH(QStringList, failures);
        QFETCH(int, tags);
        QStringList statements = kSchema + kRows;
        if (database == "missing" || database == "garbage")
            statements.clear();
        else if (database == "notable")
            statements = kSchema.mid(0, 3);
        else if (database == "nocolours")
            statements.removeAt(kSchema.size() + 2);

        QFile::remove(AppPaths::userDataPath() + "Custom.db");
        const QByteArray raw = database == "garbage" ? QByteArray(4096, 'x') : QByteArray();
        auto p = standalone(statements, customDb, raw);

        QCOMPARE(loadFailures(), failures);
        QCOMPARE(p->cmbotags->count(), tags);
        // Nothing is ever created: neither database, nor a per-user copy.
        QCOMPARE(QFileInfo::exists(fixtureFolder + "tarnsrc.db"), database != "missing");
        QCOMPARE(QFileInfo::exists(AppPaths::userDataPath() + "Custom.db"), customDb);
        QFile::remove(AppPaths::userDataPath() + "Custom.db");
        if (tags > 0) {
            // "<BODY>" is not in the fixture: nothing is chosen, no fill armed.
            QCOMPARE(p->cmbotags->currentIndex(), -1);
            QVERIFY(!p->fillPending());
        }
    }

    // ---------------------------------------------------------------- rows

    void rowsFollowTheRecords()
    {
        auto p = standalone(kSchema + kRows, true);
        choose(p.get(), "<font>");
        QCOMPARE(p->attrs(), 4);
        QStringList names;
        for (int i = 1; i < p->rowCount(); ++i) {
            names << p->row(i).name;
            QVERIFY(!p->row(i).Check1->isChecked());
            QVERIFY(p->row(i).Text1->text().isEmpty());
        }
        QCOMPARE(names, (QStringList{"color", "face", "size", "zattr"}));
        // Kinds: colour row with swatch and button, text row bare, pick list with button.
        QVERIFY(p->row(1).Label7 && p->row(1).choice);
        QVERIFY(!p->row(2).Label7 && !p->row(2).choice);
        QVERIFY(!p->row(3).Label7 && p->row(3).choice);
        QCOMPARE(p->row(4).description, QString("Description not available"));
        QCOMPARE(p->row(4).Label15->text(), QString());
        QCOMPARE(p->Label2->text(), QString("Font face and size"));

        // Null records: a row without a name, a fraction is a pick list,
        // a Null TypeCode drops the TypeValue.
        choose(p.get(), "<odd>");
        QCOMPARE(p->attrs(), 3);
        QCOMPARE(p->row(1).name, QString());
        QVERIFY(p->row(2).kind == RowKind::PickList);
        QVERIFY(p->row(3).kind == RowKind::PickList);
        QCOMPARE(p->row(3).typeValue, QString());
        QVERIFY(rowKindOf(std::nullopt) == RowKind::PickList);
        QVERIFY(rowKindOf(15.0) == RowKind::Colour);
        QVERIFY(rowKindOf(99.0) == RowKind::Text);
        QVERIFY(rowKindOf(2.0) == RowKind::PickList);
    }

    void startTagFromRows_data()
    {
        QTest::addColumn<QStringList>("values"); // color, face, size, zattr, misc
        QTest::addColumn<QList<int>>("tickOrder");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing ticked") << QStringList{"", "", "", "", ""} << QList<int>{} << false << "<font>";
        QTest::newRow("quoted and unquoted, trimmed")
            << QStringList{"", " Arial ", "3", "", ""} << QList<int>{} << false << "<font face=\"Arial\" size=3>";
        QTest::newRow("ticked without value is bare") << QStringList{"", "", "", "", ""} << QList<int>{1, 3} << false
                                                      << "<font color size>";
        QTest::newRow("Null Equals puts the value after the name")
            << QStringList{"", "", "", "v", ""} << QList<int>{} << false << "<font zattrv>";
        QTest::newRow("row order, not tick order; misc last as typed")
            << QStringList{"", "", "", "", "x=1  "} << QList<int>{3, 1, 0} << false << "<font color size x=1  >";
        QTest::newRow("tag case follows the moment")
            << QStringList{"", "Arial", "", "", ""} << QList<int>{} << true << "<FONT FACE=\"Arial\">";
        const QString odd = QStringLiteral("a\"b<c>d'e");
        // As typed, but a double quote inside the double quotes, which would
        // end the value early.
        QTest::newRow("values go in as typed") << QStringList{"", odd, "", "", ""} << QList<int>{} << false
                                               << "<font face=\"a&quot;b<c>d'e\">";
        // A row that writes no quotes keeps those typed and quotes a value
        // that would end early or break the tag.
        QTest::newRow("unquoted row keeps typed quotes") << QStringList{"", "", "\"3\"", "", ""} << QList<int>{}
                                                         << false << "<font size=\"3\">";
        QTest::newRow("unquoted row quotes a blank") << QStringList{"", "", " a b ", "", ""} << QList<int>{} << false
                                                     << "<font size=\"a b\">";
        QTest::newRow("unquoted row quotes = < > and quotes")
            << QStringList{"", "", "a=\"b\"<>", "", ""} << QList<int>{} << false << "<font size=\"a=&quot;b&quot;<>\">";
    }
    void startTagFromRows()
    {
        QFETCH(QStringList, values);
        QFETCH(QList<int>, tickOrder);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        auto p = standalone(kSchema + kRows, true);
        choose(p.get(), "<font>");
        for (int i = 0; i < values.size(); ++i)
            p->row(i < 4 ? i + 1 : 0).Text1->setText(values[i]);
        for (int i : tickOrder)
            p->row(i).Check1->setChecked(true);
        optionsStore().setCapitalTags(upper);
        p->consthtml();
        QCOMPARE(p->curhtmlstr(), expected);
    }

    // The bare tag for a tag without records; 100,000 characters go in whole.
    void startTagEdgeCases()
    {
        auto p = standalone(kSchema + kRows, true);
        choose(p.get(), "<font>");
        const QString big = QString(100000, QLatin1Char('w'));
        p->row(2).Text1->setText(big);
        p->consthtml();
        QCOMPARE(p->curhtmlstr(), "<font face=\"" + big + "\">");
        choose(p.get(), "<BR>");
        QCOMPARE(p->attrs(), 0);
        // The misc row still shows, for attributes of the user's own.
        QVERIFY(p->row(0).Text1->isVisibleTo(p.get()));
        QVERIFY(p->row(0).Check1->isVisibleTo(p.get()));
        p->consthtml();
        QCOMPARE(p->curhtmlstr(), QString("<br>"));
        p->row(0).Text1->setText("class=x");
        p->consthtml();
        QCOMPARE(p->curhtmlstr(), QString("<br class=x>"));
    }

    // ---------------------------------------------------------------- colours and choices

    void colourFromHexCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("after");
        QTest::newRow("hash") << "#FF8000" << 0x0080FFu << "FF8000";
        QTest::newRow("no hash, lower case") << "ff8000" << 0x0080FFu << "ff8000";
        QTest::newRow("too short") << "#FF80" << 0u << "FF80";
        QTest::newRow("hash alone") << "#" << 0u << "";
        QTest::newRow("not hex") << "#GGGGGG" << 0u << "GGGGGG";
        QTest::newRow("one pair not hex") << "10GG30" << 0x300010u << "10GG30";
        QTest::newRow("a megabyte") << QString(1 << 20, QLatin1Char('F')) << 0u << QString(1 << 20, QLatin1Char('F'));
    }
    void colourFromHexCases()
    {
        QFETCH(QString, text);
        QFETCH(uint, colour);
        QFETCH(QString, after);
        QCOMPARE(uint(colourFromHex(text)), colour);
        QCOMPARE(text, after);
    }

    void pickListCases_data()
    {
        QTest::addColumn<QString>("typeValue");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("two") << "yes|no" << QStringList{"yes", "no"};
        QTest::newRow("closing bar") << "path|url|" << QStringList{"path", "url"};
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("bar alone") << "|" << QStringList{""};
        QTest::newRow("two bars in a row") << "a||b" << QStringList{"a", "", "b"};
    }
    void pickListCases()
    {
        QFETCH(QString, typeValue);
        QFETCH(QStringList, items);
        QString text = typeValue;
        QCOMPARE(pickListItems(text), items);
        QVERIFY(text.endsWith('|'));
        QString many;
        for (int i = 0; i < 10000; ++i)
            many += QString::number(i) + '|';
        QCOMPARE(pickListItems(many).size(), 10000);
    }

    // A colour row's swatch follows its text; the popup writes a swatch's
    // code and closes; the pick list writes its item.
    void popupsWriteTheRow()
    {
        auto p = standalone(kSchema + kRows, true);
        p->show();
        choose(p.get(), "<font>");
        const TagPalette::Row& colour = p->row(1);
        colour.Text1->setText("#FF8000");
        QVERIFY(colour.Check1->isChecked());
        QCOMPARE(colour.Label7->palette().color(QPalette::Window), QColor(255, 128, 0));
        colour.Text1->setText("#FF80");
        QCOMPARE(colour.Label7->palette().color(QPalette::Window), QColor(Qt::black));

        colour.choice->click();
        QVERIFY(p->colourpicker->isVisible());
        QCOMPARE(p->curindex(), 1);
        // Hover: the swatch under the mouse loses its border and shows in the preview.
        auto* swatch = p->findChild<QLabel*>("Label5_13");
        auto* other = p->findChild<QLabel*>("Label5_4");
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(other, &enter);
        QApplication::sendEvent(swatch, &enter);
        QCOMPARE(swatch->frameShape(), QFrame::NoFrame);
        QCOMPARE(other->frameShape(), QFrame::Box);
        QCOMPARE(p->Label8->text(), QString("#008080"));
        QTest::mousePress(swatch, Qt::LeftButton);
        QCOMPARE(colour.Text1->text(), QString("#008080"));
        QVERIFY(!p->colourpicker->isVisible());
        // A second click on the button of an open popup closes it.
        colour.choice->click();
        QVERIFY(p->colourpicker->isVisible());
        colour.choice->click();
        QVERIFY(!p->colourpicker->isVisible());

        const TagPalette::Row& size = p->row(3);
        size.choice->click();
        QVERIFY(p->picklist->isVisible());
        QCOMPARE(p->List5->count(), 3);
        emit p->List5->itemClicked(p->List5->item(1));
        QCOMPARE(size.Text1->text(), QString("2"));
        QVERIFY(size.Check1->isChecked());
        QVERIFY(!p->picklist->isVisible());
    }

    // "More": the picker starts from the preview's colour; its answer
    // goes into the row; the user swatches reload whatever it answered.
    void moreOpensThePicker_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("chosen") << 3 << "#563412" << QStringList{};
        QTest::newRow("cancelled") << 0 << "#FF8000" << QStringList{};
        QTest::newRow("unknown answer") << 2 << "#FF8000"
                                        << QStringList{"Don't Know What to Do with Builder Return!"};
        QTest::newRow("no picker") << -1 << "#FF8000" << QStringList{"Error can not open `TWColour.DLL`"};
    }
    void moreOpensThePicker()
    {
        QFETCH(int, code);
        QFETCH(QString, value);
        QFETCH(QStringList, shown);
        auto p = standalone(kSchema + kRows, true);
        if (code >= 0) {
            usePicker();
            scriptPicker(code, 0x123456);
        } else {
            folder = std::make_unique<test::ComponentFolder>();
            folder->use();
        }
        int reloads = 0;
        userColourSwatches() = [&reloads](const UserColours&) { ++reloads; };
        choose(p.get(), "<font>");
        p->row(1).Text1->setText("#FF8000");
        p->row(1).choice->click();
        DialogSeam::clearEvents();
        QTest::mousePress(p->btnmore, Qt::LeftButton);
        userColourSwatches() = nullptr;

        QCOMPARE(p->row(1).Text1->text(), value);
        QCOMPARE(messages(), shown);
        QCOMPARE(reloads, code >= 0 ? 1 : 0);
        if (code >= 0) {
            auto r = Components::create("TWColour.clsPicker");
            QCOMPARE(Components::value(r.get(), "lastArgument", {"setMyColour"}).toInt(), 0x0080FF);
        }
    }

    // ---------------------------------------------------------------- in the program

    // "<a>": its attributes in name order, unticked and empty; typing in a
    // box ticks and selects the row, emptying it unticks it.
    void choosingATagListsItsAttributes()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        QVERIFY(p);
        settle();
        QCOMPARE(p->cmbotags->currentText(), QString("<body>"));
        p->cmbotags->setCurrentIndex(p->cmbotags->findText("<a>"));
        settle();
        QStringList names;
        for (int i = 1; i < p->rowCount(); ++i) {
            names << p->row(i).name;
            QVERIFY(!p->row(i).Check1->isChecked());
            QVERIFY(p->row(i).Text1->text().isEmpty());
        }
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(names, sorted);
        QVERIFY(names.contains("href"));

        const int href = rowNamed(p, "href");
        p->row(href).Text1->setText("x");
        QVERIFY(p->row(href).Check1->isChecked());
        QCOMPARE(p->curindex(), href);
        QCOMPARE(p->Label1->text(), QString("href"));
        p->row(href).Text1->setText("");
        QVERIFY(!p->row(href).Check1->isChecked());

        // Typing "b" chooses the first tag that begins with b.
        QTest::keyClick(p->cmbotags, 'b');
        QString first;
        for (int i = 0; i < p->cmbotags->count() && first.isEmpty(); ++i)
            if (p->cmbotags->itemText(i).startsWith("<b"))
                first = p->cmbotags->itemText(i);
        QCOMPARE(p->cmbotags->currentText(), first);
        QVERIFY(p->fillPending());
        settle();

        // A change of the tag case rebuilds the rows in the new case.
        optionsStore().setCapitalTags(true);
        QVERIFY(p->fillPending());
        settle();
        QCOMPARE(p->row(1).name, p->row(1).name.toUpper());
        QCOMPARE(p->cmbotags->currentText(), first);
    }

    // "To &Doc" replaces the selection and then closes the toolbox when so
    // set; "&Preview", "Clipboard" and the tooltips give the same text.
    void buttonsGiveTheStartTag_data()
    {
        QTest::addColumn<bool>("closeToolbox");
        QTest::newRow("toolbox closes") << true;
        QTest::newRow("toolbox stays") << false;
    }
    void buttonsGiveTheStartTag()
    {
        QFETCH(bool, closeToolbox);
        QVERIFY(shell.start({.scripted = true}));
        optionsStore().update([closeToolbox](Options& o) { o.closeToolbox = closeToolbox; });
        TagPalette* p = palette();
        settle();
        // No document: nothing happens.
        p->Command3->click();
        QVERIFY(messages().isEmpty());

        DocumentWindow* w = openDocument("one TWO three");
        w->setSel(4, 0, 7, 0);
        shell->runmacro("TOOLBOX|ON");
        p->cmbotags->setCurrentIndex(p->cmbotags->findText("<font>"));
        settle();
        p->row(rowNamed(p, "size")).Text1->setText("3");
        QString previewed;
        tagPalettePreview() = [&previewed](QString& text) { previewed = text; };
        p->Command2->click();
        p->Command1->click();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(p->Command3, &enter);
        p->Command3->click();

        QCOMPARE(documentText(), QString("one <font size=3> three"));
        QCOMPARE(getSelText(), QString("<font size=3>"));
        QVERIFY(w->dirty);
        QCOMPARE(previewed, QString("<font size=3>"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("<font size=3>"));
        QCOMPARE(p->Command3->toolTip(), QString("<font size=3>"));
        QCOMPARE(shell.main()->bars()->bandVisible("Toolbox"), !closeToolbox);
    }

    // Tab, Enter and Down go to the next row, Up to the one before; not past the ends.
    void keysMoveBetweenRows()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        settle();
        const int last = p->attrs();
        QVERIFY(last > 2);
        const struct {
            int from;
            Qt::Key key;
            int to;
        } cases[] = {{0, Qt::Key_Down, 1}, {1, Qt::Key_Return, 2}, {2, Qt::Key_Tab, 3}, {3, Qt::Key_Up, 2},
                     {last, Qt::Key_Down, last}, {last, Qt::Key_Return, last}, {0, Qt::Key_Up, 0}};
        for (const auto& c : cases) {
            p->goclick(c.from);
            QTest::keyClick(p->row(c.from).Text1, c.key);
            QCOMPARE(p->curindex(), c.to);
        }
    }

    // "Hide <<" stores the option at once; a restart keeps the pane closed.
    void descriptionPaneIsRemembered()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        QCOMPARE(p->cmdHide->text(), QString("Hide <<"));
        const int open = p->Picture3->height();
        p->cmdHide->click();
        QCOMPARE(Settings::get(programFacts().strREGENTRY, keys::secOptions, keys::showDescription), QString("False"));
        QCOMPARE(p->cmdHide->text(), QString("Show >>"));
        QVERIFY(p->Picture3->height() < open);
        QVERIFY(!p->Label1->isVisibleTo(p));

        shell.end();
        QVERIFY(shell.start({.scripted = true}));
        QCOMPARE(palette()->cmdHide->text(), QString("Show >>"));
        palette()->cmdHide->click();
        QCOMPARE(Settings::get(programFacts().strREGENTRY, keys::secOptions, keys::showDescription), QString("True"));
    }

    // Double-clicking a value opens Edit More with it; OK writes it back
    // (ticking or unticking), anything else leaves the row.
    void editMoreWritesTheValueBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("value");
        QTest::newRow("ok") << "longer value" << true << "longer value";
        QTest::newRow("ok, emptied") << "" << true << "";
        QTest::newRow("cancel") << "ignored" << false << "start";
        QTest::newRow("the marker reads as cancel") << "VELMOR278723CANCEL" << true << "start";
    }
    void editMoreWritesTheValueBack()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, value);
        auto p = standalone(kSchema + kRows, true);
        choose(p.get(), "<font>");
        QLineEdit* box = p->row(2).Text1;
        box->setText("start");
        QString shownWith;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* more = qobject_cast<EditMoreDialog*>(d);
            shownWith = more->txtInformation->text();
            // Enter and Escape do nothing.
            QTest::keyClick(more->txtInformation, Qt::Key_Return);
            QTest::keyClick(more->txtInformation, Qt::Key_Escape);
            more->txtInformation->setText(typed);
            (ok ? more->cmdClose : more->cmdCancel)->click();
            return d->result();
        });
        QTest::mouseDClick(box, Qt::LeftButton);
        QCOMPARE(shownWith, QString("start"));
        QCOMPARE(box->text(), value);
        QCOMPARE(p->row(2).Check1->isChecked(), !value.isEmpty());
    }

    // The Help buttons' pages and captions; "Tag &Help" opens the tag's page.
    void helpButtons()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        settle();
        QCOMPARE(p->cmdHelp->text(), QString("&Help"));
        p->cmdHelp->click();
        QCOMPARE(lastHelpContext(), 130);
        p->cmdwizard->click();
        QVERIFY2(lastHelpPage().endsWith("/help/body"), qPrintable(lastHelpPage()));
        shell.end();

        QVERIFY(shell.start({.scripted = true, .arguments = {"+DEVHELP"}}));
        QCOMPARE(palette()->cmdHelp->text(), QString("&Help 130"));
        QCOMPARE(EditMoreDialog("").btnHelp->text(), QString("&Help 185"));
    }

    void editMoreDialogItself()
    {
        EditMoreDialog d("abc");
        QCOMPARE(d.objectName(), QString("frmEditMore"));
        QCOMPARE(d.txtInformation->selectedText(), QString("abc"));
        QCOMPARE(d.strReturn(), kEditMoreCancel);
        d.show();
        QTest::keyClick(d.txtInformation, Qt::Key_Escape);
        QTest::keyClick(d.txtInformation, Qt::Key_Enter);
        QVERIFY(d.isVisible());
        d.close();
        QCOMPARE(d.strReturn(), kEditMoreCancel);
    }

    // EDITTAG: the tag's rows filled from the document's tag, names without a
    // row in the misc row; "To &Doc" puts the rebuilt tag in its place.
    void editTagFillsTheRows()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        settle();
        auto* tabs = shell.main()->findChild<QTabWidget*>("Toolbox_tabs");
        QVERIFY(tabs);
        tabs->setCurrentIndex(tabs->count() - 1);
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        openDocument("x <FONT SIZE=3 onclick=\"go()\" Face=\" Arial \" data-x=\"a b\" size=\"5\" hidden color> y");
        activeDocument()->setSel(5, 0, 5, 0);

        shell->runmacro("EDITTAG");
        QCOMPARE(tabs->currentWidget()->objectName(), QString("Tags"));
        QCOMPARE(p->cmbotags->currentText(), QString("<font>"));
        settle();
        QVERIFY(!editTagMode());
        QCOMPARE(p->row(rowNamed(p, "size")).Text1->text(), QString("\"5\""));
        QCOMPARE(p->row(rowNamed(p, "face")).Text1->text(), QString("Arial"));
        QVERIFY(p->row(rowNamed(p, "color")).Check1->isChecked());
        QVERIFY(p->row(rowNamed(p, "color")).Text1->text().isEmpty());
        QCOMPARE(p->row(0).Text1->text(), QString("onclick=\"go()\" data-x=\"a b\" hidden"));
        QVERIFY(p->row(0).Check1->isChecked());
        // Nothing changed: the tag comes back as it was written.
        p->Command3->click();
        QCOMPARE(documentText(),
                 QString("x <FONT SIZE=3 onclick=\"go()\" Face=\" Arial \" data-x=\"a b\" size=\"5\" hidden color> y"));

        // The tag already chosen is filled again.
        openDocument("<font size=1>");
        activeDocument()->setSel(2, 0, 2, 0);
        shell->runmacro("EDITTAG");
        settle();
        QCOMPARE(p->row(rowNamed(p, "size")).Text1->text(), QString("1"));
        QCOMPARE(p->row(0).Text1->text(), QString());
        QVERIFY(!p->row(0).Check1->isChecked());

        // An unknown tag leaves the mode set: the next choice fills from it.
        openDocument("<zzz size=2>");
        activeDocument()->setSel(2, 0, 2, 0);
        DialogSeam::clearEvents();
        shell->runmacro("EDITTAG");
        QCOMPARE(messages(), QStringList{"Tag Not Known!"});
        QVERIFY(editTagMode());
        p->cmbotags->setCurrentIndex(p->cmbotags->findText("<a>"));
        settle();
        QVERIFY(!editTagMode());
        QCOMPARE(p->row(0).Text1->text(), QString("size=2"));
    }

    // EDITTAG and "To &Doc" with the shipped tag database: every value comes
    // back with the quotes it had, in its row or in the misc row.
    void editTagKeepsTheQuotes_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("rebuilt");
        QTest::newRow("quoted rows and misc") << "<p class=\"a b\" title=\"Hello world\" data-note=\"x y\">"
                                              << "<p class=\"a b\" title=\"Hello world\" data-note=\"x y\">";
        QTest::newRow("quoted rows only") << "<wbr class=\"a b\" title=\"Hello world\">"
                                          << "<wbr class=\"a b\" title=\"Hello world\">";
        QTest::newRow("unquoted rows as they were") << "<td colspan=\"2\" rowspan=3 data-x=a=b>"
                                                    << "<td colspan=\"2\" rowspan=3 data-x=a=b>";
        // Quotes of both kinds, blanks and ">" inside them; the attributes
        // in the order they stood.
        QTest::newRow("single quotes") << "<img src='my pic.png' alt='Our shop'>"
                                       << "<img src='my pic.png' alt='Our shop'>";
        QTest::newRow("> inside a value")
            << "<a href='my page.html' title=\"a>b\" onclick=\"go(1, 'x')\">Link</a>"
            << "<a href='my page.html' title=\"a>b\" onclick=\"go(1, 'x')\">Link</a>";
        QTest::newRow("an unknown attribute first") << "<p data-note='x y' class=a>" << "<p data-note='x y' class=a>";
        // Blanks between the parts, as written by hand.
        QTest::newRow("attributes on lines of their own") << "<img\n\tsrc=\"img/loaf.png\"\n\talt=\"Our loaf\">"
                                                          << "<img\n\tsrc=\"img/loaf.png\"\n\talt=\"Our loaf\">";
        QTest::newRow("line break and tab inside values") << "<img alt=\"Our\nloaf\" title=\"Tab\tinside\" src=a.png>"
                                                          << "<img alt=\"Our\nloaf\" title=\"Tab\tinside\" src=a.png>";
        QTest::newRow("blank before the end") << "<a\n  href=\"x.html\"\n>" << "<a\n  href=\"x.html\"\n>";
        // Server code and XHTML, as pages write them.
        QTest::newRow("php between attributes")
            << "<input type=\"radio\" name=\"blog_public\" value=\"1\" <?php echo $blog_public_on_checked; ?> />"
            << "<input type=\"radio\" name=\"blog_public\" value=\"1\" <?php echo $blog_public_on_checked; ?> />";
        QTest::newRow("jsp as a value") << "<body bgcolor=<%= cb.getColor1() %>>" << "<body bgcolor=<%= cb.getColor1() %>>";
        QTest::newRow("php as a value") << "<input type=text value=<?= $Name ?> name=Who>"
                                        << "<input type=text value=<?= $Name ?> name=Who>";
        QTest::newRow("xhtml break") << "<br/>" << "<br/>";
        // A line break the tag holds is not the document's to convert.
        QTest::newRow("CR LF in an LF page") << "<img\r\n src=\"a.png\">" << "<img\r\n src=\"a.png\">";
    }
    void editTagKeepsTheQuotes()
    {
        QFETCH(QString, tag);
        QFETCH(QString, rebuilt);
        TagPalette* p = editTagOf("x " + tag + " y");
        QVERIFY(p);
        QCOMPARE(messages(), QStringList{});
        p->Command3->click();
        QCOMPARE(documentText(), "x " + rebuilt + " y");
    }

    // Edit Tag reads every tag afresh: To Doc of a tag left as it was gives
    // it back byte for byte, whatever tag was edited before, in this
    // document or another. Each tag of the page is edited in turn, the page
    // twice over, then each tag in two documents by turns.
    void editTagAfterEditTagGivesTheTagBack_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("server code between attributes")
            << "<input type=\"checkbox\" name=\"a\" <?php echo $checked; ?>>\n"
               "<input type=\"checkbox\" name=\"b\" <?php echo $checked; ?>>";
        QTest::newRow("the same unknown attribute in two tags") << "<div data-role=\"page\">\n<span data-role=\"page\">";
        QTest::newRow("server code after a quoted value")
            << "<select name=\"when\"><option value='-1'<?php selected($when, -1); ?>>Never</option></select>";
        QTest::newRow("role and aria")
            << "<nav role=\"navigation\" aria-label=\"Main\">\n<ul class=\"menu\" role=\"menubar\">";
        QTest::newRow("jsp in a value and between attributes")
            << "<td class=\"<%= rowClass %>\" <%= extra %>>\n<td class=\"<%= rowClass %>\" <%= extra %>>";
        QTest::newRow("unquoted values and a bare name")
            << "<input type=text value=<?= $Name ?> name=Who data-x=1 hidden>\n<img src=a.png data-x=1>";
    }
    void editTagAfterEditTagGivesTheTagBack()
    {
        QFETCH(QString, page);
        QVERIFY(shell.start({.scripted = true}));
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        DocumentWindow* first = openDocument(page);
        const QList<qsizetype> tags = startTags(page);
        for (int pass = 1; pass <= 2; ++pass) {
            for (qsizetype at : tags) {
                editTagAt(at);
                QCOMPARE(messages(), QStringList());
                palette()->Command3->click();
                QVERIFY2(documentText() == page, qPrintable(QString("pass %1, tag at %2: %3").arg(pass).arg(at).arg(documentText())));
            }
        }
        DocumentWindow* second = openDocument(page);
        for (qsizetype at : tags) {
            for (DocumentWindow* w : {first, second}) {
                shell.main()->documents()->setActiveSubWindow(w);
                QCOMPARE(activeDocument(), w);
                editTagAt(at);
                palette()->Command3->click();
                QVERIFY2(documentText() == page, qPrintable(QString("tag at %1: %2").arg(at).arg(documentText())));
            }
        }
    }

    // To Doc in another document writes the chosen tag afresh at its caret,
    // never the tag of the one before; back in the first, Edit Tag reads its
    // tag again. A tag the list does not hold waits, with its document, for
    // a choice there.
    void editTagElsewhereWritesTheChosenTagAnew()
    {
        QVERIFY(shell.start({.scripted = true}));
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        const QString page = "<input type=text value=<?= $Name ?> name=Who>";
        DocumentWindow* first = openDocument(page);
        editTagAt(1);
        TagPalette* p = palette();
        p->row(rowNamed(p, "class")).Text1->setText("wide");
        DocumentWindow* second = openDocument("abc");
        second->setSel(3, 0, 3, 0);
        settle();
        for (int i = 0; i < p->rowCount(); ++i)
            QVERIFY2(!p->row(i).Check1->isChecked(), qPrintable(p->row(i).name));
        p->Command3->click();
        QCOMPARE(documentText(), QString("abc<input>"));
        shell.main()->documents()->setActiveSubWindow(first);
        QCOMPARE(documentText(), page);
        editTagAt(1);
        p->Command3->click();
        QCOMPARE(documentText(), page);

        // A tag the list does not hold: the choice made in the other
        // document fills nothing from it.
        const QString unknown = "<blink2 data-x=\"1\">";
        DocumentWindow* waiting = openDocument(unknown);
        DialogSeam::clearEvents();
        editTagAt(1);
        QCOMPARE(messages(), QStringList{"Tag Not Known!"});
        openDocument("<font size=2>");
        p->cmbotags->setCurrentIndex(p->cmbotags->findText("<a>"));
        settle();
        p->Command3->click();
        QCOMPARE(documentText(), QString("<a><font size=2>"));
        editTagAt(5);
        shell.main()->documents()->setActiveSubWindow(waiting);
        settle();
        p->cmbotags->setCurrentIndex(p->cmbotags->findText("<p>"));
        settle();
        QCOMPARE(p->row(0).Text1->text(), QString("data-x=\"1\""));
        p->Command3->click();
        QCOMPARE(documentText(), QString("<p data-x=\"1\">"));
    }

    // An edit belongs to the document it read its tag from. Away from it
    // (by the other page's tab in the open-documents strip, or as a
    // document closes) and back, the rows are as the user left them and To
    // Doc writes them over that tag; elsewhere To Doc writes the chosen tag
    // anew at the caret. Closing the document, or a change to its tag's
    // text, ends the edit. This page's font tag is edited (its size retyped
    // unless the row's size is null), then the route runs, then To Doc.
    void editTagBelongsToItsDocument_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");  // at the end; null when closed
        QTest::addColumn<QString>("other"); // likewise
        const QString page = "<p>x</p>\n<font face=\"Arial\" size=3>f</font>\n";
        const QString edited = "<p>x</p>\n<font face=\"Arial\" size=4>f</font>\n";
        const QString other = "abc <font size=1>g</font>";
        QTest::newRow("away and back") << QString() << "away, back" << page << other;
        QTest::newRow("away and back, size retyped") << "4" << "away, back" << edited << other;
        QTest::newRow("To Doc in the other document")
            << "4" << "away, to doc, back" << edited << other + "<font>";
        QTest::newRow("the other document closes") << "4" << "away, close" << edited << QString();
        // The other document's own edit comes back with it.
        QTest::newRow("this document closes") << "4" << "away, edit there, back, close" << QString() << other;
        QTest::newRow("text before the tag changed while away")
            << "4" << "away, text before, back" << "<!-- x -->\n" + edited << other;
        QTest::newRow("the page reloaded") << "4" << "reload" << "<font>" + page << other;
        QTest::newRow("the tag's text changed")
            << "4" << "tag text" << "<p>x</p>\n<font face=\"Times\" size=3><font>f</font>\n" << other;
        QTest::newRow("the tag's text changed while away")
            << "4" << "away, tag text, back" << "<p>x</p>\n<font face=\"Times\" size=3><font>f</font>\n" << other;
    }
    void editTagBelongsToItsDocument()
    {
        QFETCH(QString, size);
        QFETCH(QString, route);
        QFETCH(QString, page);
        QFETCH(QString, other);
        QVERIFY(shell.start({.scripted = true}));
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        QTabBar* strip = shell.main()->documentselector();
        // The document's tab in the open-documents strip, clicked.
        auto clickTabOf = [&](DocumentWindow* w) {
            for (int i = 0; i < strip->count() && activeDocument() != w; ++i)
                QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(i).center());
            settle();
        };
        auto sizeRow = [&] { return palette()->row(rowNamed(palette(), "size")); };
        const QString original = "<p>x</p>\n<font face=\"Arial\" size=3>f</font>\n";
        QPointer<DocumentWindow> here = openDocument(original);
        QPointer<DocumentWindow> there = openDocument("abc <font size=1>g</font>");
        there->txtTextNew->moveCaret(25, 0);
        clickTabOf(here);
        QCOMPARE(activeDocument(), here.data());
        editTagAt(10);
        QCOMPARE(getSelText(), QString("<font face=\"Arial\" size=3>"));
        if (!size.isNull())
            sizeRow().Text1->setText(size);
        const QString shown = size.isNull() ? QString("3") : size;

        SourceView* view = here->txtTextNew;
        for (const QString& step : route.split(", ")) {
            if (step == "away") {
                clickTabOf(there);
                QCOMPARE(activeDocument(), there.data());
                // The rows are the chosen tag's, empty: nothing of this edit.
                for (int i = 0; i < palette()->rowCount(); ++i)
                    QVERIFY2(!palette()->row(i).Check1->isChecked(), qPrintable(palette()->row(i).name));
            } else if (step == "back") {
                clickTabOf(here);
                QCOMPARE(activeDocument(), here.data());
            } else if (step == "to doc") {
                palette()->Command3->click();
            } else if (step == "edit there") {
                editTagAt(6);
                QCOMPARE(sizeRow().Text1->text(), QString("1"));
            } else if (step == "close") {
                const QPointer<DocumentWindow> closing = activeDocument();
                shell->runmacro("CLOSE");
                QTRY_VERIFY(closing.isNull());
                settle();
            } else if (step == "text before") {
                view->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0UL, 4L);
                view->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "<!-- x -->\n<p>x");
            } else if (step == "reload") {
                view->setTextClearingUndo(view->text());
            } else if (step == "tag text") {
                view->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 21UL, 26L);
                view->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, -1L, "Times");
            }
        }
        QCOMPARE(messages(), QStringList());
        // Back in the edit's document its rows are as left; its tag's text
        // changed, they are the chosen tag's, empty.
        const bool tagChanged = route.contains("tag text") || route.contains("reload");
        const bool resumed = here && activeDocument() == here && !tagChanged;
        if (resumed) {
            QCOMPARE(sizeRow().Text1->text(), shown);
            QVERIFY(sizeRow().Check1->isChecked());
            QCOMPARE(palette()->row(rowNamed(palette(), "face")).Text1->text(), QString("Arial"));
        } else if (here) {
            QVERIFY(!sizeRow().Check1->isChecked());
        }
        palette()->Command3->click();
        if (here)
            QCOMPARE(view->text(), page);
        QCOMPARE(here.isNull(), page.isNull());
        if (there)
            QCOMPARE(there->txtTextNew->text(), other);
        QCOMPARE(there.isNull(), other.isNull());
    }

    // What the user types or pastes inside the edited tag ends the edit,
    // but the rows stay as the user left them (the id typed there too) and
    // the status bar says the edit ended; To Doc writes them as a new tag
    // at the caret. Caret: where the key goes, -1 for over the tag F8
    // selected.
    void typingInTheEditedTagKeepsTheRows_data()
    {
        QTest::addColumn<int>("caret");
        // A key's text, "\b" Backspace, "ime:" an input method's text, "paste:" the clipboard's.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");  // after To Doc
        const QString made = "<p class=\"a\" id=\"i1\" data-k=v>";
        QTest::newRow("a letter in a value") << 11 << "b" << "<p class=\"ab" + made + "\" data-k=v>x</p>";
        QTest::newRow("Backspace in a value") << 11 << "\b" << "<p class=\"" + made + "\" data-k=v>x</p>";
        QTest::newRow("an input method's text") << 11 << "ime:\u00e9" << "<p class=\"a\u00e9" + made + "\" data-k=v>x</p>";
        QTest::newRow("a paste in a value") << 11 << "paste:b" << "<p class=\"ab" + made + "\" data-k=v>x</p>";
        QTest::newRow("a key over the selected tag") << -1 << "b" << "b" + made + "x</p>";
    }
    void typingInTheEditedTagKeepsTheRows()
    {
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QVERIFY(shell.start({.scripted = true}));
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        DocumentWindow* w = openDocument("<p class=\"a\" data-k=v>x</p>");
        editTagAt(1);
        TagPalette* p = palette();
        const int classRow = rowNamed(p, "class");
        const int idRow = rowNamed(p, "id");
        QTest::keyClicks(p->row(idRow).Text1, "i1");
        QVERIFY(p->row(idRow).Check1->isChecked());
        SourceView* view = w->txtTextNew;
        if (caret >= 0)
            w->setSel(caret, 0, caret, 0);
        if (typed.startsWith("ime:")) {
            QInputMethodEvent commit;
            commit.setCommitString(typed.mid(4));
            QApplication::sendEvent(view, &commit);
        } else if (typed.startsWith("paste:")) {
            QGuiApplication::clipboard()->setText(typed.mid(6));
            shell->runmacro("PASTE");
        } else if (typed == "\b") {
            QTest::keyClick(view, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(view, typed);
        }
        settle();
        QCOMPARE(p->row(idRow).Text1->text(), QString("i1"));
        QVERIFY(p->row(idRow).Check1->isChecked());
        QCOMPARE(p->row(classRow).Text1->text(), QString("a"));
        QVERIFY(p->row(classRow).Check1->isChecked());
        QCOMPARE(p->row(0).Text1->text(), QString("data-k=v"));
        QCOMPARE(shell.main()->statusText().trimmed(),
                 QString("Edit Tag ended: the tag was changed. To Doc inserts a new tag."));
        QCOMPARE(messages(), QStringList());
        p->Command3->click();
        QCOMPARE(view->text(), page);
    }

    // In a CR LF page a lone LF inside the tag stays lone, changed or not.
    void editTagKeepsTheTagsLineBreaksInACrLfPage()
    {
        const QString text = "x <img\n src=\"a.png\"\r\n alt=\"b\"> y\r\nz";
        QVERIFY(shell.start({.scripted = true}));
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        DocumentWindow* w = openDocument(text);
        w->txtTextNew->setLineEnding(LineEnding::CrLf);
        w->setSel(4, 0, 4, 0);
        shell->runmacro("EDITTAG");
        settle();
        TagPalette* p = palette();
        p->Command3->click();
        QCOMPARE(documentText(), text);
        QCOMPARE(getSelText(), QString("<img\n src=\"a.png\"\r\n alt=\"b\">"));
        const TagPalette::Row& r = p->row(rowNamed(p, "alt"));
        r.Text1->setText("c");
        p->Command3->click();
        QCOMPARE(documentText(), QString("x <img\n src=\"a.png\"\r\n alt=\"c\"> y\r\nz"));
    }

    // A change rewrites only what changed: the other attributes keep their
    // text, quotes, order and the blanks and line breaks before them.
    void editTagRewritesOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value"); // ticks the row; null unticks it
        QTest::addColumn<QString>("rebuilt");
        const QString img = "<img\n\tsrc=\"img/loaf.png\"\n\talt=\"Our loaf\">";
        QTest::newRow("value changed in its place")
            << img << "src" << "img/bread.png" << "<img\n\tsrc=\"img/bread.png\"\n\talt=\"Our loaf\">";
        QTest::newRow("attribute removed with its line") << img << "src" << QString() << "<img\n\talt=\"Our loaf\">";
        QTest::newRow("attribute added at the end") << img << "title" << "Bread" << "<img\n\tsrc=\"img/loaf.png\"\n\talt=\"Our loaf\" title=\"Bread\">";
        // A new value takes the quote the tag's other values use; a
        // retyped one keeps its own.
        QTest::newRow("unknown attribute first stays first")
            << "<p data-note='x y'\tclass=a>" << "title" << "T" << "<p data-note='x y'\tclass=a title='T'>";
        const QString cakes = "<img src=\"img/cakes.png\" alt=\"Cakes\" width=\"320\" height=\"200\" />";
        QTest::newRow("retyped number keeps its double quotes")
            << cakes << "height" << "180" << "<img src=\"img/cakes.png\" alt=\"Cakes\" width=\"320\" height=\"180\" />";
        QTest::newRow("new number in a tag of double quotes")
            << cakes << "border" << "0" << "<img src=\"img/cakes.png\" alt=\"Cakes\" width=\"320\" height=\"200\" border=\"0\" />";
        QTest::newRow("retyped number keeps its single quotes")
            << "<img src='a.png' height='20'>" << "height" << "30" << "<img src='a.png' height='30'>";
        QTest::newRow("new text in a tag of single quotes")
            << "<img src='a.png' alt='x'>" << "title" << "Cakes" << "<img src='a.png' alt='x' title='Cakes'>";
        QTest::newRow("new text in a tag without quotes")
            << "<img src=a.png alt=x>" << "title" << "Cakes" << "<img src=a.png alt=x title=Cakes>";
        // A value holding both quotes reads back as typed.
        QTest::newRow("both quotes in single quotes") << "<img alt='Our loaf' src=a.png>" << "alt"
                                                      << "He said \"it's\"" << "<img alt=\"He said &quot;it's&quot;\" src=a.png>";
        QTest::newRow("both quotes in double quotes") << "<img alt=\"Our loaf\">" << "alt" << "'a' \"b\""
                                                      << "<img alt=\"'a' &quot;b&quot;\">";
        // Server code is never cut or written into; XHTML's "/" stays last;
        // blanks around "=" and line breaks in an attribute are its own.
        QTest::newRow("added after php as a value") << "<input type=text value=<?= $Name ?> name=Who>" << "size" << "3"
                                                    << "<input type=text value=<?= $Name ?> name=Who size=3>";
        QTest::newRow("added before the closing slash") << "<img src=\"a.png\" alt=\"\"/>" << "border" << "0"
                                                        << "<img src=\"a.png\" alt=\"\" border=\"0\" />";
        QTest::newRow("removed, neighbours kept apart") << "<p title=\"a\"class=Foo>" << "title" << QString()
                                                        << "<p class=Foo>";
        QTest::newRow("removed before the closing slash") << "<input type=\"text\" readonly/>" << "readonly"
                                                          << QString() << "<input type=\"text\"/>";
        QTest::newRow("blank after =") << "<body bgcolor= white>" << "bgcolor" << "red" << "<body bgcolor=red>";
        QTest::newRow("value on the next line") << "<img src=\n\"a.png\" alt=\"x\">" << "src" << "b.png"
                                                << "<img src=\"b.png\" alt=\"x\">";
    }
    void editTagRewritesOnlyWhatChanged()
    {
        QFETCH(QString, tag);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(QString, rebuilt);
        TagPalette* p = editTagOf("x " + tag + " y");
        QVERIFY(p);
        const int row = rowNamed(p, attribute);
        QVERIFY(row > 0);
        const TagPalette::Row& r = p->row(row);
        if (value.isNull()) {
            r.Check1->setChecked(false);
        } else {
            r.Text1->setText(value);
            r.Check1->setChecked(true);
        }
        p->Command3->click();
        QCOMPARE(documentText(), "x " + rebuilt + " y");
        const ParsedTag back = parseTag(rebuilt, true);
        if (!value.isNull()) {
            const qsizetype at = back.names.indexOf(attribute);
            QVERIFY(at > 0);
            QCOMPARE(QString(back.values.at(at)).replace("&quot;", "\""), value);
        }
    }

    // After "Tag Not Known!" To Doc writes nothing over the document's tag
    // until a tag is chosen; the next choice fills from the unknown tag.
    void unknownTagIsNeverWrittenOver()
    {
        QVERIFY(shell.start({.scripted = true}));
        TagPalette* p = palette();
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        const QString text = "<a href=\"index.html\" title=\"Home\">Home</a>\n<blink2 data-x=\"1\">Odd</blink2>";
        openDocument(text);
        activeDocument()->setSel(2, 0, 2, 0);
        shell->runmacro("EDITTAG");
        settle();
        QCOMPARE(p->cmbotags->currentText(), QString("<a>"));
        activeDocument()->setSel(2, 1, 2, 1);
        DialogSeam::clearEvents();
        shell->runmacro("EDITTAG");
        QCOMPARE(messages(), QStringList{"Tag Not Known!"});
        QCOMPARE(getSelText(), QString("<blink2 data-x=\"1\">"));
        p->Command3->click();
        QCOMPARE(documentText(), text);
        // Choosing the tag shown is a choice: its rows fill from the unknown tag.
        p->cmbotags->activated(p->cmbotags->currentIndex());
        settle();
        QCOMPARE(p->row(0).Text1->text(), QString("data-x=\"1\""));
        p->Command3->click();
        QCOMPARE(documentText(), "<a href=\"index.html\" title=\"Home\">Home</a>\n<a data-x=\"1\">Odd</blink2>");
    }

    // EDITTAG on a tag that has no attribute records: its attributes show
    // in the misc row, and "To &Doc" keeps them.
    void editTagWithoutAttributeRecordsKeepsTheAttributes()
    {
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        shell->runmacro("TOOLBOX|ON");
        settle();
        optionsStore().update([](Options& o) { o.closeToolbox = false; });
        // A palette on a tag database of the test's own takes the command.
        const ProgramFacts facts = programFacts();
        auto p = standalone(kSchema + kRows, true);
        setProgramFacts(facts);
        AppPaths::setAppPath(facts.appPath);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.get()));
        openDocument("x <br class=\"keep\" id=\"me me\" data-x=a=b> y");
        activeDocument()->setSel(4, 0, 4, 0);

        shell->runmacro("EDITTAG");
        QCOMPARE(p->cmbotags->currentText(), QString("<br>"));
        QTRY_VERIFY(!p->fillPending());
        QCOMPARE(p->attrs(), 0);
        QVERIFY(p->row(0).Text1->isVisible());
        QCOMPARE(p->row(0).Text1->text(), QString("class=\"keep\" id=\"me me\" data-x=\"a=b\""));
        QVERIFY(p->row(0).Check1->isChecked());
        p->Command3->click();
        QCOMPARE(documentText(), QString("x <br class=\"keep\" id=\"me me\" data-x=a=b> y"));
    }

    // The "..." popups open beside their own row's button: below it, above
    // it for a row low in the shown area, and always in view, where the
    // focus goes.
    void popupsOpenBesideTheirButton()
    {
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        openDocument("");
        shell->runmacro("TOOLBOX|ON");
        TagPalette* p = palette();
        QVERIFY(QTest::qWaitForWindowExposed(p->window()));
        settle();
        QCOMPARE(p->cmbotags->currentText(), QString("<body>"));
        const struct {
            const char* row;
            bool scrolled;
            bool below;
        } cases[] = {{"alink", false, true}, {"dir", false, true}, {"vlink", true, false}, {"text", true, false}};
        for (const auto& c : cases) {
            const int i = rowNamed(p, c.row);
            QVERIFY2(i > 0, c.row);
            p->VScroll1->setValue(c.scrolled ? p->VScroll1->maximum() : 0);
            if (c.scrolled)
                QVERIFY(p->VScroll1->value() > 0);
            const TagPalette::Row& r = p->row(i);
            QFrame* popup = r.kind == RowKind::Colour ? p->colourpicker : p->picklist;
            QTest::mouseClick(r.choice, Qt::LeftButton);
            QVERIFY2(popup->isVisible(), c.row);
            QCOMPARE(p->curindex(), i);

            const QRect button(r.choice->mapToGlobal(QPoint(0, 0)), r.choice->size());
            const QRect opened(popup->mapToGlobal(QPoint(0, 0)), popup->size());
            const QRect shown(p->Picture2->mapToGlobal(QPoint(0, 0)), p->Picture2->size());
            QCOMPARE(opened.right(), button.right());
            if (c.below)
                QCOMPARE(opened.top(), button.bottom() + 1);
            else
                QCOMPARE(opened.bottom() + 1, button.top());
            QVERIFY2(shown.contains(opened), c.row);
            QVERIFY2(p->screen()->availableGeometry().contains(opened), c.row);
            QVERIFY2(popup->isAncestorOf(QApplication::focusWidget()), c.row);
            // Away from the popup: it closes.
            r.Text1->setFocus();
            QTRY_VERIFY2(!popup->isVisible(), c.row);
        }
    }

    // The colour popup closes when the focus goes anywhere, also into
    // another window: a click into the document leaves no popup behind.
    void theColourPopupClosesWhenTheDocumentIsClicked()
    {
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        DocumentWindow* w = openDocument("<body>");
        shell->runmacro("TOOLBOX|ON");
        TagPalette* p = palette();
        QVERIFY(QTest::qWaitForWindowExposed(p->window()));
        QVERIFY(p->window() != shell.main()); // the toolbox floats in a window of its own
        settle();
        p->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p->window()));
        const TagPalette::Row& r = p->row(rowNamed(p, "bgcolor"));
        QTest::mouseClick(r.choice, Qt::LeftButton);
        QVERIFY(p->colourpicker->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p->btnmore));

        shell.main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell.main()));
        QTest::mouseClick(w->txtTextNew->viewport(), Qt::LeftButton);
        QTRY_VERIFY(!p->colourpicker->isVisible());
        for (const QLabel* swatch : p->findChildren<QLabel*>())
            if (swatch->property("twSwatch").isValid())
                QCOMPARE(swatch->frameShape(), QFrame::Box);
    }

    // With the toolbox closed since the start, EDITTAG shows it, which makes
    // the palette, and the palette takes the tag.
    void editTagMakesThePalette()
    {
        // The other tabs, made with it, load cleanly (a test above leaves a
        // damaged snippet file).
        QFile::remove(AppPaths::userDataPath() + "Custom.db");
        QVERIFY(shell.start({.scripted = true}));
        QVERIFY(!shell.main()->madeToolWindow("frmFloatTags"));
        openDocument("<FONT SIZE=3>");
        activeDocument()->setSel(2, 0, 2, 0);
        DialogSeam::clearEvents();
        shell->runmacro("EDITTAG");
        QCOMPARE(messages(), QStringList());
        auto* p = qobject_cast<TagPalette*>(shell.main()->madeToolWindow("frmFloatTags"));
        QVERIFY(p);
        QCOMPARE(p->cmbotags->currentText(), QString("<font>"));
        settle();
        QCOMPARE(p->row(rowNamed(p, "size")).Text1->text(), QString("3"));
    }
};

TW_TEST_MAIN(TestTagPalette)
#include "test_tagpalette.moc"
