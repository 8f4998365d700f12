#include "RtfConvert.h"

#include "RtfCodePages.h"
#include "RtfLists.h"
#include "RtfScan.h"

#include "model/HtmlText.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace tw::rtf {

namespace {

// Raised inside a conversion and caught at its entry; never leaves convert().
struct Failure {
    int number;
    const char* description;
};

[[noreturn]] void fail(int number)
{
    switch (number) {
    case ErrInvalidCall:
        throw Failure{number, "Invalid procedure call or argument"};
    case ErrOverflow:
        throw Failure{number, "Overflow"};
    case ErrSubscript:
        throw Failure{number, "Subscript out of range"};
    case ErrTypeMismatch:
        throw Failure{number, "Type mismatch"};
    default:
        throw Failure{ErrStringSpace, "Out of string space"};
    }
}

const QString kCrLf = QStringLiteral("\r\n");

bool isSpecial(QChar c)
{
    return c == u'\\' || isBrace(c);
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The characters the control symbols stand for; 0 for the symbols that are
// no character ("\*", "\:", "\|", and "\-", a place the writer may break a
// word, which a page does not need).
char32_t symbolCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        return c.unicode();
    case u'~':
        return 0x00A0;   // no-break space
    case u'_':
        return 0x2011;   // no-break hyphen
    default:
        return 0;
    }
}

bool isSymbol(QChar c)
{
    return c == u'*' || c == u':' || c == u'|' || c == u'-' || symbolCharacter(c) != 0;
}

// The control words that stand for one character; 0 for every other word.
char32_t wordCharacter(QStringView word)
{
    static const struct {
        const char16_t* word;
        char32_t c;
    } words[] = {
        {u"\\tab", 0x0009},       {u"\\lquote", 0x2018},  {u"\\rquote", 0x2019},
        {u"\\ldblquote", 0x201C}, {u"\\rdblquote", 0x201D}, {u"\\endash", 0x2013},
        {u"\\emdash", 0x2014},    {u"\\bullet", 0x2022},  {u"\\emspace", 0x2003},
        {u"\\enspace", 0x2002},
    };
    for (const auto& w : words)
        if (word == QStringView(w.word))
            return w.c;
    return 0;
}

// A printed character that is no part of a control word ends it and is
// text: "\i(n.m.)" is "\i" and "(n.m.)". A letter after the number, a tab
// and the like still run on, as they always have.
bool endsControlWord(QChar c)
{
    return c > u' ' && c != u'-' && !isLetter(c) && !isDigit(c) && !isSpecial(c);
}

// At a backslash: the length of a control symbol, or of "\uN" (its
// delimiting blank, which the token does not hold, in `delimiter`), or 0.
qsizetype escapeLength(QStringView line, qsizetype* delimiter)
{
    *delimiter = 0;
    if (line.size() < 2 || line[0] != u'\\')
        return 0;
    const QChar c = line[1];
    if (c == u'\'') {
        qsizetype n = 2;
        while (n < 4 && n < line.size() && hexValue(line[n]) >= 0)
            ++n;
        return n;
    }
    if (isSymbol(c))
        return 2;
    if (c != u'u')
        return 0;
    qsizetype n = 2;
    if (n < line.size() && line[n] == u'-')
        ++n;
    if (n == line.size() || !isDigit(line[n]))
        return 0;
    while (n < line.size() && isDigit(line[n]))
        ++n;
    if (n < line.size() && line[n] == u' ')
        *delimiter = 1;
    return n;
}

// One colour component: the character right after the keyword, which must be
// a digit, then each of the next two when it is a digit, as hexadecimal.
QString colourComponent(const QString& group, qsizetype at)
{
    if (at >= group.size() || !isDigit(group[at]))
        fail(ErrTypeMismatch);
    int value = group[at].unicode() - u'0';
    for (qsizetype k = at + 1; k <= at + 2 && k < group.size(); ++k)
        if (isDigit(group[k]))
            value = value * 10 + (group[k].unicode() - u'0');
    QString hex = QString::number(value, 16).toUpper();
    if (hex.size() == 1)
        hex.prepend(u'0');
    return hex;
}

// Destinations this converter reads even when marked "{\*": a field's
// result (AbiWord marks every link and contents entry so), a nested
// table's properties, which hold the end of its row, and footnotes and
// endnotes (LibreOffice marks them), which come out where they stand.
bool isReadDestination(QStringView word)
{
    return word == u"fldrslt" || word == u"nesttableprops" || word == u"footnote";
}

// Groups no reader shows: tables and document data, pictures, bookmarks and
// field instructions (a field's result is ordinary text and stays).
bool isHiddenDestination(QStringView word)
{
    static const char16_t* const words[] = {
        u"fonttbl", u"colortbl", u"stylesheet", u"info", u"listtable", u"listoverridetable", u"revtbl",
        u"rsidtbl", u"filetbl", u"generator", u"pict", u"nonshppict", u"fldinst", u"bkmkstart", u"bkmkend",
        u"xe", u"tc", u"pgdsctbl", u"latentstyles", u"themedata", u"colorschememapping", u"datastore",
        u"xmlnstbl"};
    for (const char16_t* w : words)
        if (word == QStringView(w))
            return true;
    return false;
}

