// The source editing control: columns in UTF-16 units on lines with
// multibyte characters (long ones too), inserted text taking the
// document's line ending, undo steps, find, markers, selection order, the
// line-number margin, events, the key bindings it gives up and the caret
// that stops blinking on a very long line left alone.
#include "editor/LexClass.h"
#include "editor/LineNumberPainter.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using tw::LineEnding;
using tw::SourceView;
using tw::TextPos;

Q_DECLARE_METATYPE(tw::LineEnding)

namespace {

// A caret column of every place in the string, the inner half of a
// surrogate pair left out.
QList<int> caretPlaces(const QString& s)
{
    QList<int> places;
    for (int i = 0; i <= s.size(); ++i)
        if (i == s.size() || !s.at(i).isLowSurrogate())
            places.append(i);
    return places;
}

// Keys that give these characters, one by one (QTest types ASCII only).
void typeText(QWidget& widget, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                        Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

// Paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    // Paints in the next ms milliseconds.
    int over(int ms)
    {
        count = 0;
        QTest::qWait(ms);
        return count;
    }
    // Whether a stretch of ms without paints comes within limitMs.
    bool fallsQuiet(int ms, int limitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            if (over(ms) == 0)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TestSourceView : public QObject {
    Q_OBJECT

private slots:
    void columnsOnMultibyteLine();
    void longLineConversions();
    void lineOperations();
    void insertTakesLineEnding_data();
    void insertTakesLineEnding();
    void undoSteps();
    void find_data();
    void find();
    void findNextRepeats();
    void longSearchTextsFindWhatTheControlFinds_data();
    void longSearchTextsFindWhatTheControlFinds();
    void replaceAll();
    void markers();
    void selectionOrder();
    void lineDataMovesWithLine();
    void changeNoticesFollowEveryChange_data();
    void changeNoticesFollowEveryChange();
    void typingOnLongLine();
    void caretRestsOnLongLine_data();
    void caretRestsOnLongLine();
    void caretAndPoint();
    void events();
    void dropsFromOutside_data();
    void dropsFromOutside();
    void altChordsTypeNothing_data();
    void altChordsTypeNothing();
    void designedShortcutsReachTheWindow_data();
    void designedShortcutsReachTheWindow();
    void lineNumberMargin();
    void painterGoesBeforeItsView();

private:
    tw::test::TestEnv env;
};

void TestSourceView::columnsOnMultibyteLine()
{
    SourceView view;
    const QString line0 = u"aé\U0001F600b"_s; // 1 + 1 + 2 + 1 units
    view.setTextClearingUndo(line0 + u"\nxy"_s);
    QCOMPARE(view.lineLength(0), 5);
    QCOMPARE(view.lineLength(1), 2);
    for (int column : caretPlaces(line0)) {
        view.moveCaret(column, 0);
        QCOMPARE(view.caretX(), column);
        QCOMPARE(view.copyRange(0, 0, column, 0), line0.left(column));
    }
    // Inside a surrogate pair: the pair's start.
    view.moveCaret(3, 0);
    QCOMPARE(view.caret(), (TextPos{2, 0}));
    // Past the end of a line: its end; past the last line: the last line.
    view.moveCaret(99, 0);
    QCOMPARE(view.caret(), (TextPos{5, 0}));
    view.moveCaret(1, 9);
    QCOMPARE(view.caret(), (TextPos{1, 1}));

    view.insert(4, 0, u"X"_s);
    QCOMPARE(view.text(), u"aé\U0001F600Xb\nxy"_s);
    view.deleteRange(1, 0, 4, 0);
    QCOMPARE(view.text(), u"aXb\nxy"_s);
}

void TestSourceView::longLineConversions()
{
    // A line of some hundred thousand characters, mostly ASCII with
    // multibyte ones spread through it; checked at random places, then again
    // after changes inside the line, before it and of its line count.
    QRandomGenerator rng(17);
    QString line;
    while (line.size() < 120000) {
        const quint32 r = rng.bounded(100u);
        line += r < 90 ? QString(QChar(u'a' + r % 26)) : r < 96 ? u"é"_s : r < 99 ? u"\U0001F600"_s : u"€"_s;
    }
    SourceView view;
    view.setTextClearingUndo(u"first\n"_s + line + u"\nlast"_s);
    const QList<int> places = caretPlaces(line);
    auto check = [&](const QString& expected, int lineIndex) {
        QCOMPARE(view.lineLength(lineIndex), int(expected.size()));
        const QList<int> here = caretPlaces(expected);
        for (int i = 0; i < 40; ++i) {
            const int column = here.at(int(rng.bounded(quint32(here.size()))));
            view.moveCaret(column, lineIndex);
            QCOMPARE(view.caret(), (TextPos{column, lineIndex}));
            const int from = here.at(int(rng.bounded(quint32(here.size()))));
            QCOMPARE(view.copyRange(std::min(from, column), lineIndex, std::max(from, column), lineIndex),
                     expected.mid(std::min(from, column), std::abs(from - column)));
        }
    };
    Q_UNUSED(places);
    check(line, 1);

    const int mid = caretPlaces(line).at(30000);
    view.insert(mid, 1, u"\U0001F600é"_s);
    line.insert(mid, u"\U0001F600é"_s);
    check(line, 1);
    view.deleteRange(10, 1, 5000, 1);
    line.remove(10, 4990);
    check(line, 1);
    view.insert(0, 0, u"ü"_s);
    check(line, 1);
    view.insert(0, 0, u"new\n"_s);
    check(line, 2);
}

void TestSourceView::lineOperations()
{
    SourceView view;
    view.setTextClearingUndo(u"one\r\ntwo\n\nfour"_s);
    QCOMPARE(view.numLines(), 4);
    QCOMPARE(view.lineLength(0), 3);  // without the line break
    QCOMPARE(view.lineLength(2), 0);
    QCOMPARE(view.copyRange(1, 0, 2, 1), u"ne\r\ntw"_s);
    QCOMPARE(view.copyRange(2, 1, 1, 0), u"ne\r\ntw"_s); // ends in either order
    view.insertOverwrite(1, 0, 2, 1, u"-"_s);
    QCOMPARE(view.text(), u"o-o\n\nfour"_s);
    QVERIFY(!view.isReadOnly());
    // NUL characters are text like any other.
    view.setTextClearingUndo(QString(u"a\0b"_s));
    QCOMPARE(view.lineLength(0), 3);
    QCOMPARE(view.text(), QString(u"a\0b"_s));
}

void TestSourceView::insertTakesLineEnding_data()
{
    QTest::addColumn<LineEnding>("ending");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    QTest::newRow("LF document, CR LF text") << LineEnding::Lf << u"a\r\nb\rc"_s << u"xa\nb\ncy"_s;
    QTest::newRow("CR LF document, LF text") << LineEnding::CrLf << u"a\nb\r\nc"_s << u"xa\r\nb\r\ncy"_s;
    QTest::newRow("CR document") << LineEnding::Cr << u"a\nb"_s << u"xa\rby"_s;
}

void TestSourceView::insertTakesLineEnding()
{
    QFETCH(LineEnding, ending);
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    SourceView view;
    view.setLineEnding(ending);
    view.setTextClearingUndo(u"xy"_s);
    view.insert(1, 0, inserted);
    QCOMPARE(view.text(), result);
    view.setTextClearingUndo(u"xzy"_s);
    view.insertOverwrite(1, 0, 2, 0, inserted);
    QCOMPARE(view.text(), result);
    view.setTextClearingUndo(u"xZy"_s);
    QCOMPARE(view.replaceAll(u"Z"_s, inserted, 0, 0, -1, -1), 1);
    QCOMPARE(view.text(), result);
    // Whole-text replacement keeps the text as given.
    view.setTextAsOneStep(inserted);
    QCOMPARE(view.text(), inserted);
}

void TestSourceView::undoSteps()
{
    SourceView view;
    view.setTextClearingUndo(u"<b>one</b>\ntwo"_s);
    QVERIFY(!view.canUndo());
    view.setTextAsOneStep(u"<B>ONE</B>\nTWO\nthree"_s);
    QVERIFY(view.canUndo());
    view.undo();
    QCOMPARE(view.text(), u"<b>one</b>\ntwo"_s);
    QVERIFY(!view.canUndo());
    QVERIFY(view.canRedo());
    view.redo();
    QCOMPARE(view.text(), u"<B>ONE</B>\nTWO\nthree"_s);

    // A replaced range and a replace-all are one step each.
    view.insertOverwrite(0, 0, 3, 0, u"<i>"_s);
    QCOMPARE(view.replaceAll(u"O"_s, u"0"_s, 0, 0, -1, -1, true), 2);
    view.undo();
    QCOMPARE(view.text(), u"<i>ONE</B>\nTWO\nthree"_s);
    view.undo();
    QCOMPARE(view.text(), u"<B>ONE</B>\nTWO\nthree"_s);

    // Grouped changes undo together.
    view.beginUndoStep();
    view.insert(0, 0, u"a"_s);
    view.insert(0, 1, u"b"_s);
    view.endUndoStep();
    view.undo();
    QCOMPARE(view.text(), u"<B>ONE</B>\nTWO\nthree"_s);

    view.clearUndoStack();
    QVERIFY(!view.canUndo());
    QVERIFY(!view.canRedo());
    view.setTextClearingUndo(u"x"_s);
    QVERIFY(!view.canUndo());
}

void TestSourceView::find_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("foundColumn");
    QTest::addColumn<int>("foundLine");
    // Text: "é ab ab\n\U0001F600ab"
    QTest::newRow("forward at the position") << u"ab"_s << 2 << 0 << false << true << 2 << 0;
    QTest::newRow("forward after") << u"ab"_s << 3 << 0 << false << true << 5 << 0;
    QTest::newRow("forward to next line") << u"ab"_s << 6 << 0 << false << true << 2 << 1;
    QTest::newRow("forward none") << u"ab"_s << 3 << 1 << false << false << 0 << 0;
    QTest::newRow("backward at the position") << u"ab"_s << 5 << 0 << true << true << 5 << 0;
    QTest::newRow("backward before") << u"ab"_s << 4 << 0 << true << true << 2 << 0;
    QTest::newRow("backward from next line") << u"ab"_s << 1 << 1 << true << true << 5 << 0;
    QTest::newRow("backward none") << u"ab"_s << 1 << 0 << true << false << 0 << 0;
    QTest::newRow("letter case ignored") << u"AB"_s << 0 << 0 << false << true << 2 << 0;
    QTest::newRow("multibyte needle") << u"\U0001F600a"_s << 0 << 0 << false << true << 0 << 1;
    QTest::newRow("across a line break") << u"b\n"_s << 0 << 0 << false << true << 6 << 0;
    QTest::newRow("empty needle") << QString() << 0 << 0 << false << false << 0 << 0;
}

void TestSourceView::find()
{
    QFETCH(QString, needle);
    QFETCH(int, column);
    QFETCH(int, line);
    QFETCH(bool, backward);
    QFETCH(bool, found);
    QFETCH(int, foundColumn);
    QFETCH(int, foundLine);
    SourceView view;
    view.setTextClearingUndo(u"é ab ab\n\U0001F600ab"_s);
    const std::optional<TextPos> hit = view.find(needle, column, line, backward);
    QCOMPARE(hit.has_value(), found);
    if (found)
        QCOMPARE(*hit, (TextPos{foundColumn, foundLine}));
}

// Long search texts are searched outside the control (its search is
// quadratic on repeated lines); the matches must stay the control's.
void TestSourceView::longSearchTextsFindWhatTheControlFinds_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("backward");
    const QString lines = u"<p>Word W\u00f6rd word</p>\n"_s.repeated(6);
    QTest::newRow("exact") << lines << 0x4 << false;
    QTest::newRow("exact, backward") << lines << 0x4 << true;
    QTest::newRow("either case") << lines.toUpper() << 0 << false;
    QTest::newRow("either case, backward") << lines.toUpper() << 0 << true;
    QTest::newRow("accents keep their case") << lines.toUpper().replace(u"\u00d6"_s, u"\u00f6"_s) << 0 << false;
    QTest::newRow("whole word, none") << u"ord "_s + lines.mid(0, 90) << 0x2 << false;
    QTest::newRow("whole word") << u"word</p>\n"_s + lines.mid(0, 90) << 0x2 << true;
    QTest::newRow("nowhere") << lines + u"x"_s << 0x4 << false;
}

void TestSourceView::longSearchTextsFindWhatTheControlFinds()
{
    QFETCH(QString, needle);
    QFETCH(int, flags);
    QFETCH(bool, backward);
    const bool matchCase = flags & 0x4;
    const bool wholeWord = flags & 0x2;
    SourceView view;
    view.setTextClearingUndo(u"head\n"_s + u"<p>Word W\u00f6rd word</p>\n"_s.repeated(40) + u"tail"_s);
    // The control folds A to Z only.
    const auto fold = [matchCase](QByteArray bytes) {
        if (!matchCase) {
            for (char& c : bytes)
                c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        }
        return bytes;
    };
    const QByteArray doc = fold(view.text().toUtf8());
    const QByteArray what = fold(needle.toUtf8());
    QList<long> matches;
    for (qsizetype at = 0; (at = doc.indexOf(what, at)) >= 0; ++at) {
        if (!wholeWord || view.SendScintilla(QsciScintillaBase::SCI_ISRANGEWORD, ulong(at), long(at + what.size())))
            matches << long(at);
    }
    const auto lineStart = [&view](int line) { return view.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, ulong(line)); };
    for (const long start : {0L, 1L, 37L, long(doc.size() / 2), long(doc.size())}) {
        std::optional<long> expected;
        for (const long m : matches) {
            if (!backward && m >= start) {
                expected = m;
                break;
            }
            if (backward && m <= start)
                expected = m;
        }
        const int line = int(view.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, ulong(start)));
        const int column = int(QString::fromUtf8(doc.mid(lineStart(line), start - lineStart(line))).size());
        const std::optional<TextPos> ours = view.find(needle, column, line, backward, matchCase, wholeWord);
        QCOMPARE(ours.has_value(), expected.has_value());
        if (!ours)
            continue;
        const QByteArray prefix = view.copyRange(0, ours->line, ours->column, ours->line).toUtf8();
        QCOMPARE(lineStart(ours->line) + long(prefix.size()), *expected);
    }
}

