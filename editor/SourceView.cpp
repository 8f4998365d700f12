#include "editor/SourceView.h"

#include "editor/LexClass.h"
#include "editor/LineNumberPainter.h"
#include "model/Options.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tw {

namespace {

using Sci = QsciScintillaBase;
using UL = unsigned long;

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// A key with Alt held that would type a character. AltGr is no such key:
// Qt reports its characters without Alt (or with the group switch).
bool typesAltChord(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers();
    return (held & Qt::AltModifier) && !(held & Qt::GroupSwitchModifier) && !event->text().isEmpty();
}

inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

// UTF-16 units of UTF-8 bytes: every byte that is not a continuation byte
// starts a character; a four-byte lead starts a surrogate pair.
qint64 utf16Count(const unsigned char* p, qint64 n)
{
    qint64 count = 0;
    qint64 i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t x = load8(p + i);
        if (!(x & kHighBits)) {
            count += 8;
            continue;
        }
        const std::uint64_t continuation = x & ~(x << 1) & kHighBits;
        const std::uint64_t fourByteLead = x & (x << 1) & (x << 2) & (x << 3) & kHighBits;
        count += 8 - std::popcount(continuation) + std::popcount(fourByteLead);
    }
    for (; i < n; ++i) {
        const unsigned b = p[i];
        if ((b & 0xC0) != 0x80)
            count += b >= 0xF0 ? 2 : 1;
    }
    return count;
}

// The offset of the character where `units` UTF-16 units from p have been
// passed; a place inside a surrogate pair falls back to the pair's start.
// base is the count already passed at p.
qint64 offsetOfUnits(const unsigned char* p, qint64 n, qint64 base, qint64 units)
{
    qint64 count = base;
    qint64 i = 0;
    while (i < n) {
        if (i + 8 <= n && count + 8 <= units && !(load8(p + i) & kHighBits)) {
            i += 8;
            count += 8;
            continue;
        }
        const unsigned b = p[i];
        if ((b & 0xC0) == 0x80) {
            ++i;
            continue;
        }
        if (count >= units)
            return i;
        const int w = b >= 0xF0 ? 2 : 1;
        if (count + w > units)
            return i;
        count += w;
        ++i;
    }
    return n;
}

constexpr int kMarker = 0;
// Indicators from 8 on are the container's; the lexer uses none.
constexpr int kInsertedIndicator = 8;
// Documents of up to so many lines keep the layout of every line.
constexpr long kFewLines = 100;
constexpr int kCaretRestMs = 5000;
// Bytes of room left in the text and style buffers after a load: plenty for
// typing; the control fills the room with zeros, so it all counts as used
// memory.
constexpr qint64 kRoomToType = 64 << 10;

// QScintilla's accessibility interface reports every caret move as a
// character offset from the start of the document, counted a character at
// a time: a fifth of a second for each move at the end of a 50 MB file. It
// is made as soon as anything asks for the widget's interface (a focus
// change does), whether or not an assistive technology listens. While none
// does, a plain widget interface stands in; once one does, QScintilla's
// own is made for views whose interface was not asked for before.
QAccessibleInterface* quietAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (QAccessible::isActive())
        return nullptr;
    auto* view = qobject_cast<SourceView*>(object);
    return view ? new QAccessibleWidget(view, QAccessible::EditableText) : nullptr;
}

} // namespace

// Column <-> byte conversion of long lines. For each cached line, the
// UTF-16 count before every kBlock-th byte, filled as far as asked; a
// change inside the line keeps the counts before it.
struct SourceView::ColumnIndex {
    static constexpr qint64 kBlock = 4096;
    struct Line {
        long line = -1;
        long start = 0;
        long length = 0;
        std::vector<qint64> counts{0};
    };
    std::array<Line, 4> lines;
    unsigned next = 0;

    Line& get(long line, long start, long length)
    {
        for (Line& l : lines)
            if (l.line == line) {
                if (l.start != start || l.length != length) {
                    l = Line{};
                    l.line = line;
                    l.start = start;
                    l.length = length;
                }
                return l;
            }
        Line& l = lines[next++ % lines.size()];
        l = Line{};
        l.line = line;
        l.start = start;
        l.length = length;
        return l;
    }

    static void extendTo(Line& l, const unsigned char* p, qint64 block)
    {
        while (qint64(l.counts.size()) <= block) {
            const qint64 k = qint64(l.counts.size()) - 1;
            l.counts.push_back(l.counts.back() + utf16Count(p + k * kBlock, kBlock));
        }
    }

    void changed(long position, long length, bool inserted, int linesAdded)
    {
        for (Line& l : lines) {
            if (l.line < 0)
                continue;
            if (linesAdded != 0) {
                l.line = -1;
            } else if (position < l.start) {
                l.start += inserted ? length : -length;
            } else if (position <= l.start + l.length) {
                const qint64 keep = (position - l.start) / kBlock + 1;
                if (qint64(l.counts.size()) > keep)
                    l.counts.resize(size_t(keep));
                l.length += inserted ? length : -length;
            }
        }
    }
};

