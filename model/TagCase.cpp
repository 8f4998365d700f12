#include "model/TagCase.h"

#include "model/Options.h"
#include "model/TagReader.h"

namespace tw {

namespace {

// "<" opens a tag only before a name, a closing "/", "!" (comments,
// DOCTYPE) or "?" (processing instructions); "5 < 6" is text.
bool opensTag(const QString& text, qsizetype open)
{
    if (open + 1 >= text.size())
        return false;
    const QChar next = text.at(open + 1);
    return next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?');
}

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

// Re-cases the names in a tag's content [from, to): the tag's name and its
// attributes' names. Values, quoted or not, are the user's text.
void recaseNames(QString& text, qsizetype from, qsizetype to, const TagSpan& span, bool upper)
{
    enum class At { Name, Between, BeforeValue, Value } at = At::Name;
    qsizetype next = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (next < span.quoted.size() && i == span.quoted.at(next).first) {
            i = span.quoted.at(next++).second - 1;
            at = At::Between;
            continue;
        }
        const QChar c = text.at(i);
        if (isTagBlank(c)) {
            if (at != At::BeforeValue)
                at = At::Between;
            continue;
        }
        if (c == QLatin1Char('=') && at != At::Value) {
            at = At::BeforeValue;
            continue;
        }
        if (at == At::BeforeValue || at == At::Value) {
            at = At::Value;
            continue;
        }
        at = At::Name;
        text[i] = upper ? c.toUpper() : c.toLower();
    }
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
        // Server code keeps its case up to its own end: "$Total" is not "$TOTAL".
        if (const QChar mark = open + 1 < text.size() ? text.at(open + 1) : QChar();
            mark == QLatin1Char('?') || mark == QLatin1Char('%')) {
            const qsizetype close = text.indexOf(QString(mark) + QLatin1Char('>'), open + 2);
            pos = close < 0 ? text.size() : close + 2;
            continue;
        }
        if (!opensTag(text, open)) {
            pos = open + 1;
            continue;
        }
        const TagSpan span = reader.span(open);
        pos = span.end;
        // A comment is the user's text.
        if (text.mid(open, 4) == QLatin1String("<!--"))
            continue;
        recaseNames(text, open + 1, span.contentEnd(), span, upper);
        // So is a script or a style sheet, up to its end tag.
        const QString name = tagNameAt(text, open).toLower();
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