void TestSourceView::findNextRepeats()
{
    SourceView view;
    view.setTextClearingUndo(u"x ab ab"_s);
    // The program's own searches are not the user's last search.
    QVERIFY(view.find(u"x"_s, 0, 0, false));
    QVERIFY(view.lastSearchText().isEmpty());
    QVERIFY(view.findAndSelect(u"ab"_s, false));
    view.moveCaret(0, 0);
    QVERIFY(view.findNext());
    int sc, sl, ec, el;
    view.getSel(sc, sl, ec, el);
    QCOMPARE(QList<int>({sc, sl, ec, el}), QList<int>({2, 0, 4, 0}));
    QVERIFY(view.findNext());
    view.getSel(sc, sl, ec, el);
    QCOMPARE(sc, 5);
    QVERIFY(view.findNext()); // from the start again
    view.getSel(sc, sl, ec, el);
    QCOMPARE(sc, 2);
}

void TestSourceView::replaceAll()
{
    SourceView view;
    view.setTextClearingUndo(u"a\\b\\c\nd\\e"_s);
    // Inside a range only.
    QCOMPARE(view.replaceAll(u"\\"_s, u"/"_s, 2, 0, 1, 1), 1);
    QCOMPARE(view.text(), u"a\\b/c\nd\\e"_s);
    // The whole document.
    QCOMPARE(view.replaceAll(u"\\"_s, u"//"_s, 0, 0, -1, -1), 2);
    QCOMPARE(view.text(), u"a//b/c\nd//e"_s);
    QCOMPARE(view.replaceAll(u"q"_s, u"x"_s, 0, 0, -1, -1), 0);
    // A replacement that contains the text does not run away.
    QCOMPARE(view.replaceAll(u"/"_s, u"//"_s, 0, 0, -1, -1), 5);
    QCOMPARE(view.text(), u"a////b//c\nd////e"_s);
}

