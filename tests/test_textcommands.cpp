// The text commands driven through the real shell's dispatcher: sorting and
// deleting lines, slash, tag and line-break conversions, markers, find next
// and previous, go to line, and the date-and-time and anchor dialogs.
#include "tests/support/EditorChecks.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"
#include "tests/support/FileChoice.h"

#include "editor/ActiveDocument.h"
#include "tools/AnchorDialog.h"
#include "tools/DateTimeDialog.h"
#include "editor/DocumentWindow.h"
#include "editor/FindReplaceDialog.h"
#include "editor/LineConversions.h"
#include "editor/SourceView.h"
#include "shell/commands/TextCommands.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocumentFiles.h"
#include "shell/CommandTable.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "shell/Startup.h"

#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace tw;
using tw::test::messages;
using tw::test::Range;
using tw::test::selectionOf;

namespace {
// The fixed moment that the date-and-time tests return from dateTimeClock(), so the dialog rows
// and the inserted text do not depend on the real clock; its 14:05:09 matches the afternoon time
// in the dateTimeValues rows.
const QDateTime kChristmasAfternoon(QDate(2002, 12, 25), QTime(14, 5, 9));
} // namespace
// Registering these types lets them serve as QTest data columns and be read back with QFETCH;
// std::optional<QString> lets gotoLine tell a cancelled input box (no value) from an empty answer.
Q_DECLARE_METATYPE(Range)
Q_DECLARE_METATYPE(TextPos)
Q_DECLARE_METATYPE(LineEnding)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace QTest {
// Makes QCOMPARE failures print a Range as (startCol,startLine)-(endCol,endLine), column first,
// the same order the data rows write it; Range{5, 0, 1, 2} prints as "(5,0)-(1,2)".
template <>
char* toString(const Range& r)
{
    // QTest frees the returned string with delete[], so it must come from qstrdup and not from a
    // temporary QByteArray.
    return qstrdup(QString("(%1,%2)-(%3,%4)").arg(r.startCol).arg(r.startLine).arg(r.endCol).arg(r.endLine).toLatin1());
}
template <>
char* toString(const TextPos& p)
{
    // A TextPos prints as (column,line), so TextPos{0, 2} is column 0 of the third line, as in the
    // data rows.
    return qstrdup(QString("(%1,%2)").arg(p.column).arg(p.line).toLatin1());
}
} // namespace QTest

// A Qt Test class: each private slot is one test, with init run before and cleanup after each one.
// Commands go in by name through the shell's macro runner, and modal dialogs are answered through
// DialogSeam handlers, not by a user.
class TestTextCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Started in init and ended in cleanup; targetLinesShowWithContext calls start again with
    // shown = true so the view has real lines on screen.
    test::ShellFixture shell;

    // Opens a document window and fills its view. The line ending is set before the text so the
    // text's breaks are read as that kind. setTextClearingUndo means the first UNDO in a test
    // cannot undo the filling itself. The tag starts false, so tests can see that a changing
    // command sets it and a refusal leaves it alone.
    DocumentWindow* newDoc(const QString& text, LineEnding ending = LineEnding::Lf)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setLineEnding(ending);
        w->txtTextNew->setTextClearingUndo(text);
        w->txtTextNew->setTag(false);
        return w;
    }

    // Sends a command through runmacro, the path a macro takes; menu-path forms such as
    // "TOOLBAR|MNUSORTASCENDING" or "SORT|ASCENDING" are passed as they stand, and the data rows
    // expect them to reach the same command as the plain name.
    void run(const QString& command) { shell->runmacro(command); }

    // Runs UNDO and checks that no command ended up in the unavailable list, so a missing undo
    // step fails the test instead of silently leaving the text as it was. A failing QVERIFY here
    // returns only from this helper; the failure is recorded but the calling test goes on.
    void undo()
    {
        clearUnavailableCommands();
        run(QStringLiteral("UNDO"));
        QVERIFY(unavailableCommands().isEmpty());
    }

    // Answers the next modal dialog with a handler for its own type.
    template <typename T>
    void answer(std::function<int(T*)> handler)
    {
        // The handler answers only a dialog of type T. Any other dialog gets a warning and
        // Rejected, so the command sees a cancel and the later checks fail, rather than the
        // handler working through a null pointer.
        DialogSeam::answerDialog([handler](QDialog* d) {
            T* typed = qobject_cast<T*>(d);
            if (!typed) {
                qWarning("unexpected dialog %s", d->metaObject()->className());
                return int(QDialog::Rejected);
            }
            // The handler's int becomes the answer to the dialog, so returning d->result() passes
            // on whatever the clicked button set.
            return handler(typed);
        });
    }

    // Picks the date-and-time entry of that name and presses OK.
    void chooseDateTimeEntry(const QString& name)
    {
        // Rows read "value<tab>name", so matching the tab plus the name at the end keeps one form
        // from matching another: "\th:MM" does not match the row that ends "\tHH:MM". The loop
        // does not stop at a match, so if several rows matched, the last would win.
        answer<DateTimeDialog>([name](DateTimeDialog* d) {
            for (int i = 0; i < d->List1->count(); ++i)
                if (d->List1->item(i)->text().endsWith(QLatin1Char('\t') + name))
                    d->List1->setCurrentRow(i);
            // Clicking OK closes the dialog and sets its result, which is then returned as the
            // dialog's answer.
            d->cmdOK->click();
            return d->result();
        });
    }

