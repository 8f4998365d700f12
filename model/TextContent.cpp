#include "model/TextContent.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

enum class Content { Markup, Script, Text, ToTheEnd };

// The kinds of text state (TextContent.h), in the low three bits of the
// state's field; raw text and RCDATA carry their element's index in kText
// in the next three.
enum Kind : quint16 { Outside, ScriptData, ScriptEscaped, ScriptDoubleEscaped, RawText, Rcdata, PlainText };
constexpr int kStateShift = 8;
constexpr std::array<QStringView, 7> kText{u"style",    u"xmp",      u"iframe", u"noembed",
                                          u"noframes", u"textarea", u"title"};
constexpr qsizetype kFirstRcdata = 5;
// No mark a text state reads is longer: "</noframes" and the blank after it.
constexpr qsizetype kLongestMark = 11;

quint16 stateOf(Kind kind, qsizetype element = 0)
{
    return quint16((kind | (element << 3)) << kStateShift);
}

Kind kindOf(quint16 state)
{
    return Kind(((state & kTextState) >> kStateShift) & 7);
}

qsizetype elementOf(quint16 state)
{
    return ((state & kTextState) >> kStateShift) >> 3;
}

// ASCII letters only: the tokenizer folds no other case ("ſ" is no "s").
bool sameAsciiWord(QStringView written, QStringView lower)
{
    if (written.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < written.size(); ++i) {
        char16_t c = written.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
        if (c != lower.at(i).unicode())
            return false;
    }
    return true;
}

Content contentOf(QStringView name, qsizetype* element = nullptr)
{
    if (sameAsciiWord(name, u"script"))
        return Content::Script;
    if (sameAsciiWord(name, u"plaintext"))
        return Content::ToTheEnd;
    for (qsizetype k = 0; k < qsizetype(kText.size()); ++k) {
        if (sameAsciiWord(name, kText[size_t(k)])) {
            if (element)
                *element = k;
            return Content::Text;
        }
    }
    return Content::Markup;
}

// The word at at, in any case, followed by a blank, "/", ">" or (when
// endOk) the end of text.
bool wordAt(QStringView text, qsizetype at, QStringView lower, bool endOk)
{
    const qsizetype after = at + lower.size();
    if (after > text.size() || !sameAsciiWord(text.mid(at, lower.size()), lower))
        return false;
    if (after == text.size())
        return endOk;
    const QChar c = text.at(after);
    return isTagBlank(c) || c == u'/' || c == u'>';
}

bool endTagAt(QStringView text, qsizetype lt, QStringView lower)
{
    return lt + 1 < text.size() && text.at(lt + 1) == u'/' && wordAt(text, lt + 2, lower, true);
}

// Just past the server code whose "<" stands at lt, when something closes it.
qsizetype closedServerCode(QStringView text, qsizetype lt, TagReader& reader)
{
    if (lt + 1 >= text.size() || (text.at(lt + 1) != u'?' && text.at(lt + 1) != u'%'))
        return -1;
    const TagSpan code = reader.span(lt);
    return code.closed ? code.end : -1;
}

} // namespace

bool holdsText(QStringView name)
{
    return contentOf(name) != Content::Markup;
}

quint16 textStateAfter(QStringView text, const TagSpan& tag)
{
    if (tag.kind != TagKind::Element || !tag.closed)
        return 0;
    qsizetype element = 0;
    switch (contentOf(text.mid(tag.name.first, tag.name.second - tag.name.first), &element)) {
    case Content::Markup:
        return 0;
    case Content::ToTheEnd:
        return stateOf(PlainText);
    case Content::Script:
        return stateOf(ScriptData);
    case Content::Text:
        break;
    }
    return stateOf(element >= kFirstRcdata ? Rcdata : RawText, element);
}

QString textStateElement(quint16 state)
{
    switch (kindOf(state)) {
    case Outside:
        return QString();
    case ScriptData:
    case ScriptEscaped:
    case ScriptDoubleEscaped:
        return QStringLiteral("script");
    case PlainText:
        return QStringLiteral("plaintext");
    case RawText:
    case Rcdata:
        break;
    }
    return kText[size_t(std::min<qsizetype>(elementOf(state), kText.size() - 1))].toString();
}

std::optional<qsizetype> textContentEnd(QStringView text, const TagSpan& tag, TagReader& reader)
{
    const quint16 state = textStateAfter(text, tag);
    if (!state)
        return std::nullopt;
    return TextContentReader(text, reader, state, tag.end).readOn();
}

TextContentReader::TextContentReader(QStringView text, TagReader& reader, quint16 state, qsizetype from)
    : m_text(text), m_reader(reader), m_state(state & kTextState), m_at(from), m_lastLt(from - kLongestMark)
{
}

quint16 TextContentReader::state() const
{
    return m_state;
}