SourceView::SourceView(QWidget* parent) : QsciScintilla(parent), m_columns(std::make_unique<ColumnIndex>())
{
    const Options& o = optionsStore().options();
    m_colours[lex::EndOfLine] = o.colourText;
    m_colours[lex::Text] = o.colourText;
    m_colours[lex::Tag] = o.colourTag;
    m_colours[lex::ServerScript] = o.colourCode;
    m_colours[lex::Construct] = o.colourComment;
    m_colours[lex::Value] = o.colourValue;
    m_bookmarkColour = o.colourBookmark;

    // Installed after QScintilla's, so asked first.
    static const bool quiet = (QAccessible::installFactory(quietAccessible), true);
    Q_UNUSED(quiet);
    setUtf8(true);
    // QScintilla's own caret report counts characters one by one from the
    // line start; ours converts through the column index.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &SourceView::onUpdateUi);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &SourceView::onModified);
    // Only the notices before a change: QScintilla answers each notice
    // after one by counting the characters from the start of the document
    // to the change (for its accessibility event, listener or not). Style
    // and line-state changes are many while lexing and nobody here needs
    // to hear of them.
    SendScintilla(SCI_SETMODEVENTMASK, UL(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    applyLayoutCache();
    connect(this, &QsciScintilla::linesChanged, this, &SourceView::applyLayoutCache);
    SendScintilla(SCI_USEPOPUP, UL(SC_POPUP_NEVER));
    SendScintilla(SCI_SETPASTECONVERTENDINGS, UL(1));
    setEolMode(EolUnix);

    SendScintilla(SCI_INDICSETSTYLE, UL(kInsertedIndicator), INDIC_HIDDEN);
    markerDefine(QsciScintilla::Background, kMarker);
    setMarkerBackgroundColor(LexClass::colourOf(m_bookmarkColour), kMarker);
    QsciScintilla::setMarginWidth(1, 0);
    QsciScintilla::setMarginWidth(2, 0);
    applyMarginColours();

    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QsciScintilla::setFont(m_font);
    setMarginsFont(m_font);
    removeDesignedShortcuts();
    applyMargin();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit completionCancelled(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit completionCancelled(); });
    m_caretRest.setSingleShot(true);
    m_caretRest.setInterval(kCaretRestMs);
    connect(&m_caretRest, &QTimer::timeout, this, &SourceView::restCaret);
}

SourceView::~SourceView()
{
    // The painter reads this view and detaches itself from it: it goes while
    // the view is whole, not among the children the base classes delete.
    delete m_painter;
    endTagAnchorReading();
}

// The control keeps the layouts of a screenful of lines and empties that
// store whenever the screen grows by a line (a window maximised or made
// taller): every line shown is laid out again, a line of megabytes for
// seconds. A document of few lines (a minified page) keeps the layout of
// every line it has shown instead: about ten bytes a character of those
// lines, what a screenful of them costs anyway.
void SourceView::applyLayoutCache()
{
    const long level = SendScintilla(SCI_GETLINECOUNT) <= kFewLines ? SC_CACHE_DOCUMENT : SC_CACHE_PAGE;
    if (SendScintilla(SCI_GETLAYOUTCACHE) != level)
        SendScintilla(SCI_SETLAYOUTCACHE, UL(level));
}

// ---- Positions --------------------------------------------------------------

long SourceView::bytePos(int column, int line) const
{
    settleChange();
    const int lineCount = int(SendScintilla(SCI_GETLINECOUNT));
    line = std::clamp(line, 0, lineCount - 1);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, UL(line));
    const long length = SendScintilla(SCI_GETLINEENDPOSITION, UL(line)) - start;
    if (column <= 0 || length == 0)
        return start;
    if (column >= length) // a line has no more UTF-16 units than bytes
        return start + length;
    const auto* p = reinterpret_cast<const unsigned char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(start), length));
    if (length <= 2 * ColumnIndex::kBlock)
        return start + offsetOfUnits(p, length, 0, column);
    ColumnIndex::Line& l = m_columns->get(line, start, length);
    const qint64 lastBlock = (length - 1) / ColumnIndex::kBlock;
    while (l.counts.back() <= column && qint64(l.counts.size()) - 1 < lastBlock)
        ColumnIndex::extendTo(l, p, qint64(l.counts.size()));
    const auto it = std::upper_bound(l.counts.begin(), l.counts.end(), qint64(column));
    const qint64 k = qint64(it - l.counts.begin()) - 1;
    const qint64 from = k * ColumnIndex::kBlock;
    return start + from + offsetOfUnits(p + from, length - from, l.counts[size_t(k)], column);
}

TextPos SourceView::posToColumn(long pos) const
{
    settleChange();
    const long line = SendScintilla(SCI_LINEFROMPOSITION, UL(pos));
    const long start = SendScintilla(SCI_POSITIONFROMLINE, UL(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, UL(line));
    pos = std::min(pos, end);
    const long n = pos - start;
    if (n <= 0)
        return {0, int(line)};
    const auto* p = reinterpret_cast<const unsigned char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(start), end - start));
    if (n <= 2 * ColumnIndex::kBlock)
        return {int(utf16Count(p, n)), int(line)};
    ColumnIndex::Line& l = m_columns->get(line, start, end - start);
    const qint64 k = n / ColumnIndex::kBlock;
    ColumnIndex::extendTo(l, p, k);
    const qint64 from = k * ColumnIndex::kBlock;
    return {int(l.counts[size_t(k)] + utf16Count(p + from, n - from)), int(line)};
}