// Follows text as it is appended, one character at a time, to tell whether
// it ends with a control word that nothing has ended yet or with a backslash
// that escapes nothing yet. Read forwards, each piece is looked at once.
class ControlWordTail {
public:
    void feed(QStringView piece)
    {
        for (QChar c : piece)
            m_state = next(m_state, c);
    }
    bool endsWithWord() const { return m_state == State::Letters || m_state == State::Digits; }
    bool endsWithBackslash() const { return m_state == State::Backslash; }

private:
    enum class State { Text, Backslash, Letters, Minus, Digits };

    static State next(State state, QChar c)
    {
        if (state == State::Backslash)   // the escaped character, or a word's first letter
            return isLetter(c) ? State::Letters : State::Text;
        if (c == u'\\')
            return State::Backslash;
        switch (state) {
        case State::Letters:
            if (isLetter(c))
                return State::Letters;
            if (c == u'-')
                return State::Minus;   // part of the word only when a digit follows
            [[fallthrough]];
        case State::Minus:
        case State::Digits:
            return isDigit(c) ? State::Digits : State::Text;
        default:
            return State::Text;
        }
    }

    State m_state = State::Text;
};

bool endsWithControlWord(QStringView text)
{
    ControlWordTail tail;
    tail.feed(text);
    return tail.endsWithWord();
}

// A group cut out of the text ended a control word right before it, as "{"
// does; a blank, the word's delimiter, does that in its place, else
// "\b{...}Title" would read as the word "\bTitle".
const QString kWordDelimiter = QStringLiteral(" ");

qsizetype skipLineBreaks(QStringView text, qsizetype at)
{
    while (at < text.size() && isLineBreak(text[at]))
        ++at;
    return at;
}

// Whether the group opening at `open` is one a reader leaves out: marked
// "{\*" (ignorable) with a destination this converter does not read, or a
// hidden destination.
bool groupIsHidden(QStringView text, qsizetype open)
{
    const qsizetype at = skipLineBreaks(text, open + 1);
    if (at + 1 < text.size() && text[at] == u'\\' && text[at + 1] == u'*')
        return !isReadDestination(controlWordAt(text, skipLineBreaks(text, at + 2)));
    return isHiddenDestination(controlWordAt(text, at));
}

// The text without the groups a reader leaves out, in one pass.
QString withoutHiddenGroups(const QString& text)
{
    const QStringView view(text);
    QString out;
    qsizetype from = 0;
    qsizetype wordEnd = -1;   // where the last control word ended
    for (qsizetype k = 0; k < view.size(); ++k) {
        const QChar c = view[k];
        if (c == u'\\') {
            wordEnd = controlWordEnd(view, k);
            k = wordEnd < 0 ? k + 1 : wordEnd - 1;
        } else if (c == u'{' && groupIsHidden(view, k)) {
            out += view.mid(from, k - from);
            if (wordEnd == k)
                out += kWordDelimiter;
            from = groupEnd(view, k);
            k = from - 1;
        }
    }
    if (from == 0)
        return text;
    out += view.mid(from);
    return out;
}

// Line breaks in the source are no text: the text on either side of them is
// one. A break that ends a control word leaves a blank in its place, the
// word's delimiter; one after a lone backslash is a paragraph, as "\par".
// Each line is read once, so wrapped lines cost no more than their length.
QString withoutLineBreaks(const QString& text)
{
    const QStringView view(text);
    QString out;
    ControlWordTail tail;
    qsizetype from = 0;
    for (qsizetype k = 0; k < view.size(); ++k) {
        if (!isLineBreak(view[k]))
            continue;
        const QStringView line = view.mid(from, k - from);
        out += line;
        tail.feed(line);
        while (k + 1 < view.size() && isLineBreak(view[k + 1]))
            ++k;
        from = k + 1;
        const QStringView delimiter = tail.endsWithWord()        ? QStringView(kWordDelimiter)
                                      : tail.endsWithBackslash() ? QStringView(u"par ")
                                                                 : QStringView();
        out += delimiter;
        tail.feed(delimiter);
    }
    if (from == 0)
        return text;
    out += view.mid(from);
    return out;
}

} // namespace

// ---------------------------------------------------------------- text pieces

QStringView Converter::trimBreaks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    for (;;) {
        const qsizetype before = text.size();
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.startsWith(u'\r'))
            text = text.mid(1);
        if (text.endsWith(u'\n'))
            text.chop(1);
        if (text.startsWith(u'\n'))
            text = text.mid(1);
        if (text.size() == before)
            return text;
    }
}

