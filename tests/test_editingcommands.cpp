// The keystroke commands act on the active editor even when the focus is
// elsewhere; the case commands replace only a selection; COPYAPPEND adds the
// selection to the clipboard's text.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QClipboard>
#include <QLineEdit>

using namespace tw;

class TestEditingCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    // Builds the document every test works on. The arguments are column then line for each end:
    // start column, start line, end column, end line. The text is loaded with its undo history
    // cleared and the dirty flag reset, so later checks of undo and of `dirty` see only what the
    // command under test did.
    DocumentWindow* docWith(const QString& text, int startCol, int startLine, int endCol, int endLine)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = false;
        w->setSel(startCol, startLine, endCol, endLine);
        return w;
    }

private slots:
    // Qt Test runs init before each test function and cleanup after it, so every test gets a shell
    // started on its own. A failed start stops that test before it touches `shell`.
    void init()
    {
        QVERIFY(shell.start());
    }
    void cleanup() { shell.end(); }

    void keystrokesReachTheEditorNotTheFocus()
    {
        // An empty selection at column 1 of "abc" puts the caret between 'a' and 'b', so DELETE
        // removes 'b' and leaves "ac".
        DocumentWindow* w = docWith("abc", 1, 0, 1, 0);
        // The command bar's input holds the focus, as when the command is typed there.
        shell->runmacro("RUNMACRO");
        // The RUNMACRO call above creates the command bar's input, and it is found by object name.
        // QVERIFY ends the test here if it is absent, before the null pointer is used.
        auto* input = shell->mainWindow()->findChild<QLineEdit*>("macroinput");
        QVERIFY(input);
        // This text is a marker: if DELETE had gone to the focused line edit instead of the
        // editor, "kept" would lose a character.
        input->setText("kept");
        shell->runmacro("DELETE");
        QCOMPARE(w->txtTextNew->text(), QString("ac"));
        QCOMPARE(input->text(), QString("kept"));
    }

    void indentAndOutdentSelectedLines()
    {
        const QString text = "one\ntwo\nthree";
        DocumentWindow* w = docWith(text, 0, 0, 3, 1);
        shell->runmacro("INDENT");
        const QStringList lines = w->txtTextNew->text().split('\n');
        QVERIFY(lines[0].startsWith(' ') || lines[0].startsWith('\t'));
        QVERIFY(lines[1].startsWith(' ') || lines[1].startsWith('\t'));
        QCOMPARE(lines[2], QString("three"));
        // The "DOCUMENT|" prefix names the same command. Outdenting the same lines must give back
        // the exact starting text.
        shell->runmacro("DOCUMENT|OUTDENT");
        QCOMPARE(w->txtTextNew->text(), text);
    }

    // The selection's lines are indented as the control's own tab key
    // indents them, in one undo step, markers kept.
    void indentMatchesTheControl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("selection"); // anchor column, line, caret column, line
        QTest::addColumn<bool>("forwards");
        // Six lines: plain, space-indented, tab-indented, empty, mixed space and tab, and
        // tab-indented. Every kind of leading whitespace meets both routines.
        const QString mixed = "a\n  b\n\tc\n\n \t d\n\te";
        QTest::newRow("down, caret inside the last line") << mixed << QList<int>{1, 0, 1, 4} << true;
        QTest::newRow("down, caret at a line start") << mixed << QList<int>{0, 0, 0, 4} << true;
        // Here the anchor comes after the caret, so the selection runs upwards. The anchor and
        // caret checks below show that the direction survives.
        QTest::newRow("up, anchor inside its line") << mixed << QList<int>{2, 4, 0, 1} << true;
        QTest::newRow("up, anchor at a line start") << mixed << QList<int>{0, 5, 1, 1} << true;
        QTest::newRow("outdent") << mixed << QList<int>{0, 0, 2, 5} << false;
        QTest::newRow("outdent, deep") << "\t\t\tx\n        y\n   z" << QList<int>{0, 0, 1, 2} << false;
        // CRLF line ends check that the indent lands after each "\r\n" and does not split it.
        QTest::newRow("crlf") << "a\r\n b\r\n\tc" << QList<int>{0, 0, 1, 2} << true;
    }
    void indentMatchesTheControl()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, selection);
        QFETCH(bool, forwards);
        SourceView ours;
        SourceView control;
        // Both views get the same text, markers and selection, so any difference afterwards comes
        // only from indentLines against Scintilla's own TAB or BACKTAB.
        for (SourceView* v : {&ours, &control}) {
            v->setTextClearingUndo(text);
            v->SendScintilla(QsciScintillaBase::SCI_MARKERADD, 2UL, 1L);
            v->SendScintilla(QsciScintillaBase::SCI_MARKERADD, 4UL, 1L);
            // SCI_FINDCOLUMN turns a line and display column into a document position, counting
            // each tab at its width. The columns in the data rows are therefore visual columns,
            // not character offsets.
            const long anchor = v->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, ulong(selection[1]), long(selection[0]));
            const long caret = v->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, ulong(selection[3]), long(selection[2]));
            v->SendScintilla(QsciScintillaBase::SCI_SETSEL, ulong(anchor), caret);
        }
        ours.indentLines(forwards);
        control.SendScintilla(forwards ? QsciScintillaBase::SCI_TAB : QsciScintillaBase::SCI_BACKTAB);
        QCOMPARE(ours.text(), control.text());
        QCOMPARE(ours.SendScintilla(QsciScintillaBase::SCI_GETANCHOR), control.SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
        QCOMPARE(ours.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        for (ulong line = 0; line < 7; ++line)
            QCOMPARE(ours.SendScintilla(QsciScintillaBase::SCI_MARKERGET, line), control.SendScintilla(QsciScintillaBase::SCI_MARKERGET, line));
        // A single undo must restore the original text, which shows the indent was recorded as one
        // undo step.
        ours.undo();
        QCOMPARE(ours.text(), text);
    }

    void caseCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::newRow("upper") << "UPPERCASE" << 2 << 7 << "a MIXED b";
        QTest::newRow("lower") << "SELECTED|LOWERCASE" << 2 << 7 << "a mixed b";
        // The "TOOLBAR|MNU" and "SELECTED|" prefixed names must reach the same case commands as
        // the plain names.
        QTest::newRow("upper, nothing selected") << "TOOLBAR|MNUUPPERCASE" << 4 << 4 << "a Mixed b";
        QTest::newRow("lower, nothing selected") << "LOWERCASE" << 4 << 4 << "a Mixed b";
    }
    void caseCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        DocumentWindow* w = docWith("a Mixed b", start, 0, end, 0);
        shell->runmacro(command);
        QCOMPARE(w->txtTextNew->text(), result);
        // Undo is only available when text was selected. With an empty selection the command makes
        // no edit at all, and docWith cleared any earlier undo history.
        QCOMPARE(w->txtTextNew->isUndoAvailable(), start != end);
    }

    void copyAppendAddsTheSelection()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText("first ");
        // Columns 0 to 6 select "second". Appending it to the clipboard's "first " gives "first
        // second".
        DocumentWindow* w = docWith("second part", 0, 0, 6, 0);
        shell->runmacro("COPYAPPEND");
        QCOMPARE(clipboard->text(), QString("first second"));
        QCOMPARE(w->txtTextNew->text(), QString("second part"));
        // Copying must leave the document clean, since docWith reset `dirty` and nothing was
        // edited.
        QVERIFY(!w->dirty);
        // With only a caret at column 3, APPEND has nothing to add, so the clipboard keeps its
        // earlier text.
        w->setSel(3, 0, 3, 0);
        shell->runmacro("DOCUMENT|APPEND");
        QCOMPARE(clipboard->text(), QString("first second"));
    }
};

TW_TEST_MAIN(TestEditingCommands)
#include "test_editingcommands.moc"