void SourceView::onModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    if (!(type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) || length <= 0)
        return;
    forgetTagAnchorsFrom(position);
    // The change before this one is done by now.
    settleChange();
    // Set now, the mask counts for the notice after this change already.
    if (QAccessible::isActive() != m_noticesAfter) {
        m_noticesAfter = QAccessible::isActive();
        const long after = m_noticesAfter ? SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT : 0;
        SendScintilla(SCI_SETMODEVENTMASK, UL(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | after));
    }
    m_pending.reset();
    PendingChange c;
    c.position = position;
    c.length = length;
    c.inserted = (type & SC_MOD_BEFOREINSERT) != 0;
    c.line = SendScintilla(SCI_LINEFROMPOSITION, UL(position));
    c.lineCount = SendScintilla(SCI_GETLINECOUNT);
    c.documentLength = SendScintilla(SCI_GETLENGTH);
    m_pending = c;
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_settleQueued = false;
                settleChange();
            },
            Qt::QueuedConnection);
    }
}

void SourceView::settleChange() const
{
    if (!m_pending)
        return;
    const PendingChange c = *m_pending;
    // Not made yet (asked from inside the change).
    if (SendScintilla(SCI_GETLENGTH) != c.documentLength + (c.inserted ? c.length : -c.length))
        return;
    m_pending.reset();
    const long linesAdded = SendScintilla(SCI_GETLINECOUNT) - c.lineCount;
    m_columns->changed(c.position, c.length, c.inserted, int(linesAdded));
    // The line where the change starts keeps its slot; lines that a change
    // adds come in after it with nothing set, lines it removes take theirs
    // away.
    auto& lineSlots = const_cast<std::vector<LineSlot>&>(m_lineSlots);
    const size_t first = size_t(c.line) + 1;
    if (linesAdded > 0 && first < lineSlots.size()) {
        lineSlots.insert(lineSlots.begin() + qsizetype(first), size_t(linesAdded), LineSlot{});
    } else if (linesAdded < 0 && first < lineSlots.size()) {
        const size_t last = std::min(lineSlots.size(), first + size_t(-linesAdded));
        lineSlots.erase(lineSlots.begin() + qsizetype(first), lineSlots.begin() + qsizetype(last));
    }
    if (m_noticesAfter)
        return;
    auto* self = const_cast<SourceView*>(this);
    emit self->textChanged();
    if (linesAdded != 0)
        emit self->linesChanged();
}

// Also called right after every operation here that can move the caret, so
// that the report does not wait for the next paint.
void SourceView::onUpdateUi(int updated)
{
    Q_UNUSED(updated);
    settleChange();
    wakeCaret();
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    if (pos != m_lastCaretPos) {
        m_lastCaretPos = pos;
        const TextPos p = posToColumn(pos);
        emit caretMoved(p.column, p.line);
    }
}

// ---- Whole text -----------------------------------------------------------

QString SourceView::text() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (length == 0)
        return QString();
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, length));
    return QString::fromUtf8(p, length);
}

void SourceView::setMarkupKind(MarkupKind kind)
{
    if (kind == m_markupKind)
        return;
    m_markupKind = kind;
    // Places found reading the other kind may stand inside what this one
    // reads as a tag.
    readTagAnchorsOfLoad();
}

void SourceView::setTextClearingUndo(const QString& text)
{
    setUtf8TextClearingUndo(text.toUtf8());
}

void SourceView::setUtf8TextClearingUndo(QByteArrayView utf8)
{
    beginUtf8Load(utf8.size());
    appendUtf8(utf8);
    endUtf8Load();
}

void SourceView::beginUtf8Load(qint64 expectedBytes)
{
    // Nobody hears of the changes one by one: QScintilla would copy the
    // whole text into each notification. Those who keep positions are told
    // at the end.
    m_loadEventMask = SendScintilla(SCI_GETMODEVENTMASK);
    m_loadReadOnly = SendScintilla(SCI_GETREADONLY);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    SendScintilla(SCI_SETREADONLY, 0UL);
    SendScintilla(SCI_SETUNDOCOLLECTION, UL(0));
    // Clearing puts the caret and the view at the start; nothing lays out
    // the new text before it is painted (a line of megabytes takes seconds).
    SendScintilla(SCI_CLEARALL);
    // Room for the whole text at once: the pieces then go in without the
    // text and style buffers growing (and being copied) on the way. The
    // room to spare is for typing: a full buffer is copied whole, with a
    // fresh block of a sixth more, at the first key.
    if (expectedBytes > 0)
        SendScintilla(SCI_ALLOCATE, UL(expectedBytes + 1 + kRoomToType));
}