QStringView Converter::nextToken(QStringView& line)
{
    if (line.isEmpty())
        return line;
    if (line.front() == u'}') {
        const QStringView token = line.left(1);
        line = line.mid(1);
        return token;
    }
    qsizetype delimiter = 0;
    if (const qsizetype length = escapeLength(line, &delimiter); length > 0) {
        const QStringView token = line.left(length);
        line = line.mid(length + delimiter);
        return token;
    }
    QStringView candidate;
    bool control = false;
    const qsizetype n = line.size();
    for (qsizetype i = 1;; ++i) {   // i counts characters from 1
        if (i == n) {
            candidate = line;
            line = QStringView();
            break;
        }
        const QChar c = line[i - 1];
        if (isSpecial(c)) {
            if (c == u'\\' && i == 1)
                control = true;
            // A brace followed by a backslash runs on; a backslash always
            // starts a token of its own.
            if (i > 1 && (c == u'\\' || line[i] != u'\\')) {
                candidate = line.left(i - 1);
                line = line.mid(i - 1);
                break;
            }
        } else if (control && (c == u' ' || (i > 2 && endsControlWord(c)))) {
            candidate = line.left(i - 1);
            line = line.mid(i - 1);
            break;
        }
    }
    while (!candidate.isEmpty() && isBrace(candidate.back()))
        candidate.chop(1);
    while (!candidate.isEmpty() && isBrace(candidate.front()))
        candidate = candidate.mid(1);
    if (line.startsWith(u' '))
        line = line.mid(1);
    return candidate;
}

QString Converter::replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty() || text.isEmpty())
        return text;
    qsizetype found = text.indexOf(search);
    if (found < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (found >= 0) {
        out += QStringView(text).mid(from, found - from);
        out += replacement;
        from = found + search.size();
        found = text.indexOf(search, from);
    }
    out += QStringView(text).mid(from);
    return out;
}

// ---------------------------------------------------------------- header groups

// Cuts the brace group around the keyword at the 1-based position out of the
// text and answers it. The outermost "{" of the text is never cut, and an
// unclosed group ends before the text's last character.
QString Converter::extractGroup(QString& text, qsizetype position1)
{
    const qsizetype length = text.size();
    qsizetype s = position1;
    qsizetype depth = 1;
    while (depth > 0) {
        --s;
        if (s <= 0)
            break;   // would count down to nothing; s ends at 1 below
        const QChar c = text[s - 1];
        if (c == u'}')
            ++depth;
        else if (c == u'{')
            --depth;
    }
    s = qMax<qsizetype>(s - 1, 1);

    qsizetype e = position1;
    depth = 1;
    while (depth > 0) {
        ++e;
        if (e >= length)
            break;   // e ends at the text's length below
        const QChar c = text[e - 1];
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
    }
    e = qMin(e + 1, length);

    const QString group = text.mid(s, e - s - 1);
    text.replace(s, e - 1 - s, endsWithControlWord(QStringView(text).left(s)) ? kWordDelimiter : QString());
    text = replaceAll(text, QStringLiteral("\r\n\r\n"), kCrLf);
    return group;
}

void Converter::readColourTable(const QString& group)
{
    m_colourTable.clear();
    m_colourTableExists = true;
    const qsizetype a = group.indexOf(QLatin1String("\\colortbl"));
    if (a < 0)
        return;
    const qsizetype z = group.indexOf(QLatin1String(";}"), a);
    if (z < 0)
        return;
    qsizetype r = group.indexOf(QLatin1String("\\red"), a);
    while (r >= 0 && r <= z) {
        const QString red = colourComponent(group, r + 4);
        const qsizetype g = group.indexOf(QLatin1String("\\green"), r);
        if (g < 0)
            fail(ErrInvalidCall);
        const QString green = colourComponent(group, g + 6);
        const qsizetype b = group.indexOf(QLatin1String("\\blue"), g);
        if (b < 0)
            fail(ErrInvalidCall);
        const QString blue = colourComponent(group, b + 5);
        m_colourTable.append(red + green + blue);
        r = group.indexOf(QLatin1String("\\red"), b);
    }
}

// The names are not used; only an entry without its ";" fails.
void Converter::readFontTable(const QString& group)
{
    const qsizetype a = group.indexOf(QLatin1String("\\fonttbl"));
    if (a < 0 || group.indexOf(QLatin1String(";}}"), a) < 0)
        return;
    qsizetype p = group.indexOf(QLatin1String("\\f0"), a);
    // Entries only move forward, so the first blank and ";" after an entry
    // found for an earlier one still hold: each is searched for once.
    qsizetype blank = -1;
    qsizetype semicolon = -1;
    for (qint64 k = 1; p >= 0; ++k) {
        if (blank < p)
            blank = group.indexOf(u' ', p);
        if (blank < 0)
            fail(ErrInvalidCall);
        if (semicolon < blank)
            semicolon = group.indexOf(u';', blank);
        if (semicolon < 0)
            fail(ErrInvalidCall);
        p = group.indexOf(QLatin1String("\\f") + QString::number(k), p + 1);
    }
}

