// Finding text and replacing every match in a range.
#include "editor/SourceView.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw {

namespace {

using UL = unsigned long;

// Above this length a search text is looked for here: the control compares
// the whole text at every place where its first letters match, which on a
// page of repeated lines takes time that grows with the square of the text.
constexpr qsizetype kLongNeedle = 64;

// The control's own folding: the letters A to Z only.
void foldAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
}

} // namespace

std::optional<long> SourceView::findLongBytes(const QByteArray& needle, long from, long to, int flags) const
{
    const long lo = std::min(from, to);
    const long hi = std::max(from, to);
    const long n = long(needle.size());
    if (hi - lo < n)
        return std::nullopt;
    const char* doc = reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(lo), hi - lo));
    const bool fold = !(flags & SCFIND_MATCHCASE);
    const bool backward = from > to;
    std::string hay(doc, size_t(hi - lo));
    std::string what(needle.constData(), size_t(n));
    if (fold) {
        foldAscii(hay);
        foldAscii(what);
    }
    // Backward: the first match in the reversed text is the last one.
    // memmem's two-way search stays linear on repeated text.
    if (backward) {
        std::reverse(hay.begin(), hay.end());
        std::reverse(what.begin(), what.end());
    }
    for (size_t at = 0; at + size_t(n) <= hay.size(); ) {
        const void* hit = ::memmem(hay.data() + at, hay.size() - at, what.data(), what.size());
        if (!hit)
            return std::nullopt;
        const long offset = long(static_cast<const char*>(hit) - hay.data());
        const long start = backward ? hi - offset - n : lo + offset;
        if (!(flags & SCFIND_WHOLEWORD) || SendScintilla(SCI_ISRANGEWORD, UL(start), start + n)) {
            SendScintilla(SCI_SETTARGETRANGE, UL(start), start + n);
            return start;
        }
        at = size_t(offset) + 1;
    }
    return std::nullopt;
}

std::optional<long> SourceView::findBytes(const QByteArray& needle, long from, long to, int flags) const
{
    if (needle.size() > kLongNeedle && !(flags & SCFIND_REGEXP))
        return findLongBytes(needle, from, to, flags);
    // The control folds the letters A to Z only, so a text without one
    // matches the same in either case; the exact search is several times
    // faster (the other folds and compares every character).
    if (!(flags & (SCFIND_MATCHCASE | SCFIND_REGEXP))
        && std::none_of(needle.begin(), needle.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
        flags |= SCFIND_MATCHCASE;
    SendScintilla(SCI_SETSEARCHFLAGS, UL(flags));
    SendScintilla(SCI_SETTARGETRANGE, UL(from), to);
    const long hit = SendScintilla(SCI_SEARCHINTARGET, UL(needle.size()), needle.constData());
    if (hit < 0)
        return std::nullopt;
    return hit;
}

std::optional<TextPos> SourceView::find(const QString& text, int column, int line, bool backward, bool matchCase,
                                        bool wholeWord)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray needle = text.toUtf8();
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    const long docLength = SendScintilla(SCI_GETLENGTH);
    const long pos = bytePos(column, line);
    std::optional<long> hit;
    if (!backward) {
        hit = findBytes(needle, pos, docLength, flags);
    } else {
        // A backward search finds matches that end before its start; a
        // match that starts at the position ends at most a needle later.
        long from = std::min(docLength, pos + long(needle.size()));
        for (;;) {
            hit = findBytes(needle, from, 0, flags);
            if (!hit || *hit <= pos)
                break;
            from = *hit + long(needle.size()) - 1;
        }
    }
    if (!hit)
        return std::nullopt;
    return posToColumn(*hit);
}

bool SourceView::findAndSelect(const QString& text, bool backward, bool matchCase, bool wholeWord)
{
    m_lastFind = text;
    m_lastFindMatchCase = matchCase;
    m_lastFindWholeWord = wholeWord;
    m_lastFindBackward = backward;
    if (text.isEmpty())
        return false;
    const QByteArray needle = text.toUtf8();
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    const long docLength = SendScintilla(SCI_GETLENGTH);
    // From the selection's far end, so that the match now selected is not
    // found again.
    std::optional<long> hit;
    if (!backward) {
        hit = findBytes(needle, SendScintilla(SCI_GETSELECTIONEND), docLength, flags);
        if (!hit)
            hit = findBytes(needle, 0, docLength, flags);
    } else {
        hit = findBytes(needle, SendScintilla(SCI_GETSELECTIONSTART), 0, flags);
        if (!hit)
            hit = findBytes(needle, docLength, 0, flags);
    }
    if (!hit)
        return false;
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, UL(*hit), end);
    showCaretLineInContext();
    onUpdateUi(0);
    return true;
}

bool SourceView::findNext()
{
    if (m_lastFind.isEmpty())
        return QsciScintilla::findNext();
    return findAndSelect(m_lastFind, m_lastFindBackward, m_lastFindMatchCase, m_lastFindWholeWord);
}

