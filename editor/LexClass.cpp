#include "editor/LexClass.h"

#include "model/Options.h"
#include "model/RunState.h"

#include "editor/SourceView.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

#include <algorithm>
#include <functional>
#include <vector>

namespace tw {

namespace lex {

QList<Token> lineTokens(QByteArrayView line, int& state)
{
    QList<Token> tokens;
    qsizetype position = 0;
    for (;;) {
        const Token t = scanToken(line.data(), line.size(), position, state);
        tokens.append(t);
        if (t.kind == EndOfLine)
            return tokens;
    }
}

QList<Token> lineTokens(QStringView line, int& state)
{
    QList<Token> tokens;
    qsizetype position = 0;
    const auto* data = reinterpret_cast<const char16_t*>(line.utf16());
    for (;;) {
        const Token t = scanToken(data, line.size(), position, state);
        tokens.append(t);
        if (t.kind == EndOfLine)
            return tokens;
    }
}

} // namespace lex

namespace {

using Sci = QsciScintillaBase;
using Slots = std::vector<SourceView::LineSlot>;

// Lines above the screen that a long request still colours (paging up
// shows them at once), and the least number of lines worth skipping.
constexpr int kColouredAboveScreen = 200;
constexpr int kLeastSkipped = 2000;

// Collects the styles of consecutive bytes and hands them to the control a
// block at a time; very long tokens go over in one run. Line end states go
// to the view's line slots.
class ControlSink {
public:
    ControlSink(QsciScintilla* editor, Slots& lineSlots, int firstLine)
        : m_editor(editor), m_lineSlots(lineSlots), m_line(firstLine)
    {
    }
    ~ControlSink() { flush(); }

    void style(qsizetype length, int kind)
    {
        if (length <= 0)
            return;
        if (m_used + length > qsizetype(sizeof m_buffer)) {
            flush();
            if (length > qsizetype(sizeof m_buffer) / 2) {
                m_editor->SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(length), long(kind));
                return;
            }
        }
        std::memset(m_buffer + m_used, kind, static_cast<size_t>(length));
        m_used += length;
    }

    bool lineEnd(int state)
    {
        if (size_t(m_line) >= m_lineSlots.size())
            m_lineSlots.resize(size_t(m_line) + 1);
        SourceView::LineSlot& slot = m_lineSlots[size_t(m_line)];
        const int old = slot.word;
        slot.word = state;
        slot.uncoloured = false;
        ++m_line;
        ++m_lines;
        m_unchanged = old == state;
        return !(m_unchanged && m_stopWhenUnchanged && m_stopWhenUnchanged(m_line));
    }

    void flush()
    {
        if (m_used > 0)
            m_editor->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(m_used), m_buffer);
        m_used = 0;
    }

    int line() const { return m_line; }
    qint64 lines() const { return m_lines; }
    // Asked after a line whose stored state did not change, with the index
    // of the next line: true stops the scan there.
    std::function<bool(int)> m_stopWhenUnchanged;

private:
    QsciScintilla* m_editor;
    Slots& m_lineSlots;
    int m_line;
    qint64 m_lines = 0;
    bool m_unchanged = false;
    qsizetype m_used = 0;
    char m_buffer[64 * 1024];
};

// Line end states only: the lines are left to be coloured when shown.
struct StateSink {
    Slots& lineSlots;
    size_t line;
    void style(qsizetype, int) {}
    bool lineEnd(int state)
    {
        SourceView::LineSlot& slot = lineSlots[line++];
        slot.word = state;
        slot.uncoloured = true;
        return true;
    }
};

} // namespace

