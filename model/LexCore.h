#pragma once
// The core of the HTML lexer: plain functions over characters (UTF-8 bytes
// or UTF-16 units: every delimiter is ASCII, so both give the same tokens in
// their own units), with a small state word carried from the end of one line
// to the next. Used by the editor's lexer and by the preview component.
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <type_traits>

namespace tw {

namespace lex {

// Token kinds; each is also the style number of the kind in the control.
enum Kind : int {
    EndOfLine = 0,      // no more tokens on the line
    Text = 1,
    Tag = 2,            // "<" to the next ">"
    ServerScript = 3,   // "<%" to the next "%>"
    Construct = 6,      // "<!" to the next ">"
    Value = 7,          // has a colour, never produced
};

// Bits of the state word.
enum StateBits : int {
    InMarkup = 0x100,   // a "<" opened markup that has not ended yet
    Special = 0x1,      // the open markup is "<!" or "<%"
    Script = 0x8,       // the open markup is "<%" (always with Special)
};

inline bool isInMarkup(int state) { return (state & (InMarkup | Special)) != 0; }

struct Token {
    int kind = EndOfLine;
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const Token&, const Token&) = default;
};

namespace detail {

template <typename Ch>
inline const Ch* findChar(const Ch* from, const Ch* end, Ch c)
{
    if constexpr (sizeof(Ch) == 1) {
        const void* hit = std::memchr(from, static_cast<unsigned char>(c), static_cast<size_t>(end - from));
        return hit ? static_cast<const Ch*>(hit) : end;
    } else {
        const qsizetype i = QStringView(from, end - from).indexOf(QChar(char16_t(c)));
        return i < 0 ? end : from + i;
    }
}

// Just after the first "%>" at or after from; end when there is none.
template <typename Ch>
inline const Ch* findScriptEnd(const Ch* from, const Ch* end)
{
    for (;;) {
        const Ch* pct = findChar(from, end, Ch('%'));
        if (end - pct < 2)
            return nullptr;
        if (pct[1] == Ch('>'))
            return pct + 2;
        from = pct + 1;
    }
}

} // namespace detail

// One token of a line from position on, as the control asks for them: at
// the end of the line kind EndOfLine with length 0 and position unchanged.
// Updates position and state.
template <typename Ch>
Token scanToken(const Ch* line, qsizetype length, qsizetype& position, int& state)
{
    static_assert(std::is_integral_v<Ch> || std::is_same_v<Ch, char16_t>);
    if (position >= length)
        return {EndOfLine, position, 0};
    const Ch* const end = line + length;
    const Ch* p = line + position;
    if (!isInMarkup(state) && *p == Ch('<')) {
        state |= InMarkup;
        if (end - p >= 2) {
            if (p[1] == Ch('!'))
                state |= Special;
            else if (p[1] == Ch('%'))
                state |= Special | Script;
        }
    }
    Token t;
    t.start = position;
    const Ch* stop;
    if (isInMarkup(state)) {
        const Ch* found;
        if ((state & Special) && (state & Script)) {
            t.kind = ServerScript;
            found = detail::findScriptEnd(p, end);
        } else {
            t.kind = (state & Special) ? Construct : Tag;
            const Ch* gt = detail::findChar(p, end, Ch('>'));
            found = gt == end ? nullptr : gt + 1;
        }
        if (found) {
            stop = found;
            state &= ~(InMarkup | Special | Script);
        } else {
            stop = end;
        }
    } else {
        t.kind = Text;
        stop = detail::findChar(p, end, Ch('<'));
    }
    t.length = stop - p;
    position = stop - line;
    return t;
}

// Every token of one line (the line break excluded), starting from the state
// the line before left; answers the state at the line's end. The final
// EndOfLine token is not passed to onToken.
template <typename Ch, typename F>
int lexLine(const Ch* line, qsizetype length, int state, F&& onToken)
{
    qsizetype position = 0;
    while (position < length)
        onToken(scanToken(line, length, position, state));
    return state;
}


namespace detail {

// The first of c1, c2, c3 at or after from; end when none is there.
inline const char* findAny(const char* from, const char* end, char c1, char c2, char c3)
{
#if defined(__SSE2__)
    const __m128i v1 = _mm_set1_epi8(c1);
    const __m128i v2 = _mm_set1_epi8(c2);
    const __m128i v3 = _mm_set1_epi8(c3);
    while (end - from >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v1), _mm_cmpeq_epi8(x, v2)),
                                         _mm_cmpeq_epi8(x, v3));
        const int mask = _mm_movemask_epi8(hit);
        if (mask)
            return from + __builtin_ctz(unsigned(mask));
        from += 16;
    }
#endif
    for (; from < end; ++from)
        if (*from == c1 || *from == c2 || *from == c3)
            return from;
    return end;
}

} // namespace detail

// Styles a run of whole lines of a document buffer: the bytes of each token
// get its kind, line breaks (CR LF, LF or CR) get EndOfLine. The sink
// receives
//   void style(qsizetype length, int kind)   - the next bytes, in order
//   bool lineEnd(int state)                  - after each line (its break
//                                              included); false stops
// An empty last line (after a final line break) gets no lineEnd. Answers
// the bytes consumed.
//
// This is the same lexing as lexLine() line by line, done in one pass over
// the buffer: each search stops at the token's delimiter or at a line
// break, whichever comes first.
template <typename Sink>
qsizetype styleLines(const char* data, qsizetype size, int state, Sink& sink)
{
    const char* const end = data + size;
    const char* p = data;
    bool lineOpen = false; // some bytes of the current line are styled
    while (p < end) {
        const char c = *p;
        if (c == '\n' || c == '\r') {
            const qsizetype n = (c == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
            sink.style(n, EndOfLine);
            p += n;
            lineOpen = false;
            if (!sink.lineEnd(state))
                return p - data;
            continue;
        }
        lineOpen = true;
        if (!isInMarkup(state) && c == '<') {
            state |= InMarkup;
            if (p + 1 < end) {
                if (p[1] == '!')
                    state |= Special;
                else if (p[1] == '%')
                    state |= Special | Script;
            }
        }
        const char* stop;
        int kind;
        if (isInMarkup(state)) {
            if ((state & Special) && (state & Script)) {
                kind = ServerScript;
                const char* q = p;
                for (;;) {
                    q = detail::findAny(q, end, '%', '\n', '\r');
                    if (q == end || *q != '%') {
                        stop = q;
                        break;
                    }
                    if (q + 1 < end && q[1] == '>') {
                        stop = q + 2;
                        state &= ~(InMarkup | Special | Script);
                        break;
                    }
                    ++q;
                }
            } else {
                kind = (state & Special) ? Construct : Tag;
                const char* q = detail::findAny(p, end, '>', '\n', '\r');
                if (q < end && *q == '>') {
                    stop = q + 1;
                    state &= ~(InMarkup | Special | Script);
                } else {
                    stop = q;
                }
            }
        } else {
            kind = Text;
            stop = detail::findAny(p, end, '<', '\n', '\r');
        }
        sink.style(stop - p, kind);
        p = stop;
    }
    if (lineOpen)
        sink.lineEnd(state);
    return p - data;
}

} // namespace lex

} // namespace tw