namespace {

// A replacement of a regular-expression search, read the way the control's
// own substitution reads it: "\0" to "\9" name a tagged expression, "\a",
// "\b", "\f", "\n", "\r", "\t", "\v" and "\\" are escapes, any other
// backslash stays as it is.
struct ReplacementPiece {
    QByteArray literal;
    int tag = -1; // a tagged expression instead of the literal
};

std::vector<ReplacementPiece> parseReplacement(const QByteArray& text)
{
    std::vector<ReplacementPiece> pieces;
    QByteArray literal;
    const auto flush = [&] {
        if (!literal.isEmpty())
            pieces.push_back({literal, -1});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            literal += c;
            continue;
        }
        const char n = text[i + 1];
        if (n >= '0' && n <= '9') {
            flush();
            pieces.push_back({QByteArray(), n - '0'});
            ++i;
            continue;
        }
        char escaped = 0;
        switch (n) {
        case 'a': escaped = '\a'; break;
        case 'b': escaped = '\b'; break;
        case 'f': escaped = '\f'; break;
        case 'n': escaped = '\n'; break;
        case 'r': escaped = '\r'; break;
        case 't': escaped = '\t'; break;
        case 'v': escaped = '\v'; break;
        case '\\': escaped = '\\'; break;
        default: break;
        }
        if (escaped) {
            literal += escaped;
            ++i;
        } else {
            literal += c;
        }
    }
    flush();
    return pieces;
}

} // namespace

int SourceView::replaceAll(const QString& findText, const QString& replaceText, int startColumn, int startLine,
                           int endColumn, int endLine, bool matchCase, bool wholeWord, bool regExp)
{
    if (findText.isEmpty())
        return 0;
    long from = bytePos(startColumn, startLine);
    long to = (endColumn < 0 && endLine < 0) ? SendScintilla(SCI_GETLENGTH) : bytePos(endColumn, endLine);
    if (from > to)
        std::swap(from, to);
    const QByteArray needle = findText.toUtf8();
    const QByteArray replacement = encodeInserted(replaceText);
    const std::vector<ReplacementPiece> pieces = regExp ? parseReplacement(replacement)
                                                        : std::vector<ReplacementPiece>{};
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0)
        | (regExp ? (SCFIND_REGEXP | SCFIND_CXX11REGEX) : 0);

    // Each change of the control costs it a walk from the start of the
    // text, so the span from the first to the last match is built here and
    // put in with one change. Places that must survive it (the starts of
    // marked lines, the anchor, the caret) are carried through the matches.
    struct Tracked {
        long old = 0;
        long now = 0;
    };
    const long fromLine = SendScintilla(SCI_LINEFROMPOSITION, UL(from));
    const long toLine = SendScintilla(SCI_LINEFROMPOSITION, UL(to));
    MarkedLines marked = markedLines(fromLine, toLine);
    std::vector<Tracked> tracked;
    for (const auto& [line, mask] : marked) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, UL(line));
        tracked.push_back({start, start});
    }
    const size_t anchorIndex = tracked.size();
    tracked.push_back({SendScintilla(SCI_GETANCHOR), 0});
    tracked.push_back({SendScintilla(SCI_GETCURRENTPOS), 0});
    std::vector<size_t> order(tracked.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&tracked](size_t a, size_t b) { return tracked[a].old < tracked[b].old; });
    size_t next = 0; // the first tracked place (in order) not yet carried

    QByteArray span;
    long spanStart = -1;
    long copied = -1; // the text up to here is in span
    long delta = 0;   // the span's growth so far
    int count = 0;
    long pos = from;
    while (pos <= to) {
        const std::optional<long> hit = findBytes(needle, pos, to, flags);
        if (!hit)
            break;
        const long start = *hit;
        const long end = SendScintilla(SCI_GETTARGETEND);
        if (spanStart < 0)
            spanStart = copied = start;
        if (start > copied)
            span.append(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(copied), start - copied)),
                        start - copied);
        const qsizetype before = span.size();
        if (!regExp) {
            span += replacement;
        } else {
            for (const ReplacementPiece& piece : pieces) {
                if (piece.tag < 0) {
                    span += piece.literal;
                    continue;
                }
                if (piece.tag == 0) { // the control hands out groups only
                    span.append(reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, UL(start),
                                                                            end - start)),
                                end - start);
                    continue;
                }
                const long length = SendScintilla(SCI_GETTAG, UL(piece.tag), static_cast<void*>(nullptr));
                if (length <= 0)
                    continue;
                QByteArray tagged(length + 1, Qt::Uninitialized);
                SendScintilla(SCI_GETTAG, UL(piece.tag), static_cast<void*>(tagged.data()));
                span.append(tagged.constData(), length);
            }
        }
        const long written = long(span.size() - before);
        // Before or at the match's start: moved by what came before; inside
        // the match or at its end: after its replacement.
        for (; next < order.size() && tracked[order[next]].old <= start; ++next)
            tracked[order[next]].now = tracked[order[next]].old + delta;
        for (; next < order.size() && tracked[order[next]].old <= end; ++next)
            tracked[order[next]].now = start + delta + written;
        delta += written - (end - start);
        copied = end;
        ++count;
        if (end > start) {
            pos = end;
        } else { // an empty match must not repeat forever
            const long after = SendScintilla(SCI_POSITIONAFTER, UL(start));
            if (after <= start)
                break;
            pos = after;
        }
    }
    if (count == 0)
        return 0;
    for (; next < order.size(); ++next)
        tracked[order[next]].now = tracked[order[next]].old + delta;

    replaceBytes(spanStart, copied, span);

    // Replacing lines folds their markers into the line above; put each back
    // on the line that now holds its line's start.
    if (!marked.empty()) {
        for (size_t i = 0; i < marked.size(); ++i)
            marked[i].first = SendScintilla(SCI_LINEFROMPOSITION, UL(tracked[i].now));
        setMarkedLines(fromLine, SendScintilla(SCI_LINEFROMPOSITION, UL(to + delta)), marked);
    }
    // The selection keeps its place without scrolling the view.
    SendScintilla(SCI_SETCURRENTPOS, UL(tracked[anchorIndex + 1].now));
    SendScintilla(SCI_SETANCHOR, UL(tracked[anchorIndex].now));
    onUpdateUi(0);
    return count;
}

} // namespace tw
