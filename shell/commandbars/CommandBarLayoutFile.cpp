// The layout file: the whole command-bar layout as UTF-8 text, one record a
// line, fields separated by tabs. Records, in this order:
//
//   TarnwickCommandBars <version>
//   tool <name> <id> <caption> <tooltip> <description> <sub-band> <shortcut>
//        <tag> <text> <width> <style> <picture> <enabled> <checked> <visible>
//   band <name> <kind> <caption> <parent> <visible> <dock> <row>
//        <left> <top> <width> <height> <columns>
//   item <tool name>            (the tools of the band above, in order)
//   end <tools> <bands> <items>
//
// Tools stand in tool-list order; a child band follows its parent. In a field
// "\\", "\t", "\n" and "\r" stand for a backslash, tab, line feed and
// carriage return. Flags are 0 or 1, sizes twips. A file without its first
// record, or without a menu bar that reads, is refused whole; otherwise a
// record that breaks any of this is left out, and a value that does not
// read takes its default.
#include "shell/commandbars/CommandBarControl.h"

#include "platform/FileReplace.h"
#include "platform/FolderSync.h"
#include "platform/ScreenArea.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrorText.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QToolBar>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

namespace tw {

namespace {

const char kMagic[] = "TarnwickCommandBars";

QString escapeField(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

std::optional<QString> unescapeField(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

const char* const kKinds[] = {"menubar", "toolbar", "popup", "docking", "child"};
const char* const kDocks[] = {"top", "bottom", "left", "right", "floating"};

template <size_t N>
int indexIn(const char* const (&names)[N], const QString& text)
{
    for (size_t i = 0; i < N; ++i)
        if (text == QLatin1String(names[i]))
            return int(i);
    return -1;
}

struct ToolRecord {
    QString name;
    int id = 0;
    QString caption, toolTip, description, subBand, shortcut, tag, text;
    int width = 0, style = 0;
    QString picture;
    bool enabled = true, checked = false, visible = true;
};

struct BandRecord {
    QString name;
    BandKind kind = BandKind::Popup;
    QString caption, parent;
    bool visible = true;
    BandDock dock = BandDock::Top;
    int row = 0, left = 0, top = 0, width = 0, height = 0, columns = 0;
    QStringList items;
};

// Sizes and positions beyond what a window system can place (X11 holds
// 16-bit coordinates) are damage, not a layout.
constexpr int kMaxTwips = 32767 * kTwipsPerPixel;
constexpr int kMaxCount = 1000; // toolbar rows, palette columns

// Reads a record's fields in order. A value that does not read, or lies out
// of its range, is noted as damage and takes its default or nearest value.
class Reader {
public:
    Reader(const QStringList& fields, int line, QStringList& damage)
        : m_fields(fields), m_line(line), m_damage(damage) {}
    // The record has the given number of fields after its own name.
    bool complete(qsizetype count) const { return m_fields.size() == count + 1; }
    std::optional<QString> maybeText() { return unescapeField(m_fields[m_next++]); }
    QString text(const char* what)
    {
        auto value = maybeText();
        if (!value)
            note(what, "does not read");
        return value.value_or(QString());
    }
    int number(const char* what, int fallback, int lowest = INT_MIN, int highest = INT_MAX)
    {
        bool good = false;
        const qlonglong value = text(what).toLongLong(&good);
        if (!good) {
            note(what, "is not a number");
            return fallback;
        }
        if (value < lowest || value > highest) {
            note(what, "is out of range");
            return int(std::clamp<qlonglong>(value, lowest, highest));
        }
        return int(value);
    }
    bool flag(const char* what, bool fallback)
    {
        const QString t = text(what);
        if (t == QLatin1String("0") || t == QLatin1String("1"))
            return t == QLatin1String("1");
        note(what, "is not 0 or 1");
        return fallback;
    }
    void note(const char* what, const char* why)
    {
        m_damage << QStringLiteral("line %1: the %2 %3").arg(m_line).arg(QLatin1String(what), QLatin1String(why));
    }

private:
    const QStringList& m_fields;
    int m_line;
    QStringList& m_damage;
    qsizetype m_next = 1; // after the record's own name
};

// A band's stored place fitted onto the screen that holds it, changing only
// what lies off it, so that a layout from a larger screen set still opens
// whole and an unchanged one reads back to the same twips.
void fitOnScreen(BandRecord& b)
{
    const double left = b.left / double(kTwipsPerPixel), top = b.top / double(kTwipsPerPixel);
    const double width = b.width / double(kTwipsPerPixel), height = b.height / double(kTwipsPerPixel);
    const QRect fitted =
        fitIntoArea(availableAreaAt(left + width / 2, top + height / 2), left, top, width, height);
    followPixels(b.left, fitted.x());
    followPixels(b.top, fitted.y());
    followPixels(b.width, fitted.width());
    followPixels(b.height, fitted.height());
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

QByteArray CommandBarControl::layoutText()
{
    // What the user arranged on screen is part of the layout.
    syncBarPlacement();
    for (CommandBand* b : m_bands)
        b->syncFromWidget();

    QStringList lines;
    lines << QStringLiteral("%1\t%2").arg(QLatin1String(kMagic)).arg(kLayoutFormatVersion);
    auto join = [](const QStringList& fields) {
        QStringList escaped;
        for (const QString& f : fields)
            escaped << escapeField(f);
        return escaped.join(QLatin1Char('\t'));
    };
    for (CommandTool* t : m_tools)
        lines << QStringLiteral("tool\t") + join({t->m_name, QString::number(t->m_id), t->m_caption, t->m_toolTip,
                                                  t->m_description, t->m_subBand, t->m_shortcut, t->m_tag, t->m_text,
                                                  QString::number(t->m_width), QString::number(t->m_style),
                                                  t->m_picturePath, flag(t->m_enabled), flag(t->m_checked),
                                                  flag(t->m_visible)});
    int items = 0;
    for (CommandBand* b : m_bands) {
        lines << QStringLiteral("band\t") +
                     join({b->m_name, QLatin1String(kKinds[int(b->m_kind)]), b->m_caption,
                           b->m_parent ? b->m_parent->m_name : QString(), flag(b->m_visible),
                           QLatin1String(kDocks[int(b->m_dock)]), QString::number(b->m_row), QString::number(b->m_left),
                           QString::number(b->m_top), QString::number(b->m_width), QString::number(b->m_height),
                           QString::number(b->m_columns)});
        for (CommandTool* t : b->m_tools) {
            lines << QStringLiteral("item\t") + escapeField(t->m_name);
            ++items;
        }
    }
    lines << QStringLiteral("end\t%1\t%2\t%3").arg(m_tools.size()).arg(m_bands.size()).arg(items);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool CommandBarControl::setLayoutText(const QByteArray& bytes, QString* error, QStringList* damage)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QStringList noted;

    QList<QByteArray> rawLines = bytes.split('\n');
    const bool cutInALine = !rawLines.last().isEmpty() && rawLines.size() > 1;
    if (cutInALine) {
        // None of the values of a line cut in the middle can be trusted.
        noted << QStringLiteral("line %1: the file is cut short").arg(rawLines.size());
    }
    if (rawLines.last().isEmpty() || cutInALine)
        rawLines.removeLast();
    QStringList lines;
    for (const QByteArray& raw : std::as_const(rawLines)) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString line = decoder(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (decoder.hasError()) {
            noted << QStringLiteral("line %1: not UTF-8 text").arg(lines.size() + 1);
            line = QStringLiteral("\x01"); // read as an unknown record below
        }
        lines << line;
    }

    if (lines.isEmpty())
        return refuse(QStringLiteral("the file is empty"));
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    if (header.size() != 2 || header[0] != QLatin1String(kMagic))
        return refuse(QStringLiteral("line 1: not a command-bar layout"));
    bool numeric = false;
    const int version = header[1].toInt(&numeric);
    if (!numeric || version != kLayoutFormatVersion)
        return refuse(QStringLiteral("line 1: layout format %1 is not supported").arg(header[1]));

    // What reads is kept: a record that does not read is left out, a value
    // that does not read takes its default; each is noted.
    std::vector<ToolRecord> tools;
    std::vector<BandRecord> bands;
    QSet<QString> toolNames;
    QHash<QString, BandKind> bandKinds;
    bool ended = false;
    bool bandLeftOut = false; // the items that follow belong to no band
    int itemCount = 0;
    const int screenWidth = pixelsToTwips(availableAreaAt(qQNaN(), qQNaN()).width());
    for (int n = 1; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        auto leaveOut = [&](const QString& why) { noted << QStringLiteral("line %1: %2").arg(lineNo).arg(why); };
        if (ended) {
            leaveOut(QStringLiteral("text after the end record"));
            break;
        }
        const QStringList fields = lines[n].split(QLatin1Char('\t'));
        Reader r(fields, lineNo, noted);
        const QString& kind = fields[0];
        if (kind == QLatin1String("tool")) {
            if (!r.complete(15) || !bands.empty()) {
                leaveOut(bands.empty() ? QStringLiteral("a damaged tool record") : QStringLiteral("a tool after the bands"));
                continue;
            }
            ToolRecord t;
            const auto name = r.maybeText();
            if (!name || toolNames.contains(*name)) {
                leaveOut(name ? QStringLiteral("the tool \"%1\" twice").arg(*name) : QStringLiteral("a tool name that does not read"));
                continue;
            }
            t.name = *name;
            t.id = r.number("tool id", 0);
            t.caption = r.text("caption");
            t.toolTip = r.text("tooltip");
            t.description = r.text("description");
            t.subBand = r.text("sub-band");
            t.shortcut = r.text("shortcut");
            t.tag = r.text("tag");
            t.text = r.text("text");
            // No tool is wider than the screen.
            t.width = std::min(r.number("tool width", 0, 0, kMaxTwips), screenWidth);
            t.style = r.number("display style", CommandTool::StyleDefault, CommandTool::StyleDefault,
                               CommandTool::StyleIconAndText);
            t.picture = r.text("picture");
            t.enabled = r.flag("enabled flag", true);
            t.checked = r.flag("checked flag", false);
            t.visible = r.flag("visible flag", true);
            toolNames.insert(t.name);
            tools.push_back(std::move(t));
        } else if (kind == QLatin1String("band")) {
            bandLeftOut = true;
            if (!r.complete(12)) {
                leaveOut(QStringLiteral("a damaged band record"));
                continue;
            }
            BandRecord b;
            const auto name = r.maybeText();
            const int k = indexIn(kKinds, r.maybeText().value_or(QString()));
            b.caption = r.text("caption");
            b.parent = r.text("parent");
            b.visible = r.flag("visible flag", true);
            const int d = indexIn(kDocks, r.maybeText().value_or(QString()));
            b.row = r.number("row", 0, 0, kMaxCount);
            b.left = r.number("left", 0, -kMaxTwips, kMaxTwips);
            b.top = r.number("top", 0, -kMaxTwips, kMaxTwips);
            b.width = r.number("width", 0, 0, kMaxTwips);
            b.height = r.number("height", 0, 0, kMaxTwips);
            b.columns = r.number("columns", 0, 0, kMaxCount);
            if (!name || name->isEmpty() || k < 0) {
                leaveOut(QStringLiteral("a damaged band record"));
                continue;
            }
            b.name = *name;
            b.kind = BandKind(k);
            if (d < 0)
                r.note("dock", "does not read");
            b.dock = d < 0 ? BandDock::Top : BandDock(d);
            if (bandKinds.contains(b.name)) {
                leaveOut(QStringLiteral("the band \"%1\" twice").arg(b.name));
                continue;
            }
            if (b.kind == BandKind::Child ? bandKinds.value(b.parent, BandKind::Popup) != BandKind::Docking
                                          : !b.parent.isEmpty()) {
                leaveOut(QStringLiteral("the band \"%1\" has no proper parent").arg(b.name));
                continue;
            }
            if (b.kind == BandKind::MenuBar && bandKinds.values().contains(BandKind::MenuBar)) {
                leaveOut(QStringLiteral("a second menu bar"));
                continue;
            }
            fitOnScreen(b);
            bandLeftOut = false;
            bandKinds.insert(b.name, b.kind);
            bands.push_back(std::move(b));
        } else if (kind == QLatin1String("item")) {
            const auto name = r.complete(1) ? r.maybeText() : std::nullopt;
            if (bandLeftOut)
                continue; // its band was left out and noted
            if (!name || bands.empty())
                leaveOut(QStringLiteral("a damaged item record"));
            else if (!toolNames.contains(*name))
                leaveOut(QStringLiteral("the unknown tool \"%1\"").arg(*name));
            else {
                bands.back().items << *name;
                ++itemCount;
            }
        } else if (kind == QLatin1String("end")) {
            ended = true;
            if (!r.complete(3) || fields[1] != QString::number(tools.size()) ||
                fields[2] != QString::number(bands.size()) || fields[3] != QString::number(itemCount))
                leaveOut(QStringLiteral("the counts do not match the records"));
        } else {
            leaveOut(QStringLiteral("an unknown record"));
        }
    }
    if (!ended && !cutInALine)
        noted << QStringLiteral("the file is cut short");
    // Without its menu bar the program could not be used at all.
    if (!bandKinds.values().contains(BandKind::MenuBar))
        return refuse(QStringLiteral("no menu bar reads"));
    if (damage)
        *damage = noted;

    // Replace the layout. Windows hosted by a tool of the same name stay
    // hosted.
    QHash<QString, QPointer<QWidget>> hosted;
    for (CommandTool* t : m_tools)
        if (t->m_hosted)
            hosted.insert(t->m_name, t->m_hosted);
    clear();
    for (const ToolRecord& r : tools) {
        CommandTool* t = addTool(r.id, r.name);
        t->m_caption = r.caption;
        t->m_toolTip = r.toolTip;
        t->setDescription(r.description);
        t->m_subBand = r.subBand;
        t->m_shortcut = r.shortcut;
        t->m_tag = r.tag;
        t->m_text = r.text;
        t->m_width = r.width;
        t->m_style = r.style;
        t->setPicturePath(r.picture);
        t->setEnabled(r.enabled);
        t->setChecked(r.checked);
        t->setVisible(r.visible);
    }
    m_placing = true;
    for (const BandRecord& r : bands) {
        CommandBand* b = addBand(r.name, r.kind, r.parent);
        b->m_row = r.row;
        b->m_left = r.left;
        b->m_top = r.top;
        b->m_width = r.width;
        b->m_height = r.height;
        b->m_columns = r.columns;
        for (const QString& name : r.items)
            b->m_tools.push_back(tool(name));
        b->setCaption(r.caption);
    }
    m_placing = false;
    for (size_t i = 0; i < bands.size(); ++i) {
        CommandBand* b = band(bands[i].name);
        b->rebuild();
        if (b->kind() == BandKind::Docking)
            b->setDock(bands[i].dock, bands[i].row);
        else
            b->m_dock = bands[i].dock;
    }
    attachSubBands();
    assignShortcuts();
    placeBars();
    for (size_t i = 0; i < bands.size(); ++i)
        band(bands[i].name)->setVisible(bands[i].visible);
    for (auto it = hosted.begin(); it != hosted.end(); ++it)
        if (CommandTool* t = tool(it.key()))
            t->setHostedWidget(it.value());
    recalcLayout();
    return true;
}

bool CommandBarControl::saveLayout(const QString& path, QString* error)
{
    // A FIFO or device there is not ours to replace.
    if (const QString special = specialFileReason(path); !special.isEmpty()) {
        if (error)
            *error = special;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write the disk or the file size limit cut short is no layout.
    const QByteArray text = layoutText();
    errno = 0;
    if (file.write(text) != text.size() || !file.flush()) {
        // Qt reads a full disk found by a flush as "Unknown error".
        if (error)
            *error = errno ? systemErrorText(errno) : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool CommandBarControl::loadLayout(const QString& path, QString* error, QStringList* damage,
                                   std::optional<QByteArray>* read)
{
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDataFileBytes, &refusal, &reason);
    if (read)
        *read = bytes;
    if (!bytes) {
        if (error)
            *error = !reason.isEmpty()                     ? reason
                     : refusal == FileRefusal::Missing     ? systemErrorText(ENOENT)
                     : refusal == FileRefusal::TooLarge    ? QStringLiteral("It is too large for a layout.")
                                                           : QStringLiteral("It is not a plain file.");
        return false;
    }
    return setLayoutText(*bytes, error, damage);
}

} // namespace tw
