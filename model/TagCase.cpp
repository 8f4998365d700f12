#include "model/TagCase.h"

#include "model/Options.h"
#include "model/TagReader.h"

namespace tw {

namespace {

// Where the content of a script or style element that starts at from ends:
// at its end tag, or at the end of the text.
qsizetype rawTextEnd(const QString& text, qsizetype from, const QString& name)
{
    const QString endTag = QLatin1String("</") + name;
    for (qsizetype at = text.indexOf(endTag, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(endTag, at + 1, Qt::CaseInsensitive)) {
        const qsizetype after = at + endTag.size();
        if (after >= text.size() || !text.at(after).isLetterOrNumber())
            return at;
    }
    return text.size();
}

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

QString setTagCase(QString& text, bool upper)
{
    // The reader looks at the very characters re-cased below.
    text.detach();
    TagReader reader(text);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        if (!opensTag(text, open)) {
            pos = open + 1;
            continue;
        }
        const TagSpan span = reader.span(open);
        pos = span.end;
        // Comments, declarations, CDATA sections and server code are the
        // user's text: "<!DOCTYPE" stays as XML readers want it, "$Total"
        // is not "$TOTAL".
        if (span.kind != TagKind::Element)
            continue;
        recaseNames(text, span, upper);
        // So is a script or a style sheet, up to its end tag.
        const QString name = text.mid(span.name.first, span.name.second - span.name.first).toLower();
        if (name == QLatin1String("script") || name == QLatin1String("style"))
            pos = rawTextEnd(text, pos, name);
    }
    return text;
}

QString withTagCase(const QString& text, bool upper)
{
    QString copy = text;
    return setTagCase(copy, upper);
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
