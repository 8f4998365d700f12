/*
 * Builds a dark test palette and measures contrast as the ratio of sRGB relative luminances.
 * drawnContrast grabs what the widget's window paints over the widget's rectangle and takes the
 * commonest pixel colour as the ground. It returns the largest contrast any drawn colour has
 * against that ground.
 */
#include "tests/support/Palettes.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tw::test {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), muted(127, 127, 127);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        p.setColor(role, window);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        p.setColor(role, base);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, text);
    // Overrides only the disabled group of the roles set for all groups just above, so it must
    // come after them.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

namespace {

double luminance(QColor c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the ratio finite for black: white (1.0) against black (0) gives 1.05 / 0.05 =
    // 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double drawnContrast(QWidget* widget, QColor* ground)
{
    QWidget* window = widget->window();
    // Grabbing from the window includes whatever is painted beneath the widget, and RGB32 drops
    // alpha so equal colours count as one key.
    const QImage drawn = window->grab(QRect(widget->mapTo(window, QPoint()), widget->size()))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ++counts[drawn.pixel(x, y)];
    // Ties keep the first colour the hash yields, since only a strictly larger count replaces it.
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    // Starts at 1 so a widget drawn in one colour reports no contrast.
    double furthest = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        furthest = std::max(furthest, contrast(QColor(most), QColor(it.key())));
    if (ground)
        *ground = QColor(most);
    return furthest;
}

} // namespace tw::test
