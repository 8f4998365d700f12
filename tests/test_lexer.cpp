// The HTML lexer: the tokens of single lines, the state carried from line to
// line, and the colouring of a real editing control, also after edits.
#include "editor/LexClass.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "model/RunState.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using tw::lex::Token;
namespace lex = tw::lex;

Q_DECLARE_METATYPE(QList<tw::lex::Token>)

namespace {

using Sci = QsciScintillaBase;

Token tok(int kind, qsizetype start, qsizetype length) { return Token{kind, start, length}; }

QString show(const QList<Token>& tokens)
{
    QStringList parts;
    for (const Token& t : tokens)
        parts << u"%1@%2+%3"_s.arg(t.kind).arg(t.start).arg(t.length);
    return parts.join(u' ');
}

// What the document's bytes should look like: split into lines by the
// plainest rule, lex each line from the state of the line before, and give
// every byte its token's kind (line breaks kind 0). Also the line states.
struct Expected {
    QByteArray styles;
    QList<int> states;
};

Expected reference(const QByteArray& doc)
{
    Expected e;
    e.styles.resize(doc.size());
    int state = 0;
    qsizetype i = 0;
    for (;;) {
        qsizetype end = i;
        while (end < doc.size() && doc[end] != '\r' && doc[end] != '\n')
            ++end;
        int s = state;
        for (const Token& t : lex::lineTokens(QByteArrayView(doc).sliced(i, end - i), s))
            for (qsizetype k = 0; k < t.length; ++k)
                e.styles[i + t.start + k] = char(t.kind);
        state = s;
        e.states.append(state);
        if (end == doc.size())
            break;
        qsizetype next = end + ((doc[end] == '\r' && end + 1 < doc.size() && doc[end + 1] == '\n') ? 2 : 1);
        for (qsizetype k = end; k < next; ++k)
            e.styles[k] = char(lex::EndOfLine);
        i = next;
    }
    return e;
}

// Whole-buffer styling as the control's lexer runs it.
struct BufferSink {
    QByteArray styles;
    QList<int> states;
    void style(qsizetype length, int kind) { styles.append(length, char(kind)); }
    bool lineEnd(int state)
    {
        states.append(state);
        return true;
    }
};

QByteArray randomDocument(QRandomGenerator& rng, int size, bool validUtf8)
{
    static const char* const pieces[] = {"<", ">", "%", "!", "a", " ", "\n", "\r", "\r\n", "<%", "%>", "<!--", "-->",
                                         "<b>", "\xC3\xA9", "x"};
    QByteArray doc;
    while (doc.size() < size) {
        const quint32 r = rng.bounded(20u);
        if (r < 16)
            doc += pieces[r];
        else if (!validUtf8)
            doc += char(rng.bounded(256u)); // NUL and stray high bytes too
        else
            doc += char('\0');
    }
    return doc;
}

QByteArray controlStyles(tw::SourceView& view)
{
    const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
    QByteArray styles(length, '\0');
    for (long p = 0; p < length; ++p)
        styles[qsizetype(p)] = char(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
    return styles;
}

QList<int> controlStates(tw::SourceView& view)
{
    QList<int> states;
    for (int line = 0; line < view.numLines(); ++line)
        states.append(view.lineData(line));
    return states;
}

// Asks the control to style up to a position, from where it stopped.
void styleTo(tw::SourceView& view, long pos)
{
    const long from = view.SendScintilla(Sci::SCI_GETENDSTYLED);
    view.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(from), pos);
}

void styleAll(tw::SourceView& view)
{
    styleTo(view, view.SendScintilla(Sci::SCI_GETLENGTH));
}

// Scrolls the view to show line top, paints it, and answers whether every
// byte of the lines shown has the expected style (empty) or the first
// that differs.
QString shownStyles(tw::SourceView& view, int top, const Expected& expected)
{
    view.SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(top));
    view.grab();
    const long first = view.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                          static_cast<unsigned long>(view.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)));
    const long last = std::min<long>(first + view.SendScintilla(Sci::SCI_LINESONSCREEN), view.numLines() - 1);
    const long from = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    const long to = view.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    for (long p = from; p < to; ++p) {
        const int style = int(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
        if (style != expected.styles[qsizetype(p)])
            return u"line %1: style %2 at %3, expected %4"_s.arg(view.SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                                                    static_cast<unsigned long>(p)))
                .arg(style)
                .arg(p)
                .arg(int(expected.styles[qsizetype(p)]));
    }
    return QString();
}

} // namespace

