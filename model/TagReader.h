#pragma once
// Reading a tag in a text as a browser's tokenizer does, and as pages are
// written: a value may stand in double or single quotes, a ">" inside a
// quoted value closes nothing, blanks around "=" belong to the attribute, an
// unquoted value runs to a blank or ">" (a "/" in it, last included, is its
// own), the "/" of a closing "/>" follows a name, a quoted value, a blank or
// the tag's name, and server code ("<?...?>", "<%...%>") is one opaque unit
// wherever it stands. The one reader behind every command that takes a tag
// apart, writes one back or looks for its end.
#include "model/Export.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace tw {

// What a document is read as. In HTML the content of a script, a style, a
// textarea, a title and the like is text (TextContent.h); in XML every
// element holds markup. The document's name decides, above this layer.
enum class MarkupKind { Html, Xml };

// What separates a tag's parts as a blank does.
inline bool isTagBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// A "<" that opens a tag: before an ASCII letter, "/" and an ASCII letter,
// "!" (comments, declarations, CDATA), "?" or "%" (server code, processing
// instructions). "5 < 6", "<ü" and "</ b>" are text.
TW_MODEL_EXPORT bool opensTag(QStringView text, qsizetype open);

enum class TagKind {
    Element,     // a start or end tag
    Comment,     // "<!--" to "-->"
    CData,       // "<![CDATA[" to "]]>"
    Declaration, // any other "<!" to its ">" (DOCTYPE, ...)
    ServerCode,  // "<?" to "?>", "<%" to "%>"
};

using TextRange = std::pair<qsizetype, qsizetype>; // [first, last)

// One attribute of an element, as it stands in the text.
struct TagAttribute {
    // The whole attribute: its name, any blanks around "=" and its value.
    TextRange whole;
    TextRange name;
    // As written, quotes included; none when the attribute has no "=". A
    // unit of server code standing alone is an attribute of its own, named
    // by the code (and listed in TagSpan::serverCode).
    std::optional<TextRange> value;
};

// Where a tag lies in a text, and its parts.
struct TagSpan {
    TagKind kind = TagKind::Element;
    qsizetype open = 0;
    // Just past the ">" that closes the tag; the end of the text when
    // nothing closes it.
    qsizetype end = 0;
    bool closed = false;
    // A quote that nothing in the text closes ran to the tag's first ">":
    // read with more text after it, the tag may end elsewhere.
    bool openQuote = false;
    // An element's name, the "/" of an end tag included.
    TextRange name{0, 0};
    QList<TagAttribute> attributes;
    // The "/" of a closing "/>"; none without one.
    std::optional<qsizetype> closingSlash;
    // Every unit of server code inside an element (in names, values or
    // standing alone): their bytes are never changed.
    QList<TextRange> serverCode;
    // A caret at the "<" stands in the tag, one after the ">" does not.
    bool contains(qsizetype at) const { return at >= open && at < end; }
};

// Marks a reading may take to be missing from the rest of its text (bits).
// A place found after such a reading stays outside every tag only while
// the mark stays missing after it.
enum AbsentMark : quint16 {
    NoDoubleQuote = 1 << 0,
    NoSingleQuote = 1 << 1,
    NoPhpEnd = 1 << 2,  // "?>"
    NoAspEnd = 1 << 3,  // "%>"
    NoGreater = 1 << 4, // ">"
    NoCommentEnd = 1 << 5,
    NoBangEnd = 1 << 6,
    NoCDataEnd = 1 << 7,
    kAbsentMarks = 0xFF,
    // Not marks: the state of the tokenizer at the place when it stands
    // in the text of a script, a textarea and the like (TextContent.h).
    kTextState = 0x3F00,
    // Not a mark: an element before the place has a quote nothing after
    // it closes, so whatever follows stands in that value.
    ValueOpenBefore = 1 << 15,
};

// The marks of `marks` that occur in an UTF-8 or UTF-16 text.
TW_MODEL_EXPORT quint16 marksFoundIn(QByteArrayView utf8, quint16 marks);
TW_MODEL_EXPORT quint16 marksFoundIn(QStringView text, quint16 marks);

// Reads the tags of one text. Reading its tags front to back takes time in
// proportion to the text: what was looked for and is not there is
// remembered.
class TW_MODEL_EXPORT TagReader {
public:
    explicit TagReader(QStringView text) : m_text(text) {}
    // The tag whose "<" stands at open.
    TagSpan span(qsizetype open);
    // The marks whose absence from the rest of the text decided a reading
    // so far (AbsentMark): text added later that holds one may change where
    // those tags end.
    quint16 absencesRelied() const { return m_relied; }

private:
    void readElement(TagSpan& span);
    void readDeclaration(TagSpan& span);
    // Just past the end of the server code whose "<" stands at at, or -1
    // when it is not server code or nothing closes it.
    qsizetype serverCodeEnd(qsizetype at);
    // The quote that closes a value opened at from - 1; server code inside
    // the value hides its quotes. -1 when nothing closes it.
    qsizetype closingQuote(QChar quote, qsizetype from);
    // The first mark (a character or a text) at or after from; -1 for
    // none, remembered in none. A none the reading relies on counts in
    // absencesRelied() as bit.
    template <typename Mark>
    qsizetype firstIndexOf(Mark mark, qsizetype from, qsizetype& none, quint16 bit);

