#include "model/TagCase.h"

#include "model/Options.h"
#include "model/TagWalk.h"

namespace tw {

namespace {

// Re-cases the tag's name and its attributes' names. Values, quoted or
// not, and server code anywhere in the tag are the user's text.
void recaseNames(QString& text, const TagSpan& span, bool upper)
{
    auto recase = [&](TextRange range) {
        qsizetype code = 0;
        for (qsizetype i = range.first; i < range.second; ++i) {
            while (code < span.serverCode.size() && span.serverCode.at(code).second <= i)
                ++code;
            if (code < span.serverCode.size() && span.serverCode.at(code).first <= i) {
                i = span.serverCode.at(code).second - 1;
                continue;
            }
            text[i] = upper ? text.at(i).toUpper() : text.at(i).toLower();
        }
    };
    recase(span.name);
    for (const TagAttribute& attribute : span.attributes)
        recase(attribute.name);
}

} // namespace

QString setTagCase(QString& text, bool upper, MarkupKind kind)
{
    // The walk looks at the very characters re-cased below.
    text.detach();
    // Comments, declarations, CDATA sections and server code are the user's
    // text ("<!DOCTYPE" stays as XML readers want it, "$Total" is not
    // "$TOTAL"), and so is what a script, a style sheet, a textarea and the
    // like hold.
    TagWalk walk(text, 0, kind);
    while (const std::optional<TagSpan> span = walk.next()) {
        if (span->kind == TagKind::Element)
            recaseNames(text, *span, upper);
    }
    return text;
}

QString withTagCase(const QString& text, bool upper, MarkupKind kind)
{
    QString copy = text;
    return setTagCase(copy, upper, kind);
}

QString tagCase(const QString& text, bool upper)
{
    return upper ? text.toUpper() : text.toLower();
}

QString tagCase(const QString& text)
{
    return tagCase(text, optionsStore().capitalTags());
}

} // namespace tw