void SourceView::appendUtf8(QByteArrayView utf8)
{
    if (!utf8.isEmpty())
        SendScintilla(SCI_APPENDTEXT, UL(utf8.size()), utf8.data());
}

void SourceView::endUtf8Load()
{
    SendScintilla(SCI_SETUNDOCOLLECTION, UL(1));
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_SETREADONLY, UL(m_loadReadOnly));
    SendScintilla(SCI_SETMODEVENTMASK, UL(m_loadEventMask));
    *m_columns = ColumnIndex{};
    m_lineSlots = {};
    m_pending.reset();
    readTagAnchorsOfLoad();
    if (LexClass* l = lexClass())
        l->documentReplaced();
    applyMargin();
    emit linesChanged();
    emit textChanged();
    emit textReplaced();
    onUpdateUi(0);
}

void SourceView::setTextAsOneStep(const QString& text)
{
    const TextPos keep = caret();
    replaceBytes(0, SendScintilla(SCI_GETLENGTH), text.toUtf8());
    moveCaret(keep.column, keep.line);
}

void SourceView::setLineEnding(LineEnding ending)
{
    m_lineEnding = ending;
    switch (ending) {
    case LineEnding::CrLf: setEolMode(EolWindows); break;
    case LineEnding::Cr: setEolMode(EolMac); break;
    case LineEnding::Lf: setEolMode(EolUnix); break;
    }
}

QByteArray SourceView::encodeInserted(const QString& text) const
{
    return TextCodec::convertLineEndings(text, m_lineEnding).toUtf8();
}

void SourceView::replaceBytes(long start, long end, const QByteArray& bytes)
{
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, UL(start), end);
    SendScintilla(SCI_REPLACETARGET, UL(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    settleChange();
}

namespace {
constexpr long kAllMarkers = 0x1FFFFFF; // every marker but the fold margin's
} // namespace

SourceView::MarkedLines SourceView::markedLines(long firstLine, long lastLine) const
{
    MarkedLines marked;
    for (long line = firstLine; (line = SendScintilla(SCI_MARKERNEXT, UL(line), kAllMarkers)) >= 0 && line <= lastLine;
         ++line)
        marked.emplace_back(line, SendScintilla(SCI_MARKERGET, UL(line)) & kAllMarkers);
    return marked;
}

void SourceView::setMarkedLines(long firstLine, long lastLine, const MarkedLines& marked)
{
    for (const auto& [line, mask] : markedLines(firstLine, lastLine))
        SendScintilla(SCI_MARKERDELETE, UL(line), -1L);
    for (const auto& [line, mask] : marked)
        SendScintilla(SCI_MARKERADDSET, UL(line), mask);
}

void SourceView::replaceLinesInPlace(long start, long end, const QByteArray& bytes)
{
    const long firstLine = SendScintilla(SCI_LINEFROMPOSITION, UL(start));
    const long lastLine = SendScintilla(SCI_LINEFROMPOSITION, UL(end));
    const MarkedLines marked = markedLines(firstLine, lastLine);
    replaceBytes(start, end, bytes);
    if (lastLine != firstLine)
        setMarkedLines(firstLine, lastLine, marked);
}

// ---- Document --------------------------------------------------------------

void SourceView::insert(int column, int line, const QString& text)
{
    const long pos = bytePos(column, line);
    const long caretPos = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const QByteArray bytes = encodeInserted(text);
    replaceBytes(pos, pos, bytes);
    // Text typed at the caret leaves the caret after it; so does this.
    if (caretPos == pos && anchor == pos)
        SendScintilla(SCI_GOTOPOS, UL(pos + bytes.size()));
    onUpdateUi(0);
}

void SourceView::insertOverwrite(int startColumn, int startLine, int endColumn, int endLine, const QString& text,
                                 LineBreaks breaks)
{
    long a = bytePos(startColumn, startLine);
    long b = bytePos(endColumn, endLine);
    if (a > b)
        std::swap(a, b);
    const long caretPos = SendScintilla(SCI_GETCURRENTPOS);
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const QByteArray bytes = breaks == LineBreaks::AsGiven ? text.toUtf8() : encodeInserted(text);
    replaceBytes(a, b, bytes);
    if (caretPos >= a && caretPos <= b && anchor >= a && anchor <= b)
        SendScintilla(SCI_GOTOPOS, UL(a + bytes.size()));
    onUpdateUi(0);
}

QString SourceView::copyRange(int startColumn, int startLine, int endColumn, int endLine) const
{
    long a = bytePos(startColumn, startLine);
    long b = bytePos(endColumn, endLine);
    if (a > b)
        std::swap(a, b);
    if (a == b)
        return QString();
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(a), b - a));
    return QString::fromUtf8(p, b - a);
}

QString SourceView::copyAhead(int column, int line, long bytes, bool* atEnd) const
{
    const long a = bytePos(column, line);
    const long length = long(SendScintilla(SCI_GETLENGTH));
    long b = std::min(length, a + std::max(bytes, 1L));
    // A UTF-8 continuation byte is no place to stop.
    while (b < length && b > a && (SendScintilla(SCI_GETCHARAT, UL(b)) & 0xC0) == 0x80)
        --b;
    *atEnd = b >= length;
    if (b <= a)
        return QString();
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(a), b - a));
    return QString::fromUtf8(p, b - a);
}

