/*
 * Reads one byte range from the Range header of a request head, working on views of the head
 * rather than copies. headerValue finds the header by its case-insensitive name and number reads
 * plain digits. askedRange then turns the spec into a first byte and a count clipped to the body's
 * length, and falls back to the whole body on anything it cannot read.
 */
#include "ByteRange.h"

#include <optional>

namespace localpages {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The value of the header (the first of its name), or none.
std::optional<QByteArrayView> headerValue(QByteArrayView head, QByteArrayView name)
{
    // The search starts at the first CR LF, so the request line itself is never taken for a
    // header.
    for (qsizetype at = head.indexOf("\r\n"); at >= 0; at = head.indexOf("\r\n", at + 2)) {
        const QByteArrayView line = head.sliced(at + 2);
        // The name must be followed at once by a colon, so "Range :" and a longer name such as
        // "Ranges:" are both skipped.
        if (line.size() <= name.size() || line[name.size()] != ':')
            continue;
        if (line.first(name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype end = line.indexOf("\r\n");
        return trimmed(line.sliced(name.size() + 1, (end < 0 ? line.size() : end) - name.size() - 1));
    }
    return std::nullopt;
}

// A count of bytes written in digits; none when it is empty, holds anything
// else or is beyond any file.
std::optional<qint64> number(QByteArrayView digits)
{
    // Eighteen digits stay below the qint64 limit, so the running value cannot overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

ByteRange askedRange(QByteArrayView head, qint64 length)
{
    ByteRange whole;
    const std::optional<QByteArrayView> value = headerValue(head, "Range");
    if (!value || !value->startsWith("bytes=") || value->contains(','))
        return whole;
    const QByteArrayView spec = trimmed(value->sliced(6));
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return whole;
    const QByteArrayView first = trimmed(spec.first(dash));
    const QByteArrayView last = trimmed(spec.sliced(dash + 1));
    ByteRange part {ByteRange::Ask::Part, 0, 0};
    if (first.isEmpty()) {
        // The last n bytes.
        const std::optional<qint64> suffix = number(last);
        if (!suffix)
            return whole;
        if (*suffix == 0 || length == 0)
            return {ByteRange::Ask::Unsatisfiable, 0, 0};
        // For "-500" on a 300-byte body: from is 300 - 300 = 0 and count is 300, the whole body as
        // a part.
        part.from = length - std::min(*suffix, length);
        part.count = length - part.from;
        return part;
    }
    const std::optional<qint64> from = number(first);
    const std::optional<qint64> to = last.isEmpty() ? std::optional<qint64>(length - 1) : number(last);
    if (!from || !to || (!last.isEmpty() && *to < *from))
        return whole;
    if (*from >= length)
        return {ByteRange::Ask::Unsatisfiable, 0, 0};
    part.from = *from;
    // With "0-999" on a 300-byte body, the end is clipped to 299, giving a count of 300; "100-"
    // takes length - 1 as its end.
    part.count = std::min(*to, length - 1) - *from + 1;
    return part;
}

} // namespace localpages