class TestLexer : public QObject {
    Q_OBJECT

private slots:
    void lineTokens_data();
    void lineTokens();
    void utf16Units();
    void wholeBufferMatchesLineByLine();
    void scriptBlockSpansLines();
    void unterminatedOpenerAtTop_data();
    void unterminatedOpenerAtTop();
    void singleHugeLine();
    void controlMatchesReferenceAfterEdits();
    void typingKeepsColoursRight_data();
    void typingKeepsColoursRight();
    void changeStopsAtUnchangedLine();
    void farJumpColoursLinesAsShown();
    void colours();
    void idleWhileShuttingDown();

private:
    tw::test::TestEnv env;
};

void TestLexer::lineTokens_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<Token>>("tokens");
    QTest::addColumn<int>("endState");

    using L = QList<Token>;
    QTest::newRow("empty line") << QByteArray() << 0 << L{tok(0, 0, 0)} << 0;
    QTest::newRow("text tag text") << "ab<b>cd"_ba << 0 << L{tok(1, 0, 2), tok(2, 2, 3), tok(1, 5, 2), tok(0, 7, 0)} << 0;
    QTest::newRow("tag open at line end") << "<a href"_ba << 0 << L{tok(2, 0, 7), tok(0, 7, 0)} << 0x100;
    QTest::newRow("tag closed on next line") << "=x>"_ba << 0x100 << L{tok(2, 0, 3), tok(0, 3, 0)} << 0;
    QTest::newRow("script then text") << "<%= x %>y"_ba << 0 << L{tok(3, 0, 8), tok(1, 8, 1), tok(0, 9, 0)} << 0;
    QTest::newRow("script closes itself") << "<%>a"_ba << 0 << L{tok(3, 0, 3), tok(1, 3, 1), tok(0, 4, 0)} << 0;
    QTest::newRow("script open") << "<% x"_ba << 0 << L{tok(3, 0, 4), tok(0, 4, 0)} << 0x109;
    QTest::newRow("script ends later") << "a > %> b"_ba << 0x109 << L{tok(3, 0, 6), tok(1, 6, 2), tok(0, 8, 0)} << 0;
    QTest::newRow("script line without end") << "x > y"_ba << 0x109 << L{tok(3, 0, 5), tok(0, 5, 0)} << 0x109;
    QTest::newRow("declaration") << "<!DOCTYPE html>"_ba << 0 << L{tok(6, 0, 15), tok(0, 15, 0)} << 0;
    QTest::newRow("comment ends at first >") << "<!-- a > b -->"_ba << 0 << L{tok(6, 0, 8), tok(1, 8, 6), tok(0, 14, 0)} << 0;
    QTest::newRow("comment open") << "<!--"_ba << 0 << L{tok(6, 0, 4), tok(0, 4, 0)} << 0x101;
    QTest::newRow("comment ends") << "--> x"_ba << 0x101 << L{tok(6, 0, 3), tok(1, 3, 2), tok(0, 5, 0)} << 0;
    QTest::newRow("lone <") << "<"_ba << 0 << L{tok(2, 0, 1), tok(0, 1, 0)} << 0x100;
    QTest::newRow("< inside a tag starts nothing") << "<a <%b>c"_ba << 0 << L{tok(2, 0, 7), tok(1, 7, 1), tok(0, 8, 0)} << 0;
    QTest::newRow("> in quoted value ends the tag") << "<a t=\">\">"_ba << 0
                                                  << L{tok(2, 0, 7), tok(1, 7, 2), tok(0, 9, 0)} << 0;
    QTest::newRow("NUL bytes") << QByteArray("a\0<\0>\0", 6) << 0 << L{tok(1, 0, 2), tok(2, 2, 3), tok(1, 5, 1), tok(0, 6, 0)}
                               << 0;
    QTest::newRow("high bytes are text") << "\xff\xfe<b>"_ba << 0 << L{tok(1, 0, 2), tok(2, 2, 3), tok(0, 5, 0)} << 0;
}

void TestLexer::lineTokens()
{
    QFETCH(QByteArray, line);
    QFETCH(int, state);
    QFETCH(QList<Token>, tokens);
    QFETCH(int, endState);
    const QList<Token> got = lex::lineTokens(line, state);
    QCOMPARE(show(got), show(tokens));
    QCOMPARE(state, endState);
}

void TestLexer::utf16Units()
{
    // The same tokens in UTF-16 units, where "é" is one unit and an emoji two.
    int state = 0;
    const QList<Token> got = lex::lineTokens(QStringView(u"é<b>\U0001F600<"), state);
    QCOMPARE(show(got), show({tok(1, 0, 1), tok(2, 1, 3), tok(1, 4, 2), tok(2, 6, 1), tok(0, 7, 0)}));
    QCOMPARE(state, 0x100);
}