void TestSourceView::markers()
{
    SourceView view;
    view.setTextClearingUndo(u"0\n1\n2\n3\n4"_s);
    QCOMPARE(view.numBookmarks(), 0);
    view.moveCaret(0, 1);
    view.executeCommand(SourceView::MarkerCommand::Toggle);
    view.moveCaret(0, 3);
    view.executeCommand(SourceView::MarkerCommand::Toggle);
    QCOMPARE(view.numBookmarks(), 2);

    view.moveCaret(0, 0);
    view.executeCommand(SourceView::MarkerCommand::Next);
    QCOMPARE(view.caretY(), 1);
    view.executeCommand(SourceView::MarkerCommand::Next);
    QCOMPARE(view.caretY(), 3);
    view.executeCommand(SourceView::MarkerCommand::Next); // round to the first
    QCOMPARE(view.caretY(), 1);
    view.executeCommand(SourceView::MarkerCommand::Previous); // round to the last
    QCOMPARE(view.caretY(), 3);
    view.executeCommand(SourceView::MarkerCommand::Previous);
    QCOMPARE(view.caretY(), 1);

    view.executeCommand(SourceView::MarkerCommand::Toggle); // off again
    QCOMPARE(view.numBookmarks(), 1);
    view.executeCommand(SourceView::MarkerCommand(2)); // not a marker command
    QCOMPARE(view.numBookmarks(), 1);
    view.executeCommand(SourceView::MarkerCommand::Clear);
    QCOMPARE(view.numBookmarks(), 0);

    view.setBookmarkColor(0x00FF00);
    QCOMPARE(view.bookmarkColor(), tw::Colour(0x00FF00));
}