QString SourceView::copyBehind(int column, int line, long bytes, TextPos* start, bool* atStart) const
{
    const long b = bytePos(column, line);
    long a = std::max(0L, b - std::max(bytes, 1L));
    while (a > 0 && a < b && (SendScintilla(SCI_GETCHARAT, UL(a)) & 0xC0) == 0x80)
        ++a;
    *atStart = a == 0;
    *start = posToColumn(a);
    if (b <= a)
        return QString();
    const char* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(a), b - a));
    return QString::fromUtf8(p, b - a);
}

void SourceView::deleteRange(int startColumn, int startLine, int endColumn, int endLine)
{
    long a = bytePos(startColumn, startLine);
    long b = bytePos(endColumn, endLine);
    if (a > b)
        std::swap(a, b);
    if (a < b)
        SendScintilla(SCI_DELETERANGE, UL(a), b - a);
    onUpdateUi(0);
}

void SourceView::markInserted(int startColumn, int line, int endColumn)
{
    const long a = bytePos(startColumn, line);
    const long b = bytePos(endColumn, line);
    if (a >= b)
        return;
    m_insertedMarks = m_insertedMarks % 0xFFFFFF + 1;
    SendScintilla(SCI_SETINDICATORCURRENT, UL(kInsertedIndicator));
    SendScintilla(SCI_SETINDICATORVALUE, UL(m_insertedMarks));
    SendScintilla(SCI_INDICATORFILLRANGE, UL(a), b - a);
}

bool SourceView::isMarkedInserted(int startColumn, int line, int endColumn) const
{
    const long a = bytePos(startColumn, line);
    const long b = bytePos(endColumn, line);
    return a < b && SendScintilla(SCI_INDICATORVALUEAT, UL(kInsertedIndicator), a) != 0
        && SendScintilla(SCI_INDICATORSTART, UL(kInsertedIndicator), a) == a
        && SendScintilla(SCI_INDICATOREND, UL(kInsertedIndicator), a) == b;
}

void SourceView::indentLines(bool forwards)
{
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long anchorLine = SendScintilla(SCI_LINEFROMPOSITION, UL(anchor));
    const long caretLine = SendScintilla(SCI_LINEFROMPOSITION, UL(caret));
    if (anchor == caret) {
        SendScintilla(forwards ? SCI_TAB : SCI_BACKTAB);
        return;
    }
    // A selection within one line indents that line too; the control's
    // Tab would replace it.
    const bool oneLine = anchorLine == caretLine;
    // The control indents a selection line by line, and each change costs
    // it a walk from the start of the text; the lines are rebuilt here and
    // put back in one change, indented as the control would indent them.
    const auto lineStart = [this](long line) { return long(SendScintilla(SCI_POSITIONFROMLINE, UL(line))); };
    const bool caretAtLineStart = caret == lineStart(caretLine);
    const bool anchorAtLineStart = anchor == lineStart(anchorLine);
    const long top = std::min(anchorLine, caretLine);
    long bottom = std::max(anchorLine, caretLine);
    if (!oneLine && (lineStart(bottom) == anchor || lineStart(bottom) == caret))
        --bottom; // a line with nothing of it selected stays
    const long tabWidth = std::max(1L, long(SendScintilla(SCI_GETTABWIDTH)));
    const long indentSize = SendScintilla(SCI_GETINDENT) > 0 ? long(SendScintilla(SCI_GETINDENT)) : tabWidth;
    const bool useTabs = SendScintilla(SCI_GETUSETABS) != 0;

    const long spanStart = lineStart(top);
    const long spanEnd = SendScintilla(SCI_GETLINEENDPOSITION, UL(bottom));
    const char* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(spanStart), spanEnd - spanStart));
    QByteArray span;
    span.reserve(spanEnd - spanStart + (bottom - top + 1) * indentSize);
    for (long line = top; line <= bottom; ++line) {
        const long start = lineStart(line) - spanStart;
        const long end = (line < bottom ? lineStart(line + 1) : spanEnd) - spanStart;
        const long textEnd = SendScintilla(SCI_GETLINEENDPOSITION, UL(line)) - spanStart;
        long at = start;
        long column = 0;
        for (; at < textEnd && (text[at] == ' ' || text[at] == '\t'); ++at)
            column = text[at] == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
        const long wanted = forwards ? column + indentSize : std::max(0L, column - indentSize);
        if ((forwards && textEnd == start) || wanted == column) {
            span.append(text + start, end - start);
            continue;
        }
        if (useTabs)
            span.append(QByteArray(wanted / tabWidth, '\t')).append(QByteArray(wanted % tabWidth, ' '));
        else
            span.append(QByteArray(wanted, ' '));
        span.append(text + at, end - at);
    }
    const long oldLength = spanEnd - spanStart;
    if (oneLine && span == QByteArray(text, oldLength))
        return;
    const long oldIndent = SendScintilla(SCI_GETLINEINDENTPOSITION, UL(top)) - spanStart;
    replaceLinesInPlace(spanStart, spanEnd, span);
    if (oneLine) {
        // The selection stays on its text: an end after the indent moves
        // with the text, an end inside the indent stays inside it.
        const long newIndent = SendScintilla(SCI_GETLINEINDENTPOSITION, UL(top)) - spanStart;
        const auto moved = [&](long pos) {
            const long offset = pos - spanStart;
            return spanStart + (offset >= oldIndent ? offset - oldLength + span.size() : std::min(offset, newIndent));
        };
        SendScintilla(SCI_SETSEL, UL(moved(anchor)), moved(caret));
        onUpdateUi(0);
        return;
    }
    // The whole lines end up selected, the caret at the same end as before.
    const long caretEnd = caretLine > anchorLine && !caretAtLineStart ? caretLine + 1 : caretLine;
    const long anchorEnd = anchorLine > caretLine && !anchorAtLineStart ? anchorLine + 1 : anchorLine;
    SendScintilla(SCI_SETSEL, UL(lineStart(anchorEnd)), lineStart(caretEnd));
    onUpdateUi(0);
}

