#include "model/TagReader.h"

#include "model/TextContent.h"

#include <algorithm>
#include <type_traits>

namespace tw {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

TagKind kindAt(QStringView text, qsizetype open)
{
    const QStringView rest = text.mid(open);
    if (rest.startsWith(u"<!--"))
        return TagKind::Comment;
    if (rest.startsWith(u"<![CDATA[", Qt::CaseInsensitive))
        return TagKind::CData;
    if (rest.startsWith(u"<!"))
        return TagKind::Declaration;
    if (rest.startsWith(u"<?") || rest.startsWith(u"<%"))
        return TagKind::ServerCode;
    return TagKind::Element;
}

} // namespace

namespace {

template <typename Text>
quint16 marksIn(Text text, quint16 marks)
{
    static constexpr struct {
        quint16 bit;
        const char* mark;
    } kMarks[] = {{NoDoubleQuote, "\""}, {NoSingleQuote, "'"}, {NoPhpEnd, "?>"}, {NoAspEnd, "%>"},
                  {NoGreater, ">"},       {NoCommentEnd, "-->"}, {NoBangEnd, "--!>"}, {NoCDataEnd, "]]>"}};
    quint16 found = 0;
    for (const auto& m : kMarks) {
        if (!(marks & m.bit))
            continue;
        qsizetype at = -1;
        if constexpr (std::is_same_v<Text, QStringView>)
            at = text.indexOf(QLatin1StringView(m.mark));
        else
            at = text.indexOf(QByteArrayView(m.mark));
        if (at >= 0)
            found |= m.bit;
    }
    return found;
}

} // namespace

quint16 marksFoundIn(QByteArrayView utf8, quint16 marks)
{
    return marksIn(utf8, marks);
}

quint16 marksFoundIn(QStringView text, quint16 marks)
{
    return marksIn(text, marks);
}

bool opensTag(QStringView text, qsizetype open)
{
    if (open < 0 || open + 1 >= text.size() || text.at(open) != u'<')
        return false;
    // As a browser's tokenizer: "<" before an ASCII letter, "</" before
    // one, "<!", "<?"; "<%" is server code. "<ü", "</ b>" and "'</'." are text.
    auto asciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const QChar next = text.at(open + 1);
    if (next == u'/')
        return open + 2 < text.size() && asciiLetter(text.at(open + 2));
    return asciiLetter(next) || next == u'!' || next == u'?' || next == u'%';
}

template <typename Mark>
qsizetype TagReader::firstIndexOf(Mark mark, qsizetype from, qsizetype& none, quint16 bit)
{
    if (none >= 0 && from >= none) {
        m_relied |= bit;
        return -1;
    }
    const qsizetype at = m_text.indexOf(mark, from);
    if (at < 0) {
        none = from;
        m_relied |= bit;
    }
    return at;
}

qsizetype TagReader::serverCodeEnd(qsizetype at)
{
    if (at + 1 >= m_text.size() || m_text.at(at) != u'<')
        return -1;
    const QChar mark = m_text.at(at + 1);
    if (mark != u'?' && mark != u'%')
        return -1;
    // "?>" or "%>", looked for as one mark: a text without it, however
    // many "?" it holds, is searched once.
    const qsizetype end = mark == u'?' ? firstIndexOf(QStringView(u"?>"), at + 2, m_noPhpEnd, NoPhpEnd)
                                       : firstIndexOf(QStringView(u"%>"), at + 2, m_noAspEnd, NoAspEnd);
    return end < 0 ? -1 : end + 2;
}

qsizetype TagReader::closingQuote(QChar quote, qsizetype from)
{
    qsizetype& none = quote == u'"' ? m_noDouble : m_noSingle;
    const quint16 bit = quote == u'"' ? NoDoubleQuote : NoSingleQuote;
    for (qsizetype pos = from;;) {
        const qsizetype found = firstIndexOf(quote, pos, none, bit);
        if (found < 0)
            return -1;
        // Server code between here and the quote may hold the quote itself.
        qsizetype hidden = -1;
        for (qsizetype i = pos; i < found; ++i) {
            if (m_text.at(i) == u'<') {
                const qsizetype end = serverCodeEnd(i);
                if (end > found) {
                    hidden = end;
                    break;
                }
                if (end > 0)
                    i = end - 1;
            }
        }
        if (hidden < 0)
            return found;
        pos = hidden;
    }
}