void TestSourceView::selectionOrder()
{
    SourceView view;
    view.setTextClearingUndo(u"abc\ndéf\nghi"_s);
    int sc, sl, ec, el;
    // Given backwards, kept backwards: the end is the caret.
    view.setSel(3, 1, 1, 0);
    view.getSel(sc, sl, ec, el);
    QCOMPARE(QList<int>({sc, sl, ec, el}), QList<int>({3, 1, 1, 0}));
    QCOMPARE(view.caret(), (TextPos{1, 0}));
    view.setSel(1, 0, 2, 2);
    view.getSel(sc, sl, ec, el);
    QCOMPARE(QList<int>({sc, sl, ec, el}), QList<int>({1, 0, 2, 2}));
    QCOMPARE(view.selectedText(), u"bc\ndéf\ngh"_s);
    // Nothing selected: the caret twice.
    view.moveCaret(2, 1);
    view.getSel(sc, sl, ec, el);
    QCOMPARE(QList<int>({sc, sl, ec, el}), QList<int>({2, 1, 2, 1}));
    // Inserting at the caret leaves the caret after the text; replacing the
    // selection too.
    view.insert(2, 1, u"zz"_s);
    QCOMPARE(view.caret(), (TextPos{4, 1}));
    view.setSel(0, 0, 3, 0);
    view.insertOverwrite(0, 0, 3, 0, u"x"_s);
    QCOMPARE(view.caret(), (TextPos{1, 0}));
    QVERIFY(!view.hasSelectedText());
}

