#include "model/TagCase.h"

#include "model/Options.h"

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
