#pragma once
// A second, deliberately plain reading of tags for checking the model's:
// the start-tag states of a browser's tokenizer written out one state at a
// time (tag name, before/after attribute name, attribute name, before
// attribute value, the three value states, after a quoted value,
// self-closing start tag), plus the server code this program keeps whole
// ("<?...?>", "<%...%>" inside a name, a value or between attributes),
// and for a page the content states: script data with its escaped and
// double-escaped states, raw text up to the end tag, plaintext to the end.
// Names and values are kept as written; values without their quotes.
// Header only, so the fuzz targets use it as well.
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tagstates {

struct Attribute {
    QString name;
    std::optional<QString> value;
    QChar quote; // '"', '\'' or none
    friend bool operator==(const Attribute&, const Attribute&) = default;
};

struct Tag {
    QString name;
    QList<Attribute> attributes;
    bool selfClosing = false;
    // Just past the ">" that ends the tag; -1 when nothing ends it.
    qsizetype end = -1;
    // When nothing ends it because a value's quote is never closed: that
    // quote.
    qsizetype openQuote = -1;
    friend bool operator==(const Tag&, const Tag&) = default;
};

// An empty value, with quotes or without, and none at all mean the same to
// a browser: edits may write "" for one.
inline Tag emptyValuesUnquoted(Tag tag)
{
    for (Attribute& a : tag.attributes) {
        if (a.value && a.value->isEmpty()) {
            a.value.reset();
            a.quote = QChar();
        }
    }
    return tag;
}

inline bool asciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool blank(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u' ' || c == u'\r';
}

// Just past the server code whose "<" stands at i; -1 for none.
inline qsizetype serverCodeEnd(QStringView s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i] != u'<' || (s[i + 1] != u'?' && s[i + 1] != u'%'))
        return -1;
    const QChar mark = s[i + 1];
    for (qsizetype j = i + 2; j + 1 < s.size(); ++j) {
        if (s[j] == mark && s[j + 1] == u'>')
            return j + 2;
    }
    return -1;
}

// The element whose "<" stands at open ("<a ...>" or "</a ...>").
inline Tag readTag(QStringView s, qsizetype open)
{
    enum State {
        TagName, BeforeName, Name, AfterName, BeforeValue, DoubleQuoted, SingleQuoted, Unquoted, AfterQuoted,
        SelfClosing
    };
    Tag tag;
    qsizetype i = open + 1;
    if (i < s.size() && s[i] == u'/') {
        tag.name = QStringLiteral("/");
        ++i;
    }
    State state = TagName;
    auto startAttribute = [&](QString name) { tag.attributes.append(Attribute{std::move(name), std::nullopt, QChar()}); };
    auto current = [&]() -> Attribute& { return tag.attributes.last(); };
    qsizetype quoteAt = -1;
    while (i < s.size()) {
        const QChar c = s[i];
        const qsizetype code = serverCodeEnd(s, i);
        const QString codeText = code > 0 ? s.mid(i, code - i).toString() : QString();
        switch (state) {
        case TagName:
            if (code > 0) {
                tag.name += codeText;
                i = code;
                continue;
            }
            if (blank(c))
                state = BeforeName;
            else if (c == u'/')
                state = SelfClosing;
            else if (c == u'>') {
                tag.end = i + 1;
                return tag;
            } else
                tag.name += c;
            ++i;
            continue;
        case BeforeName:
        case AfterName:
            if (code > 0) {
                startAttribute(codeText);
                state = BeforeName;
                i = code;
                continue;
            }
            if (blank(c)) {
                ++i;
                continue;
            }
            if (c == u'/') {
                state = SelfClosing;
                ++i;
                continue;
            }
            if (c == u'>') {
                tag.end = i + 1;
                return tag;
            }
            if (state == AfterName && c == u'=') {
                state = BeforeValue;
                ++i;
                continue;
            }
            startAttribute(QString(c)); // "=" too may begin a name
            state = Name;
            ++i;
            continue;
        case Name:
            if (code > 0) {
                current().name += codeText;
                i = code;
                continue;
            }
            if (blank(c) || c == u'/' || c == u'>') {
                state = AfterName;
                continue; // reconsume
            }
            if (c == u'=')
                state = BeforeValue;
            else
                current().name += c;
            ++i;
            continue;
        case BeforeValue:
            if (blank(c)) {
                ++i;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                current().value = QString();
                current().quote = c;
                quoteAt = i;
                state = c == u'"' ? DoubleQuoted : SingleQuoted;
                ++i;
                continue;
            }
            if (c == u'>') {
                current().value = QString();
                tag.end = i + 1;
                return tag;
            }
            current().value = QString();
            state = Unquoted;
            continue; // reconsume
        case DoubleQuoted:
        case SingleQuoted:
            if (code > 0) {
                *current().value += codeText;
                i = code;
                continue;
            }
            if (c == current().quote)
                state = AfterQuoted;
            else
                *current().value += c;
            ++i;
            continue;
        case Unquoted:
            if (code > 0) {
                *current().value += codeText;
                i = code;
                continue;
            }
            if (blank(c))
                state = BeforeName;
            else if (c == u'>') {
                tag.end = i + 1;
                return tag;
            } else
                *current().value += c;
            ++i;
            continue;
        case AfterQuoted:
            if (blank(c)) {
                state = BeforeName;
                ++i;
            } else if (c == u'/') {
                state = SelfClosing;
                ++i;
            } else if (c == u'>') {
                tag.end = i + 1;
                return tag;
            } else
                state = BeforeName; // reconsume
            continue;
        case SelfClosing:
            if (c == u'>') {
                tag.selfClosing = true;
                tag.end = i + 1;
                return tag;
            }
            state = BeforeName; // reconsume
            continue;
        }
    }
    if (state == DoubleQuoted || state == SingleQuoted)
        tag.openQuote = quoteAt;
    return tag;
}