void TestSourceView::lineDataMovesWithLine()
{
    SourceView view;
    view.setTextClearingUndo(u"a\nb\nc"_s);
    view.setLineData(2, 7);
    view.insert(0, 0, u"x\ny\n"_s);
    QCOMPARE(view.lineData(4), 7);
    QCOMPARE(view.lineData(2), 0);
}

void TestSourceView::changeNoticesFollowEveryChange_data()
{
    // How the text changes; the lines it adds (negative: removes) before
    // line 2, which carries a line state.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("linesAdded");
    QTest::newRow("typed character") << u"type x"_s << 0;
    QTest::newRow("typed line break") << u"type return"_s << 1;
    QTest::newRow("insert of two lines") << u"insert"_s << 2;
    QTest::newRow("range deleted across a line break") << u"delete"_s << -1;
    QTest::newRow("the control changed directly") << u"direct"_s << 1;
    QTest::newRow("undo of a typed line break") << u"undo"_s << 0;
    QTest::newRow("cut and paste across a line break") << u"cut paste"_s << 0;
    QTest::newRow("CR typed before LF joins a CR LF") << u"cr"_s << 0;
}

void TestSourceView::changeNoticesFollowEveryChange()
{
    // textChanged() after every change, linesChanged() when the line count
    // changed, and line states moved with their lines, whichever way the
    // text changed.
    QFETCH(QString, how);
    QFETCH(int, linesAdded);
    SourceView view;
    view.setTextClearingUndo(how == u"cr"_s ? u"zero\none\nt\nthree"_s : u"zero\none\ntwo\nthree"_s);
    view.setLineData(2, 7);
    view.moveCaret(2, 0);
    QSignalSpy text(&view, &SourceView::textChanged);
    QSignalSpy lines(&view, &SourceView::linesChanged);
    if (how == u"type x"_s) {
        QTest::keyClick(&view, Qt::Key_X);
    } else if (how == u"type return"_s) {
        QTest::keyClick(&view, Qt::Key_Return);
    } else if (how == u"insert"_s) {
        view.insert(1, 1, u"a\nb\n"_s);
    } else if (how == u"delete"_s) {
        view.deleteRange(2, 0, 1, 1);
    } else if (how == u"direct"_s) {
        view.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "new\n");
        QTRY_VERIFY(!text.isEmpty()); // told from the event loop
    } else if (how == u"undo"_s) {
        QTest::keyClick(&view, Qt::Key_Return);
        view.undo();
    } else if (how == u"cut paste"_s) {
        view.setSel(2, 0, 2, 1);
        view.cut();
        view.paste();
    } else if (how == u"cr"_s) {
        view.SendScintilla(QsciScintillaBase::SCI_SETSEL, 8UL, 8L); // before the LF ending line 1
        view.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, "\r");
        QTRY_VERIFY(!text.isEmpty());
    }
    QVERIFY(!text.isEmpty());
    QCOMPARE(lines.isEmpty(), linesAdded == 0 && how != u"undo"_s && how != u"cut paste"_s);
    QCOMPARE(view.lineData(2 + linesAdded), 7);
    QCOMPARE(view.numLines(), 4 + linesAdded);
    // Every change is told once it is made: the column conversions see
    // the text as it is.
    const QStringList shown = view.text().split(u'\n');
    const int last = view.numLines() - 1;
    QCOMPARE(view.lineLength(last), int(shown.last().size()));
}

