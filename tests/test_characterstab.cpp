// The toolbox's Characters tab: the line of each character reference, the
// list read from the tag database (and the messages when it fails the
// tab), and the reference that "To &Doc", a double-click and a drag put in.
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/HelpAccess.h"
#include "tools/FloatChars.h"

#include <QMimeData>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace tw;
using tw::test::messages;

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const std::optional<QString> kNull;

// The row of the list whose code is `code`; -1 when there is none.
int rowOfCode(const CharacterList* list, int code)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(CharacterList::CodeText).toString() == QString::number(code))
            return i;
    return -1;
}

} // namespace

class TestCharactersTab : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    frmFloatChars* tab() const
    {
        return static_cast<frmFloatChars*>(shell.main()->toolWindow(QStringLiteral("frmFloatChars")));
    }

private slots:
    void cleanup()
    {
        shell.end();
        test::resetProgramState();
    }

    // A blank, the character, the code, the reference with ";" and the
    // description, tab-separated; a missing value adds nothing.
    void entryText_data()
    {
        QTest::addColumn<std::optional<int>>("code");
        QTest::addColumn<std::optional<QString>>("html");
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<QString>("entry");
        const std::optional<QString> copy = QStringLiteral("&copy");
        const std::optional<QString> sign = QStringLiteral("Copyright sign");
        QTest::newRow("169") << std::optional<int>(169) << copy << sign << QStringLiteral(" ©\t169\t&copy;\tCopyright sign");
        QTest::newRow("Windows-1252 byte") << std::optional<int>(0x80) << std::optional<QString>("&euro") << kNull
                                           << QStringLiteral(" €\t128\t&euro;\t");
        QTest::newRow("code point above 255") << std::optional<int>(338) << std::optional<QString>("&OElig") << sign
                                              << QStringLiteral(" Œ\t338\t&OElig;\tCopyright sign");
        QTest::newRow("above the BMP") << std::optional<int>(0x1F600) << kNull << kNull
                                       << QStringLiteral(" ") + QString::fromUcs4(U"\U0001F600", 1)
                                              + QStringLiteral("\t128512\t;\t");
        QTest::newRow("null reference") << std::optional<int>(65) << kNull << sign << QStringLiteral(" A\t65\t;\tCopyright sign");
        QTest::newRow("null code") << std::optional<int>() << copy << sign << QStringLiteral(" \t\t&copy;\tCopyright sign");
        QTest::newRow("tab: no character") << std::optional<int>(9) << copy << kNull << QStringLiteral(" \t9\t&copy;\t");
        QTest::newRow("surrogate") << std::optional<int>(0xD800) << copy << kNull << QStringLiteral(" \t55296\t&copy;\t");
        QTest::newRow("past Unicode") << std::optional<int>(0x110000) << copy << kNull << QStringLiteral(" \t1114112\t&copy;\t");
        QTest::newRow("negative") << std::optional<int>(-1) << copy << kNull << QStringLiteral(" \t-1\t&copy;\t");
    }
    void entryText()
    {
        QFETCH(std::optional<int>, code);
        QFETCH(std::optional<QString>, html);
        QFETCH(std::optional<QString>, description);
        QFETCH(QString, entry);
        QCOMPARE(frmFloatChars::entryText({code, html, description}), entry);
    }

    // The shipped database: ascending codes, each line as its record makes
    // it, the hidden values in the line's data, Help's caption.
    void listFromTheTagDatabase()
    {
        QVERIFY(shell.start());
        QVERIFY(messages().isEmpty());
        CharacterList* list = tab()->List2;
        QVERIFY(list->count() > 200);
        int previous = -1;
        for (int i = 0; i < list->count(); ++i) {
            const int code = list->item(i)->data(CharacterList::CodeText).toInt();
            QVERIFY(code > previous);
            previous = code;
        }
        const int row = rowOfCode(list, 169);
        QVERIFY(row >= 0);
        QVERIFY(list->item(row)->text().startsWith(QStringLiteral(" ©\t169\t&copy;\t")));
        QVERIFY(list->item(row)->text().size() > 15); // and its description
        QCOMPARE(list->item(row)->data(CharacterList::Reference).toString(), QStringLiteral("&copy;"));
        // A name wider than the tab reads whole on hover.
        const QListWidgetItem* low9 = list->item(rowOfCode(list, 130));
        QVERIFY(low9->text().endsWith(low9->toolTip()));
        QVERIFY(low9->toolTip().startsWith(QStringLiteral("Single low-9 quotation")));
        QCOMPARE(tab()->windowTitle(), QStringLiteral("TARN Toolbox"));
        QCOMPARE(tab()->cmdHelp2->text(), QStringLiteral("&Help"));
        tab()->cmdHelp2->click();
        QCOMPARE(lastHelpContext(), 135);
    }

    // A double-click, "To &Doc" and a drag give the same reference; with
    // nothing chosen the document keeps its selection.
    void referencesGoIntoTheDocument()
    {
        QVERIFY(shell.start());
        DocumentWindow* doc = newDocumentWindow();
        doc->txtTextNew->setTextClearingUndo(QStringLiteral("abc def"));
        doc->setSel(0, 0, 3, 0);
        CharacterList* list = tab()->List2;

        tab()->Command5->click();
        QCOMPARE(doc->txtTextNew->text(), QStringLiteral("abc def"));

        const int row = rowOfCode(list, 169);
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
        QCOMPARE(doc->txtTextNew->text(), QStringLiteral("&copy; def"));

        list->setCurrentRow(rowOfCode(list, 38));
        tab()->Command5->click();
        QCOMPARE(doc->txtTextNew->text(), QStringLiteral("&copy;&amp; def"));
        std::unique_ptr<QMimeData> dragged(list->dragData());
        QCOMPARE(dragged->text(), QStringLiteral("&amp;"));
        QCOMPARE(dragged->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(list->defaultDropAction(), Qt::MoveAction);
        doc->dirty = false;
    }

    // A tag database that fails the tab: one message per failing step, an
    // empty list, no file made.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("shown");
        const QString db = QStringLiteral("Error in Form_Load '9:Open Database': 3024 - ");
        const QString rs = QStringLiteral("Error in Form_Load '14:Open Recordset html': ");
        QTest::newRow("missing") << "missing" << QStringList{db, rs + "91 - Object variable or With block variable not set"};
        QTest::newRow("not a database") << "garbage" << QStringList{db, rs + "91 - Object variable or With block variable not set"};
        QTest::newRow("no rows") << "empty" << QStringList{rs + "3021 - No current record."};
    }
    void loadFailures()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, shown);
        const QString dir = env.root() + database + QLatin1Char('/');
        if (database == "garbage") {
            env.writeFile(database + QStringLiteral("/tarnsrc.db"), QByteArray(4096, 'x'));
        } else if (database == "empty") {
            QDir().mkpath(dir);
            QFile::copy(QStringLiteral(TW_PROGRAM_DIR) + QStringLiteral("tarnsrc.db"), dir + QStringLiteral("tarnsrc.db"));
            QFile(dir + QStringLiteral("tarnsrc.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            {
                QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database);
                sql.setDatabaseName(dir + QStringLiteral("tarnsrc.db"));
                QVERIFY(sql.open());
                QVERIFY(QSqlQuery(sql).exec(QStringLiteral("DELETE FROM tblCharacters")));
                sql.close();
            }
            QSqlDatabase::removeDatabase(database);
        }
        test::setFact(&ProgramFacts::appPath, dir);
        test::setFact(&ProgramFacts::helpIdMode, true);
        DialogSeam::clearEvents();

        frmFloatChars t;
        const QStringList texts = messages();
        QCOMPARE(texts.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(texts[i].startsWith(shown[i]), qPrintable(texts[i]));
        QCOMPARE(t.List2->count(), 0);
        QCOMPARE(QFile::exists(dir + QStringLiteral("tarnsrc.db")), database != "missing");
        QCOMPARE(t.cmdHelp2->text(), QStringLiteral("&Help 135"));
    }
};

TW_TEST_MAIN(TestCharactersTab)
#include "test_characterstab.moc"
