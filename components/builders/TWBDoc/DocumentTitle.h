#pragma once
// Finding the page title in a document's text and putting a new one in its
// place. Tag names match in any letter case and only as whole names
// ("<header" is not "<head"), since the program writes upper-case tags when
// asked to.
#include <QString>

namespace doctitle {

struct TitleSpan {
    bool found = false;
    qsizetype tagEnd = -1;     // index of the ">" that ends the title's start tag
    qsizetype closeStart = -1; // index of the "<" of "</title"
};

// Where `<name` (name without "<") starts at or after `from`, as a whole name; -1 when nowhere.
qsizetype findTag(const QString& text, QLatin1StringView name, qsizetype from = 0);

// The first complete title element; a "</title" before the start tag's ">" is none.
TitleSpan findTitle(const QString& text);

// The title's text (empty when there is none).
QString titleText(const QString& text, const TitleSpan& span);

// The text with `title` in place: between the tags of a found title; else,
// when `title` is not empty, in a new title after the head start tag, or in a
// new head after the html start tag, or in a new head at the front. A head or
// html start tag without its ">" leaves the text as it is.
QString withTitle(const QString& text, const TitleSpan& span, const QString& title);

} // namespace doctitle
