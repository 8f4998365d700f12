#pragma once
// Pages of pictures: the pictures, and the page shown in a fresh view until
// its own script sets the title to "done …" (every picture come or failed).
#include "components/common/browser/BrowserView.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>

#include <memory>

namespace tw::bench {

// A PNG of noise, so that each seed gives a file of its own size.
inline QByteArray noisePng(int seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The view, its title the one the page ended with (whatever it had when
// it did not end in the time given).
inline std::unique_ptr<BrowserView> shownUntilDone(const QString& path, int withinMs = 120000)
{
    auto view = std::make_unique<BrowserView>();
    view->resize(800, 600);
    view->show();
    QEventLoop loop;
    QObject::connect(view.get(), &BrowserView::titleChanged, &loop, [&](const QString& title) {
        if (title.startsWith(QLatin1String("done ")))
            loop.quit();
    });
    QTimer::singleShot(withinMs, &loop, &QEventLoop::quit);
    view->navigateToFile(path);
    loop.exec();
    return view;
}

} // namespace tw::bench
