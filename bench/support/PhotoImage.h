#pragma once
// A photo-like picture for the benchmarks that read pictures: a smooth
// gradient with scattered coloured blocks, so that encoders work as on a
// photograph rather than on one flat colour.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace tw::bench {

inline QImage photoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(1, QColor(240, 200, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(QRect((i * 7919) % image.width(), (i * 104729) % image.height(), 300, 200),
                         QColor::fromHsv((i * 37) % 360, 160, 200));
    painter.end();
    return image;
}

} // namespace tw::bench
