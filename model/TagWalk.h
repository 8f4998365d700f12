#pragma once
// A page's tags front to back, as a browser's tokenizer meets them: an
// element only where a "<" opens one (opensTag), comments, CDATA sections,
// declarations and server code as one unit each, and in HTML the content of
// the elements that hold text (TextContent.h) as text. A "<" in a value, a
// comment, server code or such content is no tag. Every command
// that looks at more than one tag of a page (the case rule, Match Tag) walks
// it this way, each tag read by TagReader.
#include "model/Export.h"
#include "model/TagReader.h"

#include <QStringView>

#include <optional>

namespace tw {

class TW_MODEL_EXPORT TagWalk {
public:
    // From the text's start, or from a "<" that a walk from the start meets
    // (what comes after is then read as from the start).
    explicit TagWalk(QStringView text, qsizetype from = 0, MarkupKind kind = MarkupKind::Html)
        : m_text(text), m_reader(text), m_pos(from), m_kind(kind)
    {
    }
    // The next tag; none past the last one.
    std::optional<TagSpan> next();

private:
    QStringView m_text;
    TagReader m_reader;
    qsizetype m_pos;
    MarkupKind m_kind;
};

// An element's name as written, with the "/" of an end tag; empty for the
// other kinds.
TW_MODEL_EXPORT QStringView elementName(QStringView text, const TagSpan& span);

} // namespace tw
