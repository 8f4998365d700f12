#include "model/TextContent.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

enum class Content { Markup, Script, Text, ToTheEnd };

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

Content contentOf(QStringView name)
{
    static constexpr std::array<QStringView, 7> kText{u"style",    u"xmp",      u"iframe", u"noembed",
                                                      u"noframes", u"textarea", u"title"};
    if (sameAsciiWord(name, u"script"))
        return Content::Script;
    if (sameAsciiWord(name, u"plaintext"))
        return Content::ToTheEnd;
    for (QStringView known : kText) {
        if (sameAsciiWord(name, known))
            return Content::Text;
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

qsizetype rawTextEnd(QStringView text, qsizetype from, QStringView lower, TagReader& reader)
{
    for (qsizetype at = from;;) {
        const qsizetype lt = text.indexOf(u'<', at);
        if (lt < 0)
            return text.size();
        if (const qsizetype past = closedServerCode(text, lt, reader); past > 0) {
            at = past;
            continue;
        }
        if (endTagAt(text, lt, lower))
            return lt;
        at = lt + 1;
    }
}

// The script states of the tokenizer: script data, then after "<!--" the
// escaped part, in which "<script" starts the double-escaped part that only
// "</script" (back to escaped) or "-->" (back to script data) leaves.
qsizetype scriptEnd(QStringView text, qsizetype from, TagReader& reader)
{
    enum class State { Data, Escaped, DoubleEscaped } state = State::Data;
    const qsizetype n = text.size();
    int dashes = 0; // "-" just before, as far as "-->" needs them
    for (qsizetype i = from; i < n;) {
        if (state == State::Data) {
            // Only a "<" does anything here.
            const qsizetype lt = text.indexOf(u'<', i);
            if (lt < 0)
                return n;
            i = lt;
        }
        const QChar c = text.at(i);
        if (c == u'-') {
            dashes = std::min(dashes + 1, 2);
            ++i;
            continue;
        }
        if (c == u'>' && dashes == 2 && state != State::Data) {
            state = State::Data;
            dashes = 0;
            ++i;
            continue;
        }
        dashes = 0;
        if (c != u'<') {
            ++i;
            continue;
        }
        if (const qsizetype past = closedServerCode(text, i, reader); past > 0) {
            i = past;
            continue;
        }
        if (state != State::DoubleEscaped && endTagAt(text, i, u"script"))
            return i;
        if (state == State::Data && text.mid(i, 4) == u"<!--") {
            state = State::Escaped;
            dashes = 2; // "<!-->" leaves at once
            i += 4;
        } else if (state == State::Escaped && wordAt(text, i + 1, u"script", false)) {
            state = State::DoubleEscaped;
            i += 7;
        } else if (state == State::DoubleEscaped && i + 1 < n && text.at(i + 1) == u'/'
                   && wordAt(text, i + 2, u"script", false)) {
            state = State::Escaped;
            i += 8;
        } else {
            ++i;
        }
    }
    return n;
}

} // namespace

bool holdsText(QStringView name)
{
    return contentOf(name) != Content::Markup;
}

std::optional<qsizetype> textContentEnd(QStringView text, const TagSpan& tag, TagReader& reader)
{
    if (tag.kind != TagKind::Element || !tag.closed)
        return std::nullopt;
    const QStringView name = text.mid(tag.name.first, tag.name.second - tag.name.first);
    switch (contentOf(name)) {
    case Content::Markup:
        return std::nullopt;
    case Content::ToTheEnd:
        return text.size();
    case Content::Script:
        return scriptEnd(text, tag.end, reader);
    case Content::Text:
        break;
    }
    QString lower = name.toString().toLower();
    return rawTextEnd(text, tag.end, lower, reader);
}

} // namespace tw
