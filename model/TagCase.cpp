#include "model/TagCase.h"

#include "model/Options.h"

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

} // namespace

QString setTagCase(QString& text, bool upper)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        if (!opensTag(text, open)) {
            pos = open + 1;
            continue;
        }
        qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            close = text.size();
        bool quoted = false;
        for (qsizetype i = open + 1; i < close; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted)
                text[i] = upper ? c.toUpper() : c.toLower();
        }
        pos = close;
        if (pos >= text.size())
            break;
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