// Whether the "<" at i begins markup: "<" + ASCII letter, "</" + ASCII
// letter, "<!", "<?", and this program's "<%".
inline bool opensMarkup(QStringView s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i] != u'<')
        return false;
    const QChar next = s[i + 1];
    if (next == u'/')
        return i + 2 < s.size() && asciiLetter(s[i + 2]);
    return asciiLetter(next) || next == u'!' || next == u'?' || next == u'%';
}

// Where the markup that begins at i ends: past its ">" (or its "-->",
// "]]>", "?>", "%>"); the text's size when nothing ends it. Comments end as
// the tokenizer ends them ("<!-->" and "<!--->" are whole, "--!>" ends one
// too), other "<!" at their first ">"; CDATA sections and server code are
// this program's units.
inline qsizetype markupEnd(QStringView s, qsizetype i)
{
    const QStringView rest = s.mid(i);
    auto past = [&](QStringView mark, qsizetype from) {
        const qsizetype at = s.indexOf(mark, from);
        return at < 0 ? s.size() : at + mark.size();
    };
    if (rest.startsWith(u"<!--")) {
        if (rest.startsWith(u"<!-->"))
            return i + 5;
        if (rest.startsWith(u"<!--->"))
            return i + 6;
        for (qsizetype j = i + 4; j < s.size(); ++j) {
            if (s.mid(j).startsWith(u"-->"))
                return j + 3;
            if (s.mid(j).startsWith(u"--!>"))
                return j + 4;
        }
        return s.size();
    }
    if (rest.startsWith(u"<![CDATA[", Qt::CaseInsensitive))
        return past(u"]]>", i + 9);
    if (rest.startsWith(u"<!"))
        return past(u">", i + 2);
    if (rest.startsWith(u"<?") || rest.startsWith(u"<%")) {
        const qsizetype end = serverCodeEnd(s, i);
        return end < 0 ? s.size() : end;
    }
    const Tag tag = readTag(s, i);
    if (tag.end < 0 && tag.openQuote >= 0) {
        // This program's reading: a quote nothing closes runs to the first
        // ">" after it, which ends the tag.
        const qsizetype gt = s.indexOf(u'>', tag.openQuote + 1);
        return gt < 0 ? s.size() : gt + 1;
    }
    return tag.end < 0 ? s.size() : tag.end;
}

// The name in ASCII lower case, as the tokenizer keeps it ("ſ" stays).
inline QString asciiLower(QStringView name)
{
    QString lower = name.toString();
    for (QChar& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    }
    return lower;
}

// How the content of an element of that (lower-case) name is read.
enum class Content { Markup, ScriptData, RawText, Plaintext };

inline Content contentOf(const QString& lower)
{
    if (lower == u"script")
        return Content::ScriptData;
    if (lower == u"plaintext")
        return Content::Plaintext;
    for (const char16_t* name : {u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"textarea", u"title"}) {
        if (lower == QStringView(name))
            return Content::RawText;
    }
    return Content::Markup;
}