// Which entries of the font table are symbol fonts, by name. An entry is
// "\fN", its words, then its name up to ";"; a group inside it (a panose
// number, an alternative name) is no part of the name.
void Converter::readFonts(QStringView group)
{
    m_symbolFonts.clear();
    m_fontCodePages.clear();
    int depth = 0;
    int entryDepth = -1;   // of the entry whose name is being read
    int number = 0;
    int codePage = 0;      // of the entry's character set or "\cpgN"
    QString name;
    for (qsizetype k = 0; k < group.size(); ++k) {
        const QChar c = group[k];
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth-- == entryDepth)
                entryDepth = -1;   // the entry ended without a name
        } else if (c == u'\\') {
            const qsizetype end = controlWordEnd(group, k);
            if (end < 0) {
                ++k;   // a control symbol
                continue;
            }
            int n = 0;
            const QStringView word = controlWordAt(group, k);
            const QStringView parameter = group.mid(k + 1 + word.size(), end - k - 1 - word.size());
            if (word == u"f" && readNumber(parameter, &n) == Number::Ok) {
                number = n;
                entryDepth = depth;
                codePage = 0;
                name.clear();
            } else if (depth == entryDepth && word == u"fcharset" && readNumber(parameter, &n) == Number::Ok) {
                if (codePage == 0)
                    codePage = charsetCodePage(n);
            } else if (depth == entryDepth && word == u"cpg" && readNumber(parameter, &n) == Number::Ok) {
                codePage = n;
            }
            k = end < group.size() && group[end] == u' ' ? end : end - 1;
        } else if (depth == entryDepth) {
            if (c == u';') {
                if (codePage > 0)
                    m_fontCodePages.insert(number, codePage);
                if (const SymbolFont font = symbolFontNamed(QStringView(name).trimmed()); font != SymbolFont::None)
                    m_symbolFonts.insert(number, font);
                entryDepth = -1;
            } else {
                name += c;
            }
        }
    }
}

// ---------------------------------------------------------------- tag lists

QString Converter::tagCase(const QString& tag) const
{
    return m_upper ? tag.toUpper() : tag.toLower();
}

void Converter::resetCodes()
{
    m_codes.clear();
    m_nextCodes.clear();
}

void Converter::resetFontState()
{
    m_fontTag.clear();
    m_alignTag.clear();
    m_curColour.clear();
    m_curSize.clear();
    m_curSizeNum = 0;
}

void Converter::queuePair(const QString& close, const QString& open)
{
    queueCased(tagCase(close), tagCase(open), m_groupStack.size());
}

void Converter::queueCased(const QString& close, const QString& open, qsizetype depth)
{
    if (close.isEmpty() || m_codes.size() + m_nextCodes.size() >= kMaxFormats)
        return;
    m_nextCodes.append({close, open, depth});
}

bool Converter::isNextCode(const QString& cased) const
{
    for (const Pair& p : m_nextCodes)
        if (p.close == cased)
            return true;
    return false;
}

bool Converter::isOpenCode(const QString& cased) const
{
    for (const Pair& p : m_codes)
        if (p.close == cased && !p.open.isEmpty())
            return true;
    return false;
}

void Converter::closeCode(const QString& cased)
{
    qsizetype j = m_codes.size() - 1;
    while (j >= 0 && m_codes[j].close != cased)
        --j;
    if (j < 0)
        return;
    m_codes[j].open.clear();
    for (qsizetype k = j + 1; k < m_codes.size(); ++k) {
        queueCased(m_codes[k].close, m_codes[k].open, m_codes[k].depth);
        m_codes[k].open.clear();
    }
}

void Converter::dropNextCode(const QString& cased)
{
    for (qsizetype k = 0; k < m_nextCodes.size(); ++k)
        if (m_nextCodes[k].close == cased) {
            m_nextCodes.removeAt(k);
            return;
        }
}

void Converter::replaceNextBegCode(const QString& cased, const QString& open)
{
    for (Pair& p : m_nextCodes)
        if (p.close == cased) {
            p.open = tagCase(open);
            return;
        }
}

void Converter::mergeNextCodes()
{
    if (m_nextCodes.isEmpty())
        return;
    m_codes.append(m_nextCodes);
    m_nextCodes.clear();
}

QString Converter::joinCodes() const
{
    QString out;
    for (qsizetype k = m_codes.size() - 1; k >= 0; --k)
        out += m_codes[k].close;
    return out;
}

QString Converter::joinBegCodes() const
{
    QString out;
    for (const Pair& p : m_codes)
        out += p.open;
    return out;
}

void Converter::compactCodes()
{
    m_codes.removeIf([](const Pair& p) { return p.open.isEmpty(); });
}

QString Converter::buildFontTag(const QString& colour, const QString& size)
{
    QString tag = QStringLiteral("<font");
    if (!colour.isEmpty())
        tag += QStringLiteral(" color=\"") + colour + u'"';
    if (!size.isEmpty() && size != u"2")
        tag += QStringLiteral(" size=") + size;
    return tag + u'>';
}

// ---------------------------------------------------------------- tokens

void Converter::switchOn(const QString& close, const QString& open)
{
    const QString cased = tagCase(close);
    if (!m_codes.isEmpty() && m_codes.last().close == cased && !m_codes.last().open.isEmpty())
        return;
    queuePair(close, open);
}

void Converter::switchOff(const QString& close)
{
    const QString cased = tagCase(close);
    if (isOpenCode(cased))
        closeCode(cased);
    else if (isNextCode(cased))
        dropNextCode(cased);
}

void Converter::fontUpdate()
{
    m_fontTag = buildFontTag(m_curColour, m_curSize);
    const QString close = tagCase(QStringLiteral("</font>"));
    if (isNextCode(close)) {
        replaceNextBegCode(close, m_fontTag);
    } else if (isOpenCode(close)) {
        queuePair(close, m_fontTag);
        closeCode(close);
    } else {
        queuePair(close, m_fontTag);
    }
}

