/*
 * Changes the letter case inside the HTML tags of a text, either in place or on a copy. Also gives
 * the whole-text case chosen by the capitalTags setting.
 */
#include "shell/TagCase.h"

#include "shell/Globals.h"

namespace tw {

QString setTagCase(QString& text, bool upper)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            close = text.size();
        bool quoted = false;
        // The quote flag flips at each double quote. Lowered, `<A HREF="X.HTM">` becomes `<a
        // href="X.HTM">`.
        for (qsizetype i = open + 1; i < close; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted)
                text[i] = upper ? c.toUpper() : c.toLower();
        }
        // The scan resumes at the closing '>', so a '<' inside a tag counts as an ordinary
        // character of that tag.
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

QString tagCase(const QString& text)
{
    // Cases the whole text, not only its tags.
    return globals().capitalTags ? text.toUpper() : text.toLower();
}

} // namespace tw
