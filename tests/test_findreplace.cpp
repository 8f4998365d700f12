// The editor's own find and replace dialog (commands FIND and REPLACE) and
// the editor's replace-all beneath it: searching both ways around the
// document, letter case and whole words, replacing the current match and
// every match as one undo step, markers and selection through a
// replace-all, and the editor's repeat of the dialog's search.
#include "tests/support/EditorChecks.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/FindReplaceDialog.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "model/Options.h"
#include "shell/Startup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tw;
using tw::test::messages;
using tw::test::Range;
using tw::test::selectionOf;
using namespace Qt::StringLiterals;

namespace {
// Collects the lines whose marker mask from SCI_MARKERGET has bit 0 set, which is the marker these
// tests expect the Toggle command to set.
QList<int> markedLines(const SourceView& view)
{
    QList<int> lines;
    for (int line = 0; line < view.numLines(); ++line)
        if (view.SendScintilla(QsciScintillaBase::SCI_MARKERGET, static_cast<unsigned long>(line)) & 1)
            lines << line;
    return lines;
}

// Puts the caret at column 0 of each listed line and toggles its marker, so a line listed twice
// ends up unmarked again.
void markLines(SourceView& view, const QList<int>& lines)
{
    for (int line : lines) {
        view.moveCaret(0, line);
        view.executeCommand(SourceView::MarkerCommand::Toggle);
    }
}

// Every match, as find() finds them one after another from the end of the
// one before.
QList<TextPos> matchesByFind(SourceView& view, const QString& needle, bool matchCase, bool wholeWord)
{
    // Each search starts right after the previous match, so overlapping matches are not counted:
    // "aa" is found once in "aaa". The column is advanced by needle.size(), so this helper counts
    // columns in the UTF-16 units of QString. The loop ends when find returns no position.
    QList<TextPos> hits;
    TextPos from;
    while (const std::optional<TextPos> hit = view.find(needle, from.column, from.line, false, matchCase, wholeWord)) {
        hits << *hit;
        from = TextPos{int(hit->column + needle.size()), hit->line};
    }
    return hits;
}

// The text with the needle's length replaced at each match (on "\n" lines).
QString replacedAt(const QString& text, const QList<TextPos>& hits, qsizetype length, const QString& replacement)
{
    // lineStarts[i] is the offset of the first character of line i, found from "\n" alone.
    QList<qsizetype> lineStarts{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            lineStarts << i + 1;
    QString out = text;
    // Replaces from the last match back to the first, so each earlier match's offset still points
    // at the original text. For "a a" with matches at columns 0 and 2 and the replacement "xy",
    // column 2 is done first ("a xy"), then column 0 ("xy xy").
    for (auto it = hits.crbegin(); it != hits.crend(); ++it)
        out.replace(lineStarts[it->line] + it->column, length, replacement);
    return out;
}
} // namespace

// Registers Range as a meta type so it can be a column in QTest data tables.
Q_DECLARE_METATYPE(Range)

namespace QTest {
// Makes QCOMPARE print a Range on failure as (startCol,startLine)-(endCol,endLine). The string is
// copied with qstrdup because QTest frees the returned buffer with delete[].
template <>
char* toString(const Range& r)
{
    return qstrdup(QString("(%1,%2)-(%3,%4)").arg(r.startCol).arg(r.startLine).arg(r.endCol).arg(r.endLine).toLatin1());
}
} // namespace QTest

class TestFindReplace : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // A dialog working on one bare editor.
    struct Rig {
        // Declared before the dialog, so the view already exists when the dialog is built. Members
        // are built in declaration order.
        SourceView view;
        // The dialog asks the lambda for its editor on each use and always gets this rig's view.
        FindReplaceDialog dialog{[this] { return &view; }};

        // Clearing the undo history here means the first undo in a test takes back only that
        // test's own edits.
        explicit Rig(const QString& text) { view.setTextClearingUndo(text); }
        // Direction is chosen by checking one of the two radio buttons; the default is down.
        void setOptions(const QString& find, bool matchCase = false, bool wholeWord = false, bool up = false)
        {
            dialog.findEdit->setText(find);
            dialog.matchCaseCheck->setChecked(matchCase);
            dialog.wholeWordCheck->setChecked(wholeWord);
            (up ? dialog.upOption : dialog.downOption)->setChecked(true);
        }
    };

private slots:
    // Restarts the dialog seam's script and clears its recorded events, so messages() in each test
    // holds only that test's messages.
    void init()
    {
        DialogSeam::stopScript();
        DialogSeam::startScript();
        DialogSeam::clearEvents();
    }