void TagReader::readDeclaration(TagSpan& span)
{
    // A browser ends "<!DOCTYPE ...>" at its first ">", quotes or not.
    const qsizetype gt = firstIndexOf(u'>', span.open + 2, m_noGreater, NoGreater);
    span.closed = gt >= 0;
    span.end = gt >= 0 ? gt + 1 : m_text.size();
}

void TagReader::readElement(TagSpan& span)
{
    const qsizetype n = m_text.size();
    auto blankAt = [&](qsizetype i) { return i < n && isTagBlank(m_text.at(i)); };
    auto closesAt = [&](qsizetype i) { return m_text.at(i) == u'/' && i + 1 < n && m_text.at(i + 1) == u'>'; };
    // Past a unit of server code standing at i, noted; i itself otherwise.
    auto pastServerCode = [&](qsizetype i) {
        const qsizetype end = serverCodeEnd(i);
        if (end < 0)
            return i;
        span.serverCode.append({i, end});
        return end;
    };
    // What ends a word: a tag name runs to a blank, "/" or ">"; an
    // attribute's name to those or "="; an unquoted value to a blank or ">"
    // only, so "href=/docs/" keeps its last "/". Server code inside a word
    // is the word's.
    enum class Word { TagName, AttributeName, Value };
    auto wordEnd = [&](qsizetype i, Word word) {
        while (i < n) {
            const QChar c = m_text.at(i);
            if (isTagBlank(c) || c == u'>')
                break;
            if (word != Word::Value && c == u'/')
                break;
            if (word == Word::AttributeName && c == u'=')
                break;
            const qsizetype past = c == u'<' ? pastServerCode(i) : i;
            i = past > i ? past : i + 1;
        }
        return i;
    };

    qsizetype i = span.open + 1;
    const qsizetype nameStart = i;
    if (i < n && m_text.at(i) == u'/')
        ++i;
    // "<br/>", "<img/ src=a>": the name stops at the slash.
    i = wordEnd(i, Word::TagName);
    span.name = {nameStart, i};

    while (true) {
        while (blankAt(i))
            ++i;
        if (i >= n) {
            span.end = n;
            return;
        }
        const QChar c = m_text.at(i);
        if (c == u'>') {
            span.closed = true;
            span.end = i + 1;
            return;
        }
        if (c == u'/') {
            if (closesAt(i)) {
                span.closingSlash = i;
                span.closed = true;
                span.end = i + 2;
                return;
            }
            ++i; // a slash not before ">" separates as a blank does
            continue;
        }
        if (c == u'<') {
            if (const qsizetype past = pastServerCode(i); past > i) {
                span.attributes.append({{i, past}, {i, past}, std::nullopt});
                i = past;
                continue;
            }
        }
        TagAttribute attribute;
        // A name may begin with "=", as browsers read it.
        const qsizetype nameEnd = wordEnd(c == u'=' ? i + 1 : i, Word::AttributeName);
        attribute.name = {i, nameEnd};
        attribute.whole = attribute.name;
        qsizetype j = nameEnd;
        while (blankAt(j))
            ++j;
        if (j < n && m_text.at(j) == u'=') {
            qsizetype v = j + 1;
            while (blankAt(v))
                ++v;
            if (v < n && isQuote(m_text.at(v))) {
                const qsizetype close = closingQuote(m_text.at(v), v + 1);
                if (close < 0) {
                    // Never closed: no quote, and the tag ends at its first ">".
                    const qsizetype gt = firstIndexOf(u'>', v + 1, m_noGreater, NoGreater);
                    const qsizetype valueEnd = gt < 0 ? n : gt;
                    attribute.value = TextRange{v, valueEnd};
                    attribute.whole.second = valueEnd;
                    span.attributes.append(attribute);
                    span.openQuote = true;
                    span.closed = gt >= 0;
                    span.end = gt < 0 ? n : gt + 1;
                    return;
                }
                attribute.value = TextRange{v, close + 1};
            } else if (v < n && m_text.at(v) != u'>') {
                attribute.value = TextRange{v, wordEnd(v, Word::Value)};
            } else {
                // "name=" and the tag's end: the blanks after "=" are not the
                // attribute's.
                attribute.value = TextRange{j + 1, j + 1};
            }
            attribute.whole.second = attribute.value->second;
        }
        span.attributes.append(attribute);
        i = attribute.whole.second;
    }
}