void Converter::alignment(const QString& word)
{
    const QString close = tagCase(QStringLiteral("</td></tr></table>"));
    const bool queued = isNextCode(close);
    if (!queued)
        m_alignTag = QStringLiteral("<table width=100%><tr><td align=\"") + word + QStringLiteral("\">");
    if (queued) {
        replaceNextBegCode(close, m_alignTag);
    } else if (isOpenCode(close)) {
        queuePair(close, m_alignTag);
        closeCode(close);
    } else {
        queuePair(close, m_alignTag);
    }
}

void Converter::closeAll()
{
    for (Pair& p : m_codes)
        p.open.clear();
    resetFontState();
}

void Converter::checkOutputSize()
{
    if (m_htmlOut.size() + m_pendingBreaks.size() > m_outputLimit)
        fail(ErrStringSpace);
}

void Converter::whitespaceRun(QStringView run)
{
    if (m_lineStart) {
        for (qsizetype k = 0; k < run.size(); ++k)
            m_htmlOut += QLatin1String("&nbsp;");
    } else {
        m_htmlOut += run;
    }
    checkOutputSize();
}

void Converter::textRun(QStringView run)
{
    m_pendingClose += joinCodes();
    mergeNextCodes();
    m_pendingOpen = joinBegCodes();
    compactCodes();
    m_htmlOut += m_pendingClose;
    m_pendingClose.clear();
    m_htmlOut += m_pendingBreaks;
    m_pendingBreaks.clear();
    m_htmlOut += m_pendingOpen;
    m_htmlOut += escapedText(run);
    m_pendingOpen.clear();
    m_lineStart = false;
    checkOutputSize();
}

void Converter::controlToken(QStringView t)
{
    if (t == u"}") {
        closeAll();
        return;
    }
    const QStringView head = t.left(2);
    int n = 0;
    if (head == u"\\a") {
        if (t.startsWith(u"\\ansicpg") && readNumber(t.mid(8), &n) == Number::Ok)
            m_codePage = n;
        else if (t.startsWith(u"\\af") && readNumber(t.mid(3), &n) == Number::Ok)
            m_altFont = n;
    } else if (head == u"\\b") {
        if (t == u"\\b")
            switchOn(QStringLiteral("</b>"), QStringLiteral("<b>"));
        else if (t == u"\\b0")
            switchOff(QStringLiteral("</b>"));
    } else if (head == u"\\c") {
        if (t == u"\\cell") {
            m_cellEnded = true;
        } else if (t == u"\\column") {
            lineBreak();
        } else if (t == u"\\cf0") {
            switchOff(QStringLiteral("</font>"));
        } else if (t.startsWith(u"\\cf")) {
            const Number kind = readNumber(t.mid(3), &n);
            if (kind == Number::Overflow)
                fail(ErrOverflow);
            if (kind == Number::None)
                return;
            if (!m_colourTableExists) {
                if (n != 0)
                    fail(ErrSubscript);
            } else if (n >= 1 && n <= m_colourTable.size()) {
                m_curColour = u'#' + m_colourTable.at(n - 1);
            }
            if (m_curColour != u"#")
                fontUpdate();
        }
    } else if (head == u"\\d") {
        if (t.startsWith(u"\\deff") && readNumber(t.mid(5), &n) == Number::Ok)
            m_defaultFont = m_font = n;
    } else if (head == u"\\f") {
        if (readNumber(t.mid(2), &n) == Number::Ok) {
            m_font = n;
        } else if (t == u"\\footnote") {
            startNote();
        } else if (t == u"\\ftnalt") {
            m_noteIsEndnote = m_noteIsEndnote || m_noteLabelOwed;
        } else if (t.startsWith(u"\\fs")) {
            const Number kind = readNumber(t.mid(3), &n);
            if (kind == Number::Overflow)
                fail(ErrOverflow);
            if (kind == Number::None)
                return;
            m_curSizeNum = qBound(1, n / 6, 8);
            m_curSize = QString::number(m_curSizeNum);
            if (m_curSize != u"2")
                fontUpdate();
        }
    } else if (head == u"\\i") {
        if (t == u"\\i")
            switchOn(QStringLiteral("</i>"), QStringLiteral("<i>"));
        else if (t == u"\\i0")
            switchOff(QStringLiteral("</i>"));
    } else if (head == u"\\l") {
        if (t == u"\\line")
            lineBreak();
    } else if (head == u"\\n") {
        if (t == u"\\nestcell")
            m_cellEnded = true;
        else if (t == u"\\nestrow")
            endRow();
    } else if (head == u"\\p") {
        if (t == u"\\par" || t == u"\\page") {
            lineBreak();
        } else if (t == u"\\pard") {
            closeAll();
        } else if (t == u"\\plain") {
            closeAll();
            m_font = m_defaultFont;
            m_altFont = -1;
        } else if (t == u"\\pntxta" || t == u"\\pntxtb") {
            m_skipCount = 1;
        }
    } else if (head == u"\\r") {
        if (t == u"\\row")
            endRow();
    } else if (head == u"\\q") {
        if (t == u"\\qc")
            alignment(QStringLiteral("center"));
        else if (t == u"\\qr")
            alignment(QStringLiteral("right"));
    } else if (head == u"\\s") {
        if (t == u"\\sect")
            lineBreak();
    } else if (head == u"\\u") {
        if (t == u"\\ul")
            switchOn(QStringLiteral("</u>"), QStringLiteral("<u>"));
        else if (t == u"\\ulnone")
            switchOff(QStringLiteral("</u>"));
    }
    // "\pnlvlblt" and every other word do nothing.
}

