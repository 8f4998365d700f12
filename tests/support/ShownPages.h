#pragma once
// What the tests of shown pages share: a view shown as the program shows
// pages, small files of web content, and waits on what a page does.
#include "components/common/browser/BrowserView.h"
#include "platform/PageSite.h"
#include "tests/support/TakenDescriptors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

namespace tw::test {

inline constexpr int RenderTimeout = 60000;

// A view shown in a window of its own, as the program's pages are.
inline std::unique_ptr<BrowserView> shownView()
{
    auto view = std::make_unique<BrowserView>();
    view->resize(400, 300);
    view->show();
    return view;
}

inline QByteArray png(int width)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(&buffer, "PNG");
    return bytes;
}

// A sound of the given length in seconds: 8-bit mono PCM at 48 kHz.
inline QByteArray wav(int seconds)
{
    constexpr quint32 rate = 48000;
    const quint32 samples = rate * quint32(seconds);
    QByteArray bytes;
    const auto put = [&bytes](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    bytes.append("RIFF");
    put(36 + samples, 4);
    bytes.append("WAVEfmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate, 4);
    put(1, 2);
    put(8, 2);
    bytes.append("data");
    put(samples, 4);
    const QByteArray tone = QByteArray(24, char(88)) + QByteArray(24, char(168));
    bytes.append(tone.repeated(int(samples / tone.size())));
    return bytes;
}

inline bool titleBecomes(BrowserView& view, const QString& prefix)
{
    return QTest::qWaitFor([&] { return view.title().startsWith(prefix); }, RenderTimeout);
}

// The title the page comes to ("got ...") with no work folder set, so that
// its own folder is its site.
inline QString titleOnItsOwn(const QString& page)
{
    PageSite::setWorkFolderSource([] { return QString(); });
    auto view = shownView();
    view->navigateToFile(page);
    const bool shown = titleBecomes(*view, QStringLiteral("got "));
    PageSite::setWorkFolderSource(nullptr);
    return shown ? view->title() : QStringLiteral("no title in time: ") + view->title();
}

} // namespace tw::test