void TestLexer::wholeBufferMatchesLineByLine()
{
    // Property: styling a whole buffer equals lexing its lines one at a
    // time with the carried state, and styling can resume at any line from
    // the state stored for the line before.
    QRandomGenerator rng(4711);
    for (int round = 0; round < 300; ++round) {
        const QByteArray doc = randomDocument(rng, int(rng.bounded(1u, 400u)), round % 2 == 0);
        const Expected expected = reference(doc);
        BufferSink whole;
        lex::styleLines(doc.constData(), doc.size(), 0, whole);
        // A final line break opens one more, empty line that has no
        // tokens of its own.
        if (whole.styles != expected.styles || whole.states != expected.states.mid(0, whole.states.size())
            || whole.states.size() < expected.states.size() - 1)
            QFAIL(qPrintable(u"round %1 differs for %2"_s.arg(round).arg(QString::fromLatin1(doc.toHex()))));

        // Resume at a line start in the middle.
        qsizetype cut = std::max<qsizetype>(1, doc.size() / 2);
        while (cut < doc.size() && doc[cut - 1] != '\n' && !(doc[cut - 1] == '\r' && doc[cut] != '\n'))
            ++cut;
        if (cut <= 0 || cut >= doc.size())
            continue;
        int linesBefore = 0;
        BufferSink head;
        struct Counter {
            BufferSink& sink;
            qsizetype stopAt;
            qsizetype done = 0;
            int lines = 0;
            void style(qsizetype n, int k) { sink.style(n, k); done += n; }
            bool lineEnd(int s)
            {
                ++lines;
                sink.lineEnd(s);
                return done < stopAt;
            }
        } counter{head, cut};
        lex::styleLines(doc.constData(), doc.size(), 0, counter);
        linesBefore = counter.lines;
        QCOMPARE(counter.done, cut);
        BufferSink tail;
        lex::styleLines(doc.constData() + cut, doc.size() - cut, head.states.last(), tail);
        QCOMPARE(head.styles + tail.styles, expected.styles);
        QCOMPARE(tail.states.first(), expected.states.at(linesBefore));
    }
}

void TestLexer::scriptBlockSpansLines()
{
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setTextClearingUndo(u"a<%x\none\ntwo\nthree %>b\nc"_s);
    styleAll(view);
    // Everything from "<%" to "%>" is script: lines 1 and 2 wholly.
    const QByteArray styles = controlStyles(view);
    const QByteArray text = view.text().toUtf8();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool inScript = i >= 1 && i < text.indexOf("%>") + 2;
        const int want = text[i] == '\n' ? lex::EndOfLine : inScript ? lex::ServerScript : lex::Text;
        QVERIFY2(styles[i] == want, qPrintable(u"byte %1 style %2"_s.arg(i).arg(int(styles[i]))));
    }
    QCOMPARE(controlStates(view), (QList<int>{0x109, 0x109, 0x109, 0, 0}));
}

void TestLexer::unterminatedOpenerAtTop_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("state");
    QTest::newRow("script") << u"<%"_s << int(lex::ServerScript) << 0x109;
    QTest::newRow("comment") << u"<!--"_s << int(lex::Construct) << 0x101;
}

void TestLexer::unterminatedOpenerAtTop()
{
    // A large file whose first line opens markup that never ends: every
    // line is coloured as that markup, the control's way to the end stays
    // one pass.
    QFETCH(QString, opener);
    QFETCH(int, kind);
    QFETCH(int, state);
    QString text = opener + u'\n';
    const QString body = u"some text % - ! without the closing mark\n"_s;
    text.reserve(body.size() * 60000);
    for (int i = 0; i < 60000; ++i)
        text += body;
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setTextClearingUndo(text);
    styleAll(view);
    const int last = view.numLines() - 2;
    QCOMPARE(view.lineData(0), state);
    QCOMPARE(view.lineData(last), state);
    const long lastStart = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
    QCOMPARE(int(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(lastStart + 3))), kind);
    QCOMPARE(lexer.linesScanned(), qint64(view.numLines() - 1)); // the last line is empty
}

