#include "RtfLists.h"

#include "RtfScan.h"

#include <QSet>

#include <array>
#include <limits>

namespace tw::rtf {

namespace {

constexpr int kLevels = 9;

// Every group of the text opened by the control word, as its content.
template<typename Visit>
void forEachGroup(QStringView text, QStringView word, Visit visit)
{
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] == u'\\') {
            ++k;   // an escaped character or a word's first letter
        } else if (text[k] == u'{' && controlWordAt(text, k + 1) == word) {
            const qsizetype end = groupEnd(text, k);
            visit(text.mid(k + 1, qMax<qsizetype>(0, end - k - 2)));
            k = end - 1;
        }
    }
}

// Calls visit(word, parameter, depth) for each control word of the text,
// depth counting the groups it stands in.
template<typename Visit>
void forEachWord(QStringView text, Visit visit)
{
    int depth = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            --depth;
        } else if (c == u'\\') {
            const qsizetype end = controlWordEnd(text, k);
            if (end < 0) {
                ++k;
                continue;
            }
            const QStringView word = controlWordAt(text, k);
            visit(word, text.mid(k + 1 + word.size(), end - k - 1 - word.size()), depth);
            k = end - 1;
        }
    }
}

// The number of the first control word `word` outside the text's inner
// groups, or `fallback`.
int topLevelNumber(QStringView text, QStringView word, int fallback)
{
    int found = fallback;
    bool done = false;
    forEachWord(text, [&](QStringView w, QStringView parameter, int depth) {
        int n = 0;
        if (!done && depth == 0 && w == word && readNumber(parameter, &n) == Number::Ok) {
            found = n;
            done = true;
        }
    });
    return found;
}

// A bullet's code as its font shows it; the symbol fonts' private-use
// codes are Windows-1252 bytes in a font that is none of them (a font the
// font table lacks included).
char32_t shownChar(SymbolFont font, char32_t code)
{
    if (!isByteFont(font) && code >= 0xF020 && code <= 0xF0FF) {
        const char32_t byte = privateUseByteChar(code);
        return byte != 0 ? byte : code;
    }
    if (!isByteFont(font) && font != SymbolFont::OpenSymbol)
        return code;
    const char32_t shown = symbolFontChar(font, code);
    return shown ? shown : code;
}

// The characters of a "\leveltext" group: a code below 9 stands for a
// level's number; "\uN" takes its fallback character with it. The first
// character, their count, is left out.
QString levelText(QStringView group, SymbolFont font)
{
    QString out;
    for (qsizetype k = 0; k < group.size(); ++k) {
        const QChar c = group[k];
        if (c == u';')
            break;
        if (isBrace(c) || c == u' ') {
            continue;
        } else if (c != u'\\') {
            out += c;
        } else if (k + 3 < group.size() && group[k + 1] == u'\'') {
            const char16_t byte = char16_t(qMax(0, hexValue(group[k + 2]) * 16 + hexValue(group[k + 3])));
            out += QStringView(QChar::fromUcs4(byte < kLevels ? byte : shownChar(font, byte)));
            k += 3;
        } else if (const qsizetype end = controlWordEnd(group, k); end < 0) {
            ++k;   // a control symbol: "\\" and the braces are characters
            if (k < group.size() && (group[k] == u'\\' || isBrace(group[k])))
                out += group[k];
        } else {
            const QStringView word = controlWordAt(group, k);
            const QStringView parameter = group.mid(k + 1 + word.size(), end - k - 1 - word.size());
            k = end < group.size() && group[end] == u' ' ? end : end - 1;
            int n = 0;
            if (word != u"u" || readNumber(parameter, &n) != Number::Ok)
                continue;
            const char32_t code = char32_t(n < 0 ? n + 65536 : n);
            out += QStringView(QChar::fromUcs4(shownChar(font, code)));
            // Its fallback: one character, or one escaped byte.
            if (k + 4 < group.size() && group[k + 1] == u'\\' && group[k + 2] == u'\'')
                k += 4;
            else if (k + 1 < group.size() && group[k + 1] != u';' && group[k + 1] != u'\\' && !isBrace(group[k + 1]))
                k += 1;
        }
    }
    if (!out.isEmpty())
        out.remove(0, 1);
    return out;
}

QString romanNumber(int n)
{
    static const struct {
        int value;
        const char* letters;
    } steps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
                 {50, "L"},   {40, "XL"},  {10, "X"},  {9, "IX"},   {5, "V"},   {4, "IV"}, {1, "I"}};
    QString out;
    for (const auto& step : steps)
        for (; n >= step.value && out.size() < 64; n -= step.value)
            out += QLatin1String(step.letters);
    return out;
}