void Converter::lineBreak()
{
    if (m_openNotes > 0) {
        m_noteBreakOwed = !m_noteLabelOwed;
        return;
    }
    m_pendingBreaks += tagCase(QStringLiteral("<br>")) + m_lineEnd;
    m_lineStart = true;
    checkOutputSize();
}

// The last cell of a row is followed by nothing but the break.
void Converter::endRow()
{
    m_cellEnded = false;
    lineBreak();
}

// A cell ended: a tab stands between it and what the row shows next.
void Converter::startNextCell()
{
    if (std::exchange(m_cellEnded, false))
        m_text += u'\t';
}

// The character of an escape token, appended to the text; false for every
// other token.
bool Converter::characterToken(QStringView t)
{
    if (t.size() < 2 || t[0] != u'\\')
        return false;
    if (t[1] == u'\'') {
        if (t.size() != 4)
            return false;
        const uchar byte = uchar(hexValue(t[2]) * 16 + hexValue(t[3]));
        const SymbolFont font = symbolFont(m_font);
        if (const char32_t c = isByteFont(font) ? symbolFontChar(font, byte) : 0)
            appendCharacter(c);
        else
            appendByte(byte);
        return true;
    }
    // An escaped backslash or brace may be the second byte of a pair.
    if (t.size() == 2 && m_leadPending && (t[1] == u'\\' || isBrace(t[1]))) {
        appendByte(uchar(t[1].unicode()));
        return true;
    }
    if (t.size() == 2) {
        const char32_t c = symbolCharacter(t[1]);
        if (c == 0 && t[1] != u'-')
            return false;
        appendCharacter(c);
        return true;
    }
    if (const char32_t c = wordCharacter(t)) {
        appendCharacter(c);
        return true;
    }
    // "\u" and a number; "\ul", "\uc1" and the like are words.
    if (t[1] != u'u' || (!isDigit(t[2]) && t[2] != u'-'))
        return false;
    // A signed 16-bit number: negative ones stand for 65536 more. Any other
    // number is no character, but its fallback is skipped all the same.
    int n = 0;
    const bool number = readNumber(t.mid(2), &n) == Number::Ok && n >= -32768 && n <= 0xFFFF;
    appendCharacter(number ? unicodeChar(char32_t(n < 0 ? n + 65536 : n)) : 0);
    m_fallbackLeft = m_unicodeSkip;
    return true;
}

// "\ucN" sets how many fallback characters follow each "\uN". It carries
// no text, so the halves of a pair on either side of it still meet.
bool Converter::unicodeSkipToken(QStringView t)
{
    int n = 0;
    if (!t.startsWith(u"\\uc") || readNumber(t.mid(3), &n) != Number::Ok)
        return false;
    if (n >= 0)
        m_unicodeSkip = n;
    return true;
}

SymbolFont Converter::symbolFont(int number) const
{
    return m_symbolFonts.value(number, SymbolFont::None);
}

// A "\uN" character as the font in force shows it. The symbol fonts' codes
// U+F020-U+F0FF mean nothing in any other font, so they take the associated
// font where the font itself is no symbol font (LibreOffice names the font
// of list text only so); in no symbol font they are a Windows-1252 byte.
char32_t Converter::unicodeChar(char32_t c) const
{
    const SymbolFont font = symbolFont(m_font);
    const SymbolFont alt = symbolFont(m_altFont);
    SymbolFont by = SymbolFont::None;
    if (c >= 0xF020 && c <= 0xF0FF) {
        by = isByteFont(font) ? font : isByteFont(alt) ? alt : SymbolFont::None;
        if (by == SymbolFont::None) {
            const char32_t byte = privateUseByteChar(c);
            return byte != 0 ? byte : c;
        }
    } else if (c >= 0xE000 && c <= 0xE0FF && (font == SymbolFont::OpenSymbol || alt == SymbolFont::OpenSymbol))
        by = SymbolFont::OpenSymbol;
    else if (c <= 0xFF && isByteFont(font))
        by = font;
    const char32_t shown = symbolFontChar(by, c);
    return shown != 0 ? shown : c;
}

// Text written in Symbol or Wingdings: its letters are the font's pictures.
QString Converter::symbolText(QStringView run) const
{
    const SymbolFont font = symbolFont(m_font);
    QString out;
    for (QChar c : run) {
        if (const char32_t shown = symbolFontChar(font, c.unicode()))
            out += QStringView(QChar::fromUcs4(shown));
        else
            out += c;
    }
    return out;
}