void TestLexer::singleHugeLine()
{
    // A 20 MB line (minified pages have them): lexed whole, its columns
    // still exact at its far end. Nothing here moves the caret or paints:
    // QScintilla lays such a line out in seconds for either, its own cost.
    QByteArray line = "<%"_ba;
    while (line.size() < 20 * 1024 * 1024)
        line += "var caf\xc3\xa9=function(a,b){return a<b?'<td>':'x'};"_ba;
    line += "%><b>end</b>";
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setUtf8TextClearingUndo(line);
    styleAll(view);
    QCOMPARE(view.numLines(), 1);
    QCOMPARE(view.lineData(0), 0);
    const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
    QCOMPARE(int(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(length - 13))), int(lex::ServerScript));
    QCOMPARE(int(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(length - 9))), int(lex::Tag));
    QCOMPARE(int(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(length - 5))), int(lex::Text));
    const int columns = int(QString::fromUtf8(line).size());
    QCOMPARE(view.lineLength(0), columns);
    QCOMPARE(view.copyRange(columns - 7, 0, columns - 4, 0), u"end"_s);
    QCOMPARE(view.copyRange(columns - 45, 0, columns - 40, 0), QString::fromUtf8(line).mid(columns - 45, 5));
}

void TestLexer::controlMatchesReferenceAfterEdits()
{
    // Random edits with styling of partial ranges in between (as scrolling
    // asks for it): the control always ends up coloured as a fresh lexing
    // of its text would colour it.
    QRandomGenerator rng(99);
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setTextClearingUndo(QString::fromUtf8(randomDocument(rng, 3000, true)));
    styleAll(view);
    for (int round = 0; round < 200; ++round) {
        const int line = int(rng.bounded(quint32(view.numLines())));
        const int column = int(rng.bounded(quint32(view.lineLength(line) + 1)));
        switch (rng.bounded(3u)) {
        case 0:
            view.insert(column, line, QString::fromUtf8(randomDocument(rng, int(rng.bounded(1u, 12u)), true)));
            break;
        case 1: {
            const int toLine = std::min(view.numLines() - 1, line + int(rng.bounded(3u)));
            view.deleteRange(column, line, int(rng.bounded(5u)), toLine);
            break;
        }
        default:
            view.undo();
            break;
        }
        if (rng.bounded(2u)) {
            const long length = view.SendScintilla(Sci::SCI_GETLENGTH);
            styleTo(view, long(rng.bounded(quint32(length + 1))));
        }
        styleAll(view);
        const QByteArray text = view.text().toUtf8();
        const Expected expected = reference(text);
        if (controlStyles(view) != expected.styles)
            QFAIL(qPrintable(u"styles differ after round %1"_s.arg(round)));
        QCOMPARE(controlStates(view), expected.states);
    }
}

void TestLexer::typingKeepsColoursRight_data()
{
    QTest::addColumn<int>("lineBytes");
    QTest::newRow("short lines") << 0;
    // Long enough for typed characters to be coloured before the caret
    // moves.
    QTest::newRow("one long line") << 40000;
}

void TestLexer::typingKeepsColoursRight()
{
    // Keys typed (characters, line breaks, deletions) and undone at random
    // places: what the next paint shows is coloured as a fresh lexing of the
    // text would colour it, and so is the whole document once styled.
    QFETCH(int, lineBytes);
    QRandomGenerator rng(5);
    QByteArray doc = randomDocument(rng, 3000, true);
    if (lineBytes > 0) {
        QByteArray line = randomDocument(rng, lineBytes, true).replace('\r', 'r').replace('\n', 'n').replace('\0', 'z');
        doc = "<p>top\n" + line + "\n<%tail%>\n" + doc;
    }
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.resize(500, 300);
    view.setTextClearingUndo(QString::fromUtf8(doc));
    static const QString typed[] = {u"<"_s, u">"_s, u"%"_s, u"!"_s, u"x"_s, u"é"_s, u" "_s, u"<%"_s, u"-->"_s};
    for (int round = 0; round < 60; ++round) {
        const int line = lineBytes > 0 && rng.bounded(2u) ? 1 : int(rng.bounded(quint32(view.numLines())));
        view.moveCaret(int(rng.bounded(quint32(view.lineLength(line) + 1))), line);
        switch (rng.bounded(6u)) {
        case 0: QTest::keyClick(&view, Qt::Key_Return); break;
        case 1: QTest::keyClick(&view, Qt::Key_Backspace); break;
        case 2: QTest::keyClick(&view, Qt::Key_Delete); break;
        case 3: view.undo(); break;
        default:
            for (QChar c : typed[rng.bounded(quint32(std::size(typed)))]) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(&view, &press);
            }
            break;
        }
        const int caretLine = view.caretY();
        const Expected expected = reference(view.text().toUtf8());
        const QString shown = shownStyles(view, std::max(0, caretLine - 2), expected);
        if (!shown.isEmpty())
            QFAIL(qPrintable(u"round %1: %2"_s.arg(round).arg(shown)));
        styleAll(view);
        if (controlStyles(view) != expected.styles)
            QFAIL(qPrintable(u"styles differ after round %1"_s.arg(round)));
        QCOMPARE(controlStates(view), expected.states);
    }
}

