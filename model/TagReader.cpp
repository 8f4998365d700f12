#include "model/TagReader.h"

#include "model/HtmlText.h"

namespace tw {

qsizetype TagReader::closingQuote(QChar quote, qsizetype from)
{
    qsizetype& none = quote == u'"' ? m_noDouble : m_noSingle;
    if (none >= 0 && from >= none)
        return -1;
    const qsizetype at = m_text.indexOf(quote, from);
    if (at < 0)
        none = from;
    return at;
}

TagSpan TagReader::span(qsizetype open)
{
    TagSpan span;
    const qsizetype n = m_text.size();
    if (m_text.mid(open).startsWith(u"<!--")) {
        const qsizetype close = m_text.indexOf(u"-->", open + 4);
        span.closed = close >= 0;
        span.end = span.closed ? close + 3 : n;
        return span;
    }
    // A value or a word begins here: after "=" or a blank.
    bool valueNext = false;
    for (qsizetype i = open + 1; i < n; ++i) {
        const QChar c = m_text.at(i);
        if (c == u'>') {
            span.closed = true;
            span.end = i + 1;
            return span;
        }
        if (valueNext && (c == u'"' || c == u'\'')) {
            const qsizetype close = closingQuote(c, i + 1);
            if (close < 0) {
                // Never closed: the quote runs to the tag's first ">".
                const qsizetype gt = m_text.indexOf(u'>', i + 1);
                span.quoted.append({i, gt < 0 ? n : gt});
                span.openQuote = true;
                span.closed = gt >= 0;
                span.end = gt < 0 ? n : gt + 1;
                return span;
            }
            span.quoted.append({i, close + 1});
            i = close;
            valueNext = false;
            continue;
        }
        valueNext = c == u'=' || isTagBlank(c);
    }
    span.end = n;
    return span;
}

TagSpan readTagSpan(QStringView text, qsizetype open)
{
    return TagReader(text).span(open);
}

QString tagNameAt(QStringView text, qsizetype open)
{
    qsizetype i = open + 1;
    if (i < text.size() && text.at(i) == u'/')
        ++i;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isTagBlank(c) || c == u'>' || c == u'/' || c == u'<')
            break;
        ++i;
    }
    return text.mid(open + 1, i - open - 1).toString();
}

ParsedTag parseTag(QStringView tag, bool dropQuotes)
{
    ParsedTag parsed;
    if (tag.isEmpty())
        return parsed;
    parsed.text = tag.toString();
    const TagSpan span = readTagSpan(tag, 0);
    QString token;
    qsizetype first = -1; // where the token's first character stands
    qsizetype last = -1;  // just past its last one
    auto add = [&](qsizetype at, QStringView chars) {
        if (first < 0)
            first = at;
        token += chars;
    };
    auto endToken = [&] {
        token = withoutOuterBlanks(token);
        if (!token.isEmpty()) {
            const qsizetype eq = token.indexOf(u'=');
            parsed.names.append(eq >= 0 ? withoutOuterBlanks(token.left(eq)) : token);
            parsed.values.append(eq >= 0 ? withoutOuterBlanks(token.mid(eq + 1)) : QString());
            parsed.spans.append({first, last});
        }
        token.clear();
        first = -1;
    };
    qsizetype next = 0; // the next quoted value
    for (qsizetype i = 1; i < span.contentEnd(); ++i) {
        const QChar c = tag.at(i);
        if (next < span.quoted.size() && i == span.quoted.at(next).first) {
            const auto [from, to] = span.quoted.at(next++);
            const bool closedQuote = to - from >= 2 && tag.at(to - 1) == c;
            const qsizetype inner = closedQuote ? to - 1 : to;
            // Inside the quotes every character is the value's own.
            add(from, dropQuotes ? QStringView() : tag.mid(from, 1));
            token += tag.mid(from + 1, inner - from - 1);
            last = to;
            if (closedQuote) {
                if (!dropQuotes)
                    token += c;
                endToken();
            }
            i = to - 1;
            continue;
        }
        if (isTagBlank(c)) {
            endToken();
        } else {
            add(i, tag.mid(i, 1));
            last = i + 1;
        }
    }
    if (span.closed)
        endToken();
    return parsed;
}

} // namespace tw
