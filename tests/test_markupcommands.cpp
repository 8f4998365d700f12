// The markup commands wrap the selection through the dispatcher; the repeat
// command reuses the last pair; the clipboard commands reach the editor.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "shell/Startup.h"

#include <QClipboard>

using namespace tw;

// Each test function gets its own shell, started in init and ended in cleanup, so a command run in
// one test cannot leave state in the next.
class TestMarkupCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    DocumentWindow* docWith(const QString& text, int startCol, int endCol)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        // Clearing the flag after loading means a later check that dirty is true shows that the
        // command itself changed the text.
        w->dirty = false;
        w->setSel(startCol, 0, endCol, 0);
        return w;
    }

private slots:
    void init()
    {
        QVERIFY(shell.start());
    }
    void cleanup() { shell.end(); }

    // Commands are given in either case and with or without a menu prefix such as "html|" or
    // "TOOLBAR|", and each one must reach the same wrap; the capitals column sets the tag-case
    // option.
    void markupCommandsWrapTheSelection_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("capitals");
        QTest::addColumn<QString>("result");
        QTest::newRow("bold") << "BOLD" << false << "a <b>word</b> b";
        QTest::newRow("bold in capitals") << "html|bold" << true << "a <B>word</B> b";
        QTest::newRow("asp") << "ASP" << false << "a <% word %> b";
        // An empty close replaces the selection by the open text.
        QTest::newRow("nbsp") << "INSERT|NBSP" << false << "a &nbsp; b";
        QTest::newRow("nbsp in capitals: an entity keeps its case") << "NBSP" << true << "a &nbsp; b";
        QTest::newRow("close html") << "</" << false << "a </word> b";
        QTest::newRow("comment") << "COMMENT" << false << "a <!-- word --> b";
        QTest::newRow("line break") << "LINEBREAK" << false << "a <br> b";
        QTest::newRow("tool table") << "TOOLBAR|TOOLTABLE" << false << "a <table><tr><td>word</td></tr></table> b";
        QTest::newRow("cell") << "<TD>" << false << "a <td>word</td> b";
    }
    void markupCommandsWrapTheSelection()
    {
        QFETCH(QString, command);
        QFETCH(bool, capitals);
        QFETCH(QString, result);
        // The option is set before the command runs, because the tag case is checked in the text
        // the command produces.
        optionsStore().setCapitalTags(capitals);
        DocumentWindow* w = docWith("a word b", 2, 6);
        shell->runmacro(command);
        QCOMPARE(w->txtTextNew->text(), result);
        QVERIFY(w->dirty);
    }

    // With no pair used yet, the repeat leaves the text as it is; after ITALICS it wraps a second
    // selection in the same pair.
    void repeatUsesTheLastPairAndNothingBefore()
    {
        DocumentWindow* w = docWith("one two", 0, 3);
        shell->runmacro("REPEATLASTTAG");
        QCOMPARE(w->txtTextNew->text(), QString("one two"));
        shell->runmacro("ITALICS");
        QCOMPARE(w->txtTextNew->text(), QString("<i>one</i> two"));
        // "<i>one</i> " is 11 characters long, so after the first wrap "two" spans columns 11 to
        // 14.
        w->setSel(11, 0, 14, 0);
        shell->runmacro("TOOLBAR|mnuRepeatLastTag");
        QCOMPARE(w->txtTextNew->text(), QString("<i>one</i> <i>two</i>"));
    }

    // CUT takes columns 0 to 4 ("cut ") out of "cut me" and puts them on the clipboard; PASTE then
    // inserts them at the end of "me"; a copy leaves the text unchanged.
    void clipboardCommandsReachTheEditor()
    {
        DocumentWindow* w = docWith("cut me", 0, 4);
        shell->runmacro("CUT");
        QCOMPARE(w->txtTextNew->text(), QString("me"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("cut "));
        // An empty selection at column 2 puts the caret after "me", so the paste appends.
        w->setSel(2, 0, 2, 0);
        shell->runmacro("PASTE");
        QCOMPARE(w->txtTextNew->text(), QString("mecut "));
        w->setSel(0, 0, 2, 0);
        shell->runmacro("DOCUMENT|COPY");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("me"));
    }
};

TW_TEST_MAIN(TestMarkupCommands)
#include "test_markupcommands.moc"
