#include "model/TagWalk.h"

#include <array>

namespace tw {

namespace {

// Elements whose content a browser reads as text up to their end tag:
// "<b>" in a script's string or in a textarea is what the page shows or
// runs, never markup.
bool holdsText(QStringView name)
{
    static constexpr std::array<QStringView, 4> kNames{u"script", u"style", u"textarea", u"title"};
    for (QStringView known : kNames) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringView elementName(QStringView text, const TagSpan& span)
{
    if (span.kind != TagKind::Element)
        return {};
    return text.mid(span.name.first, span.name.second - span.name.first);
}

qsizetype TagWalk::contentEnd(qsizetype from, QStringView name)
{
    const qsizetype n = m_text.size();
    for (qsizetype at = from;;) {
        const qsizetype lt = m_text.indexOf(u'<', at);
        if (lt < 0 || lt + 1 >= n)
            return n;
        const QChar next = m_text.at(lt + 1);
        // Server code is written before the page exists: a "</script>" it
        // prints ends nothing.
        if (next == u'?' || next == u'%') {
            const TagSpan code = m_reader.span(lt);
            at = code.closed ? code.end : lt + 2;
            continue;
        }
        // "</title" followed by a blank, "/" or ">", in any case.
        const qsizetype after = lt + 2 + name.size();
        if (next == u'/' && after < n && m_text.mid(lt + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            const QChar c = m_text.at(after);
            if (isTagBlank(c) || c == u'/' || c == u'>')
                return lt;
        }
        at = lt + 1;
    }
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
    m_pos = span.end;
    const QStringView name = elementName(m_text, span);
    if (!name.startsWith(u'/') && holdsText(name))
        m_pos = contentEnd(m_pos, name);
    return span;
}

} // namespace tw