// The characters that stand in for a "\uN" character for readers without
// Unicode are skipped: a text token loses as many as are left, any control
// token counts as one.
QStringView Converter::skipFallback(QStringView token)
{
    if (isSpecial(token.front())) {
        --m_fallbackLeft;
        return {};
    }
    const qsizetype n = qMin<qsizetype>(m_fallbackLeft, token.size());
    m_fallbackLeft -= int(n);
    return token.mid(n);
}

// Braces around a token open and close groups: "\ucN" and the fonts hold
// within their group, and fallback characters end with a group. Formats
// asked for inside a group that no text took end with it, so they never
// reach text after it (a heading's bold its paragraph mark carries, say).
void Converter::groupBraces(QStringView span)
{
    for (QChar c : span) {
        if (c == u'{') {
            m_groupStack.append({m_unicodeSkip, m_font, m_altFont});
            m_fallbackLeft = 0;
        } else if (c == u'}') {
            if (!m_groupStack.isEmpty()) {
                const GroupState g = m_groupStack.takeLast();
                m_unicodeSkip = g.unicodeSkip;
                m_font = g.font;
                m_altFont = g.altFont;
                if (g.note)
                    endNote();
                // Text gathered in the group takes them first.
                const qsizetype depth = m_groupStack.size();
                const auto inGroup = [depth](const Pair& p) { return p.depth > depth; };
                if (std::any_of(m_nextCodes.cbegin(), m_nextCodes.cend(), inGroup)) {
                    flushText();
                    m_nextCodes.removeIf(inGroup);
                }
            }
            m_fallbackLeft = 0;
        }
    }
}

// A note's text waits for its first word: its label goes before that, and
// the blanks and tab that stand between a writer's note number and its
// words go. A break inside a note is a blank: the note stands in a line.
void Converter::startNote()
{
    if (m_groupStack.isEmpty() || m_groupStack.last().note)
        return;
    flushText();
    m_groupStack.last().note = true;
    ++m_openNotes;
    m_noteLabelOwed = true;
    m_noteIsEndnote = false;
    m_noteBreakOwed = false;
}

void Converter::endNote()
{
    flushBytes();
    if (m_noteLabelOwed) {   // a note without words is its number
        const int number = m_noteIsEndnote ? ++m_endnotes : ++m_footnotes;
        m_text += u'[' + QString::number(number) + u']';
    } else {
        m_text += u']';
    }
    m_joinNext = false;
    --m_openNotes;
    m_noteLabelOwed = false;
    m_noteBreakOwed = false;
}

// Text joins the run being gathered.
void Converter::addText(QStringView text)
{
    if (m_noteLabelOwed) {
        while (!text.isEmpty() && text.front().isSpace())
            text = text.mid(1);
        if (text.isEmpty())
            return;
        const int number = m_noteIsEndnote ? ++m_endnotes : ++m_footnotes;
        m_text += u'[' + QString::number(number) + QStringLiteral(": ");
        m_noteLabelOwed = false;
    } else if (std::exchange(m_noteBreakOwed, false) && !m_text.endsWith(u' ') && !text.startsWith(u' ')) {
        m_text += u' ';
    }
    if (text.isEmpty())
        return;
    startNextCell();
    m_text += text;
}

// The code page of "\'hh" bytes: their font's, else the document's.
int Converter::byteCodePage() const
{
    return m_fontCodePages.value(m_font, m_codePage);
}

// Bytes wait until something other than a byte comes, so that the two
// bytes of a double-byte character read as one.
void Converter::appendByte(uchar byte)
{
    const int page = byteCodePage();
    if (!m_bytes.isEmpty() && page != m_decoder->codePage())
        flushBytes();
    if (!m_decoder || page != m_decoder->codePage())
        m_decoder = std::make_unique<CodePageDecoder>(page);
    m_bytes += char(byte);
    m_leadPending = !m_leadPending && isLeadByte(page, byte);
    m_joinNext = true;
}

void Converter::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // A first byte whose second never came is no character.
    const bool cut = m_leadPending;
    QString text = m_decoder->decode(cut ? QByteArrayView(m_bytes).chopped(1) : QByteArrayView(m_bytes));
    if (cut)
        text += QChar::ReplacementCharacter;
    m_bytes.clear();
    m_leadPending = false;
    text.remove(QChar(0));   // a text holds no NUL
    addText(text);
}

void Converter::appendCharacter(char32_t c)
{
    flushBytes();
    if (c != 0)   // a text holds no NUL
        addText(QStringView(QChar::fromUcs4(c)));
    m_joinNext = true;
}

void Converter::textToken(QStringView run)
{
    // Older writers leave a pair's second byte as it is when it is ASCII.
    if (m_leadPending && run.front() >= u'@' && run.front() <= u'~') {
        appendByte(uchar(run.front().unicode()));
        run = run.mid(1);
        if (run.isEmpty())
            return;
    }
    if (!m_joinNext)
        flushText();
    flushBytes();
    if (isByteFont(symbolFont(m_font)))
        addText(symbolText(run));
    else
        addText(run);
    m_joinNext = false;
}