// "a" to "z", then "aa" to "zz" and on, as word processors count.
QString letterNumber(int n)
{
    if (n < 1)
        return QString::number(n);
    const QChar letter(u'A' + (n - 1) % 26);
    return QString((n - 1) / 26 % 64 + 1, letter);
}

// A level's number in its format.
QString formatNumber(int format, int n)
{
    switch (format) {
    case 1: return n > 0 ? romanNumber(n) : QString::number(n);
    case 2: return n > 0 ? romanNumber(n).toLower() : QString::number(n);
    case 3: return letterNumber(n);
    case 4: return letterNumber(n).toLower();
    case 22: return n >= 0 && n < 10 ? u'0' + QString::number(n) : QString::number(n);
    case 23:
    case 255: return QString();
    default: return QString::number(n);
    }
}

// Where a list text shows its first character, an escape or a word that
// stands for one, besides the tab that ends it; -1 where it shows nothing.
qsizetype firstShown(QStringView content)
{
    for (qsizetype k = 0; k < content.size(); ++k) {
        const QChar c = content[k];
        if (c == u'\\') {
            const qsizetype end = controlWordEnd(content, k);
            if (end < 0)
                return k;   // an escaped byte or character
            const QStringView word = controlWordAt(content, k);
            if (word == u"u" || word == u"bullet" || word == u"endash" || word == u"emdash")
                return k;
            k = end - 1;
        } else if (!isBrace(c) && c != u' ' && c != u'\t') {
            return k;
        }
    }
    return -1;
}

bool showsText(QStringView content)
{
    return firstShown(content) >= 0;
}

// The words that give text its look in this converter.
bool isCharacterFormat(QStringView word)
{
    return word == u"b" || word == u"i" || word == u"ul" || word == u"ulnone" || word == u"fs" || word == u"cf";
}

// Whether a list text names a font of its own.
bool namesFont(QStringView content)
{
    bool found = false;
    forEachWord(content, [&](QStringView word, QStringView parameter, int) {
        int n = 0;
        if ((word == u"f" || word == u"af") && readNumber(parameter, &n) == Number::Ok)
            found = true;
    });
    return found;
}

// A list text's formatting without its text and fonts, its item's look, the
// new text, its tab.
QString filledListText(QStringView content, const QString& look, const QString& shown)
{
    QString out = QStringLiteral("{\\listtext");
    forEachWord(content, [&](QStringView word, QStringView parameter, int depth) {
        if (depth == 0 && word != u"listtext" && word != u"u" && word != u"f" && word != u"af" && word != u"tab"
            && word != u"bullet")
            out += u'\\' + word.toString() + parameter.toString();
    });
    out += look;
    out += u' ';
    for (QChar c : shown) {
        if (c == u'\\' || isBrace(c))
            out += u'\\';
        out += c;
    }
    return out + QStringLiteral("\\tab}");
}

} // namespace

bool ListTable::Level::isBullet() const
{
    for (QChar c : text)
        if (c.unicode() < kLevels)
            return false;
    return true;
}

void ListTable::read(QStringView lists, QStringView overrides, const QHash<int, SymbolFont>& fonts)
{
    m_lists.clear();
    m_overrides.clear();
    forEachGroup(lists, u"list", [&](QStringView list) {
        QList<Level> levels;
        forEachGroup(list, u"listlevel", [&](QStringView group) {
            if (levels.size() >= kLevels)
                return;
            Level level;
            level.format = topLevelNumber(group, u"levelnfc", topLevelNumber(group, u"levelnfcn", 0));
            level.start = qMax(topLevelNumber(group, u"levelstartat", 1), std::numeric_limits<int>::min() + 1);
            const SymbolFont font = fonts.value(topLevelNumber(group, u"f", -1), SymbolFont::None);
            level.symbolFont = isByteFont(font);
            forEachGroup(group, u"leveltext", [&](QStringView text) { level.text = levelText(text, font); });
            levels.append(level);
        });
        m_lists.insert(topLevelNumber(list, u"listid", -1), levels);
    });
    forEachGroup(overrides, u"listoverride", [&](QStringView group) {
        m_overrides.insert(topLevelNumber(group, u"ls", -1), topLevelNumber(group, u"listid", -1));
    });
}

const ListTable::Level* ListTable::level(int list, int index) const
{
    const auto found = m_lists.constFind(list);
    if (found == m_lists.constEnd() || index < 0 || index >= found->size())
        return nullptr;
    return &found->at(index);
}

