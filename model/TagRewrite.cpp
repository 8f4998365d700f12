#include "model/TagRewrite.h"

namespace tw {

QString rewriteTag(const ParsedTag& tag, const TagEdit& edit)
{
    const QString& text = tag.text;
    if (tag.spans.isEmpty())
        return text;
    auto source = [&](qsizetype i) {
        const auto [first, last] = tag.spans.at(i);
        return QStringView(text).mid(first, last - first);
    };
    QString out = text.left(tag.spans.first().first);
    if (edit.name)
        out += *edit.name;
    else
        out += source(0);
    qsizetype written = tag.spans.first().second;
    for (qsizetype i = 1; i < tag.spans.size(); ++i) {
        const std::size_t k = std::size_t(i - 1);
        const std::optional<QString> change = k < edit.attributes.size() ? edit.attributes[k] : std::nullopt;
        const QStringView before = QStringView(text).mid(written, tag.spans.at(i).first - written);
        if (!change || !change->isEmpty())
            out += before;
        if (!change)
            out += source(i);
        else
            out += *change;
        written = tag.spans.at(i).second;
    }
    for (const QString& attribute : edit.added)
        out += QLatin1Char(' ') + attribute;
    out += QStringView(text).mid(written);
    return out;
}

} // namespace tw
