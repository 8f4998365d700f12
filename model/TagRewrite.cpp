#include "model/TagRewrite.h"

namespace tw {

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
        if (removedBefore && !endsInBlank(out) && (gap.isEmpty() || !isTagBlank(gap.front())))
            out += QLatin1Char(' ');
        removedBefore = false;
        out += gap;
        out += change ? QStringView(*change) : source(first, last);
        written = last;
    }
    // Added attributes go after the last one, before any closing "/"; after
    // "src=" with nothing after it the first would be read as its value.
    if (!edit.added.isEmpty() && out.endsWith(QLatin1Char('=')))
        out += QLatin1String("\"\"");
    for (const QString& attribute : edit.added)
        out += QLatin1Char(' ') + attribute;
    // "lang=en/>" would read as the value "en/".
    const QStringView tail = source(written, text.size());
    if (!edit.added.isEmpty() && tail.startsWith(u'/'))
        out += QLatin1Char(' ');
    out += tail;
    return out;
}

} // namespace tw