// Nothing before at can be finished by what follows it: no "-" that a ">"
// would make "-->" in a script's escaped parts, and the last "<" read
// starts no mark of the state that what follows could still finish (its
// text so far is no prefix of one).
bool TextContentReader::quietAt(qsizetype at) const
{
    if (at >= m_text.size() || m_text.at(at).isLowSurrogate())
        return false;
    const Kind kind = kindOf(m_state);
    if (m_dashes > 0 && (kind == ScriptEscaped || kind == ScriptDoubleEscaped))
        return false;
    if (at - m_lastLt >= kLongestMark)
        return true;
    const QStringView piece = m_text.sliced(m_lastLt, at - m_lastLt);
    auto prefixOf = [piece](QStringView mark) {
        return piece.size() <= mark.size() && sameAsciiWord(piece, mark.first(piece.size()));
    };
    switch (kind) {
    case ScriptData:
        return !prefixOf(u"<!--") && !prefixOf(u"</script");
    case ScriptEscaped:
        return !prefixOf(u"<script") && !prefixOf(u"</script");
    case ScriptDoubleEscaped:
        return !prefixOf(u"</script");
    case RawText:
    case Rcdata:
        return !prefixOf(QString(QStringLiteral("</") + textStateElement(m_state)));
    case PlainText:
    case Outside:
        break;
    }
    return true;
}

qsizetype TextContentReader::readOn(qsizetype placeFrom, qsizetype placesBefore)
{
    switch (kindOf(m_state)) {
    case ScriptData:
    case ScriptEscaped:
    case ScriptDoubleEscaped:
        return readScript(placeFrom, placesBefore);
    case RawText:
    case Rcdata:
        return readRaw(placeFrom, placesBefore);
    case PlainText:
        for (qsizetype p = std::max(placeFrom, m_at); p < placesBefore && p < m_text.size(); ++p) {
            if (!m_text.at(p).isLowSurrogate()) {
                m_at = p + 1;
                return p;
            }
        }
        break;
    case Outside:
        break;
    }
    m_ended = true;
    m_at = m_text.size();
    return m_at;
}

// Only an end tag of the element's name ends raw text and RCDATA.
qsizetype TextContentReader::readRaw(qsizetype placeFrom, qsizetype placesBefore)
{
    const QString lower = textStateElement(m_state);
    const qsizetype n = m_text.size();
    while (true) {
        const qsizetype lt = m_text.indexOf(u'<', m_at);
        const qsizetype stop = lt < 0 ? n : lt;
        // A place between two "<".
        for (qsizetype p = std::max(m_at, placeFrom); p < stop && p < placesBefore; ++p) {
            if (quietAt(p)) {
                m_at = p + 1;
                return p;
            }
        }
        if (lt < 0) {
            m_ended = true;
            m_at = n;
            return n;
        }
        if (const qsizetype past = closedServerCode(m_text, lt, m_reader); past > 0) {
            m_lastLt = past - kLongestMark;
            m_at = past;
            continue;
        }
        if (endTagAt(m_text, lt, lower)) {
            m_ended = true;
            m_at = lt;
            return lt;
        }
        m_lastLt = lt;
        m_at = lt + 1;
    }
}

// The script states of the tokenizer: script data, then after "<!--" the
// escaped part, in which "<script" starts the double-escaped part that only
// "</script" (back to escaped) or "-->" (back to script data) leaves.
qsizetype TextContentReader::readScript(qsizetype placeFrom, qsizetype placesBefore)
{
    const qsizetype n = m_text.size();
    qsizetype& i = m_at;
    while (i < n) {
        Kind kind = kindOf(m_state);
        if (kind == ScriptData) {
            // Only a "<" does anything here.
            const qsizetype lt = m_text.indexOf(u'<', i);
            const qsizetype stop = lt < 0 ? n : lt;
            for (qsizetype p = std::max(i, placeFrom); p < stop && p < placesBefore; ++p) {
                if (quietAt(p)) {
                    i = p;
                    return p;
                }
            }
            if (lt < 0)
                break;
            i = lt;
        } else if (i >= placeFrom && i < placesBefore && quietAt(i)) {
            return i;
        }
        const QChar c = m_text.at(i);
        if (c == u'-') {
            m_dashes = std::min(m_dashes + 1, 2);
            ++i;
            continue;
        }
        if (c == u'>' && m_dashes == 2 && kind != ScriptData) {
            m_state = stateOf(ScriptData);
            m_dashes = 0;
            ++i;
            continue;
        }
        m_dashes = 0;
        if (c != u'<') {
            ++i;
            continue;
        }
        if (const qsizetype past = closedServerCode(m_text, i, m_reader); past > 0) {
            m_lastLt = past - kLongestMark;
            i = past;
            continue;
        }
        if (kind != ScriptDoubleEscaped && endTagAt(m_text, i, u"script")) {
            m_ended = true;
            return i;
        }
        m_lastLt = i;
        if (kind == ScriptData && m_text.mid(i, 4) == u"<!--") {
            m_state = stateOf(ScriptEscaped);
            m_dashes = 2; // "<!-->" leaves at once
            i += 4;
        } else if (kind == ScriptEscaped && wordAt(m_text, i + 1, u"script", false)) {
            m_state = stateOf(ScriptDoubleEscaped);
            i += 7;
        } else if (kind == ScriptDoubleEscaped && i + 1 < n && m_text.at(i + 1) == u'/'
                   && wordAt(m_text, i + 2, u"script", false)) {
            m_state = stateOf(ScriptEscaped);
            i += 8;
        } else {
            ++i;
        }
    }
    m_ended = true;
    i = n;
    return n;
}

} // namespace tw