void TestSourceView::typingOnLongLine()
{
    // On a long line typed characters go in another way (coloured before
    // the caret moves); to the user it is typing as anywhere else.
    SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.resize(400, 300);
    const QString line = u"<td>caf\u00e9 </td>"_s.repeated(2000);
    view.setTextClearingUndo(u"top\n"_s + line + u"\nend"_s);
    view.moveCaret(20001, 1);
    QSignalSpy changed(&view, &SourceView::textChanged);
    QSignalSpy caret(&view, &SourceView::caretMoved);
    typeText(view, u"a<\u00e9"_s);
    QString expected = line;
    expected.insert(20001, u"a<\u00e9"_s);
    QCOMPARE(view.text(), u"top\n"_s + expected + u"\nend"_s);
    QCOMPARE(view.caret(), (TextPos{20004, 1}));
    QCOMPARE(caret.last(), (QList<QVariant>{20004, 1}));
    QCOMPARE(changed.size(), 3);
    // Typed characters undo together, as the control groups typing.
    view.undo();
    QCOMPARE(view.text(), u"top\n"_s + line + u"\nend"_s);
    // A selection is replaced, read-only text refuses.
    view.setSel(0, 1, 4, 1);
    QTest::keyClick(&view, Qt::Key_B);
    QCOMPARE(view.copyRange(0, 1, 9, 1), u"bcaf\u00e9 </t"_s);
    view.setReadOnly(true);
    QTest::keyClick(&view, Qt::Key_C);
    QCOMPARE(view.copyRange(0, 1, 9, 1), u"bcaf\u00e9 </t"_s);
}

void TestSourceView::caretRestsOnLongLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rests");
    QTest::newRow("long line, keys typed") << 1 << u"xy"_s << true;
    QTest::newRow("long line, only loaded") << 1 << QString() << true;
    QTest::newRow("short line, keys typed") << 0 << u"xy"_s << false;
}

void TestSourceView::caretRestsOnLongLine()
{
    // Each blink repaints the caret's line, and the control draws a line by
    // walking it to its end: with a line of megabytes a program left alone
    // kept a core busy. There the caret stops blinking once nothing happens;
    // short lines blink on; a key starts the blink again.
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(bool, rests);
    SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.resize(400, 300);
    view.setCaretRestTime(1000);
    view.setTextClearingUndo(u"short\n"_s + u"<p>abc def</p>"_s.repeated(10000));
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QVERIFY(view.hasFocus());
    view.moveCaret(4, line);
    typeText(view, typed);
    PaintCount paints(view.viewport());

    // A blink is a paint twice a second, so a blinking caret never leaves
    // 600 ms without one; resting is waited for, not timed, for loaded
    // machines.
    QVERIFY(paints.over(900) >= 1);
    if (!rests) {
        QTest::qWait(1000);
        QVERIFY(paints.over(1600) >= 2);
        return;
    }
    QVERIFY(paints.fallsQuiet(600, 8000));
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::qWait(100);
    QVERIFY(paints.over(900) >= 1);
    QVERIFY(paints.fallsQuiet(600, 8000));
    QCOMPARE(view.caret(), (TextPos{5 + int(typed.size()), 1}));
}

void TestSourceView::caretAndPoint()
{
    SourceView view;
    view.resize(400, 300);
    view.setTextClearingUndo(u"first\nsé\U0001F600cond line\nthird"_s);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint at = view.pointFromCaret(4, 1);
    const QPoint before = view.pointFromCaret(2, 1);
    QVERIFY(at.x() > before.x());
    QCOMPARE(at.y(), before.y());
    QVERIFY(view.pointFromCaret(0, 2).y() > at.y());
    QCOMPARE(view.caretFromPoint(at + QPoint(1, 2)), (TextPos{4, 1}));
}