// The list text groups and the list and level of the paragraph each
// belongs to, named after it and before the paragraph ends.
QList<ListTable::ListText> ListTable::listTexts(QStringView text) const
{
    QList<ListText> out;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] == u'\\') {
            ++k;
            continue;
        }
        if (text[k] != u'{' || controlWordAt(text, k + 1) != u"listtext")
            continue;
        ListText item;
        item.open = k;
        item.end = groupEnd(text, k);
        int ls = -1;
        // The character words in force at the paragraph's mark, by the
        // group they stand in: the look a word processor gives the label.
        QList<QString> looks(1);
        for (qsizetype j = item.end; j < text.size(); ++j) {
            if (text[j] == u'{') {
                looks.append(QString());
                continue;
            }
            if (text[j] == u'}') {
                if (looks.size() > 1)
                    looks.removeLast();
                else
                    looks.first().clear();   // a group from before the label ended
                continue;
            }
            if (text[j] != u'\\')
                continue;
            const qsizetype end = controlWordEnd(text, j);
            if (end < 0) {
                ++j;
                continue;
            }
            const QStringView word = controlWordAt(text, j);
            const QStringView parameter = text.mid(j + 1 + word.size(), end - j - 1 - word.size());
            if (word == u"par" || word == u"listtext")
                break;
            int n = 0;
            if (word == u"ls" && readNumber(parameter, &n) == Number::Ok)
                ls = n;
            else if (word == u"ilvl" && readNumber(parameter, &n) == Number::Ok)
                item.level = qBound(0, n, kLevels - 1);
            else if (word == u"plain")
                for (QString& look : looks)
                    look.clear();
            else if (isCharacterFormat(word))
                looks.last() += text.mid(j, end - j);
            j = end - 1;
        }
        for (const QString& look : looks)
            item.look += look;
        item.list = m_overrides.value(ls, -1);
        out.append(item);
        k = item.end - 1;
    }
    return out;
}

QString ListTable::withListText(const QString& text) const
{
    if (m_lists.isEmpty())
        return text;
    const QStringView view(text);
    const QList<ListText> items = listTexts(view);

    // The lists whose texts show one bullet on levels the table tells apart.
    QHash<int, QSet<QString>> shownByList;
    QHash<int, QSet<QString>> tableByList;
    QHash<int, QSet<int>> levelsByList;
    for (const ListText& item : items) {
        const Level* level = this->level(item.list, item.level);
        if (!level || !level->isBullet())
            continue;
        shownByList[item.list].insert(view.mid(item.open, item.end - item.open).toString());
        tableByList[item.list].insert(level->text);
        levelsByList[item.list].insert(item.level);
    }
    QSet<int> oneBullet;
    for (auto it = levelsByList.cbegin(); it != levelsByList.cend(); ++it)
        if (it->size() > 1 && shownByList[it.key()].size() == 1 && tableByList[it.key()].size() > 1)
            oneBullet.insert(it.key());

    QString out;
    qsizetype from = 0;
    // The last number of each level, or kNoNumber: a list may count from 0
    // or below, so no number can mean "none yet".
    constexpr int kNoNumber = std::numeric_limits<int>::min();
    QHash<int, std::array<int, kLevels>> counters;
    for (const ListText& item : items) {
        const Level* level = this->level(item.list, item.level);
        if (!level)
            continue;
        const QStringView content = view.mid(item.open + 1, qMax<qsizetype>(0, item.end - item.open - 2));
        QString shown;
        if (level->isBullet()) {
            if (!showsText(content) || oneBullet.contains(item.list) || (level->symbolFont && !namesFont(content)))
                shown = level->text;
        } else {
            auto found = counters.find(item.list);
            if (found == counters.end()) {
                found = counters.insert(item.list, {});
                found->fill(kNoNumber);
            }
            auto& count = *found;
            int& n = count[item.level];
            n = n == kNoNumber ? level->start : n < std::numeric_limits<int>::max() ? n + 1 : n;
            for (int deeper = item.level + 1; deeper < kLevels; ++deeper)
                count[deeper] = kNoNumber;
            if (!showsText(content)) {
                for (QChar c : level->text) {
                    if (c.unicode() >= kLevels) {
                        shown += c;
                    } else if (const Level* of = this->level(item.list, c.unicode())) {
                        shown += formatNumber(of->format, count[c.unicode()] == kNoNumber ? of->start : count[c.unicode()]);
                    }
                }
            }
        }
        if (shown.isEmpty()) {
            // The writer's own label, in its item's look.
            const qsizetype at = firstShown(content);
            if (item.look.isEmpty() || at < 0)
                continue;
            out += view.mid(from, item.open + 1 + at - from);
            out += item.look;
            out += u' ';
            from = item.open + 1 + at;
            continue;
        }
        out += view.mid(from, item.open - from);
        out += filledListText(content, item.look, shown);
        from = item.end;
    }
    if (from == 0)
        return text;
    out += view.mid(from);
    return out;
}

} // namespace tw::rtf
