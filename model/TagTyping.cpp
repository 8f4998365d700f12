#include "model/TagTyping.h"

#include "model/TagWalk.h"
#include "model/TextContent.h"

#include <QString>

namespace tw {

namespace {

bool within(TextRange r, qsizetype at)
{
    return at >= r.first && at < r.second;
}

bool isQuotedValue(QStringView text, const TagAttribute& a)
{
    return a.value && a.value->second > a.value->first
        && (text.at(a.value->first) == u'"' || text.at(a.value->first) == u'\'');
}

// The place at (a character's offset, or the end of text) stands in server
// code of the element: a unit the reader found, or one that nothing closes
// before at, wherever it stands. Code still being typed may hold a quote of
// the value's own kind ('<?php f("\n", $a->'): the reader, which takes such
// a quote to close the value, does not make it text. Only code that opens
// before openedBefore counts (the end of an element the reader closed).
bool inServerCode(QStringView text, const TagSpan& span, qsizetype at, qsizetype openedBefore = -1)
{
    for (const TextRange& r : span.serverCode) {
        if (within(r, at))
            return true;
    }
    if (openedBefore < 0)
        openedBefore = at;
    qsizetype unit = 0; // the units are in order, and so are the marks below
    for (qsizetype q = text.indexOf(u'<', span.open + 1); q >= 0 && q < openedBefore && q + 1 < text.size();
         q = text.indexOf(u'<', q + 1)) {
        while (unit < span.serverCode.size() && span.serverCode.at(unit).second <= q)
            ++unit;
        const QChar mark = text.at(q + 1);
        if ((mark != u'?' && mark != u'%') || (unit < span.serverCode.size() && within(span.serverCode.at(unit), q)))
            continue;
        const QChar close[] = {mark, u'>'};
        const qsizetype end = text.indexOf(QStringView(close, 2), q + 2);
        if (end < 0 || end + 2 > at)
            return true;
        // What stands inside the unit is its own.
        q = end + 1;
    }
    return false;
}

// The element being typed at the end of text: one that nothing closes,
// or whose quote nothing closes (its reading ends it at its first ">", but
// what is typed after it is still its value), or one holding server code
// that nothing closes. Read from the start of text.
// In text: the state of the text the end of text stands in, and the start
// tag of its element when the reading met it.
std::optional<TagSpan> elementBeingTyped(QStringView text, QList<TagAnchor>* anchors, quint16 relies,
                                         MarkupKind kind, quint16* textState = nullptr,
                                         std::optional<TagSpan>* inText = nullptr)
{
    quint16 state = 0;
    std::optional<TagSpan> last = lastTagOf(text, anchors, relies, kind, &state);
    if (last && last->kind == TagKind::Element && (!last->closed || last->openQuote))
        return last;
    // Server code that opens in the tag and that nothing closes yet runs to
    // the end of text: the quote or ">" inside it ('"a" . $f->') that ended
    // the reading is the code's, and the tag is still being typed.
    if (last && last->kind == TagKind::Element && inServerCode(text, *last, text.size(), last->end))
        return last;
    if (textState)
        *textState = state;
    // A reading stops at a start tag only when the text that follows it
    // runs to the end.
    if (inText && state && last && last->kind == TagKind::Element && !elementName(text, *last).startsWith(u'/')
        && holdsText(elementName(text, *last)))
        *inText = std::move(last);
    return std::nullopt;
}

// The span, read from a text that starts at offset, as it stands in the
// whole text.
TagSpan movedBy(TagSpan span, qsizetype offset)
{
    auto move = [offset](TextRange& r) {
        r.first += offset;
        r.second += offset;
    };
    span.open += offset;
    span.end += offset;
    move(span.name);
    for (TagAttribute& a : span.attributes) {
        move(a.whole);
        move(a.name);
        if (a.value)
            move(*a.value);
    }
    if (span.closingSlash)
        *span.closingSlash += offset;
    for (TextRange& r : span.serverCode)
        move(r);
    return span;
}

} // namespace

TypingPoint typingPointAtEnd(QStringView text, QList<TagAnchor>* anchors, quint16 relies, MarkupKind kind)
{
    TypingPoint point;
    quint16 textState = 0;
    std::optional<TagSpan> inText;
    std::optional<TagSpan> typed = elementBeingTyped(text, anchors, relies, kind, &textState, &inText);
    if (relies & ValueOpenBefore) {
        point.place = TypingPlace::QuotedValue;
        return point;
    }
    if (!typed) {
        if (textState) {
            point.place = TypingPlace::TextContent;
            point.textOf = textStateElement(textState);
            if (inText)
                point.tag = std::move(*inText);
        }
        return point;
    }
    point.open = typed->open;
    point.tag = std::move(*typed);
    const TagSpan& span = point.tag;
    const qsizetype n = text.size();
    if (span.openQuote) {
        point.place = TypingPlace::QuotedValue;
        return point;
    }
    if (inServerCode(text, span, n)) {
        point.place = TypingPlace::ServerCode;
        return point;
    }
    point.place = TypingPlace::BetweenParts;
    if (span.attributes.isEmpty()) {
        if (span.name.second == n) {
            point.place = TypingPlace::TagName;
            point.word = span.name;
        }
        return point;
    }
    const TagAttribute& last = span.attributes.last();
    if (last.whole.second == n) {
        if (last.value && !isQuotedValue(text, last)) {
            point.place = TypingPlace::Value;
            point.word = *last.value;
        } else if (!last.value && !span.serverCode.contains(last.name)) {
            point.place = TypingPlace::AttributeName;
            point.word = last.name;
        }
        return point;
    }
    // "name=" and blanks: the value is still to come.
    if (last.value && last.value->first == last.value->second && last.whole.second == last.value->second) {
        bool blanks = true;
        for (qsizetype i = last.whole.second; i < n && blanks; ++i)
            blanks = isTagBlank(text.at(i));
        if (blanks) {
            point.place = TypingPlace::Value;
            point.word = {n, n};
        }
    }
    return point;
}

TypedGreater typedGreater(QStringView text, QList<TagAnchor>* anchors, quint16 relies, MarkupKind kind)
{
    TypedGreater result;
    const std::optional<TagSpan> typed = elementBeingTyped(text, anchors, relies, kind);
    if (relies & ValueOpenBefore) {
        result.effect = TypedGreater::InValue;
        return result;
    }
    if (!typed)
        return result;
    // The tag is read again with the ">", from its "<" only: what stands
    // before it does not change its reading.
    const qsizetype open = typed->open;
    const QString withGreater = text.mid(open).toString() + u'>';
    const qsizetype at = text.size() - open;
    result.tag = readTagSpan(withGreater, 0);
    const TagSpan& span = result.tag;
    const bool closesHere = span.closed && span.end == at + 1;
    result.effect = closesHere && !span.openQuote && !inServerCode(withGreater, span, at) ? TypedGreater::Closes
                                                                                          : TypedGreater::InValue;
    result.tag = movedBy(result.tag, open);
    return result;
}

} // namespace tw