LexClass::LexClass(QObject* parent) : QsciLexerCustom(parent), m_options(optionsStore().options())
{
    connect(&optionsStore(), &OptionsStore::changed, this, [this] { m_options = optionsStore().options(); });
    setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

LexClass::~LexClass() = default;

const char* LexClass::language() const
{
    return "HTML";
}

QString LexClass::description(int style) const
{
    switch (style) {
    case lex::EndOfLine: return QStringLiteral("Default");
    case lex::Text: return QStringLiteral("Text");
    case lex::Tag: return QStringLiteral("Tag");
    case lex::ServerScript: return QStringLiteral("Server script");
    case lex::Construct: return QStringLiteral("Comment");
    case lex::Value: return QStringLiteral("Value");
    default: return QString();
    }
}

QColor LexClass::colourOf(Colour colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QColor LexClass::defaultColor(int style) const
{
    const Options& o = m_options;
    switch (style) {
    case lex::Tag: return colourOf(o.colourTag);
    case lex::ServerScript: return colourOf(o.colourCode);
    case lex::Construct: return colourOf(o.colourComment);
    case lex::Value: return colourOf(o.colourValue);
    default: return colourOf(o.colourText);
    }
}

QColor LexClass::defaultPaper(int style) const
{
    Q_UNUSED(style);
    return QColor(Qt::white);
}

QFont LexClass::defaultFont(int style) const
{
    Q_UNUSED(style);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

void LexClass::setEditor(QsciScintilla* newEditor)
{
    if (editor())
        disconnect(editor(), &QsciScintillaBase::SCN_MODIFIED, this, &LexClass::onModified);
    QsciLexerCustom::setEditor(newEditor);
    m_view = qobject_cast<SourceView*>(newEditor);
    m_validEnd = 0;
    m_dirtyEnd = 0;
    if (editor())
        connect(editor(), &QsciScintillaBase::SCN_MODIFIED, this, &LexClass::onModified);
}

// Told before the change is made (see SourceView): only its place and
// length count here.
void LexClass::onModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        if (position < m_validEnd)
            m_validEnd += length;
        if (m_dirtyEnd >= position)
            m_dirtyEnd += length;
        m_dirtyEnd = std::max<qint64>(m_dirtyEnd, qint64(position) + length);
    } else if (type & Sci::SC_MOD_BEFOREDELETE) {
        if (position < m_validEnd)
            m_validEnd -= std::min<qint64>(length, m_validEnd - position);
        if (m_dirtyEnd > position)
            m_dirtyEnd = std::max<qint64>(position, m_dirtyEnd - length);
        m_dirtyEnd = std::max<qint64>(m_dirtyEnd, position);
    }
}

int LexClass::stateBefore(int line) const
{
    return line > 0 ? m_view->lineData(line - 1) : 0;
}

void LexClass::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!m_view || runState().shuttingDown)
        return;
    m_view->settleChange();
    const long docLength = ed->SendScintilla(Sci::SCI_GETLENGTH);
    const int lineCount = int(ed->SendScintilla(Sci::SCI_GETLINECOUNT));
    int line = int(ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start)));
    const int lastLine =
        int(ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(start, end - 1))));
    const long stopPos = lastLine + 1 < lineCount
        ? ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1))
        : docLength;
    Slots& lineSlots = m_view->m_lineSlots;
    if (lineSlots.size() < size_t(std::min(lastLine + 2, lineCount)))
        lineSlots.resize(size_t(std::min(lastLine + 2, lineCount)));

    // A request that starts far above the screen and reaches it (a jump
    // down the document): the lines above get their end states, which the
    // lines below need, and their colours only when they are shown.
    {
        const long firstShown = ed->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
        const int top = int(ed->SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown)))
            - kColouredAboveScreen;
        if (top - line >= kLeastSkipped && top <= lastLine) {
            const long from = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const long to = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(top));
            const char* data = reinterpret_cast<const char*>(
                ed->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
            if (data) {
                StateSink sink{lineSlots, size_t(line)};
                lex::styleLines(data, to - from, stateBefore(line), sink);
                m_linesScanned += top - line;
                line = top;
            }
        }
    }

    while (line <= lastLine) {
        const long pos = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const int state = stateBefore(line);
        ed->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(pos), 0L);
        const long length = stopPos - pos;
        const char* data = reinterpret_cast<const char*>(
            ed->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(pos), length));
        if (!data && length > 0)
            return;

        // A line whose stored end state did not change, lying wholly after
        // every change since the last pass and before the end of what was
        // styled before, leaves the lines after it as they were.
        int resumeLine = -1;
        ControlSink sink(ed, lineSlots, line);
        sink.m_stopWhenUnchanged = [&](int nextLine) {
            if (nextLine > lastLine)
                return false;
            const long nextStart = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nextLine));
            const long lineStart = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nextLine - 1));
            if (lineStart <= m_dirtyEnd || nextStart >= m_validEnd)
                return false;
            // Skip to the last line start still inside the valid part.
            const long validStop = std::min<long>(long(m_validEnd), stopPos);
            int skipLine = int(ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(validStop)));
            if (validStop == stopPos)
                skipLine = lastLine + 1;
            if (skipLine <= nextLine)
                return false;
            resumeLine = skipLine;
            return true;
        };
        lex::styleLines(data, length, state, sink);
        sink.flush();
        m_linesScanned += sink.lines();
        if (resumeLine < 0) {
            // The buffer's last line break opens one more, empty line.
            if (stopPos == docLength && sink.line() < lineCount) {
                lineSlots[size_t(sink.line())] = SourceView::LineSlot{stateBefore(sink.line()), false};
            }
            break;
        }
        line = resumeLine;
        if (line > lastLine) {
            ed->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(stopPos), 0L);
            break;
        }
    }
    m_validEnd = std::max<qint64>(m_validEnd, stopPos);
    if (stopPos >= m_dirtyEnd)
        m_dirtyEnd = 0;
}

void LexClass::colourLines(int first, int last)
{
    QsciScintilla* ed = editor();
    if (!m_view || runState().shuttingDown)
        return;
    m_view->settleChange();
    Slots& lineSlots = m_view->m_lineSlots;
    // Lines from the one the control's styling has reached on are the
    // control's to ask for; before it every line's state is right.
    const long endStyled = ed->SendScintilla(Sci::SCI_GETENDSTYLED);
    const int styledLines = int(ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(endStyled)));
    last = std::min({last, styledLines - 1, int(lineSlots.size()) - 1});
    bool coloured = false;
    for (int line = std::max(first, 0); line <= last; ++line) {
        if (!lineSlots[size_t(line)].uncoloured)
            continue;
        int runEnd = line;
        while (runEnd < last && lineSlots[size_t(runEnd + 1)].uncoloured)
            ++runEnd;
        const long from = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long to = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(runEnd + 1));
        const char* data = reinterpret_cast<const char*>(
            ed->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
        if (!data)
            break;
        ed->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
        ControlSink sink(ed, lineSlots, line);
        lex::styleLines(data, to - from, stateBefore(line), sink);
        sink.flush();
        m_linesScanned += sink.lines();
        coloured = true;
        line = runEnd;
    }
    // Colouring moved the control's styled end; it goes back where it was.
    if (coloured)
        ed->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
}

} // namespace tw