private slots:
    // Runs before every test: clears the document hooks, starts the shell, puts the text commands
    // into its dispatcher, and turns capital tags off so anchors come out lower-case unless a row
    // sets them.
    void init()
    {
        documentHooks() = DocumentHooks{};
        QVERIFY(shell.start());
        installTextCommands(*shell->dispatcher());
        // Stopping the dialog script and starting it again, then clearing its events, means each
        // test sees only the dialogs and messages it caused itself.
        DialogSeam::stopScript();
        DialogSeam::startScript();
        DialogSeam::clearEvents();
        optionsStore().setCapitalTags(false);
    }

    // Ends the shell, removes the fixed clock so later code reads the real one, and puts back the
    // C locale that the date-and-time tests set as the default.
    void cleanup()
    {
        shell.end();
        dateTimeClock() = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    // ---- Sorting ------------------------------------------------------------

    void sortReplacesAndReselects_data()
    {
        // Each row: line ending, starting text, selection before, command, text after, and the
        // selection the command leaves.
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Range>("selected");

        QTest::newRow("ascending, CR LF") << LineEnding::CrLf << "b\r\nZ\r\na" << Range{0, 0, 1, 2}
                                          << "SORTASCENDING" << "Z\r\na\r\nb" << Range{0, 0, 1, 2};
        QTest::newRow("ascending, LF") << LineEnding::Lf << "b\nZ\na" << Range{0, 0, 1, 2} << "SORTASCENDING"
                                       << "Z\na\nb" << Range{0, 0, 1, 2};
        // The menu-path form "SORT|ASCENDING" gives the same result as SORTASCENDING, here with
        // CR-only breaks.
        QTest::newRow("ascending, CR") << LineEnding::Cr << "b\rZ\ra" << Range{0, 0, 1, 2} << "SORT|ASCENDING"
                                       << "Z\ra\rb" << Range{0, 0, 1, 2};
        // The anchor stands after the caret; after sorting, the selection is left forwards, from
        // (0,0) to (1,2).
        QTest::newRow("selected backwards") << LineEnding::Lf << "b\nZ\na" << Range{1, 2, 0, 0}
                                            << "SORTASCENDING" << "Z\na\nb" << Range{0, 0, 1, 2};
        // Descending keeps the duplicate "b" lines, both first, and "Z" comes last because it has
        // the lowest code unit.
        QTest::newRow("descending") << LineEnding::Lf << "b\nZ\na\nb" << Range{0, 0, 1, 3} << "SORTDESCENDING"
                                    << "b\nb\na\nZ" << Range{0, 0, 1, 3};
        // Code points order the lines: "1" U+0031, "B" U+0042, "_" U+005F, "z" U+007A, "é" U+00E9,
        // so the accented letter goes last and not after "e".
        QTest::newRow("code units, not letters") << LineEnding::Lf << "é\nz\n_\nB\n1" << Range{0, 0, 1, 4}
                                                 << "TOOLBAR|MNUSORTASCENDING" << "1\nB\n_\nz\né"
                                                 << Range{0, 0, 1, 4};
        // Only the selected text moves; the selection covers the new text,
        // not what follows it on its last line.
        QTest::newRow("inside lines") << LineEnding::Lf << "keep b\nZ\na tail" << Range{5, 0, 1, 2}
                                      << "SORTASCENDING" << "keep Z\na\nb tail" << Range{5, 0, 1, 2};
        // A final break makes a last, empty line, which sorts first.
        QTest::newRow("selection ends with its break") << LineEnding::CrLf << "b\r\nZ\r\na\r\nrest"
                                                       << Range{0, 0, 0, 3} << "SORTASCENDING"
                                                       << "\r\nZ\r\na\r\nbrest" << Range{0, 0, 1, 3};
    }

    // Runs one sort row: the text is replaced and reselected, the tag is set, no message appears,
    // and one UNDO brings the exact original text back, line breaks included, which shows the sort
    // is a single undo step.
    void sortReplacesAndReselects()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QFETCH(Range, selected);
        DocumentWindow* w = newDoc(text, ending);
        SourceView* view = w->txtTextNew;
        view->setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);

        run(command);

        QCOMPARE(view->text(), expected);
        QCOMPARE(selectionOf(view), selected);
        QCOMPARE(view->tag(), true);
        QVERIFY(messages().isEmpty());
        undo();
        QCOMPARE(view->text(), text);
    }

    // Each row is a selection that a sort must refuse, with the single message it must show.
    void sortRefusesWithoutTwoLines_data()
    {
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("message");
        // An empty selection, the caret alone at (1,0), gives the "not selected" message.
        QTest::newRow("nothing selected") << LineEnding::Lf << "b\na" << Range{1, 0, 1, 0}
                                          << "You have not selected any lines";
        QTest::newRow("one line") << LineEnding::Lf << "b\na" << Range{0, 0, 1, 0}
                                  << "You must select more than one line";
        // The document's line break is CR LF: a lone LF does not end a line.
        QTest::newRow("LF inside a CR LF document") << LineEnding::CrLf << "b\na\r\nc" << Range{0, 0, 1, 1}
                                                    << "You must select more than one line";
    }

    // A refusal shows one message, leaves the text and tag untouched and changes nothing.
    void sortRefusesWithoutTwoLines()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, message);
        DocumentWindow* w = newDoc(text, ending);
        w->txtTextNew->setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);

        run("SORTDESCENDING");

        QCOMPARE(messages(), QStringList{message});
        // The message box carries the program's title.
        QCOMPARE(DialogSeam::events().first().title, QString("Tarnwick 2002"));
        QCOMPARE(w->txtTextNew->text(), text);
        QCOMPARE(w->txtTextNew->tag(), false);
        // Calling sortLines directly on the same selected text also returns false, so the refusal
        // is reported by that function too, not only by the command.
        QVERIFY(!sortLines(getSelText(), false));
    }

    // ---- Deleting a line --------------------------------------------------------

    void deleteCurrentLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        // A middle line goes together with its own break.
        QTest::newRow("middle line with its break") << "a\nbb\nc" << 1 << "a\nc";
        QTest::newRow("first line") << "a\r\nb" << 0 << "b";
        // The last line has no break of its own, so the break before it stays and leaves an empty
        // last line.
        QTest::newRow("last line keeps the break before it") << "a\nb\nc" << 2 << "a\nb\n";
        // The only line empties the document.
        QTest::newRow("only line") << "abc" << 0 << "";
    }

    // The caret stands at column 1 of the chosen line; the command acts on the caret's whole line,
    // wherever in it the caret is.
    void deleteCurrentLine()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, expected);
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(1, line);
        run("DELETECURRENTLINE");
        QCOMPARE(w->txtTextNew->text(), expected);
    }

    // ---- Indenting a line --------------------------------------------------------

    // A selection within one line indents (outdents) that line and is
    // never replaced; it stays on the same text, caret at the same end, and
    // one UNDO brings the line back. A new document indents by one tab.
    // A range is anchor then caret.
    void indentWithinOneLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Range>("selected");
        const QString page = "<html>\n<body bgcolor=\"#F0F4FF\">\n</html>";
        // One tab goes in at the line start and both ends move by one, from 0..24 to 1..25.
        QTest::newRow("indent a whole tag") << "INDENT" << page << Range{0, 1, 24, 1}
                                            << "<html>\n\t<body bgcolor=\"#F0F4FF\">\n</html>" << Range{1, 1, 25, 1};
        // The anchor at 24 and the caret at 6 each move by one to 25 and 7, so the selection keeps
        // its backwards direction.
        QTest::newRow("indent, selected backwards") << "TOOLBAR|DEVINDENT" << page << Range{24, 1, 6, 1}
                                                    << "<html>\n\t<body bgcolor=\"#F0F4FF\">\n</html>"
                                                    << Range{25, 1, 7, 1};
        // The selection starts at the line start, so the start stays at column 0 and the new tab
        // falls inside it; the end moves from 5 to 6.
        QTest::newRow("indent from the line start takes the new indent in")
            << "DOCUMENT|INDENT" << "  <p>Hi</p>" << Range{0, 0, 5, 0} << "\t  <p>Hi</p>" << Range{0, 0, 6, 0};
        // One of the two tabs goes, and both ends move back by one, from 6..15 to 5..14.
        QTest::newRow("outdent inside the text") << "OUTDENT" << "<ul>\n\t\t<li>Rose Lane</li>" << Range{6, 1, 15, 1}
                                                 << "<ul>\n\t<li>Rose Lane</li>" << Range{5, 1, 14, 1};
        // All four leading spaces go. The start at column 2 lay inside the removed indent and ends
        // at column 0; the end at the line's end, 12, moves back four to 8.
        QTest::newRow("outdent a selection starting in the indent")
            << "TOOLBAR|DEVOUTDENT" << "    <b>x</b>" << Range{2, 0, 12, 0} << "<b>x</b>" << Range{0, 0, 8, 0};
    }

    // Runs one indent row: the new text, the selection kept on the same text, and one UNDO back to
    // the original.
    void indentWithinOneLine()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, expected);
        QFETCH(Range, selected);
        DocumentWindow* w = newDoc(text);
        SourceView* view = w->txtTextNew;
        view->setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);

        run(command);

        QCOMPARE(view->text(), expected);
        QCOMPARE(selectionOf(view), selected);
        undo();
        QCOMPARE(view->text(), text);
    }

    // ---- Slashes, tags and line breaks ---------------------------------------------

    void conversions_data()
    {
        // Each row: line ending, text, selection, command, text after, and the one message
        // expected.
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message"); // empty: none

        // An empty selection at the start; whole-document commands ignore the selection.
        const Range none{0, 0, 0, 0};
        // The C++ literal holds two backslashes, and the message counts both.
        QTest::newRow("slashes, all") << LineEnding::Lf << "a\\b\\c" << none << "CONVERTSLASHALL" << "a/b/c"
                                      << "Replaced 2 instances of '\\' with '/'";
        QTest::newRow("slashes, all, over lines") << LineEnding::CrLf << "\\x\r\ny\\" << none
                                                  << "TOOLBAR|MNUCONVERTSLASHALL" << "/x\r\ny/"
                                                  << "Replaced 2 instances of '\\' with '/'";
        // With no backslash the text is unchanged and the message says none were found.
        QTest::newRow("slashes, none") << LineEnding::Lf << "a/b" << none << "CONVERTSLASHALL" << "a/b"
                                       << "No instances of '\\' found";
        // Columns 0..2 of "a\b\c" hold "a\" only, so just the first backslash changes.
        QTest::newRow("slashes, selection") << LineEnding::Lf << "a\\b\\c" << Range{0, 0, 2, 0}
                                            << "CONVERTSLASHSEL" << "a/b\\c"
                                            << "Replaced 1 instances of '\\' with '/'";
        // An empty selection converts nothing, even with a backslash just after the caret.
        QTest::newRow("slashes, empty selection") << LineEnding::Lf << "a\\b" << Range{1, 0, 1, 0}
                                                  << "CONVERTSLASHSEL" << "a\\b" << "No instances of '\\' found";

        // Tags go but their text stays; the lone ">" in "a > b" is not inside a tag and is kept.
        QTest::newRow("tags, all") << LineEnding::Lf << "<p class=\"x\">a > b</p>\n<b>c</b>" << none
                                   << "REMOVEHTMLALL" << "a > b\nc" << "";
        // An unclosed "<" takes everything after it, line break included, leaving only "a".
        QTest::newRow("tags, unclosed tag runs to the end") << LineEnding::Lf << "a<b c\nd" << none
                                                            << "REMOVEALLHTML" << "a" << "";
        // Columns 0..8 hold "<i>x</i>", so only those two tags go and the bold tags stay.
        QTest::newRow("tags, selection") << LineEnding::Lf << "<i>x</i><b>y</b>" << Range{0, 0, 8, 0}
                                         << "REMOVEHTMLSELECTED" << "x<b>y</b>" << "";

        // Each LF counts as one return, two in all.
        QTest::newRow("breaks, LF") << LineEnding::Lf << "a\nb\nc" << none << "REMOVECRALL" << "abc"
                                    << "Replaced 2 character returns";
        // A CR LF pair counts once: the two pairs give a count of 2, not 4.
        QTest::newRow("breaks, CR LF counts pairs once") << LineEnding::CrLf << "a\r\nb\r\n" << none
                                                         << "REMOVECHARACTERRETURNS|ALL" << "ab"
                                                         << "Replaced 2 character returns";
        QTest::newRow("breaks, none") << LineEnding::Lf << "abc" << none << "REMOVECRALL" << "abc"
                                      << "No character returns found";
        // From (0,1) to (1,2) covers "b\nc", which holds one break.
        QTest::newRow("breaks, selection") << LineEnding::Lf << "a\nb\nc" << Range{0, 1, 1, 2} << "REMOVECR"
                                           << "a\nbc" << "Replaced 1 character returns";

        // The document's break goes after each ">", two of them here.
        QTest::newRow("add, LF") << LineEnding::Lf << "<p>x</p>" << none << "ADDCRALL" << "<p>\nx</p>\n"
                                 << "Added 2 character returns";
        // A break is added after "<br>" even though one already follows it, giving two in a row.
        QTest::newRow("add, CR LF, even before a break") << LineEnding::CrLf << "<br>\r\nz" << none
                                                         << "ADDCRALL" << "<br>\r\n\r\nz"
                                                         << "Added 1 character returns";
        QTest::newRow("add, none") << LineEnding::Lf << "text" << none << "ADDCRALL" << "text"
                                   << "No character returns added";
        // Columns 3..6 hold "<b>", so one break goes after its ">".
        QTest::newRow("add, selection") << LineEnding::Lf << "<a><b>" << Range{3, 0, 6, 0} << "ADDCRSEL"
                                        << "<a><b>\n" << "Added 1 character returns";
    }

    // Runs one conversion row: the text after it, and either no message or exactly the one
    // expected.
    void conversions()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        DocumentWindow* w = newDoc(text, ending);
        SourceView* view = w->txtTextNew;
        view->setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);

        run(command);

        QCOMPARE(view->text(), expected);
        QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
        // Only a changed text is checked for its one-step UNDO; an unchanged row has nothing to
        // bring back.
        if (view->text() != text) {
            undo();
            QCOMPARE(view->text(), text);
        }
    }

    // Whole-document conversions leave the caret at (0,0), wherever it stood before: first after
    // removing tags, then after adding breaks.
    void wholeDocumentConversionsStartAtTheTop()
    {
        DocumentWindow* w = newDoc("<p>one</p>\n<p>two</p>\n<p>three</p>");
        SourceView* view = w->txtTextNew;
        view->moveCaret(4, 2);
        run("REMOVEHTMLALL");
        QCOMPARE(view->caret(), (TextPos{0, 0}));
        view->moveCaret(2, 1);
        run("ADDCRALL");
        QCOMPARE(view->caret(), (TextPos{0, 0}));
    }

    // The acceptance road: everything goes, one UNDO brings it all back,
    // and REDO takes it away again in one step too.
    void removeAllHtmlIsOneUndoStep()
    {
        // Two hundred table rows give hundreds of tags, so a removal done one tag at a time would
        // show up as many undo steps.
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("<tr><td class=\"c\">cell %1</td></tr>\n").arg(i);
        DocumentWindow* w = newDoc(text);
        SourceView* view = w->txtTextNew;
        // Typing after the filling makes an undo step of its own, so the test can show that one
        // UNDO stops at `before` and does not go past it.
        view->insert(0, 0, QStringLiteral("typed "));
        const QString before = view->text();

        run("REMOVEHTMLALL");
        QVERIFY(!view->text().contains(QLatin1Char('<')));
        undo();
        QCOMPARE(view->text(), before);
        // REDO removes every tag again in one step.
        run("REDO");
        QVERIFY(!view->text().contains(QLatin1Char('<')));
        // The first UNDO takes back the redone removal and the second takes back the typing, which
        // brings back the text as filled and shows the typing was a separate step.
        undo();
        undo();
        QCOMPARE(view->text(), text);
    }

    // ---- Markers ----------------------------------------------------------------

    void markersToggleAndVisitInBothDirections()
    {
        DocumentWindow* w = newDoc("zero\none\ntwo\nthree\nfour");
        SourceView* view = w->txtTextNew;
        // Reads the caret's line as the marker commands move it.
        const auto caretLine = [view] { return view->caretY(); };

        // No markers: the caret stays where it is.
        view->moveCaret(2, 2);
        // With no markers, NEXTMARKER and PREVIOUSMARKER leave the caret at (2,2), and
        // CLEARMARKERS on an empty set leaves zero.
        run("NEXTMARKER");
        run("PREVIOUSMARKER");
        QCOMPARE(view->caret(), (TextPos{2, 2}));
        run("CLEARMARKERS");
        QCOMPARE(view->numBookmarks(), 0);

        view->moveCaret(0, 1);
        run("MARKLINE");
        view->moveCaret(0, 3);
        run("MARKERS|TOGGLEMARK");
        view->moveCaret(2, 4);
        run("TOOLBAR|MNUMARKLINE");
        run("MARKLINE"); // off again
        QCOMPARE(view->numBookmarks(), 2);

        view->moveCaret(0, 0);
        run("NEXTMARKER");
        QCOMPARE(caretLine(), 1);
        run("MARKERS|NEXT");
        QCOMPARE(caretLine(), 3);
        run("NEXTMARKER");
        QCOMPARE(caretLine(), 1);
        run("PREVIOUSMARKER");
        QCOMPARE(caretLine(), 3);
        run("DOCUMENT|PREVIOUSMARKER");
        QCOMPARE(caretLine(), 1);

        // After clearing, NEXTMARKER leaves the caret where it is, at (1,4).
        run("CLEARMARKERS");
        QCOMPARE(view->numBookmarks(), 0);
        view->moveCaret(1, 4);
        run("NEXTMARKER");
        QCOMPARE(view->caret(), (TextPos{1, 4}));
    }

    // The backslashes change in one step that leaves the lines' markers
    // where they were.
    void slashConversionKeepsMarkers()
    {
        const QString text = QStringLiteral("a\\b\nc\nd\\e\nf\\");
        DocumentWindow* w = newDoc(text);
        SourceView* view = w->txtTextNew;
        for (int line : {1, 2}) {
            view->moveCaret(0, line);
            run("MARKLINE");
        }
        run("CONVERTSLASHALL");
        QCOMPARE(view->text(), QString("a/b\nc\nd/e\nf/"));
        QCOMPARE(messages(), QStringList{"Replaced 3 instances of '\\' with '/'"});
        QCOMPARE(view->numBookmarks(), 2);
        view->moveCaret(0, 0);
        run("NEXTMARKER");
        QCOMPARE(view->caretY(), 1);
        run("NEXTMARKER");
        QCOMPARE(view->caretY(), 2);
        undo();
        QCOMPARE(view->text(), text);
    }

    // ---- Find next and previous ----------------------------------------------------

    void findNextAndPrevious_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("lastSearch");
        QTest::addColumn<QString>("command");
        QTest::addColumn<Range>("found");
        QTest::addColumn<QString>("lastAfter");

        const QString doc = QStringLiteral("foo bar\nFoo baz foo\nbar");
        QTest::newRow("next, selection") << doc << Range{0, 0, 3, 0} << "" << "FINDNEXT" << Range{0, 1, 3, 1}
                                         << "foo";
        // From "Foo" at (0,1) the next match is "foo" at columns 8..11 of that line, and the last
        // search becomes "Foo".
        QTest::newRow("next, letter case ignored") << doc << Range{0, 1, 3, 1} << "" << "FINDNEXT"
                                                   << Range{8, 1, 11, 1} << "Foo";
        // From the last "foo" the search wraps to the first, at the top of the document.
        QTest::newRow("next, last wraps to first") << doc << Range{8, 1, 11, 1} << "" << "DOCUMENT|FINDNEXT"
                                                   << Range{0, 0, 3, 0} << "foo";
        QTest::newRow("next, nothing selected: last search from the caret")
            << doc << Range{1, 0, 1, 0} << "bar" << "FINDNEXT" << Range{4, 0, 7, 0} << "bar";
        QTest::newRow("next, a new selection replaces the last search")
            << doc << Range{4, 0, 7, 0} << "foo" << "FINDNEXT" << Range{0, 2, 3, 2} << "bar";
        // Searching back from (8,1) finds "Foo" at the start of the same line.
        QTest::newRow("previous, selection") << doc << Range{8, 1, 11, 1} << "" << "FINDPREVIOUS"
                                             << Range{0, 1, 3, 1} << "foo";
        // At a line's start the search goes on from the end of the line
        // before, not from the selection itself.
        QTest::newRow("previous, from a line start") << doc << Range{0, 1, 3, 1} << "" << "FINDPREVIOUS"
                                                     << Range{0, 0, 3, 0} << "Foo";
        // From the first "foo" the search back wraps to the last one, at (8,1).
        QTest::newRow("previous, first wraps to last") << doc << Range{0, 0, 3, 0} << "" << "FINDPREVIOUS"
                                                       << Range{8, 1, 11, 1} << "foo";
        QTest::newRow("previous, last search, nothing selected")
            << doc << Range{2, 2, 2, 2} << "bar" << "TOOLBAR|MNUFINDPREVIOUS" << Range{0, 2, 3, 2} << "bar";
        // "baz" appears only once, so the selection stays where it was, yet the last search still
        // becomes "baz".
        QTest::newRow("nowhere else: selection stays") << doc << Range{4, 1, 7, 1} << "" << "FINDNEXT"
                                                       << Range{4, 1, 7, 1} << "baz";
        // With no selection and no stored search, nothing moves and the stored search stays empty.
        QTest::newRow("nothing to search for") << doc << Range{1, 1, 1, 1} << "" << "FINDPREVIOUS"
                                               << Range{1, 1, 1, 1} << "";
    }

    // Runs one find row: the selection after it, the document's stored search, an unchanged text,
    // and no dialog or message at all, even when nothing is found.
    void findNextAndPrevious()
    {
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, lastSearch);
        QFETCH(QString, command);
        QFETCH(Range, found);
        QFETCH(QString, lastAfter);
        DocumentWindow* w = newDoc(text);
        // The stored search is set directly on the window, as an earlier search would have left
        // it.
        w->lastselect = lastSearch;
        w->txtTextNew->setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);

        run(command);

        QCOMPARE(selectionOf(w->txtTextNew), found);
        QCOMPARE(w->lastselect, lastAfter);
        QCOMPARE(w->txtTextNew->text(), text);
        QVERIFY(DialogSeam::events().isEmpty());
    }

    // Each window keeps its own last search: the second starts empty, its search for "two" finds
    // the match at columns 8..11, and the first window keeps "one".
    void eachDocumentKeepsItsOwnSearch()
    {
        DocumentWindow* first = newDoc("one two one");
        first->txtTextNew->setSel(0, 0, 3, 0);
        run("FINDNEXT");
        DocumentWindow* second = newDoc("two one two");
        QCOMPARE(second->lastselect, QString());
        second->txtTextNew->setSel(0, 0, 3, 0);
        run("FINDNEXT");
        QCOMPARE(selectionOf(second->txtTextNew), (Range{8, 0, 11, 0}));
        QCOMPARE(first->lastselect, QString("one"));
        QCOMPARE(second->lastselect, QString("two"));
    }

    // ---- Go to line ---------------------------------------------------------------

    void gotoLine_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<TextPos>("caret");
        // Where the test puts the caret; every answer the command refuses must leave it there.
        const TextPos unchanged{2, 1};
        QTest::newRow("1: first line") << std::optional<QString>("1") << TextPos{0, 0};
        QTest::newRow("3") << std::optional<QString>("3") << TextPos{0, 2};
        QTest::newRow("blanks round it") << std::optional<QString>(" 2 ") << TextPos{0, 1};
        // "0", an empty answer, a cancel, letters and "2.5" are each refused, and the caret stays
        // at (2,1).
        QTest::newRow("0") << std::optional<QString>("0") << unchanged;
        QTest::newRow("empty") << std::optional<QString>("") << unchanged;
        QTest::newRow("cancelled") << std::optional<QString>() << unchanged;
        QTest::newRow("not a number") << std::optional<QString>("abc") << unchanged;
        QTest::newRow("not a whole number") << std::optional<QString>("2.5") << unchanged;
        // A number past the end goes to the last line; four lines put it at index 3.
        QTest::newRow("past the end") << std::optional<QString>("999999") << TextPos{0, 3};
        // A number too large for any integer type still goes to the last line instead of being
        // refused.
        QTest::newRow("past any number") << std::optional<QString>("99999999999999999999999") << TextPos{0, 3};
        // A negative number goes to the first line.
        QTest::newRow("negative") << std::optional<QString>("-5") << TextPos{0, 0};
    }

    void gotoLine()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(TextPos, caret);
        DocumentWindow* w = newDoc("alpha\nbeta\ngamma\ndelta");
        w->txtTextNew->moveCaret(2, 1);
        // Queues the answer for the next input box; an empty optional stands for Cancel.
        DialogSeam::answerInput(answer);

        run("GOTO");

        QCOMPARE(w->txtTextNew->caret(), caret);
        // Whatever the answer, exactly one input box was shown, with this prompt and title.
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().kind, SeamEvent::Input);
        QCOMPARE(events.first().text, QString("Line Number ?"));
        QCOMPARE(events.first().title, QString("Goto Line Number"));
    }

    // A line that a command goes to shows with lines around it, wherever
    // the view stood before: never on the view's top or bottom edge.
    void targetLinesShowWithContext_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from"); // the caret's line before
        // Seven ways of reaching a line, each from above and from below, make fourteen rows.
        for (const char* how : {"go to line", "find next", "find previous", "find dialog", "replace dialog",
                                "next marker", "previous marker"}) {
            QTest::newRow(qPrintable(QString(how) + ", from above")) << how << 0;
            QTest::newRow(qPrintable(QString(how) + ", from below")) << how << 299;
        }
    }
    void targetLinesShowWithContext()
    {
        QFETCH(QString, how);
        QFETCH(int, from);
        // The shell is started shown so the view has a real height and SCI_LINESONSCREEN reports a
        // real number of lines.
        QVERIFY(shell.start({.shown = true}));
        installTextCommands(*shell->dispatcher());
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << (i == 150 || i == from ? QString("line %1 target").arg(i) : QString("line %1").arg(i));
        DocumentWindow* w = newDoc(lines.join('\n'));
        SourceView* view = w->txtTextNew;
        const int target = 150;
        // Scintilla's count of whole lines that fit in the view.
        const auto linesOnScreen = [view] { return int(view->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)); };
        // Waits for the shown window to be laid out with at least 12 lines, room for two lines
        // above and two below the target.
        QTRY_VERIFY(linesOnScreen() >= 12);
        const int tail = int(QString("line %1 ").arg(from).size());
        view->setSel(tail, from, tail + 6, from); // the target word on the start line
        view->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        if (how.endsWith("marker")) {
            view->moveCaret(0, target);
            run("MARKLINE");
            view->moveCaret(0, from);
            view->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        }
        const int firstBefore = view->firstVisibleLine();
        // The target must start off screen, so a pass shows that the command scrolled it into
        // view.
        QVERIFY(target < firstBefore || target >= firstBefore + linesOnScreen());

        if (how == "go to line") {
            DialogSeam::answerInput(QString::number(target + 1));
            run("GOTO");
        } else if (how == "find next" || how == "find previous") {
            run(how == "find next" ? "FINDNEXT" : "FINDPREVIOUS");
        } else if (how.endsWith("dialog")) {
            // Replace searches downwards only, from the last line round to the top.
            const bool replacing = how.startsWith("replace");
            const bool upwards = !replacing && from > target;
            view->moveCaret(upwards ? 0 : view->lineLength(from), from); // past the start line's own word
            run(replacing ? "REPLACE" : "FIND");
            FindReplaceDialog* d = findReplaceDialog();
            QVERIFY(d);
            // The word is typed into the find box and the direction set; the replace dialog's
            // search runs only downwards, so its direction is left as it is.
            d->findEdit->setText("target");
            if (!replacing)
                d->upOption->setChecked(upwards);
            QTest::mouseClick(replacing ? d->replaceButton : d->findNextButton, Qt::LeftButton);
            // The dialog is closed so it does not stay over the view.
            d->close();
        } else {
            run(how == "next marker" ? "NEXTMARKER" : "PREVIOUSMARKER");
        }

        QCOMPARE(view->caret().line, target);
        // Lines shown above the target and below it; both must be at least two.
        const int above = target - view->firstVisibleLine();
        const int below = view->firstVisibleLine() + linesOnScreen() - 1 - target;
        QVERIFY2(above >= 2 && below >= 2, qPrintable(QString("%1 lines above, %2 below").arg(above).arg(below)));
    }

    // ---- Date and time ---------------------------------------------------------------

    void dateTimeValues_data()
    {
        // Each row: locale, time of day on 25 December 2002, format name, and expected text.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QTime afternoon(14, 5, 9);
        // NOW in the US locale is the short date followed by the time with seconds and AM/PM.
        QTest::newRow("NOW") << us << afternoon << "NOW" << "12/25/02 2:05:09 PM";
        QTest::newRow("LONG DATE") << us << afternoon << "LONG DATE" << "Wednesday, December 25, 2002";
        QTest::newRow("SHORT DATE") << us << afternoon << "SHORT DATE" << "12/25/02";
        QTest::newRow("DDDD DD MMMM YYYY") << us << afternoon << "DDDD DD MMMM YYYY" << "Wednesday 25 December 2002";
        QTest::newRow("DDDD DD MMMM YY") << us << afternoon << "DDDD DD MMMM YY" << "Wednesday 25 December 02";
        QTest::newRow("DD/MMMM/YY") << us << afternoon << "DD/MMMM/YY" << "25/December/02";
        QTest::newRow("DD/MMM/YYYY") << us << afternoon << "DD/MMM/YYYY" << "25/Dec/2002";
        QTest::newRow("DD/MMM/YY") << us << afternoon << "DD/MMM/YY" << "25/Dec/02";
        QTest::newRow("DD/MM/YYYY") << us << afternoon << "DD/MM/YYYY" << "25/12/2002";
        QTest::newRow("DD/MM/YY") << us << afternoon << "DD/MM/YY" << "25/12/02";
        QTest::newRow("MM/DD/YYYY") << us << afternoon << "MM/DD/YYYY" << "12/25/2002";
        QTest::newRow("MM/DD/YY") << us << afternoon << "MM/DD/YY" << "12/25/02";
        // In these names MM after HH means minutes, and "." stays as it is: 14:05:09 gives
        // 14:05.09.
        QTest::newRow("HH:MM.SS") << us << afternoon << "HH:MM.SS" << "14:05.09";
        QTest::newRow("HH:MM") << us << afternoon << "HH:MM" << "14:05";
        // HH pads the hour to two digits, so nine o'clock gives 09:05.
        QTest::newRow("HH:MM, morning") << us << QTime(9, 5, 7) << "HH:MM" << "09:05";
        // h does not pad: 9:05.07.
        QTest::newRow("h:MM.SS, morning") << us << QTime(9, 5, 7) << "h:MM.SS" << "9:05.07";
        // h still counts 24 hours, so the afternoon gives 14 and not 2.
        QTest::newRow("h:MM, afternoon") << us << afternoon << "h:MM" << "14:05";
        // At midnight h gives 0, and the seconds are not shown.
        QTest::newRow("h:MM, midnight") << us << QTime(0, 0, 3) << "h:MM" << "0:00";
        // "/" and ":" are the locale's own separators.
        QTest::newRow("German date separator") << QLocale(QLocale::German, QLocale::Germany) << afternoon
                                               << "DD/MM/YYYY" << "25.12.2002";
        // "HH:MM" in the Finnish locale is expected as 14.05, the locale's own time separator
        // standing for ":".
        QTest::newRow("Finnish time separator") << QLocale(QLocale::Finnish, QLocale::Finland) << afternoon
                                                << "HH:MM" << "14.05";
    }

    // Calls dateTimeValue directly with a fixed date, time and locale, with no dialog involved.
    void dateTimeValues()
    {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(dateTimeValue(name, QDateTime(QDate(2002, 12, 25), time), locale), value);
    }

    void dateTimeDialogListsSixteenForms()
    {
        // The dialog takes no locale, so the default is set to US English to get the rows that are
        // compared.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dateTimeClock() = [] { return kChristmasAfternoon; };
        DateTimeDialog dialog;
        QCOMPARE(dialog.objectName(), QString("frmDateAndTime"));
        QCOMPARE(dialog.windowTitle(), QString("Date and Time"));
        // Before the dialog is shown, its result is Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.List1->objectName(), QString("List1"));
        QCOMPARE(dialog.List1->toolTip(), QString("Choose date or/and time format"));
        QCOMPARE(dialog.btnHelp->text(), QString("&Help"));
        QCOMPARE(dialog.cmdOK->text(), QString("&OK"));
        QVERIFY(dialog.cmdOK->isDefault());
        QCOMPARE(dialog.cmdCancel->text(), QString("&Cancel"));
        // Sixteen forms, with the first row current.
        QCOMPARE(dialog.List1->count(), 16);
        QCOMPARE(dialog.List1->currentRow(), 0);
        // Every row is the value, a tab, and the name, in the order of dateTimeFormatNames.
        const QStringList names = dateTimeFormatNames();
        for (int i = 0; i < 16; ++i)
            QCOMPARE(dialog.List1->item(i)->text(),
                     dateTimeValue(names[i], kChristmasAfternoon) + QLatin1Char('\t') + names[i]);
        // Row 13 is "HH:MM", shown here in full for the fixed afternoon.
        QCOMPARE(dialog.List1->item(13)->text(), QString("14:05\tHH:MM"));

        // With helpIdMode on, a dialog built after that shows the help number in its Help label;
        // the fact is turned off again so later tests see the plain label.
        test::setFact(&ProgramFacts::helpIdMode, true);
        DateTimeDialog numbered;
        QCOMPARE(numbered.btnHelp->text(), QString("&Help 210"));
        test::setFact(&ProgramFacts::helpIdMode, false);
    }

    void dateTimeInsertsTheChosenValue_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("HH:MM") << "HH:MM" << "14:05";
        // Only the value goes in, not the tab and name that the list row shows.
        QTest::newRow("NOW: the value only") << "NOW" << "12/25/02 2:05:09 PM";
        QTest::newRow("DD/MMM/YYYY") << "DD/MMM/YYYY" << "25/Dec/2002";
    }

    void dateTimeInsertsTheChosenValue()
    {
        QFETCH(QString, entry);
        QFETCH(QString, inserted);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dateTimeClock() = [] { return kChristmasAfternoon; };
        DocumentWindow* w = newDoc("ab");
        // The selected "b" is replaced by the value and the "a" before it stays.
        w->txtTextNew->setSel(1, 0, 2, 0);
        chooseDateTimeEntry(entry);

        run("TIMEDATE");

        QCOMPARE(w->txtTextNew->text(), "a" + inserted);
        QCOMPARE(w->txtTextNew->tag(), true);
    }

    void dateTimeKeys()
    {
        dateTimeClock() = [] { return kChristmasAfternoon; };
        DocumentWindow* w = newDoc("");
        // Escape does nothing; Enter in the list takes the selected entry.
        answer<DateTimeDialog>([](DateTimeDialog* d) {
            // Watches for the dialog being rejected, which Escape on the dialog or on its list
            // must not do.
            QSignalSpy rejected(d, &QDialog::rejected);
            QTest::keyClick(d, Qt::Key_Escape);
            QTest::keyClick(d->List1, Qt::Key_Escape);
            // Reporting a rejection as the answer leaves the document empty, so the text check
            // below fails.
            if (!rejected.isEmpty())
                return int(QDialog::Rejected);
            // Row 12 is "HH:MM.SS"; Return in the list accepts it, and 14:05.09 goes in.
            d->List1->setCurrentRow(12);
            QTest::keyClick(d->List1, Qt::Key_Return);
            return d->result();
        });
        run("INSERT|TIMEDATE");
        QCOMPARE(w->txtTextNew->text(), QString("14:05.09"));
    }

    // After help asked from the dialog closes, the keys move in its list.
    void dateTimeKeysAfterHelp()
    {
        // The test needs the help viewer and is skipped without it.
        if (!shell->helpViewer())
            QSKIP("the help component is not built");
        newDoc("");
        QString help;
        bool keysBack = false;
        int moved = 0;
        // Clicks Help, waits up to five seconds for the help window to have opened and closed,
        // then up to three for the dialog to be active with its list focused, and presses Down
        // once.
        answer<DateTimeDialog>([&](DateTimeDialog* d) {
            QTest::mouseClick(d->btnHelp, Qt::LeftButton);
            if (QTest::qWaitFor([&help] { return !help.isEmpty(); }, 5000))
                keysBack = QTest::qWaitFor(
                    [d] { return QApplication::activeWindow() == d && QApplication::focusWidget() == d->List1; },
                    3000);
            if (keysBack) {
                const int row = d->List1->currentRow();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                moved = d->List1->currentRow() - row;
            }
            // Cancelling means nothing is inserted, so the test looks only at the keys.
            return int(QDialog::Rejected);
        });
        // The help window opens while the date dialog is up, so this second handler answers it: it
        // closes the window and records its name, which ends the first wait.
        DialogSeam::answerDialog([&help](QDialog* d) {
            d->close();
            help = d->objectName();
            return d->result();
        });
        run("TIMEDATE");
        QCOMPARE(help, QString("frmHelp"));
        QVERIFY(keysBack);
        QCOMPARE(moved, 1);
    }

    void dateTimeCancelInsertsNothing_data()
    {
        QTest::addColumn<bool>("clickCancel");
        QTest::newRow("Cancel button") << true;
        QTest::newRow("closed by the title bar") << false;
    }

    void dateTimeCancelInsertsNothing()
    {
        QFETCH(bool, clickCancel);
        DocumentWindow* w = newDoc("x");
        const auto cancel = [clickCancel](DateTimeDialog* d) {
            // Row 3 is selected before the dialog is left, so a cancel must ignore an entry that
            // is chosen.
            d->List1->setCurrentRow(3);
            if (clickCancel)
                d->cmdCancel->click();
            else
                d->close();
            return d->result();
        };
        answer<DateTimeDialog>(cancel);
        run("TOOLBAR|MNUTIMEDATE");
        QCOMPARE(w->txtTextNew->text(), QString("x"));
        QCOMPARE(w->txtTextNew->tag(), false);
        answer<DateTimeDialog>(cancel);
        // The same cancel, called through showDateAndTime directly, returns false.
        QVERIFY(!showDateAndTime());
    }

    void dateTimeWithoutDocumentShowsNothing()
    {
        // With no document open, neither the command nor goDateAndTime shows a dialog, yet the
        // dispatcher's history still ends with the command.
        run("TIMEDATE");
        goDateAndTime();
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(shell->dispatcher()->history().last(), QString("TIMEDATE"));
    }

    // ---- Anchors -----------------------------------------------------------------

    void anchorInsertsItsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("capitalTags");
        QTest::addColumn<QString>("inserted");
        // The typed name becomes an opening anchor tag with no closing tag.
        QTest::newRow("name") << "top" << false << "<a name=\"top\">";
        // A leading "#" is dropped, so "#top" gives the same tag as "top".
        QTest::newRow("a leading # is dropped") << "#top" << false << "<a name=\"top\">";
        // Capital tags raise the tag and attribute names, but the name keeps the case it was typed
        // in.
        QTest::newRow("capital tags: the name keeps its case") << "Top" << true << "<A NAME=\"Top\">";
    }

    void anchorInsertsItsName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, capitalTags);
        QFETCH(QString, inserted);
        optionsStore().setCapitalTags(capitalTags);
        DocumentWindow* w = newDoc("[sel]");
        // The whole "[sel]" is selected, so the inserted tag replaces it.
        w->txtTextNew->setSel(0, 0, 5, 0);
        answer<AnchorDialog>([typed](AnchorDialog* d) {
            d->Text1->setText(typed);
            d->Command1->click();
            return d->result();
        });

        run("HYPERTEXTANCHOR");

        QCOMPARE(w->txtTextNew->text(), inserted);
        QCOMPARE(w->txtTextNew->tag(), true);
    }

    void anchorDialogControls()
    {
        AnchorDialog dialog;
        // Checks the dialog's object name, title, label, tooltips and button texts; the label text
        // is compared word for word, exactly as the dialog shows it.
        QCOMPARE(dialog.objectName(), QString("frmInsertAnchor"));
        QCOMPARE(dialog.windowTitle(), QString("Insert An Anchor"));
        // Before being shown, the dialog's result is Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.Label1->text(),
                 QString("Please enter an name for your your new anchor.  Make sure it's a unique anchor name or you "
                         "may have problems jumping to it."));
        QCOMPARE(dialog.Text1->objectName(), QString("Text1"));
        QCOMPARE(dialog.Text1->toolTip(), QString("Unique Anchor name"));
        QCOMPARE(dialog.Command4->text(), QString("..."));
        QVERIFY(dialog.Command4->font().bold());
        QCOMPARE(dialog.Command4->toolTip(), QString("Select a file"));
        QCOMPARE(dialog.cmdHelp->text(), QString("&Help"));
        QCOMPARE(dialog.cmdHelp->toolTip(), QString("Show help"));
        QCOMPARE(dialog.Command1->text(), QString("&OK"));
        QVERIFY(dialog.Command1->isDefault());
        QCOMPARE(dialog.Command1->toolTip(), QString("Click this when finished"));
        QCOMPARE(dialog.Command2->text(), QString("&Cancel"));
    }

    void anchorKeysAndCancel()
    {
        DocumentWindow* w = newDoc("");
        // Enter in the name box is OK; the key does not reach the box.
        answer<AnchorDialog>([](AnchorDialog* d) {
            QSignalSpy rejected(d, &QDialog::rejected);
            // Escape in the name box must not reject the dialog; typing "end" and Return then
            // accept it with that name.
            QTest::keyClick(d->Text1, Qt::Key_Escape);
            QTest::keyClicks(d->Text1, "end");
            QTest::keyClick(d->Text1, Qt::Key_Return);
            return rejected.isEmpty() ? d->result() : int(QDialog::Rejected);
        });
        run("INSERT|HYPERTEXTANCHOR");
        QCOMPARE(w->txtTextNew->text(), QString("<a name=\"end\">"));

        // Cancel, with a name already typed, inserts nothing.
        answer<AnchorDialog>([](AnchorDialog* d) {
            d->Text1->setText("gone");
            d->Command2->click();
            return d->result();
        });
        run("HYPERTEXTANCHOR");
        // Closing by the title bar also inserts nothing, both through the command and when
        // showInsertAnchor is called directly, which returns false.
        const auto closeByTitleBar = [](AnchorDialog* d) {
            d->Text1->setText("gone");
            d->close();
            return d->result();
        };
        answer<AnchorDialog>(closeByTitleBar);
        run("HYPERTEXTANCHOR");
        // Only the first anchor, accepted with Return, is in the text.
        QCOMPARE(w->txtTextNew->text(), QString("<a name=\"end\">"));
        answer<AnchorDialog>(closeByTitleBar);
        QVERIFY(!showInsertAnchor());
    }

    // An anchor without a name cannot be jumped to: OK and Enter refuse an
    // empty name (or a lone "#") with a word, and the dialog stays open on
    // the name box.
    void anchorWithoutANameIsRefused()
    {
        DocumentWindow* w = newDoc("[sel]");
        w->txtTextNew->setSel(0, 0, 5, 0);
        QStringList stillOpen;
        answer<AnchorDialog>([&stillOpen](AnchorDialog* d) {
            // Return with the name box empty; the dialog's visibility and focused widget are
            // recorded as "1Text1" when it stays open on the box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            stillOpen << QString::number(d->isVisible()) + QApplication::focusWidget()->objectName();
            // A lone "#" is typed and OK clicked, which must be refused just as the empty name
            // was.
            QTest::keyClicks(QApplication::focusWidget(), "#");
            d->Command1->click();
            stillOpen << QString::number(d->isVisible()) + QApplication::focusWidget()->objectName();
            // Cancel ends the dialog so the command returns.
            d->Command2->click();
            return d->result();
        });
        run("HYPERTEXTANCHOR");
        QCOMPARE(stillOpen, (QStringList{"1Text1", "1Text1"}));
        // Each refusal shows the same one message, two in all, and the selected text stays
        // unchanged.
        QCOMPARE(messages(), QStringList(2, "Please enter a name for the anchor."));
        QCOMPARE(w->txtTextNew->text(), QString("[sel]"));
        QCOMPARE(w->txtTextNew->tag(), false);
    }

    // After the file chooser closes, by a choice or by Escape, the keys go
    // on into the name box.
    void anchorTypingAfterTheChooser()
    {
        // The test needs the common-dialog component and is skipped without it.
        if (!shell->comDialog())
            QSKIP("the common-dialog component is not built");
        DocumentWindow* w = newDoc("");
        answer<AnchorDialog>([](AnchorDialog* d) {
            // "..." opens the file chooser, which the QFileDialog handler below closes with
            // Escape, leaving the name empty.
            QTest::mouseClick(d->Command4, Qt::LeftButton);
            // The window manager gives the keys back to the dialog (offscreen, no one does).
            d->activateWindow();
            // Waits until the dialog is active again, so the keys go to it.
            QTest::qWaitFor([d] { return QApplication::activeWindow() == d; });
            // Types the name into whatever has focus, which must be the name box, then Return
            // accepts it.
            QTest::keyClicks(QApplication::focusWidget(), "menu");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return d->result();
        });
        answer<QFileDialog>([](QFileDialog* d) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return d->result();
        });
        run("HYPERTEXTANCHOR");
        QCOMPARE(w->txtTextNew->text(), QString("<a name=\"menu\">"));
        // No refusal message, since the name was not empty when Return came.
        QVERIFY(messages().isEmpty());
    }

    // Help asked from the dialog and closed by its close box gives the keys
    // back to the dialog and its name box: typing goes on there, also when
    // Help was clicked.
    void anchorTypingAfterHelp_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("Alt+H") << false;
        QTest::newRow("a click on Help") << true;
    }

    void anchorTypingAfterHelp()
    {
        QFETCH(bool, click);
        if (!shell->helpViewer())
            QSKIP("the help component is not built");
        DocumentWindow* w = newDoc("");
        QString help;
        bool keysBack = false;
        answer<AnchorDialog>([&](AnchorDialog* d) {
            // "to" is typed before Help so the test can see that the name is kept while help is
            // open.
            QTest::keyClicks(QApplication::focusWidget(), "to");
            // The click reaches Help by mouse; Alt+H reaches it by the "&Help" shortcut.
            if (click)
                QTest::mouseClick(d->cmdHelp, Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_H, Qt::AltModifier);
            // Help opens and closes in its own run of events.
            if (QTest::qWaitFor([&help] { return !help.isEmpty(); }, 5000))
                keysBack = QTest::qWaitFor(
                    [d] { return QApplication::activeWindow() == d && QApplication::focusWidget() == d->Text1; },
                    3000);
            if (keysBack) {
                // "p2" is added after help has closed, so the name comes out "top2" only if both
                // typing runs went into the name box.
                QTest::keyClicks(QApplication::focusWidget(), "p2");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            // If Return did not close the dialog, the answer is a cancel and the text check fails.
            return d->isVisible() ? int(QDialog::Rejected) : d->result();
        });
        DialogSeam::answerDialog([&help](QDialog* d) {
            d->close();
            help = d->objectName();
            return d->result();
        });
        run("HYPERTEXTANCHOR");
        QCOMPARE(help, QString("frmHelp"));
        QVERIFY(keysBack);
        QCOMPARE(w->txtTextNew->text(), QString("<a name=\"top2\">"));
    }

    // "..." fills the name with a chosen file's name, without its folder.
    void anchorNameFromAFile()
    {
        if (!shell->comDialog())
            QSKIP("the common-dialog component is not built");
        // The chosen file has a space in its name, which the anchor must keep.
        const QString file = env.writeFile("site/chapter two.htm", "<html></html>");
        // With no folder of its own stored, the chooser starts beside the document.
        const QString page = env.writeFile("site/page.htm", "");
        // Opening a file from disk gives the document a folder, which the chooser must start in.
        QVERIFY(openFileByPath(page));
        // The window just opened is the last one in the list.
        DocumentWindow* w = documentWindows().last();
        // The chooser opens and is answered inside the click on "...", so OK is clicked only after
        // the name has been filled.
        answer<AnchorDialog>([](AnchorDialog* d) {
            d->Command4->click();
            d->Command1->click();
            return d->result();
        });
        QString title;
        QString startFolder;
        // Records the chooser's title and starting folder, then picks the file.
        answer<QFileDialog>([file, &title, &startFolder](QFileDialog* d) {
            title = d->windowTitle();
            startFolder = d->directory().absolutePath();
            test::chooseFile(d, file);
            return int(QDialog::Accepted);
        });
        run("HYPERTEXTANCHOR");
        QCOMPARE(title, QString("Anchor Name"));
        QCOMPARE(startFolder, QFileInfo(page).absolutePath());
        // The name is the file's own name with its extension and space, without any folder.
        QCOMPARE(w->txtTextNew->text(), QString("<a name=\"chapter two.htm\">"));
    }

    // ---- Text work on its own -------------------------------------------------------

    void textWork()
    {
        // sortedLines takes text, ascending or not, and the break that splits lines: "Z" comes
        // before the lower-case letters.
        QCOMPARE(sortedLines(u"b\nZ\na", true, u"\n"), QString("Z\na\nb"));
        // Descending, the empty line after the final break sorts last, so the output ends with the
        // break again: b, a, Z, then the empty line.
        QCOMPARE(sortedLines(u"b\r\nZ\r\na\r\n", false, u"\r\n"), QString("b\r\na\r\nZ\r\n"));
        // A break of another kind stays inside its line.
        QCOMPARE(sortedLines(u"b\rx\na", true, u"\n"), QString("a\nb\rx"));
        // The lone ">" is kept, the bold tags go, and the trailing "<" with nothing closing it
        // takes the rest of the text.
        QCOMPARE(stripTags(u"1 > 0 <b>bold</b> <"), QString("1 > 0 bold "));
        // Starting at -1 shows that dropLineBreaks writes the count itself.
        qsizetype n = -1;
        // CR LF counts once, then CR, LF, LF, and the final CR: "\n\r" counts as two breaks,
        // unlike "\r\n", so five in all.
        QCOMPARE(dropLineBreaks(u"a\r\nb\rc\nd\n\re", &n), QString("abcde"));
        QCOMPARE(n, 5);
        // A CR LF goes after each of the two ">" characters, and the count is 2.
        QCOMPARE(breakAfterTags(u">a>", u"\r\n", &n), QString(">\r\na>\r\n"));
        QCOMPARE(n, 2);
    }
};

TW_TEST_MAIN(TestTextCommands)
#include "test_textcommands.moc"
