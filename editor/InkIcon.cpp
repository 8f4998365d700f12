#include "editor/InkIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

#include <utility>

namespace tw {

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
        // On a selected row the whole picture takes the highlighted text's
        // colour: a coloured stroke may be the highlight's own colour.
        const bool selected = mode == QIcon::Selected;
        const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                         selected ? QPalette::HighlightedText : QPalette::ButtonText);
        const QString key = QStringLiteral("%1x%2@%3:%4:%5")
                                .arg(size.width()).arg(size.height()).arg(scale).arg(ink.name()).arg(int(mode));
        if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        QByteArray svg = m_svg;
        svg.replace(QByteArray(kInk.data(), kInk.size()), ink.name().toLatin1());
        // On a dark bar the coloured strokes take their light shades.
        if (selected || ink.lightness() > 128)
            for (const auto& [colour, light] : kLightShades)
                svg.replace(colour, selected ? ink.name().toLatin1() : QByteArray(light));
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

QIcon inkIcon(const QByteArray& svg)
{
    return QIcon(new InkIconEngine(svg));
}

} // namespace tw
