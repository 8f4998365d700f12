#include "model/TagWalk.h"

#include "model/TextContent.h"

namespace tw {

QStringView elementName(QStringView text, const TagSpan& span)
{
    if (span.kind != TagKind::Element)
        return {};
    return text.mid(span.name.first, span.name.second - span.name.first);
}

std::optional<TagSpan> TagWalk::next()
{
    const qsizetype n = m_text.size();
    qsizetype open = m_pos < n ? m_text.indexOf(u'<', m_pos) : -1;
    while (open >= 0 && !opensTag(m_text, open))
        open = m_text.indexOf(u'<', open + 1);
    if (open < 0) {
        m_pos = n;
        return std::nullopt;
    }
    TagSpan span = m_reader.span(open);
    m_pos = m_kind == MarkupKind::Html ? textContentEnd(m_text, span, m_reader).value_or(span.end) : span.end;
    return span;
}

} // namespace tw