int SourceView::numLines() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

int SourceView::lineLength(int line) const
{
    if (line < 0 || line >= numLines())
        return 0;
    return posToColumn(SendScintilla(SCI_GETLINEENDPOSITION, UL(line))).column;
}

int SourceView::numBookmarks() const
{
    int count = 0;
    long line = 0;
    while ((line = SendScintilla(SCI_MARKERNEXT, UL(line), long(1 << kMarker))) >= 0) {
        ++count;
        ++line;
    }
    return count;
}

void SourceView::beginUndoStep()
{
    SendScintilla(SCI_BEGINUNDOACTION);
}

void SourceView::endUndoStep()
{
    SendScintilla(SCI_ENDUNDOACTION);
}

int SourceView::lineData(int line) const
{
    settleChange();
    return line >= 0 && size_t(line) < m_lineSlots.size() ? m_lineSlots[size_t(line)].word : 0;
}

void SourceView::setLineData(int line, int value)
{
    settleChange();
    if (line < 0 || line >= numLines())
        return;
    if (size_t(line) >= m_lineSlots.size()) {
        if (value == 0)
            return;
        m_lineSlots.resize(size_t(line) + 1);
    }
    m_lineSlots[size_t(line)].word = value;
}

void SourceView::clearUndoStack()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

bool SourceView::canUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

bool SourceView::canRedo() const
{
    return SendScintilla(SCI_CANREDO) != 0;
}

void SourceView::undo()
{
    QsciScintilla::undo();
    settleChange();
}

void SourceView::redo()
{
    QsciScintilla::redo();
    settleChange();
}

void SourceView::cut()
{
    const QScopedValueRollback typing(m_typing, true);
    QsciScintilla::cut();
    settleChange();
}

void SourceView::paste()
{
    const QScopedValueRollback typing(m_typing, true);
    QsciScintilla::paste();
    settleChange();
}

// ---- Caret and selection ----------------------------------------------------

int SourceView::caretX() const
{
    return caret().column;
}

int SourceView::caretY() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, UL(SendScintilla(SCI_GETCURRENTPOS))));
}

TextPos SourceView::caret() const
{
    return posToColumn(SendScintilla(SCI_GETCURRENTPOS));
}

void SourceView::getSel(int& startColumn, int& startLine, int& endColumn, int& endLine) const
{
    const TextPos a = posToColumn(SendScintilla(SCI_GETANCHOR));
    const TextPos c = posToColumn(SendScintilla(SCI_GETCURRENTPOS));
    startColumn = a.column;
    startLine = a.line;
    endColumn = c.column;
    endLine = c.line;
}

Selection SourceView::selection() const
{
    Selection s;
    getSel(s.startColumn, s.startLine, s.endColumn, s.endLine);
    if (s.startLine > s.endLine || (s.startLine == s.endLine && s.startColumn > s.endColumn)) {
        std::swap(s.startColumn, s.endColumn);
        std::swap(s.startLine, s.endLine);
    }
    return s;
}

void SourceView::setSel(int startColumn, int startLine, int endColumn, int endLine)
{
    SendScintilla(SCI_SETSEL, UL(bytePos(startColumn, startLine)), bytePos(endColumn, endLine));
    onUpdateUi(0);
}

void SourceView::moveCaret(int column, int line)
{
    SendScintilla(SCI_GOTOPOS, UL(bytePos(column, line)));
    onUpdateUi(0);
}

void SourceView::showCaretLineInContext()
{
    const long onScreen = SendScintilla(SCI_LINESONSCREEN);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, UL(SendScintilla(SCI_GETCURRENTPOS)));
    const long shown = SendScintilla(SCI_VISIBLEFROMDOCLINE, UL(line));
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long context = std::min<long>(2, (onScreen - 1) / 2);
    if (shown - first >= context && first + onScreen - 1 - shown >= context)
        return;
    SendScintilla(SCI_SETFIRSTVISIBLELINE, UL(std::max<long>(0, shown - onScreen / 3)));
}

