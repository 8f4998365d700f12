/*
 * Character-level scanning of rich text: character classes, hexadecimal digits, signed numbers
 * checked for overflow, and where control words and groups end. groupEnd uses controlWordAt to
 * pass over "\bin" data, so its bytes never count as braces.
 */
#include "RtfScan.h"

#include <limits>

namespace tw::rtf {

bool isBrace(QChar c)
{
    return c == u'{' || c == u'}';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Every character after the sign must be a digit before anything is converted, so "12a", "" or a
// lone "-" give None and leave *value untouched.
Number readNumber(QStringView s, int* value)
{
    qsizetype i = 0;
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        i = 1;
    }
    if (i == s.size())
        return Number::None;
    for (qsizetype k = i; k < s.size(); ++k)
        if (!isDigit(s[k]))
            return Number::None;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        v = v * 10 + (s[i].unicode() - u'0');
        // The bound is one past INT_MAX so "-2147483648" still reads; stopping early keeps long
        // digit runs from overflowing qint64.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return Number::Overflow;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return Number::Overflow;
    *value = int(v);
    return Number::Ok;
}

QStringView controlWordAt(QStringView text, qsizetype at)
{
    if (at >= text.size() || text[at] != u'\\')
        return {};
    qsizetype end = at + 1;
    while (end < text.size() && isLetter(text[end]))
        ++end;
    return text.mid(at + 1, end - at - 1);
}

qsizetype controlWordEnd(QStringView text, qsizetype at)
{
    qsizetype end = at + 1;
    while (end < text.size() && isLetter(text[end]))
        ++end;
    if (end == at + 1)
        return -1;
    // A minus counts only before a digit: "\fi-360" ends after the 0, and "\li-x" ends after the
    // i.
    if (end + 1 < text.size() && text[end] == u'-' && isDigit(text[end + 1]))
        ++end;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end;
}

qsizetype groupEnd(QStringView text, qsizetype open)
{
    int depth = 0;
    for (qsizetype k = open; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'\\') {
            if (controlWordAt(text, k) == u"bin") {
                qsizetype d = k + 4;
                qint64 length = 0;
                // Capping the length at the text's size stops overflow; a length past the end
                // moves k beyond it, and the group counts as unclosed.
                while (d < text.size() && isDigit(text[d]) && length < text.size())
                    length = length * 10 + (text[d++].unicode() - u'0');
                if (d < text.size() && text[d] == u' ')
                    ++d;
                // This is minus one because the loop's ++k then lands just after the data: for
                // "\bin2 {}x", k reaches the x.
                k = d + length - 1;
            } else {
                // Skipping one character keeps "\{", "\}" and "\\" out of the depth count.
                ++k;   // the escaped character, or a word's first letter
            }
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return k + 1;
        }
    }
    return text.size();
}

} // namespace tw::rtf