TagSpan TagReader::span(qsizetype open)
{
    TagSpan span;
    span.open = open;
    span.kind = kindAt(m_text, open);
    const qsizetype n = m_text.size();
    switch (span.kind) {
    case TagKind::Comment: {
        // "<!-->" and "<!--->" are whole comments; "--!>" ends one too.
        const QStringView rest = m_text.mid(open);
        if (rest.startsWith(u"<!-->") || rest.startsWith(u"<!--->")) {
            span.closed = true;
            span.end = open + (rest.startsWith(u"<!-->") ? 5 : 6);
            break;
        }
        // A missing "-->" decides nothing when a "--!>" ends the comment:
        // one added later after it ends the comment there all the same.
        const qsizetype close = firstIndexOf(QStringView(u"-->"), open + 4, m_noCommentEnd, 0);
        // Looked for within the comment only, so each byte is read once.
        qsizetype bang = -1;
        if (close < 0) {
            bang = firstIndexOf(QStringView(u"--!>"), open + 4, m_noBangEnd, NoBangEnd);
            if (bang < 0)
                m_relied |= NoCommentEnd;
        } else if (const qsizetype in = m_text.mid(open + 4, close + 3 - (open + 4)).indexOf(u"--!>"); in >= 0) {
            bang = open + 4 + in;
        }
        const bool bangFirst = bang >= 0 && (close < 0 || bang < close);
        span.closed = close >= 0 || bang >= 0;
        span.end = bangFirst ? bang + 4 : close >= 0 ? close + 3 : n;
        break;
    }
    case TagKind::CData: {
        const qsizetype close = firstIndexOf(QStringView(u"]]>"), open + 9, m_noCDataEnd, NoCDataEnd);
        span.closed = close >= 0;
        span.end = close >= 0 ? close + 3 : n;
        break;
    }
    case TagKind::ServerCode: {
        const qsizetype end = serverCodeEnd(open);
        span.closed = end >= 0;
        span.end = end >= 0 ? end : n;
        break;
    }
    case TagKind::Declaration:
        readDeclaration(span);
        break;
    case TagKind::Element:
        readElement(span);
        break;
    }
    if (span.kind != TagKind::Element)
        span.name = {open + 1, open + 1};
    return span;
}

TagSpan readTagSpan(QStringView text, qsizetype open)
{
    return TagReader(text).span(open);
}