QPoint SourceView::pointFromCaret(int column, int line) const
{
    const long pos = bytePos(column, line);
    const QPoint inView(int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, pos)),
                        int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos)));
    return viewport()->mapTo(this, inView);
}

TextPos SourceView::caretFromPoint(const QPoint& point) const
{
    const QPoint inView = viewport()->mapFrom(this, point);
    const long pos = SendScintilla(SCI_POSITIONFROMPOINT, UL(std::max(0, inView.x())), long(std::max(0, inView.y())));
    return posToColumn(pos);
}

void SourceView::pickListShown()
{
    setFocus();
}

// ---- Commands, colours, margin -------------------------------------------------

void SourceView::executeCommand(MarkerCommand command)
{
    const int line = caretY();
    const long mask = 1 << kMarker;
    switch (command) {
    case MarkerCommand::Clear:
        SendScintilla(SCI_MARKERDELETEALL, UL(kMarker));
        break;
    case MarkerCommand::Next: {
        long next = SendScintilla(SCI_MARKERNEXT, UL(line + 1), mask);
        if (next < 0)
            next = SendScintilla(SCI_MARKERNEXT, 0UL, mask);
        if (next >= 0) {
            moveCaret(0, int(next));
            showCaretLineInContext();
        }
        break;
    }
    case MarkerCommand::Previous: {
        long prev = line > 0 ? SendScintilla(SCI_MARKERPREVIOUS, UL(line - 1), mask) : -1;
        if (prev < 0)
            prev = SendScintilla(SCI_MARKERPREVIOUS, UL(numLines() - 1), mask);
        if (prev >= 0) {
            moveCaret(0, int(prev));
            showCaretLineInContext();
        }
        break;
    }
    case MarkerCommand::Toggle:
        if (SendScintilla(SCI_MARKERGET, UL(line)) & mask)
            SendScintilla(SCI_MARKERDELETE, UL(line), long(kMarker));
        else
            SendScintilla(SCI_MARKERADD, UL(line), long(kMarker));
        break;
    default:
        break;
    }
    onUpdateUi(0);
}

void SourceView::setForegroundColor(int kind, Colour colour)
{
    if (kind < 0 || kind >= int(std::size(m_colours)))
        return;
    m_colours[kind] = colour;
    m_coloursSet |= 1u << kind;
    if (kind == lex::Text) {
        m_colours[lex::EndOfLine] = colour;
        m_coloursSet |= 1u << lex::EndOfLine;
    }
    if (QsciLexer* l = lexer()) {
        l->setColor(LexClass::colourOf(colour), kind);
        if (kind == lex::Text) {
            l->setColor(LexClass::colourOf(colour), lex::EndOfLine);
            applyMarginColours();
        }
    }
}

Colour SourceView::foregroundColor(int kind) const
{
    if (kind < 0 || kind >= int(std::size(m_colours)))
        return 0;
    return m_colours[kind];
}

void SourceView::setBookmarkColor(Colour colour)
{
    m_bookmarkColour = colour;
    setMarkerBackgroundColor(LexClass::colourOf(colour), kMarker);
}

void SourceView::setMarginWidth(MarginWidth width)
{
    m_marginWidth = width;
    applyMargin();
    emit marginWidthChanged(width);
}

void SourceView::applyMargin()
{
    if (m_painter) {
        m_painter->refresh();
        return;
    }
    SendScintilla(SCI_SETMARGINTYPEN, 0UL, long(SC_MARGIN_COLOUR));
    SendScintilla(SCI_SETMARGINMASKN, 0UL, 0L);
    QsciScintilla::setMarginWidth(0, std::max(0, int(m_marginWidth)) * 4);
}

void SourceView::setEditorFont(const QFont& font)
{
    m_font = font;
    QsciScintilla::setFont(font);
    if (QsciLexer* l = lexer())
        l->setFont(font);
    setMarginsFont(font);
    applyMargin();
}

void SourceView::setLexer(QsciLexer* newLexer)
{
    if (newLexer) {
        newLexer->setFont(m_font);
        for (int kind = 0; kind < int(std::size(m_colours)); ++kind)
            if (m_coloursSet & (1u << kind))
                newLexer->setColor(LexClass::colourOf(m_colours[kind]), kind);
    }
    QsciScintilla::setLexer(newLexer);
    setMarginsFont(m_font);
    applyMarginColours();
}

// The margin belongs with the page, whatever the desktop's colours: the
// page's paper, and numbers in a grey between the page's text and paper.
void SourceView::applyMarginColours()
{
    const QColor paper = lexer() ? lexer()->paper(lex::Text) : QColor(Qt::white);
    const QColor ink = lexer() ? lexer()->color(lex::Text) : QColor(Qt::black);
    setMarginsBackgroundColor(paper);
    SendScintilla(SCI_SETMARGINBACKN, 0UL, paper);
    setMarginsForegroundColor(QColor((paper.red() + ink.red()) / 2, (paper.green() + ink.green()) / 2,
                                     (paper.blue() + ink.blue()) / 2));
}

