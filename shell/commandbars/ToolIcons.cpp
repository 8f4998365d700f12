#include "shell/commandbars/ToolIcons.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace tw {

void initToolIcons()
{
    static const bool done = (initIconResources(), true);
    (void)done;
}

QString toolIconPath(const QString& toolName)
{
    initToolIcons();
    const QString path = QStringLiteral(":/icons/") + toolName + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

namespace {

// The pictures draw their outlines and letters in one ink; it is drawn in
// the palette's text colour of the moment, so that they read on a dark
// toolbar as on a light one.
constexpr QLatin1StringView kInk("#333");
constexpr std::pair<const char*, const char*> kLightShades[] = {
    {"#2f6fb5", "#74adf2"}, {"#c0392b", "#ff7b6e"}, {"#2e8b3c", "#63d374"},
    {"#7a3fa0", "#c592ea"}, {"#1f8a8a", "#55d2d2"}, {"#8a8a8a", "#b4b4b4"},
};

class InkIconEngine : public QIconEngine {
public:
    explicit InkIconEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    QIconEngine* clone() const override { return new InkIconEngine(m_svg); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, painter->device()->devicePixelRatioF()));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const QPalette palette = QGuiApplication::palette();
        const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                         QPalette::ButtonText);
        const QString key = QStringLiteral("%1x%2@%3:%4:%5")
                                .arg(size.width()).arg(size.height()).arg(scale).arg(ink.name()).arg(int(mode));
        if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QByteArray svg = m_svg;
        svg.replace(QByteArray(kInk.data(), kInk.size()), ink.name().toLatin1());
        // On a dark bar the coloured strokes take their light shades.
        if (ink.lightness() > 128)
            for (const auto& [colour, light] : kLightShades)
                svg.replace(colour, light);
        QSvgRenderer renderer(svg);
        QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        if (mode == QIcon::Disabled)
            p.setOpacity(0.45);
        renderer.render(&p);
        p.end();
        QPixmap pm = QPixmap::fromImage(image);
        pm.setDevicePixelRatio(scale);
        m_cache.insert(key, pm);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

private:
    QByteArray m_svg;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

QIcon toolIcon(const QString& path)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        QFile file(path);
        QIcon icon;
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) && file.open(QIODevice::ReadOnly))
            icon = QIcon(new InkIconEngine(file.readAll()));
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
    const QString key = toolName + QLatin1Char('\n') + caption;
    if (auto it = cache.find(key); it != cache.end())
        return *it;

    // Initials of the caption's words ("Sort Ascending" -> "SA"), else of the name.
    QString letters;
    const QString source = caption.trimmed().isEmpty() ? toolName : caption;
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