void TestLexer::changeStopsAtUnchangedLine()
{
    // Typing that leaves a line's end state as it was does not rescan the
    // rest of the document when it is styled again.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += u"<p class=x>line %1</p>\n"_s.arg(i);
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setTextClearingUndo(text);
    styleAll(view);
    const qint64 before = lexer.linesScanned();
    view.insert(3, 10, u"abc"_s);
    styleAll(view);
    QVERIFY2(lexer.linesScanned() - before < 10, qPrintable(QString::number(lexer.linesScanned() - before)));

    // A change of state spreads to the end.
    const qint64 again = lexer.linesScanned();
    view.insert(0, 10, u"<%"_s);
    styleAll(view);
    QVERIFY(lexer.linesScanned() - again > 19000);
    QCOMPARE(view.lineData(view.numLines() - 2), 0x109);
}

void TestLexer::farJumpColoursLinesAsShown()
{
    // A jump to the end of a large document gives every line its end state
    // at once but colours only what is shown; other lines are coloured as
    // they come into view, also after edits above them and their undo.
    QRandomGenerator rng(7);
    tw::SourceView view;
    view.resize(500, 300);
    tw::LexClass lexer;
    view.setLexer(&lexer);
    view.setTextClearingUndo(QString::fromUtf8(randomDocument(rng, 400000, true)));
    const int lines = view.numLines();
    QVERIFY(lines > 20000);

    Expected expected = reference(view.text().toUtf8());
    QCOMPARE(shownStyles(view, lines - 1, expected), QString());
    QCOMPARE(controlStates(view), expected.states);
    const long middle = view.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines / 2));
    QByteArray unshown;
    for (long p = middle; p < middle + 200; ++p)
        unshown += char(view.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(p)));
    QCOMPARE(unshown, QByteArray(200, '\0')); // not coloured before it is shown
    for (int top : {lines / 2, lines / 4, 3 * lines / 4, 0})
        QCOMPARE(shownStyles(view, top, expected), QString());

    // Lines added above what is shown (a change of state that runs to the
    // end), taken away again by undo, then lines deleted above.
    QCOMPARE(shownStyles(view, lines - 1, expected), QString());
    view.insert(0, 50, u"<%\n\n"_s);
    expected = reference(view.text().toUtf8());
    for (int top : {lines / 2, lines - 1, lines / 3})
        QCOMPARE(shownStyles(view, top, expected), QString());
    view.undo();
    expected = reference(view.text().toUtf8());
    for (int top : {lines / 3, lines - 1, lines / 2})
        QCOMPARE(shownStyles(view, top, expected), QString());
    view.deleteRange(0, 100, 0, 400);
    expected = reference(view.text().toUtf8());
    for (int top : {lines / 2, 90, view.numLines() - 1, 2 * lines / 3})
        QCOMPARE(shownStyles(view, top, expected), QString());
    QCOMPARE(controlStates(view), expected.states);
}

void TestLexer::colours()
{
    // Option values are 0x00BBGGRR.
    tw::optionsStore().update([](tw::Options& o) {
        o.colourTag = 0x0000FF;
        o.colourComment = 0xFF0000;
    });
    tw::LexClass lexer;
    QCOMPARE(lexer.color(lex::Tag), QColor(255, 0, 0));
    QCOMPARE(lexer.color(lex::Construct), QColor(0, 0, 255));
    tw::SourceView view;
    view.setLexer(&lexer);
    view.setForegroundColor(lex::ServerScript, 0x00FF00);
    QCOMPARE(lexer.color(lex::ServerScript), QColor(0, 255, 0));
    tw::optionsStore().setOptions(tw::Options{});
}

void TestLexer::idleWhileShuttingDown()
{
    tw::SourceView view;
    tw::LexClass lexer;
    view.setLexer(&lexer);
    tw::runState().shuttingDown = true;
    view.setTextClearingUndo(u"<%\nx\n"_s);
    styleAll(view);
    QCOMPARE(lexer.linesScanned(), qint64(0));
    QCOMPARE(view.lineData(0), 0);
    tw::runState().shuttingDown = false;
    styleAll(view);
    QCOMPARE(view.lineData(0), 0x109);
}

TW_TEST_MAIN(TestLexer)
#include "test_lexer.moc"
