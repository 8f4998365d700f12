#pragma once
// Reading a tag in a text as a browser does: a value may stand in double or
// single quotes, and a ">" inside a quoted value closes nothing. The one
// reader behind every command that takes a tag apart or looks for its end.
#include "model/Export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

namespace tw {

// What separates a tag's parts as a blank does.
inline bool isTagBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// Where a tag lies in a text, and its quoted values.
struct TagSpan {
    // Just past the ">" that closes the tag; the end of the text when
    // nothing closes it.
    qsizetype end = 0;
    bool closed = false;
    // A quote that nothing in the text closes ran to the tag's first ">":
    // read with more text after it, the tag may end elsewhere.
    bool openQuote = false;
    // [start, end) of each quoted value, its quotes included. A quote that
    // nothing closes runs to the tag's end.
    QList<std::pair<qsizetype, qsizetype>> quoted;
    // Just past the tag's last character before its ">".
    qsizetype contentEnd() const { return closed ? end - 1 : end; }
};

// Reads the tags of one text. A quote opens a quoted value only where a
// value or a word begins (after "=" or a blank: a DOCTYPE's identifiers are
// quoted too), never inside a word, and the same quote character closes it; a quote that nothing closes is no quote, and the tag ends at
// its first ">". A comment ("<!--") ends with "-->". Reading the tags of a
// text front to back takes time in proportion to the text.
class TW_MODEL_EXPORT TagReader {
public:
    explicit TagReader(QStringView text) : m_text(text) {}
    // The tag whose "<" stands at open.
    TagSpan span(qsizetype open);

private:
    qsizetype closingQuote(QChar quote, qsizetype from);

    QStringView m_text;
    // From these offsets on the text holds no such quote.
    qsizetype m_noDouble = -1;
    qsizetype m_noSingle = -1;
};

// The same for one tag.
TW_MODEL_EXPORT TagSpan readTagSpan(QStringView text, qsizetype open);

// The name of the tag whose "<" stands at open, as written, with the "/" of
// an end tag: up to a blank, ">", "<" or a "/" after its first character.
TW_MODEL_EXPORT QString tagNameAt(QStringView text, qsizetype open);

// A tag split into its tokens, one entry each in names, values and spans:
// names[0] is the tag's name ("a", "/td"); values holds the text after each
// token's first "=" (or nothing).
struct ParsedTag {
    QStringList names;
    QStringList values;
    // Where each token stands in text: [first, last) of its characters.
    QList<std::pair<qsizetype, qsizetype>> spans;
    // The tag as it was read.
    QString text;
    // The tag's name; "" for a tag without tokens.
    QString name() const { return names.value(0); }
};

// Splits a tag ("<" to ">"; the first character is never looked at). Blanks
// (space, TAB, CR, LF, FF) outside quoted values separate tokens, and so does
// the end of a quoted value; inside a quoted value every character is the
// value's; with dropQuotes the quotes around each quoted value are dropped.
// A tag that nothing closes gives no token for its last piece.
TW_MODEL_EXPORT ParsedTag parseTag(QStringView tag, bool dropQuotes);

} // namespace tw
