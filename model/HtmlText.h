#pragma once
// Text and attribute values as they are written into HTML.
#include <QString>
#include <QStringView>

namespace tw {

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

// A value that stands in double quotes from end to end.
inline bool isQuotedValue(QStringView value)
{
    return value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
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