    // ---- Find Next ---------------------------------------------------------

    void findNext_data()
    {
        // Range fields run startCol, startLine, endCol, endLine, as the toString above prints
        // them.
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("up");
        QTest::addColumn<Range>("selected");
        // Text: "cat Cat\ncatalog cat\n" (the last line empty)
        QTest::newRow("down from the caret") << Range{0, 0, 0, 0} << "cat" << false << false << false
                                             << Range{0, 0, 3, 0};
        QTest::newRow("down past the selected match") << Range{0, 0, 3, 0} << "cat" << false << false << false
                                                      << Range{4, 0, 7, 0};
        QTest::newRow("down around the end") << Range{8, 1, 11, 1} << "cat" << false << false << false
                                             << Range{0, 0, 3, 0};
        QTest::newRow("up before the selected match") << Range{4, 0, 7, 0} << "cat" << false << false << true
                                                      << Range{0, 0, 3, 0};
        QTest::newRow("up around the start") << Range{0, 0, 3, 0} << "cat" << false << false << true
                                             << Range{8, 1, 11, 1};
        QTest::newRow("up from the caret inside a word") << Range{2, 1, 2, 1} << "cat" << false << false << true
                                                         << Range{4, 0, 7, 0};
        // With match case, the "Cat" after the selection is skipped, and the first "cat" that
        // follows is the start of "catalog".
        QTest::newRow("match case skips other case") << Range{0, 0, 3, 0} << "cat" << true << false << false
                                                     << Range{0, 1, 3, 1};
        QTest::newRow("match case, upper") << Range{0, 0, 0, 0} << "Cat" << true << false << false
                                           << Range{4, 0, 7, 0};
        // With whole word, "catalog" is skipped, and the search goes on to the lone "cat" at
        // columns 8 to 11.
        QTest::newRow("whole word skips a longer word") << Range{4, 0, 7, 0} << "cat" << false << true << false
                                                        << Range{8, 1, 11, 1};
        // The search text may hold a line break, and the match then spans two lines, from (4,0) to
        // (3,1).
        QTest::newRow("across a line break") << Range{0, 0, 0, 0} << "Cat\ncat" << false << false << false
                                             << Range{4, 0, 3, 1};
    }

