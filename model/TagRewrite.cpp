#include "model/TagRewrite.h"

namespace tw {

namespace {

// An attribute as written, read alone.
struct ValueShape {
    // "name=" with nothing after: an attribute written right after it
    // would be read as its value.
    bool empty = false;
    // A value without quotes, which a "/" after it would join.
    bool unquoted = false;
};

ValueShape valueShape(QStringView attribute)
{
    const QString probe = QLatin1String("<x ") + attribute.toString() + QLatin1String(" >");
    const TagSpan span = readTagSpan(probe, 0);
    if (span.attributes.isEmpty() || !span.attributes.last().value)
        return {};
    const TextRange value = *span.attributes.last().value;
    if (value.first == value.second)
        return {true, false};
    const bool quoted = !span.openQuote && (probe.at(value.first) == u'"' || probe.at(value.first) == u'\'');
    return {false, !quoted};
}

// Whether "=x" after the attribute and a blank would be read as its value.
bool takesNextAsValue(QStringView attribute)
{
    if (attribute.isEmpty())
        return false;
    const QString alone = QLatin1String("<x ") + attribute.toString() + QLatin1String(" >");
    const QString joined = QLatin1String("<x ") + attribute.toString() + QLatin1String(" =x >");
    return readTagSpan(joined, 0).attributes.size() == readTagSpan(alone, 0).attributes.size();
}

} // namespace

QString rewriteTag(const ParsedTag& tag, const TagEdit& edit)
{
    const QString& text = tag.text;
    if (tag.spans.isEmpty())
        return text;
    auto source = [&](qsizetype from, qsizetype to) { return QStringView(text).mid(from, to - from); };
    auto endsInBlank = [](const QString& s) { return !s.isEmpty() && isTagBlank(s.back()); };
    QString out = text.left(tag.spans.first().first);
    out += edit.name ? QStringView(*edit.name) : source(tag.spans.first().first, tag.spans.first().second);
    qsizetype written = tag.spans.first().second;
    // A removal leaves one blank between the parts on either side of it.
    bool removedBefore = false;
    bool lastChanged = false;
    // Points into the tag's text or into edit, both alive to the end.
    QStringView lastAttribute;
    for (qsizetype i = 1; i < tag.spans.size(); ++i) {
        const std::size_t k = std::size_t(i - 1);
        const std::optional<QString> change = k < edit.attributes.size() ? edit.attributes[k] : std::nullopt;
        const auto [first, last] = tag.spans.at(i);
        if (change && change->isEmpty()) {
            removedBefore = true;
            written = last;
            continue;
        }
        const QStringView gap = source(written, first);
        const QStringView attribute = change ? QStringView(*change) : source(first, last);
        // "a =b" reads as a's value: a name that begins with "=" keeps its
        // own place after a name without a value only behind a value.
        if (removedBefore && attribute.startsWith(u'=') && takesNextAsValue(lastAttribute))
            out += QLatin1String("=\"\"");
        if (removedBefore && !endsInBlank(out) && (gap.isEmpty() || !isTagBlank(gap.front())))
            out += QLatin1Char(' ');
        removedBefore = false;
        out += gap;
        out += attribute;
        lastChanged = change.has_value();
        lastAttribute = attribute;
        written = last;
    }
    const QStringView tail = source(written, text.size());
    // Added attributes go after the last one, before any closing "/"; an
    // empty value is written as "" first, else the first would be its value.
    if (!edit.added.isEmpty() && valueShape(lastAttribute).empty)
        out += QLatin1String("\"\"");
    for (const QString& attribute : edit.added)
        out += QLatin1Char(' ') + attribute;
    // An unquoted value before "/>" would take the slash: "alt=x/>" reads
    // as the value "x/".
    if (tail.startsWith(u'/')
        && (!edit.added.isEmpty()
            || ((removedBefore || lastChanged) && !out.isEmpty() && !isTagBlank(out.back())
                && valueShape(lastAttribute).unquoted)))
        out += QLatin1Char(' ');
    // Nor may a "?" or "%" now last meet the ">": "?>" would close server
    // code opened in a value before.
    if ((removedBefore || lastChanged) && tail.startsWith(u'>') && (out.endsWith(u'?') || out.endsWith(u'%')))
        out += QLatin1Char(' ');
    out += tail;
    return out;
}

} // namespace tw