LexClass* SourceView::lexClass() const
{
    return qobject_cast<LexClass*>(lexer());
}

// ---- Events -----------------------------------------------------------------

void SourceView::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback typing(m_typing, true);
    bool swallow = false;
    emit keyDown(event, &swallow);
    if (!swallow) {
        const QString typed = event->text();
        if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            emit keyPress(typed, &swallow);
    }
    if (swallow) {
        event->accept();
        return;
    }
    if (typesAltChord(event)) {
        // An Alt chord that reached the editor was taken by no menu or
        // command: it types nothing, and only the control's own Alt keys act.
        QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(), event->isAutoRepeat(),
                       event->count());
        QsciScintilla::keyPressEvent(&bare);
        event->accept();
        onUpdateUi(0);
        return;
    }
    if (typeOnLongLine(event)) {
        event->accept();
        onUpdateUi(0);
        return;
    }
    QsciScintilla::keyPressEvent(event);
    onUpdateUi(0);
}

void SourceView::inputMethodEvent(QInputMethodEvent* event)
{
    const QScopedValueRollback typing(m_typing, true);
    QsciScintilla::inputMethodEvent(event);
}

void SourceView::paintEvent(QPaintEvent* event)
{
    if (LexClass* l = lexClass()) {
        const long top = SendScintilla(SCI_DOCLINEFROMVISIBLE, UL(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
        const long shown = SendScintilla(SCI_LINESONSCREEN) + 1;
        l->colourLines(int(top), int(std::min<long>(top + shown, numLines() - 1)));
    }
    QsciScintilla::paintEvent(event);
}

void SourceView::keyReleaseEvent(QKeyEvent* event)
{
    emit keyUp(event);
    QsciScintilla::keyReleaseEvent(event);
}

void SourceView::focusInEvent(QFocusEvent* event)
{
    wakeCaret();
    QsciScintilla::focusInEvent(event);
}

void SourceView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    m_pressedButton = event->button();
    emit mouseDown(event->button(), event->modifiers(), at.x(), at.y());
    QsciScintilla::mousePressEvent(event);
    onUpdateUi(0);
}

void SourceView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    QsciScintilla::mouseReleaseEvent(event);
    onUpdateUi(0);
    emit mouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() == Qt::LeftButton && m_pressedButton == Qt::LeftButton)
        emit clicked();
    m_pressedButton = Qt::NoButton;
}

namespace {

bool carriesText(const QMimeData* data)
{
    const QStringList formats = data->formats();
    return std::any_of(formats.begin(), formats.end(), [](const QString& format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
}

} // namespace

bool SourceView::canInsertFromMimeData(const QMimeData* source) const
{
    // Other programs often name the text "text/plain;charset=utf-8" only.
    return source && carriesText(source);
}

const QMimeData* SourceView::dragText(const QMimeData* data)
{
    // The control takes a drag that carries addresses for a file drop and
    // then does nothing with it; the text it carries is what a document uses.
    if (!data->hasUrls())
        return data;
    if (m_dragTextOf != data || !m_dragText) {
        m_dragText = std::make_unique<QMimeData>();
        m_dragText->setText(data->text());
        m_dragTextOf = data;
    }
    return m_dragText.get();
}

void SourceView::settleDrop(QDropEvent* event, const QDropEvent& asSeen) const
{
    if (!asSeen.isAccepted()) {
        event->ignore();
        return;
    }
    event->setDropAction(asSeen.dropAction());
    // Text from elsewhere is copied: the other program keeps its own.
    const bool fromHere = event->source() == this || event->source() == viewport();
    if (!fromHere && (event->possibleActions() & Qt::CopyAction))
        event->setDropAction(Qt::CopyAction);
    event->accept();
}

void SourceView::dragEnterEvent(QDragEnterEvent* event)
{
    // A new drag: the text of the last one is no longer wanted.
    m_dragText.reset();
    m_dragTextOf = nullptr;
    // The control treats an entering drag as its first move.
    dragMoveEvent(event);
}

void SourceView::dragMoveEvent(QDragMoveEvent* event)
{
    if (isReadOnly() || !carriesText(event->mimeData())) {
        event->ignore();
        return;
    }
    QDragMoveEvent asSeen(event->position().toPoint(), event->possibleActions(), dragText(event->mimeData()),
                          event->buttons(), event->modifiers());
    QsciScintilla::dragMoveEvent(&asSeen);
    settleDrop(event, asSeen);
}

void SourceView::dropEvent(QDropEvent* event)
{
    if (isReadOnly() || !carriesText(event->mimeData())) {
        event->ignore();
        return;
    }
    QDropEvent asSeen(event->position(), event->possibleActions(), dragText(event->mimeData()), event->buttons(),
                      event->modifiers());
    asSeen.setDropAction(event->dropAction());
    QsciScintilla::dropEvent(&asSeen);
    settleChange();
    settleDrop(event, asSeen);
    m_dragText.reset();
    m_dragTextOf = nullptr;
}

} // namespace tw