void TestSourceView::dropsFromOutside_data()
{
    QTest::addColumn<QStringList>("formats"); // "text", "file", "image"
    QTest::addColumn<bool>("taken");
    QTest::newRow("plain text") << QStringList{"text"} << true;
    QTest::newRow("a file that carries its address as text") << QStringList{"file", "text"} << true;
    QTest::newRow("a file alone") << QStringList{"file"} << false;
    QTest::newRow("a picture") << QStringList{"image"} << false;
}

void TestSourceView::dropsFromOutside()
{
    QFETCH(QStringList, formats);
    QFETCH(bool, taken);
    SourceView view;
    view.resize(400, 300);
    view.setTextClearingUndo(u"abcd\nefgh"_s);
    view.moveCaret(0, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QMimeData data;
    if (formats.contains("file"))
        data.setUrls({QUrl::fromLocalFile("/tmp/hello.txt")});
    if (formats.contains("text"))
        data.setText("hello");
    if (formats.contains("image"))
        data.setData("image/png", QByteArray("\x89PNG"));
    // Between "ef" and "gh", as the pointer shows it.
    const QPoint at = view.viewport()->mapFrom(&view, view.pointFromCaret(2, 1) + QPoint(1, 2));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move);
    QCOMPARE(move.isAccepted(), taken);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    QCOMPARE(drop.isAccepted(), taken);
    if (taken)
        QCOMPARE(drop.dropAction(), Qt::CopyAction); // the source keeps its text
    QCOMPARE(view.text(), taken ? u"abcd\nefhellogh"_s : u"abcd\nefgh"_s);
}

void TestSourceView::events()
{
    SourceView view;
    view.resize(400, 300);
    view.setTextClearingUndo(u"abc\ndéf"_s);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();

    QSignalSpy caret(&view, &SourceView::caretMoved);
    view.moveCaret(2, 1);
    QCOMPARE(caret.size(), 1);
    QCOMPARE(caret.last(), (QList<QVariant>{2, 1}));

    QSignalSpy changed(&view, &SourceView::textChanged);
    int keyUps = 0;
    connect(&view, &SourceView::keyUp, this, [&](QKeyEvent*) { ++keyUps; });
    QStringList typed;
    connect(&view, &SourceView::keyPress, this, [&](const QString& text, bool* swallow) {
        typed << text;
        *swallow = text == u"q"_s;
    });
    QTest::keyClick(&view, Qt::Key_X);
    QCOMPARE(caret.last(), (QList<QVariant>{3, 1}));
    QTest::keyClick(&view, Qt::Key_Q); // swallowed
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier); // types nothing
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(typed, (QStringList{u"x"_s, u"q"_s, u"\r"_s}));
    QCOMPARE(view.text(), u"abc\ndéx\nf"_s);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(keyUps, 6); // the Ctrl key comes up too

    bool swallowDown = true;
    connect(&view, &SourceView::keyDown, this, [&](QKeyEvent*, bool* swallow) { *swallow = swallowDown; });
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(view.caret(), (TextPos{0, 2}));
    swallowDown = false;

    QSignalSpy down(&view, &SourceView::mouseDown);
    QSignalSpy up(&view, &SourceView::mouseUp);
    QSignalSpy clicked(&view, &SourceView::clicked);
    const QPoint target = view.viewport()->mapFrom(&view, view.pointFromCaret(1, 0)) + QPoint(1, 3);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.first().at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(up.size(), 1);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(view.caret(), (TextPos{1, 0}));
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, target);
    QCOMPARE(down.size(), 2);
    QCOMPARE(clicked.size(), 1);
}

void TestSourceView::altChordsTypeNothing_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text"); // what the keyboard layout gives the key
    QTest::addColumn<QString>("typed");
    QTest::newRow("Alt+J") << Qt::Key_J << Qt::KeyboardModifiers(Qt::AltModifier) << u"j"_s << QString();
    QTest::newRow("Alt+N") << Qt::Key_N << Qt::KeyboardModifiers(Qt::AltModifier) << u"n"_s << QString();
    QTest::newRow("Alt+Shift+Q") << Qt::Key_Q << (Qt::AltModifier | Qt::ShiftModifier) << u"Q"_s << QString();
    QTest::newRow("Ctrl+Alt+1") << Qt::Key_1 << (Qt::AltModifier | Qt::ControlModifier) << u"1"_s << QString();
    // AltGr as Qt on X11 reports it: level three of the key, no Alt; older
    // keymaps switch the group instead.
    QTest::newRow("AltGr {") << Qt::Key_BraceLeft << Qt::KeyboardModifiers() << u"{"_s << u"{"_s;
    QTest::newRow("AltGr @, level three with Shift") << Qt::Key_At << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                                     << u"@"_s << u"@"_s;
    QTest::newRow("AltGr [, group switch") << Qt::Key_BracketLeft
                                           << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << u"["_s << u"["_s;
}