    QStringView m_text;
    // From these offsets on the text holds no such character or mark.
    qsizetype m_noDouble = -1;
    qsizetype m_noSingle = -1;
    qsizetype m_noPhpEnd = -1;
    qsizetype m_noAspEnd = -1;
    qsizetype m_noGreater = -1;
    qsizetype m_noCommentEnd = -1;
    qsizetype m_noBangEnd = -1;
    qsizetype m_noCDataEnd = -1;
    quint16 m_relied = 0;
};

// The same for one tag.
TW_MODEL_EXPORT TagSpan readTagSpan(QStringView text, qsizetype open);

// The tag that holds the offset at (TagSpan::contains), read from text
// front to back from its start, which stands outside every tag: the start
// of a page, or a place such a reading found (anchors below). A "<" inside
// another tag's value, server code or the text of a script, a textarea and
// the like (TextContent.h) opens nothing, however many there are.
TW_MODEL_EXPORT std::optional<TagSpan> tagAround(QStringView text, qsizetype at,
                                                 MarkupKind kind = MarkupKind::Html);

// The same, and whether more text after (when text is the start of a longer
// one) could change the answer. anchors, when given, gets places on the
// way, at least kTagAnchorStride apart, where a tag opens that the reading
// found: each stands outside every other tag whatever follows it, as long
// as nothing before it changes and none of the marks it relies on
// (AbsentMark) appears after it; a later reading may start there, with
// those bits as its `relies`. relies: what the start of text relies on (0
// at a page's start), which every place found after it relies on too. A
// place may stand in the text of a script, a textarea and the like: its
// kTextState bits then tell the tokenizer's state there, and a reading
// from it reads that text on in that state. kind: what the text is read as;
// places found reading one kind are no places for a reading of the other.
constexpr qsizetype kTagAnchorStride = 1 << 16;
struct TagAnchor {
    qsizetype at = 0;
    quint16 relies = 0;
    bool operator==(const TagAnchor&) const = default;
};
struct TagSearch {
    std::optional<TagSpan> tag;
    bool needsMoreAfter = false;
};
TW_MODEL_EXPORT TagSearch findTagAround(QStringView text, qsizetype at, QList<TagAnchor>* anchors = nullptr,
                                        quint16 relies = 0, MarkupKind kind = MarkupKind::Html);

// The last tag of text, read as findTagAround reads (from the start of
// text, which stands outside every tag): the one the end of text stands in
// when nothing closes it, or the first element whose quote nothing closes
// (the end of text stands in that value, whatever tags it holds). When the
// end of text stands in the text of a script, a textarea and the like, the
// start tag of that element. None when no tag opens, or when relies holds
// ValueOpenBefore (the end of text stands in a value opened before text).
// anchors and relies as findTagAround's. inText, when given, gets the state
// of the text the end stands in (kTextState bits), or 0.
TW_MODEL_EXPORT std::optional<TagSpan> lastTagOf(QStringView text, QList<TagAnchor>* anchors = nullptr,
                                                 quint16 relies = 0, MarkupKind kind = MarkupKind::Html,
                                                 quint16* inText = nullptr);

// The name of the tag whose "<" stands at open, as written, with the "/" of
// an end tag.
TW_MODEL_EXPORT QString tagNameAt(QStringView text, qsizetype open);

// A tag split into its tokens, one entry each in names, values and spans:
// names[0] is the tag's name ("a", "/td"); then one per attribute (a unit of
// server code standing alone is a name without a value). values holds each
// attribute's value as written (or nothing).
struct ParsedTag {
    QStringList names;
    QStringList values;
    // Where each token stands in text: [first, last) of its characters.
    QList<TextRange> spans;
    // The tag as it was read.
    QString text;
    // The tag's name; "" for a tag without tokens.
    QString name() const { return names.value(0); }
    // The "/" of a closing "/>"; none without one.
    std::optional<qsizetype> closingSlash;
};

// Splits an element's tag ("<" to ">"); with dropQuotes the quotes around
// each quoted value are dropped. A tag that nothing closes gives no token
// for its last piece.
TW_MODEL_EXPORT ParsedTag parseTag(QStringView tag, bool dropQuotes);

} // namespace tw