// Writes the text gathered since the last control word as one run.
void Converter::flushText()
{
    flushBytes();
    m_joinNext = false;
    if (m_text.isEmpty())
        return;
    // "\uN" halves of a pair that did not meet stand for nothing readable.
    for (qsizetype k = 0; k < m_text.size(); ++k) {
        const QChar c = m_text[k];
        if (c.isHighSurrogate() && k + 1 < m_text.size() && m_text[k + 1].isLowSurrogate())
            ++k;
        else if (c.isSurrogate())
            m_text[k] = QChar::ReplacementCharacter;
    }
    const QString run = std::exchange(m_text, QString());
    for (QChar c : run)
        if (c != u' ') {
            textRun(run);
            return;
        }
    whitespaceRun(run);
}

void Converter::convertToken(QStringView token)
{
    if (m_skipCount > 0) {
        --m_skipCount;
        return;
    }
    if (token.isEmpty())
        return;
    if (m_fallbackLeft > 0) {
        token = skipFallback(token);
        if (token.isEmpty())
            return;
    }
    if (isSpecial(token.front())) {
        if (characterToken(token) || unicodeSkipToken(token))
            return;
        flushText();
        controlToken(token);
        return;
    }
    textToken(token);
}

// ---------------------------------------------------------------- conversion

ConvertResult Converter::convert(const QString& input, const QString& options, bool upperCaseTags)
{
    ConvertResult result;
    try {
        m_upper = upperCaseTags;
        resetCodes();
        m_htmlOut.clear();
        m_pendingClose.clear();
        m_pendingBreaks.clear();
        m_pendingOpen.clear();
        m_lineStart = true;
        m_lineEnd = options.contains(QLatin1String("+CR")) ? kCrLf : QString();
        m_text.clear();
        m_joinNext = false;
        m_cellEnded = false;
        m_codePage = 1252;
        m_unicodeSkip = 1;
        m_groupStack.clear();
        m_symbolFonts.clear();
        m_fontCodePages.clear();
        m_bytes.clear();
        m_leadPending = false;
        m_defaultFont = 0;
        m_font = 0;
        m_altFont = -1;
        m_fallbackLeft = 0;
        m_footnotes = 0;
        m_endnotes = 0;
        m_openNotes = 0;
        m_noteLabelOwed = false;
        m_noteIsEndnote = false;
        m_noteBreakOwed = false;
        // Far above what any document gives (a few tags per run of text);
        // only runaway input reaches it.
        m_outputLimit = 64 * input.size() + (1 << 20);

        QString text = trimBreaks(input).toString();
        if (text.size() >= 2 && text.front() == u'{' && text.back() == u'}')
            text = text.mid(1, text.size() - 2);

        static const char* const groups[] = {"\\colortbl", "\\fonttbl", "\\stylesheet",
                                             "\\info", "\\listtable", "\\listoverridetable"};
        QString lists;
        QString listOverrides;
        for (const char* keyword : groups) {
            const qsizetype at = text.indexOf(QLatin1String(keyword));
            if (at < 0)
                continue;
            QString group = extractGroup(text, at + 1);
            if (keyword == groups[0]) {
                readColourTable(group);
            } else if (keyword == groups[1]) {
                readFontTable(group);
                readFonts(group);
            } else if (keyword == groups[4]) {
                lists = std::move(group);
            } else if (keyword == groups[5]) {
                listOverrides = std::move(group);
            }
        }
        text = withoutHiddenGroups(text);

        text = withoutLineBreaks(text);

        ListTable listTable;
        listTable.read(lists, listOverrides, m_symbolFonts);
        text = listTable.withListText(text);

        QStringView rest(text);
        int generator = 0;
        while (!rest.isEmpty()) {
            const QStringView before = rest;
            const QStringView token = nextToken(rest);
            // The braces cut off the token stand before and after it; a
            // "}" token closes its group before it acts.
            const qsizetype consumed = before.size() - rest.size();
            const qsizetype start = token.isEmpty() ? consumed : token.data() - before.data();
            const qsizetype end = start + token.size();
            groupBraces(before.left(token == u"}" ? end : start));
            if (token == u"\\generator")
                generator = 1;
            if (generator < 2 && !token.isEmpty())
                convertToken(token);
            if (generator == 2)
                generator = 0;
            if (generator == 1)
                generator = 2;
            groupBraces(before.mid(end, consumed - end));
        }

        flushText();
        // Formats asked for after the last text were never opened.
        const QString closing = joinCodes();
        m_pendingBreaks = replaceAll(m_pendingBreaks, tagCase(QStringLiteral("<br>")), QString());
        m_pendingBreaks = replaceAll(m_pendingBreaks, kCrLf, QString());
        m_htmlOut += m_pendingClose;
        m_htmlOut += m_pendingBreaks;
        m_htmlOut += closing;
        result.html = std::move(m_htmlOut);
        result.ok = true;
    } catch (const Failure& f) {
        result.errorNumber = f.number;
        result.description = QString::fromLatin1(f.description);
    } catch (const std::bad_alloc&) {
        result.errorNumber = ErrStringSpace;
        result.description = QStringLiteral("Out of string space");
    }
    m_htmlOut.clear();
    m_pendingClose.clear();
    m_pendingBreaks.clear();
    m_pendingOpen.clear();
    m_text.clear();
    return result;
}

} // namespace tw::rtf
