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
// carriage return. Flags are 0 or 1, sizes twips. A file that breaks any of
// this is refused whole.
#include "shell/commandbars/CommandBarControl.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QToolBar>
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

class Reader {
public:
    explicit Reader(const QStringList& fields) : m_fields(fields) {}
    bool ok() const { return m_ok; }
    QString text()
    {
        if (m_next >= m_fields.size()) {
            m_ok = false;
            return {};
        }
        auto value = unescapeField(m_fields[m_next++]);
        if (!value)
            m_ok = false;
        return value.value_or(QString());
    }
    int number()
    {
        bool good = false;
        const int value = text().toInt(&good);
        if (!good)
            m_ok = false;
        return value;
    }
    bool flag()
    {
        const QString t = text();
        if (t != QLatin1String("0") && t != QLatin1String("1"))
            m_ok = false;
        return t == QLatin1String("1");
    }
    bool atEnd() const { return m_next == m_fields.size(); }

private:
    const QStringList& m_fields;
    qsizetype m_next = 1; // after the record's own name
    bool m_ok = true;
};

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

bool CommandBarControl::setLayoutText(const QByteArray& bytes, QString* error)
{
    auto fail = [&](int line, const QString& why) {
        if (error)
            *error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(why) : why;
        return false;
    };

    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return fail(0, QStringLiteral("not UTF-8 text"));
    if (!text.endsWith(QLatin1Char('\n')))
        return fail(0, QStringLiteral("the file is cut short"));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    if (lines.isEmpty())
        return fail(0, QStringLiteral("the file is empty"));
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    if (header.size() != 2 || header[0] != QLatin1String(kMagic))
        return fail(1, QStringLiteral("not a command-bar layout"));
    bool numeric = false;
    const int version = header[1].toInt(&numeric);
    if (!numeric || version != kLayoutFormatVersion)
        return fail(1, QStringLiteral("layout format %1 is not supported").arg(header[1]));

    std::vector<ToolRecord> tools;
    std::vector<BandRecord> bands;
    QSet<QString> toolNames;
    QHash<QString, BandKind> bandKinds;
    bool ended = false;
    int itemCount = 0;
    for (int n = 1; n < lines.size(); ++n) {
        const int lineNo = n + 1;
        if (ended)
            return fail(lineNo, QStringLiteral("text after the end record"));
        const QStringList fields = lines[n].split(QLatin1Char('\t'));
        Reader r(fields);
        const QString& kind = fields[0];
        if (kind == QLatin1String("tool")) {
            if (!bands.empty())
                return fail(lineNo, QStringLiteral("a tool after the bands"));
            ToolRecord t;
            t.name = r.text();
            t.id = r.number();
            t.caption = r.text();
            t.toolTip = r.text();
            t.description = r.text();
            t.subBand = r.text();
            t.shortcut = r.text();
            t.tag = r.text();
            t.text = r.text();
            t.width = r.number();
            t.style = r.number();
            t.picture = r.text();
            t.enabled = r.flag();
            t.checked = r.flag();
            t.visible = r.flag();
            if (!r.ok() || !r.atEnd())
                return fail(lineNo, QStringLiteral("a damaged tool record"));
            if (toolNames.contains(t.name))
                return fail(lineNo, QStringLiteral("the tool \"%1\" twice").arg(t.name));
            toolNames.insert(t.name);
            tools.push_back(std::move(t));
        } else if (kind == QLatin1String("band")) {
            BandRecord b;
            b.name = r.text();
            const int k = indexIn(kKinds, r.text());
            b.caption = r.text();
            b.parent = r.text();
            b.visible = r.flag();
            const int d = indexIn(kDocks, r.text());
            b.row = r.number();
            b.left = r.number();
            b.top = r.number();
            b.width = r.number();
            b.height = r.number();
            b.columns = r.number();
            if (!r.ok() || !r.atEnd() || k < 0 || d < 0 || b.name.isEmpty())
                return fail(lineNo, QStringLiteral("a damaged band record"));
            b.kind = BandKind(k);
            b.dock = BandDock(d);
            if (bandKinds.contains(b.name))
                return fail(lineNo, QStringLiteral("the band \"%1\" twice").arg(b.name));
            if (b.kind == BandKind::Child ? bandKinds.value(b.parent, BandKind::Popup) != BandKind::Docking
                                          : !b.parent.isEmpty())
                return fail(lineNo, QStringLiteral("the band \"%1\" has no proper parent").arg(b.name));
            if (b.kind == BandKind::MenuBar && bandKinds.values().contains(BandKind::MenuBar))
                return fail(lineNo, QStringLiteral("a second menu bar"));
            bandKinds.insert(b.name, b.kind);
            bands.push_back(std::move(b));
        } else if (kind == QLatin1String("item")) {
            const QString name = r.text();
            if (!r.ok() || !r.atEnd() || bands.empty())
                return fail(lineNo, QStringLiteral("a damaged item record"));
            if (!toolNames.contains(name))
                return fail(lineNo, QStringLiteral("the unknown tool \"%1\"").arg(name));
            bands.back().items << name;
            ++itemCount;
        } else if (kind == QLatin1String("end")) {
            const int toolTotal = r.number();
            const int bandTotal = r.number();
            const int itemTotal = r.number();
            if (!r.ok() || !r.atEnd() || toolTotal != int(tools.size()) || bandTotal != int(bands.size()) ||
                itemTotal != itemCount)
                return fail(lineNo, QStringLiteral("the counts do not match the records"));
            ended = true;
        } else {
            return fail(lineNo, QStringLiteral("an unknown record"));
        }
    }
    if (!ended)
        return fail(0, QStringLiteral("the file is cut short"));

    // Read whole: replace the layout. Windows hosted by a tool of the same
    // name stay hosted.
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(layoutText());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool CommandBarControl::loadLayout(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return setLayoutText(file.readAll(), error);
}

} // namespace tw