// Where the text of an element named lower, which begins at from, ends: the
// "<" of its end tag, or the text's size. The tokenizer's states one at a
// time; a unit of server code that something closes is one character that
// is none of "<", "-", ">", "/", a blank or a letter. An end tag name that
// the text's end cuts off ("</script" and no more) ends the text.
inline qsizetype contentEnd(QStringView s, qsizetype from, const QString& lower)
{
    enum State {
        Data, LessThan, EndTagOpen, EndTagName,
        EscapeStart, EscapeStartDash, Escaped, EscapedDash, EscapedDashDash, EscapedLessThan, EscapedEndTagOpen,
        EscapedEndTagName, DoubleEscapeStart, DoubleEscaped, DoubleEscapedDash, DoubleEscapedDashDash,
        DoubleEscapedLessThan, DoubleEscapeEnd
    };
    const Content content = contentOf(lower);
    if (content == Content::Markup)
        return from;
    if (content == Content::Plaintext)
        return s.size();
    const bool script = content == Content::ScriptData;
    State state = Data;
    QString buffer;     // letters of a name being read
    qsizetype lt = -1;  // the "<" of an end tag being read
    for (qsizetype i = from; i <= s.size();) {
        if (i == s.size()) {
            if ((state == EndTagName || state == EscapedEndTagName) && buffer == lower)
                return lt;
            return s.size();
        }
        const qsizetype code = serverCodeEnd(s, i);
        const QChar c = code > 0 ? QChar(u'#') : s[i];
        const qsizetype next = code > 0 ? code : i + 1;
        const bool letter = asciiLetter(c);
        const bool ends = blank(c) || c == u'/' || c == u'>';
        switch (state) {
        case Data:
            if (c == u'<') {
                state = LessThan;
                lt = i;
            }
            break;
        case LessThan:
            if (c == u'/') {
                state = EndTagOpen;
            } else if (c == u'!' && script) {
                state = EscapeStart;
            } else {
                state = Data;
                continue; // reconsume
            }
            break;
        case EndTagOpen:
        case EscapedEndTagOpen:
            if (letter) {
                buffer.clear();
                state = state == EndTagOpen ? EndTagName : EscapedEndTagName;
                continue;
            }
            state = state == EndTagOpen ? Data : Escaped;
            continue;
        case EndTagName:
        case EscapedEndTagName:
            if (letter) {
                buffer += asciiLower(QString(c));
                break;
            }
            if (ends && buffer == lower)
                return lt;
            state = state == EndTagName ? Data : Escaped;
            continue;
        case EscapeStart:
        case EscapeStartDash:
            // "<!" and two "-", one at a time.
            if (c == u'-') {
                state = state == EscapeStart ? EscapeStartDash : EscapedDashDash;
                break;
            }
            state = Data;
            continue;
        case Escaped:
        case EscapedDash:
        case EscapedDashDash:
        case DoubleEscaped:
        case DoubleEscapedDash:
        case DoubleEscapedDashDash: {
            // The same three states in either part: "-->" leaves both.
            const bool inDouble = state == DoubleEscaped || state == DoubleEscapedDash || state == DoubleEscapedDashDash;
            const State base = inDouble ? DoubleEscaped : Escaped;
            const State dashDash = inDouble ? DoubleEscapedDashDash : EscapedDashDash;
            if (c == u'-') {
                state = state == base ? (inDouble ? DoubleEscapedDash : EscapedDash) : dashDash;
            } else if (c == u'<') {
                state = inDouble ? DoubleEscapedLessThan : EscapedLessThan;
                lt = i;
            } else {
                state = c == u'>' && state == dashDash ? Data : base;
            }
            break;
        }
        case EscapedLessThan:
            if (c == u'/') {
                state = EscapedEndTagOpen;
                break;
            }
            if (letter) {
                buffer.clear();
                state = DoubleEscapeStart;
                continue;
            }
            state = Escaped;
            continue;
        case DoubleEscapeStart:
        case DoubleEscapeEnd: {
            // Mirror states: "script" and a blank, "/" or ">" cross from one
            // part to the other.
            const State from = state == DoubleEscapeStart ? Escaped : DoubleEscaped;
            const State to = state == DoubleEscapeStart ? DoubleEscaped : Escaped;
            if (ends) {
                state = buffer == u"script" ? to : from;
                break;
            }
            if (letter) {
                buffer += asciiLower(QString(c));
                break;
            }
            state = from;
            continue;
        }
        case DoubleEscapedLessThan:
            if (c == u'/') {
                buffer.clear();
                state = DoubleEscapeEnd;
                break;
            }
            state = DoubleEscaped;
            continue;
        }
        i = next;
    }
    return s.size();
}

// Every piece of markup of a page read from its start: [open, end) each.
// The text of a script, style, xmp, iframe, noembed, noframes, textarea or
// title element, and all after plaintext, holds none.
inline QList<std::pair<qsizetype, qsizetype>> markupOfPage(QStringView s)
{
    QList<std::pair<qsizetype, qsizetype>> all;
    for (qsizetype i = s.indexOf(u'<'); i >= 0 && i < s.size();) {
        if (!opensMarkup(s, i)) {
            i = s.indexOf(u'<', i + 1);
            continue;
        }
        qsizetype end = markupEnd(s, i);
        all.append({i, end});
        if (end < s.size() && asciiLetter(s[i + 1]))
            end = contentEnd(s, end, asciiLower(readTag(s, i).name));
        i = s.indexOf(u'<', end);
    }
    return all;
}

} // namespace tagstates
