#pragma once
// Where a key typed at the end of a text lands, as the tag reader reads the
// text: completion asks it where the caret stands in the tag being typed,
// and what a typed ">" does. The text is read from its start, which stands
// outside every tag (a page's start, or a place an earlier reading found),
// so a "<" inside a value or server code opens nothing however many there
// are; anchors, when given, gets such places as findTagAround's does, and
// relies is what the start of text relies on and kind what it is read as
// (lastTagOf).
#include "model/Export.h"
#include "model/TagReader.h"

#include <QStringView>

namespace tw {

enum class TypingPlace {
    Outside,       // in text, a comment, a declaration or server code: no element's tag
    TextContent,   // in the text of a script, a textarea and the like: a tag typed there is text
    TagName,       // in the element's name
    BetweenParts,  // after the name or an attribute, where a new attribute would begin
    AttributeName, // in an attribute's name
    Value,         // in an unquoted value, or after "=" where one begins
    QuotedValue,   // in a quoted value nothing closes yet (it runs to the end)
    ServerCode,    // in server code inside the element
};

struct TypingPoint {
    TypingPlace place = TypingPlace::Outside;
    // The element's "<"; -1 outside one, or when the value the end stands
    // in opened before text (relies holds ValueOpenBefore).
    qsizetype open = -1;
    // The element, read to the end of the text; in TextContent, the start
    // tag of the element whose text it is, when text holds it.
    TagSpan tag;
    // TagName, AttributeName, Value: the name or value the end stands in.
    TextRange word{0, 0};
    // TextContent: the lower-case name of the element whose text it is
    // (its start tag may stand before text, when text starts in it).
    QString textOf;
};

TW_MODEL_EXPORT TypingPoint typingPointAtEnd(QStringView text, QList<TagAnchor>* anchors = nullptr,
                                             quint16 relies = 0, MarkupKind kind = MarkupKind::Html);

// What a ">" typed at the end of text does.
struct TypedGreater {
    enum Effect {
        Outside, // in text, a comment or other markup: it closes no element
        InValue, // inside a quoted value or server code of the element (also code
                 // in a value that its own quote seemed to close): the value's
        Closes,  // it ends the element's tag
    } effect = Outside;
    // The element as read with the ">"; its "<" at open.
    TagSpan tag;
};

TW_MODEL_EXPORT TypedGreater typedGreater(QStringView text, QList<TagAnchor>* anchors = nullptr,
                                          quint16 relies = 0, MarkupKind kind = MarkupKind::Html);

} // namespace tw