namespace {

// The first "<" at or after from, up to at, that opens a tag; -1 for none.
qsizetype nextOpener(QStringView text, qsizetype from, qsizetype at)
{
    qsizetype open = text.indexOf(u'<', from);
    while (open >= 0 && open <= at && !opensTag(text, open))
        open = text.indexOf(u'<', open + 1);
    return open <= at ? open : -1;
}

// What a reading of text's tags front to back, from its start up to at,
// found: the tag it read last (the one that holds at, when one does).
struct Reading {
    std::optional<TagSpan> last;
    // The first element whose quote nothing up to the end of text closes:
    // the end of text stands in its value, whatever follows the value's
    // first ">" (which the reading ends it at).
    std::optional<TagSpan> openValue;
    bool needsMoreAfter = false;
    // at stands in the text of a script, a textarea and the like: a state
    // of that text (TextContent.h).
    quint16 inText = 0;
};

Reading readUpTo(QStringView text, qsizetype at, QList<TagAnchor>* anchors, quint16 relies, MarkupKind kind)
{
    Reading reading;
    TagReader reader(text);
    at = std::min(at, text.size());
    qsizetype lastAnchor = 0;
    const quint16 before = relies & ~quint16(kTextState);
    auto place = [&](qsizetype p, quint16 state) {
        const quint16 valueOpen = reading.openValue ? quint16(ValueOpenBefore) : quint16(0);
        anchors->append({p, quint16(before | reader.absencesRelied() | valueOpen | state)});
        lastAnchor = p;
    };
    // The start of text may stand in such text.
    quint16 state = relies & kTextState;
    qsizetype pos = 0;
    // The end tag that ends such text: the state before it is that text's,
    // so no place is kept on it.
    qsizetype textEndTag = -1;
    while (true) {
        if (state) {
            TextContentReader content(text, reader, state, pos);
            qsizetype end = 0;
            while (true) {
                end = anchors ? content.readOn(lastAnchor + kTagAnchorStride, at) : content.readOn();
                if (content.ended())
                    break;
                place(end, content.state());
            }
            if (end > at || end == text.size()) {
                // at stands in that text; more of the page may end it elsewhere.
                if (end == text.size())
                    reading.needsMoreAfter = true;
                reading.inText = state;
                break;
            }
            textEndTag = end;
            pos = end;
            state = 0;
        }
        const qsizetype open = nextOpener(text, pos, at);
        if (open < 0)
            break;
        if (anchors && open - lastAnchor >= kTagAnchorStride && open != textEndTag)
            place(open, 0);
        reading.last = reader.span(open);
        const TagSpan& span = *reading.last;
        if (!span.closed || span.openQuote)
            reading.needsMoreAfter = true;
        if (span.openQuote && span.kind == TagKind::Element && !reading.openValue)
            reading.openValue = span;
        if (span.contains(at))
            break;
        // The text of a script, a textarea and the like holds no tags.
        state = kind == MarkupKind::Html ? textStateAfter(text, span) : quint16(0);
        pos = span.end;
    }
    return reading;
}

} // namespace

TagSearch findTagAround(QStringView text, qsizetype at, QList<TagAnchor>* anchors, quint16 relies,
                        MarkupKind kind)
{
    Reading reading = readUpTo(text, at, anchors, relies, kind);
    TagSearch search;
    search.needsMoreAfter = reading.needsMoreAfter;
    if (reading.last && reading.last->closed && reading.last->contains(std::min(at, text.size())))
        search.tag = std::move(reading.last);
    return search;
}

std::optional<TagSpan> lastTagOf(QStringView text, QList<TagAnchor>* anchors, quint16 relies, MarkupKind kind,
                                 quint16* inText)
{
    Reading reading = readUpTo(text, text.size(), anchors, relies, kind);
    if (inText)
        *inText = reading.inText;
    if (relies & ValueOpenBefore)
        return std::nullopt;
    return reading.openValue ? std::move(reading.openValue) : std::move(reading.last);
}

std::optional<TagSpan> tagAround(QStringView text, qsizetype at, MarkupKind kind)
{
    return findTagAround(text, at, nullptr, 0, kind).tag;
}

QString tagNameAt(QStringView text, qsizetype open)
{
    const TagSpan span = readTagSpan(text, open);
    if (span.kind != TagKind::Element)
        return QString();
    return text.mid(span.name.first, span.name.second - span.name.first).toString();
}

ParsedTag parseTag(QStringView tag, bool dropQuotes)
{
    ParsedTag parsed;
    if (tag.isEmpty())
        return parsed;
    parsed.text = tag.toString();
    const TagSpan span = readTagSpan(tag, 0);
    auto piece = [&](TextRange r) { return tag.mid(r.first, r.second - r.first).toString(); };
    if (span.name.second > span.name.first) {
        parsed.names.append(piece(span.name));
        parsed.values.append(QString());
        parsed.spans.append(span.name);
    }
    // The last piece of a tag nothing closes may be cut short.
    const qsizetype count = span.closed ? span.attributes.size() : span.attributes.size() - 1;
    for (qsizetype k = 0; k < count; ++k) {
        const TagAttribute& a = span.attributes.at(k);
        parsed.names.append(piece(a.name));
        QString value = a.value ? piece(*a.value) : QString();
        if (dropQuotes && value.size() >= 2 && isQuote(value.front()) && value.back() == value.front()
            && !span.openQuote)
            value = value.mid(1, value.size() - 2);
        parsed.values.append(value);
        parsed.spans.append(a.whole);
    }
    parsed.closingSlash = span.closingSlash;
    return parsed;
}

} // namespace tw
