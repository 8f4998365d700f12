#pragma once
// Text and attribute values as they are written into HTML.
#include <QString>
#include <QStringView>

namespace tw {

// Blanks (spaces only) off both ends, as tags are read and built.
inline QString withoutOuterBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from).toString();
}

// Text as the content of an element: "&", "<" and ">" as entities.
inline QString escapedText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// An attribute value written inside double quotes. A typed `"` would end the
// value early, so it is written as an entity; nothing else is changed.
inline QString quotedValue(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The quote character a value stands in from end to end, one pair of double
// or single quotes; a null character for any other value.
inline QChar valueQuote(QStringView value)
{
    if (value.size() < 2)
        return {};
    const QChar quote = value.front();
    if ((quote != u'"' && quote != u'\'') || value.back() != quote
        || value.mid(1, value.size() - 2).contains(quote))
        return {};
    return quote;
}

inline bool isQuotedValue(QStringView value)
{
    return !valueQuote(value).isNull();
}

// A value that ends early or breaks the tag unless it is quoted.
inline bool valueNeedsQuotes(QStringView value)
{
    for (QChar c : value)
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'=' || c == u'<' || c == u'>')
            return true;
    return false;
}

// A value written after "=": as it is when it is quoted already or needs no
// quotes, otherwise quoted.
inline QString attributeValue(const QString& value)
{
    return isQuotedValue(value) || !valueNeedsQuotes(value) ? value : quotedValue(value);
}

} // namespace tw
