/*
 * Locates the first title element by whole, case-insensitive tag names and rebuilds the text with
 * a new title in it. findTag is the one search the others use; findTitle turns its results into a
 * TitleSpan, which titleText and withTitle read without searching again, so the span must come
 * from the same text they are given.
 */
#include "DocumentTitle.h"

namespace doctitle {

namespace {
const QString kTitleCrLf = QStringLiteral("\r\n");

bool endsName(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('/')
           || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The text with `insert` after the first ">" at or after `from`; nothing when there is none.
bool insertAfterTagEnd(QString& text, qsizetype from, const QString& insert)
{
    const qsizetype end = text.indexOf(QLatin1Char('>'), from);
    if (end < 0)
        return false;
    text.insert(end + 1, insert);
    return true;
}
} // namespace

qsizetype findTag(const QString& text, QLatin1StringView name, qsizetype from)
{
    const QStringView view(text);
    // Each "<" from `from` onward is tried in turn until one starts the whole name.
    for (qsizetype at = view.indexOf(QLatin1Char('<'), from); at >= 0; at = view.indexOf(QLatin1Char('<'), at + 1)) {
        const qsizetype after = at + 1 + name.size();
        // When the name would run past the end, every later "<" lies further right and cannot fit
        // either, so the search ends.
        if (after > view.size())
            return -1;
        if (view.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // "<title" at the very end of the text still counts as the whole name.
        if (after == view.size() || endsName(view.at(after)))
            return at;
    }
    return -1;
}

TitleSpan findTitle(const QString& text)
{
    TitleSpan span;
    const qsizetype start = findTag(text, QLatin1StringView("title"));
    if (start < 0)
        return span;
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'), start);
    const qsizetype close = findTag(text, QLatin1StringView("/title"), start);
    // The first ">" after the start tag is taken as its end, and a close tag found before it means
    // no usable span.
    if (tagEnd < 0 || close < 0 || close < tagEnd)
        return span;
    span.found = true;
    span.tagEnd = tagEnd;
    span.closeStart = close;
    return span;
}

QString titleText(const QString& text, const TitleSpan& span)
{
    // For "<title>Hi</title>": tagEnd 6, closeStart 9, so the text taken is 2 characters from
    // index 7, "Hi".
    return span.found ? text.mid(span.tagEnd + 1, span.closeStart - span.tagEnd - 1) : QString();
}

QString withTitle(const QString& text, const TitleSpan& span, const QString& title)
{
    if (span.found) {
        QString w;
        w.reserve(text.size() - (span.closeStart - span.tagEnd - 1) + title.size());
        // The new text is everything up to and including the start tag's ">", the title, then
        // everything from "</title" on.
        w.append(QStringView(text).first(span.tagEnd + 1)).append(title).append(QStringView(text).sliced(span.closeStart));
        return w;
    }
    if (title.isEmpty())
        return text;
    const QString element = QStringLiteral("<title>") + title + QStringLiteral("</title>") + kTitleCrLf;
    const QString head = kTitleCrLf + QStringLiteral("<head>") + kTitleCrLf + element + QStringLiteral("</head>") + kTitleCrLf;
    QString w = text;
    if (const qsizetype at = findTag(w, QLatin1StringView("head")); at >= 0) {
        // A head tag with no ">" makes insertAfterTagEnd add nothing, and the text is returned
        // without a title.
        insertAfterTagEnd(w, at, kTitleCrLf + element);
        return w;
    }
    if (const qsizetype at = findTag(w, QLatin1StringView("html")); at >= 0) {
        insertAfterTagEnd(w, at, head);
        return w;
    }
    return head + w;
}

} // namespace doctitle