void TestSourceView::altChordsTypeNothing()
{
    // An Alt chord that no menu or command takes is eaten; characters of
    // AltGr type as any other. The keys go the whole way, shortcuts first.
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    SourceView view;
    view.setTextClearingUndo(u"<p></p>"_s);
    view.moveCaret(3, 0);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));

    QTest::sendKeyEvent(QTest::Click, &view, key, text, modifiers);

    QCOMPARE(view.text(), u"<p>"_s + typed + u"</p>"_s);
    // Alt chords the control binds still act: Alt+Shift+Right selects a
    // column. (Its position, not its text: the control's text of a column
    // selection reads past its own buffer.)
    QTest::keyClick(&view, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(view.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE));
    int fromLine = -1, fromIndex = -1, toLine = -1, toIndex = -1;
    view.getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    const int caret = 3 + int(typed.size());
    QCOMPARE(QList<int>({fromLine, fromIndex, toLine, toIndex}), QList<int>({0, caret, 0, caret + 1}));
}

void TestSourceView::designedShortcutsReachTheWindow_data()
{
    QTest::addColumn<QKeySequence>("keys");
    for (const char* k : {"Ctrl+L", "Ctrl+T", "Ctrl+D", "Ctrl+U", "Ctrl+Y", "Ctrl+Z", "Ctrl+Shift+Y", "Ctrl+E",
                          "Ctrl+X", "Ctrl+V", "F2"})
        QTest::newRow(k) << QKeySequence(QString::fromLatin1(k));
}

void TestSourceView::designedShortcutsReachTheWindow()
{
    // With the editor focused, a key of the designed menus runs the
    // window's action and leaves the text alone.
    QFETCH(QKeySequence, keys);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new SourceView;
    layout->addWidget(view);
    QAction action(&window);
    action.setShortcut(keys);
    window.addAction(&action);
    QSignalSpy triggered(&action, &QAction::triggered);
    view->setTextClearingUndo(u"one\ntwo\nthree"_s);
    view->insert(0, 0, u"x"_s);
    view->moveCaret(1, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->setFocus();
    const QString before = view->text();
    const QKeyCombination combo = keys[0];
    QTest::keyClick(view, combo.key(), combo.keyboardModifiers());
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(view->text(), before);
}

void TestSourceView::lineNumberMargin()
{
    tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = true; });
    SourceView view;
    auto* painter = new tw::DrawClass(&view);
    view.setMarginWidth(SourceView::MarginWidth::Numbers);
    QVERIFY(painter->numbersShown());
    const int narrow = painter->marginPixels();
    QVERIFY(narrow > 8);

    // Whole numbers; the margin grows with the count of lines.
    QCOMPARE(tw::DrawClass::numberText(0), u"1"_s);
    QCOMPARE(tw::DrawClass::numberText(999), u"1000"_s);
    QCOMPARE(tw::DrawClass::numberText(12344), u"12345"_s);
    QString many;
    for (int i = 0; i < 12000; ++i)
        many += u"x\n"_s;
    view.setTextClearingUndo(many);
    QVERIFY(painter->marginPixels() > narrow);
    view.setTextClearingUndo(u"x"_s);
    QCOMPARE(painter->marginPixels(), narrow);

    // Width 1 is the narrow gap without numbers; numbers also need the option.
    view.setMarginWidth(SourceView::MarginWidth::Gap);
    QVERIFY(!painter->numbersShown());
    QCOMPARE(view.marginWidth(0), 4);
    tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = false; });
    view.setMarginWidth(SourceView::MarginWidth::Numbers);
    QVERIFY(!painter->numbersShown());
    QCOMPARE(view.marginWidth(), SourceView::MarginWidth::Numbers);
    tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = true; });
}

void TestSourceView::painterGoesBeforeItsView()
{
    // The painter reads and writes its view until it goes: it must go while
    // the view is still whole, not among the children its base classes
    // delete after the view's own destructor has run.
    auto* view = new SourceView;
    const QObject* viewObject = view;
    auto* painter = new tw::DrawClass(view);
    bool viewWhole = false;
    connect(painter, &QObject::destroyed, this,
            [&] { viewWhole = qobject_cast<const SourceView*>(viewObject) != nullptr; });
    delete view;
    QVERIFY(viewWhole);
}

TW_TEST_MAIN(TestSourceView)
#include "test_sourceview.moc"
