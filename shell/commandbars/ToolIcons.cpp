/*
 * Supplies toolbar icons from the embedded SVG resources, each cached by path, and draws a tinted
 * tile with up to two initials for a tool without a picture. Functions that build a ":/icons/"
 * path call initToolIcons first.
 */
#include "shell/commandbars/ToolIcons.h"

#include "editor/InkIcon.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace tw {

void initToolIcons()
{
    // The static's initializer runs once, so the resources are registered on the first call only.
    static const bool done = (initIconResources(), true);
    (void)done;
}

QString toolIconPath(const QString& toolName)
{
    initToolIcons();
    const QString path = QStringLiteral(":/icons/") + toolName + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

QIcon toolIcon(const QString& path)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        QFile file(path);
        QIcon icon;
        // SVG files go through inkIcon as raw bytes; other paths, or an SVG that cannot be opened,
        // use QIcon's own loader.
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) && file.open(QIODevice::ReadOnly))
            icon = inkIcon(file.readAll());
        else
            icon = QIcon(path);
        it = cache.insert(path, icon);
    }
    return *it;
}

QIcon programIcon()
{
    initToolIcons();
    return QIcon(QStringLiteral(":/icons/tarnwick.svg"));
}

QIcon documentIcon()
{
    initToolIcons();
    return QIcon(QStringLiteral(":/icons/tarnwickdoc.svg"));
}

QIcon fallbackToolIcon(const QString& toolName, const QString& caption)
{
    static QHash<QString, QIcon> cache;
    // The newline keeps pairs like "ab"+"c" and "a"+"bc" apart as keys.
    const QString key = toolName + QLatin1Char('\n') + caption;
    if (auto it = cache.find(key); it != cache.end())
        return *it;

    // Initials of the caption's words ("Sort Ascending" -> "SA"), else of the name.
    QString letters;
    const QString source = caption.trimmed().isEmpty() ? toolName : caption;
    // Only words starting with a letter or digit count: "Sort & Filter" gives "SF".
    for (const QString& word : source.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = word.at(0);
        if (c.isLetterOrNumber())
            letters += c.toUpper();
        if (letters.size() == 2)
            break;
    }
    if (letters.isEmpty())
        letters = QStringLiteral("?");

    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tint = QColor::fromHsv(int(qHash(toolName) % 360), 90, 200);
        p.setPen(QPen(tint.darker(160), size / 16.0));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont font;
        font.setBold(true);
        // One letter is drawn larger: 11 pixels on the 16-pixel tile, against 8 for two.
        font.setPixelSize(letters.size() == 1 ? size * 11 / 16 : size * 8 / 16);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
        p.end();
        icon.addPixmap(pm);
    }
    cache.insert(key, icon);
    return icon;
}

} // namespace tw