    void findNext()
    {
        QFETCH(Range, selection);
        QFETCH(QString, find);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, up);
        QFETCH(Range, selected);
        Rig b(u"cat Cat\ncatalog cat\n"_s);
        b.view.setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);
        b.setOptions(find, matchCase, wholeWord, up);

        // Each row takes one Find Next. The dialog must select the expected match, show no message
        // and remember the text as its last search.
        QVERIFY(b.dialog.findNext());

        QCOMPARE(selectionOf(&b.view), selected);
        QVERIFY(messages().isEmpty());
        QCOMPARE(b.dialog.lastSearched(), find);
    }

    void findNothing_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::newRow("nowhere") << "dog" << false << false;
        QTest::newRow("only in other case") << "CAT" << true << false;
        QTest::newRow("only inside words") << "ata" << false << true;
    }

    // A text found nowhere says so and leaves the selection alone.
    void findNothing()
    {
        QFETCH(QString, find);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        Rig b(u"cat Cat\ncatalog"_s);
        b.view.setSel(4, 0, 7, 0);
        b.setOptions(find, matchCase, wholeWord);

        // Both Find Next and Replace fail, and each one shows its own message, hence two identical
        // messages below.
        QVERIFY(!b.dialog.findNext());
        QVERIFY(!b.dialog.replace());

        QCOMPARE(selectionOf(&b.view), (Range{4, 0, 7, 0}));
        const QString expected = "Cannot find \"" + find + "\"";
        QCOMPARE(messages(), QStringList({expected, expected}));
        QCOMPARE(b.view.text(), u"cat Cat\ncatalog"_s);
    }

    // ---- Filling the dialog ------------------------------------------------

    void prepareFillsTheFields()
    {
        Rig b(u"one two\nthree"_s);
        // A selection on one line is the text to find.
        b.view.setSel(4, 0, 7, 0);
        // A selection on one line fills the find field. The Find mode is titled "Find" and hides
        // the replace field.
        b.dialog.prepare(FindReplaceDialog::Find);
        QCOMPARE(b.dialog.findEdit->text(), u"two"_s);
        QCOMPARE(b.dialog.windowTitle(), u"Find"_s);
        QVERIFY(b.dialog.replaceEdit->isHidden());
        QVERIFY(b.dialog.findNext());

        // Over several lines it is not; the last searched text is, and
        // Replace All starts limited to the selection.
        b.view.setSel(0, 0, 2, 1);
        // A selection that spans lines does not replace the find text, so the field keeps the last
        // searched "two".
        b.dialog.prepare(FindReplaceDialog::Replace);
        QCOMPARE(b.dialog.findEdit->text(), u"two"_s);
        QCOMPARE(b.dialog.windowTitle(), u"Replace"_s);
        QVERIFY(!b.dialog.replaceEdit->isHidden());
        QVERIFY(b.dialog.selectionOnlyCheck->isChecked());

        b.view.moveCaret(0, 0);
        b.dialog.prepare(FindReplaceDialog::Replace);
        // With only a caret and no selection, "selection only" starts unchecked.
        QVERIFY(!b.dialog.selectionOnlyCheck->isChecked());

        // Nothing to search for: the buttons wait for a text.
        b.dialog.findEdit->clear();
        // Once the find field is empty, both buttons are disabled and findNext returns false
        // without any message.
        QVERIFY(!b.dialog.findNextButton->isEnabled());
        QVERIFY(!b.dialog.replaceAllButton->isEnabled());
        QVERIFY(!b.dialog.findNext());
        QVERIFY(messages().isEmpty());
    }

    // ---- Replace -----------------------------------------------------------

    void replaceCurrentThenNext()
    {
        Rig b(u"cat Cat\ncat"_s);
        b.setOptions(u"cat"_s, true);
        b.dialog.replaceEdit->setText(u"dog"_s);

        // Nothing selected: the first press only finds.
        QVERIFY(!b.dialog.replace());
        QCOMPARE(b.view.text(), u"cat Cat\ncat"_s);
        QCOMPARE(selectionOf(&b.view), (Range{0, 0, 3, 0}));

        // The selected match is replaced and the next one (in its case)
        // selected.
        QVERIFY(b.dialog.replace());
        QCOMPARE(b.view.text(), u"dog Cat\ncat"_s);
        QCOMPARE(selectionOf(&b.view), (Range{0, 1, 3, 1}));

        // A selection in the other case is no match under "Match case".
        b.view.setSel(4, 0, 7, 0);
        // A selection that does not match is not replaced. Replace moves on to the next match
        // instead and returns false.
        QVERIFY(!b.dialog.replace());
        QCOMPARE(b.view.text(), u"dog Cat\ncat"_s);
        QCOMPARE(selectionOf(&b.view), (Range{0, 1, 3, 1}));

        // The last one replaced: nothing follows, which the dialog says.
        QVERIFY(b.dialog.replace());
        QCOMPARE(b.view.text(), u"dog Cat\ndog"_s);
        QCOMPARE(messages(), QStringList({u"Cannot find \"cat\""_s}));
        b.view.undo();
        QCOMPARE(b.view.text(), u"dog Cat\ncat"_s);
    }

    // ---- Replace All ------------------------------------------------------

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<bool>("selectionOnly");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        QTest::addColumn<Range>("selected");

        // Each backslash becomes a slash of the same length, so the caret at (2,0) does not move.
        QTest::newRow("whole document") << "a\\b\\c\nd\\e" << Range{2, 0, 2, 0} << false << "\\" << "/" << false
                                        << false << 3 << "a/b/c\nd/e" << Range{2, 0, 2, 0};
        // Only the two matches inside the selection are replaced. The selection's end moves from
        // column 3 to 4 because "dog!" is one character longer than "cat".
        QTest::newRow("selection only is not the whole document")
            << "cat cat\ncat cat" << Range{4, 0, 3, 1} << true << "cat" << "dog!" << false << false << 2
            << "cat dog!\ndog! cat" << Range{4, 0, 4, 1};
        QTest::newRow("selection made backwards") << "cat cat\ncat cat" << Range{3, 1, 4, 0} << true << "cat"
                                                  << "x" << false << false << 2 << "cat x\nx cat" << Range{1, 1, 4, 0};
        QTest::newRow("letter case ignored") << "Cat cAT cat" << Range{0, 0, 0, 0} << false << "cat" << "dog"
                                             << false << false << 3 << "dog dog dog" << Range{0, 0, 0, 0};
        QTest::newRow("match case") << "Cat cAT cat" << Range{0, 0, 0, 0} << false << "cat" << "dog" << true
                                    << false << 1 << "Cat cAT dog" << Range{0, 0, 0, 0};
        QTest::newRow("whole word") << "cat catalog cat_x bobcat cat." << Range{0, 0, 0, 0} << false << "cat"
                                    << "dog" << false << true << 2 << "dog catalog cat_x bobcat dog."
                                    << Range{0, 0, 0, 0};
        // Matches are taken from the text as it was, so the "a" inside each replacement is not
        // matched again. The caret at the end moves from 4 to 7, one for each of the three
        // replacements.
        QTest::newRow("replacement holds the text") << "aa a" << Range{4, 0, 4, 0} << false << "a" << "aa"
                                                    << false << false << 3 << "aaaa aa" << Range{7, 0, 7, 0};
        // The caret at column 4 lies between the two y's, after only the first match. That match
        // shrinks by one, so the caret goes to column 3 and keeps the text "yy xx"… that followed
        // it in place.
        QTest::newRow("caret after matches keeps its text") << "xx yy xx" << Range{4, 0, 4, 0} << false << "xx"
                                                            << "z" << false << false << 2 << "z yy z"
                                                            << Range{3, 0, 3, 0};
        // A caret inside a match ends up just after its replacement: (1,0) becomes (2,0), the end
        // of "XY".
        QTest::newRow("caret inside a match goes after it") << "abc" << Range{1, 0, 1, 0} << false << "abc"
                                                            << "XY" << false << false << 1 << "XY"
                                                            << Range{2, 0, 2, 0};
        // Letter case is ignored for ASCII letters only, as the editor's
        // own search does.
        QTest::newRow("multibyte text") << "é€😀 é€ É€" << Range{0, 0, 0, 0} << false << "é€" << "e" << false
                                        << false << 2 << "e😀 e É€" << Range{0, 0, 0, 0};
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(bool, selectionOnly);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, count);
        QFETCH(QString, result);
        QFETCH(Range, selected);
        Rig b(text);
        b.view.setSel(selection.startCol, selection.startLine, selection.endCol, selection.endLine);
        b.setOptions(find, matchCase, wholeWord);
        b.dialog.replaceEdit->setText(replacement);
        b.dialog.selectionOnlyCheck->setChecked(selectionOnly);

        // The count returned must match the count in the message. Because the rig cleared the undo
        // history, one undo must restore the text and leave nothing more to undo.
        QCOMPARE(b.dialog.replaceAll(), count);

        QCOMPARE(b.view.text(), result);
        QCOMPARE(selectionOf(&b.view), selected);
        QCOMPARE(messages(), QStringList({count == 1 ? u"1 occurrence replaced."_s
                                                     : QString::number(count) + u" occurrences replaced."_s}));
        // One undo step gives the text back exactly.
        QVERIFY(b.view.canUndo());
        b.view.undo();
        QCOMPARE(b.view.text(), text);
        QVERIFY(!b.view.canUndo());
    }

    void replaceAllFindingNothing()
    {
        Rig b(u"cat\ndog"_s);
        b.setOptions(u"cow"_s);
        // Finding nothing shows the "Cannot find" message and adds no undo step.
        QCOMPARE(b.dialog.replaceAll(), 0);
        QCOMPARE(messages(), QStringList({u"Cannot find \"cow\""_s}));
        QVERIFY(!b.view.canUndo());
        // "Selection only" with nothing selected replaces nothing.
        DialogSeam::clearEvents();
        b.setOptions(u"cat"_s);
        b.dialog.selectionOnlyCheck->setChecked(true);
        // With "selection only" checked and no selection, nothing is replaced even though "cat" is
        // in the text.
        QCOMPARE(b.dialog.replaceAll(), 0);
        QCOMPARE(b.view.text(), u"cat\ndog"_s);
    }

    // The editor's replace-all finds exactly what its find() finds, letter
    // case and word edges included.
    void replaceAllAgreesWithFind_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        // Six needles times four flag values make 24 rows. Bit 0 of flags is match case and bit 1
        // is whole word, and the row name shows the needle and the flags number.
        for (const QString& needle : {u"straße"_s, u"ÉTÉ"_s, u"a"_s, u"ab"_s, u"_b"_s, u"b-"_s}) {
            for (int flags = 0; flags < 4; ++flags)
                QTest::addRow("%s %d", needle.toUtf8().constData(), flags) << needle << bool(flags & 1)
                                                                          << bool(flags & 2);
        }
    }

    void replaceAllAgreesWithFind()
    {
        QFETCH(QString, needle);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        // The text mixes ß and SS, capital and small accented letters, underscores, hyphens,
        // brackets, tabs and a character outside the Basic Multilingual Plane right next to
        // matches. This probes every place where case or word edges might be judged differently.
        const QString text = u"Straße straße STRASSE été Été ÉTÉ été_x\nab Ab aB AB a_b _b b- b-b (a) a\tab\n"
                             u"\U0001F600ab ab\U0001F600 éab abé"_s;
        SourceView view;
        view.setTextClearingUndo(text);
        const QList<TextPos> hits = matchesByFind(view, needle, matchCase, wholeWord);
        // The range 0,0 to -1,-1 is the one these tests use for the whole text. replaceAll must
        // replace exactly the matches that find() gave, in count and in position.
        QCOMPARE(view.replaceAll(needle, u"#"_s, 0, 0, -1, -1, matchCase, wholeWord), int(hits.size()));
        QCOMPARE(view.text(), replacedAt(text, hits, needle.size(), u"#"_s));
    }

    void replaceAllRegularExpression_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        // "\\1" and "\\2" in the replacement insert the pattern's groups, so each name and place
        // swap around the colon.
        QTest::newRow("groups") << "ann@home bob@work" << "(\\w+)@(\\w+)" << "\\2:\\1" << 2 << "home:ann work:bob";
        // "\\0" inserts the whole match, "\\t" a tab and "\\\\" one backslash.
        QTest::newRow("whole match and escapes") << "a1 b2" << "[0-9]" << "<\\0>\\t\\\\" << 2
                                                 << "a<1>\t\\ b<2>\t\\";
        // "^" matches only at line starts, so the "a" in "ba" stays.
        QTest::newRow("line starts") << "aa\nab\nba" << "^a" << "X" << 2 << "Xa\nXb\nba";
        QTest::newRow("each match in the text as it was") << "aaa" << "a" << "aa" << 3 << "aaaaaa";
        QTest::newRow("empty matches move on") << "ab\n" << "x*" << "-" << 4 << "-a-b-\n-";
    }

    void replaceAllRegularExpression()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(int, count);
        QFETCH(QString, result);
        SourceView view;
        view.setTextClearingUndo(text);
        // The arguments after the range are match case, whole word and regular expression, the
        // same order as in the other replaceAll calls. A single undo must restore the text.
        QCOMPARE(view.replaceAll(pattern, replacement, 0, 0, -1, -1, true, false, true), count);
        QCOMPARE(view.text(), result);
        view.undo();
        QCOMPARE(view.text(), text);
    }

    void replaceAllKeepsMarkers_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QList<int>>("marked");
        // Text: "a x\nb\nc x\nd\ne", lines 1, 3 and 4 marked.
        QTest::newRow("same lines") << "x" << "yy" << "a yy\nb\nc yy\nd\ne" << QList<int>{1, 3, 4};
        QTest::newRow("lines added") << "x" << "x\n" << "a x\n\nb\nc x\n\nd\ne" << QList<int>{2, 5, 6};
        // Each replacement joins a line with the one after it. Markers move to the joined lines: 1
        // to 0, 3 to 1 and 4 to 2.
        QTest::newRow("lines removed") << "x\n" << "x " << "a x b\nc x d\ne" << QList<int>{0, 1, 2};
        QTest::newRow("the marked lines themselves") << "b\nc" << "B\nC" << "a x\nB\nC x\nd\ne" << QList<int>{1, 3, 4};
    }

    void replaceAllKeepsMarkers()
    {
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(QList<int>, marked);
        SourceView view;
        const QString text = u"a x\nb\nc x\nd\ne"_s;
        view.setTextClearingUndo(text);
        markLines(view, {1, 3, 4});

        QVERIFY(view.replaceAll(find, replacement, 0, 0, -1, -1) > 0);

        QCOMPARE(view.text(), result);
        QCOMPARE(markedLines(view), marked);
        view.undo();
        QCOMPARE(view.text(), text);
    }

    // ---- The commands on a running program --------------------------------

    void commandsShowTheDialog()
    {
        Shell shell;
        QVERIFY(shell.start());
        DialogSeam::clearEvents();
        // With no document the commands do nothing (nor does the dialog
        // come up); they never take the focus back for the editor.
        for (Cmd group : {Cmd::Find, Cmd::Replace}) {
            // Both command groups are flagged as needing a document and as not handing focus back
            // to the editor. Both are also wired.
            const CommandGroup* g = shell.dispatcher()->group(group);
            QVERIFY(g->needsDocument);
            QVERIFY(!g->refocus);
            QVERIFY(g->wired);
        }
        shell.runmacro(u"FIND"_s);
        shell.runmacro(u"REPLACE"_s);
        showFindReplaceDialog(FindReplaceDialog::Find);
        // With no document open, neither the commands nor a direct call brings up a dialog.
        QVERIFY(!findReplaceDialog());

        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(u"Foo foo\nFoo"_s);
        w->txtTextNew->setSel(0, 0, 3, 0);
        shell.runmacro(u"DOCUMENT|FIND"_s);
        FindReplaceDialog* d = findReplaceDialog();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->mode(), FindReplaceDialog::Find);
        QCOMPARE(d->findEdit->text(), u"Foo"_s);

        // The dialog's search becomes the editor's last search: FINDNEXT
        // with nothing selected (and nothing searched by FINDNEXT before)
        // repeats it, letter case included.
        d->matchCaseCheck->setChecked(true);
        QVERIFY(d->findNext());
        QCOMPARE(selectionOf(w->txtTextNew), (Range{0, 1, 3, 1}));
        w->txtTextNew->moveCaret(1, 0);
        shell.runmacro(u"FINDNEXT"_s);
        QCOMPARE(selectionOf(w->txtTextNew), (Range{0, 1, 3, 1}));
        // Upwards as well.
        d->upOption->setChecked(true);
        QVERIFY(d->findNext());
        QCOMPARE(selectionOf(w->txtTextNew), (Range{0, 0, 3, 0}));
        w->txtTextNew->moveCaret(0, 1);
        shell.runmacro(u"FINDNEXT"_s);
        QCOMPARE(selectionOf(w->txtTextNew), (Range{0, 0, 3, 0}));

        // REPLACE brings up the same dialog in its other mode; a
        // replacement marks the document changed.
        shell.runmacro(u"TOOLBAR|MNUREPLACE"_s);
        // REPLACE reuses the same dialog object and keeps its find text.
        QCOMPARE(findReplaceDialog(), d);
        QCOMPARE(d->mode(), FindReplaceDialog::Replace);
        QCOMPARE(d->findEdit->text(), u"Foo"_s);
        d->replaceEdit->setText(u"Bar"_s);
        // Match case is still checked, so only the two "Foo" are replaced and "foo" stays.
        QCOMPARE(d->replaceAll(), 2);
        QCOMPARE(w->txtTextNew->text(), u"Bar foo\nBar"_s);
        QCOMPARE(w->txtTextNew->tag(), true);
    }

    // The dialog driven through its widgets: typing, the buttons, and
    // Escape, which closes it.
    void widgetsDriveTheDialog()
    {
        Rig b(u"one two one"_s);
        b.dialog.prepare(FindReplaceDialog::Replace);
        b.dialog.show();
        // The dialog is shown and waited for before typing, so the key and mouse events reach a
        // window that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&b.dialog));
        b.dialog.findEdit->setFocus();
        QTest::keyClicks(b.dialog.findEdit, u"one"_s);
        QTest::keyClicks(b.dialog.replaceEdit, u"1"_s);
        QTest::mouseClick(b.dialog.findNextButton, Qt::LeftButton);
        QCOMPARE(selectionOf(&b.view), (Range{0, 0, 3, 0}));
        QTest::mouseClick(b.dialog.replaceButton, Qt::LeftButton);
        QCOMPARE(b.view.text(), u"1 two one"_s);
        // Replace swaps the selected "one" and then selects the next "one", at columns 6 to 9 of
        // "1 two one".
        QCOMPARE(selectionOf(&b.view), (Range{6, 0, 9, 0}));
        QTest::mouseClick(b.dialog.replaceAllButton, Qt::LeftButton);
        QCOMPARE(b.view.text(), u"1 two 1"_s);
        QCOMPARE(messages(), QStringList({u"1 occurrence replaced."_s}));
        // Enter is Find Next.
        DialogSeam::clearEvents();
        b.dialog.findEdit->setFocus();
        // Return in the find field runs Find Next. No "one" is left, so the message comes up and
        // the dialog stays open until Escape.
        QTest::keyClick(b.dialog.findEdit, Qt::Key_Return);
        QCOMPARE(messages(), QStringList({u"Cannot find \"one\""_s}));
        QVERIFY(b.dialog.isVisible());
        QTest::keyClick(b.dialog.findEdit, Qt::Key_Escape);
        QVERIFY(!b.dialog.isVisible());
    }
};

TW_TEST_MAIN(TestFindReplace)
#include "test_findreplace.moc"
