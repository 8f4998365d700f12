// A page whose pictures lie outside its site (pages in a sub-folder, the
// pictures beside that folder, no work folder set) against the same page
// with the same pictures inside its site; and the outside pictures of a page
// that also has media of its own to preload. Each run shows the page in a
// fresh view and waits until every picture has come or failed.
#include "bench/support/PicturePage.h"
#include "bench/support/ProgramSetting.h"
#include "components/common/browser/BrowserView.h"
#include "platform/PageSite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using namespace tw;

constexpr int kPictures = 300;
constexpr int kMedia = 8;

// Noise, so each is a file of its own size (about 37 KB).
QByteArray picture(int seed)
{
    return bench::noisePng(seed, 128, 96);
}

// Three minutes of 44.1 kHz stereo PCM (about 32 MB), more than the engine
// buffers at once: the header, the silence left to the file's resizing.
constexpr quint32 kSoundBytes = 44100 * 4 * 180;
QByteArray soundHeader()
{
    const quint32 data = kSoundBytes;
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&bytes](quint16 v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    bytes.append("RIFF");
    u32(36 + data);
    bytes.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    bytes.append("data");
    u32(data);
    return bytes;
}

void write(const QString& path, const QByteArray& bytes, qint64 size = -1)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || (size > 0 && !file.resize(size)))
        qFatal("cannot write %s", qPrintable(path));
}

// The site: site/pages/inside.html with its pictures in site/pages/pics,
// site/pages/outside.html and media.html with theirs in site/pics (and
// media in site/media).
class Site {
public:
    Site()
    {
        const QString root = m_dir.path() + QStringLiteral("/site/");
        QByteArray inside, outside, media;
        for (int i = 0; i < kPictures; ++i) {
            const QByteArray bytes = picture(i);
            const QByteArray name = "p" + QByteArray::number(i) + ".png";
            write(root + QStringLiteral("pages/pics/") + QString::fromLatin1(name), bytes);
            write(root + QStringLiteral("pics/") + QString::fromLatin1(name), bytes);
            inside += "<img src=\"pics/" + name + "\">";
            outside += "<img src=\"../pics/" + name + "\">";
        }
        const QByteArray wav = soundHeader();
        for (int i = 0; i < kMedia; ++i) {
            const QByteArray name = "a" + QByteArray::number(i) + ".wav";
            write(root + QStringLiteral("media/") + QString::fromLatin1(name), wav, wav.size() + kSoundBytes);
            media += "<audio preload=\"auto\" src=\"../media/" + name + "\"></audio>";
        }
        write(root + QStringLiteral("pages/inside.html"), page(inside));
        write(root + QStringLiteral("pages/outside.html"), page(outside));
        write(root + QStringLiteral("pages/media.html"), page(media + outside));
        m_pages = root + QStringLiteral("pages/");
    }
    QString page(const char* name) const { return m_pages + QLatin1String(name) + QStringLiteral(".html"); }

private:
    static QByteArray page(const QByteArray& body)
    {
        // The title tells when every picture has come or failed.
        return "<html><head><title>loading</title></head><body>" + body + R"(<script>
const pictures = [...document.images];
let settled = 0, failed = 0;
// With the seconds of media buffered by then.
const buffered = () => [...document.querySelectorAll('audio')].reduce(
  (sum, a) => sum + (a.buffered.length ? a.buffered.end(a.buffered.length - 1) : 0), 0);
const settle = () => { if (++settled == pictures.length) document.title = 'done ' + failed + ' ' + Math.round(buffered()); };
for (const p of pictures) {
  if (p.complete) { failed += p.naturalWidth == 0; settle(); continue; }
  p.onload = settle;
  p.onerror = () => { ++failed; settle(); };
}
</script></body></html>)";
    }
    QTemporaryDir m_dir;
    QString m_pages;
};

Site& site()
{
    static Site s;
    return s;
}

void showPictures(benchmark::State& state, const char* name)
{
    const QString path = site().page(name);
    PageSite::setWorkFolderSource([] { return QString(); });
    bool allCame = true;
    int mediaSeconds = 0;
    for (auto _ : state) {
        std::unique_ptr<BrowserView> view = bench::shownUntilDone(path);
        const QStringList done = view->title().split(QLatin1Char(' '));
        allCame = allCame && done.value(1) == QLatin1String("0");
        mediaSeconds = std::max(mediaSeconds, done.value(2).toInt());
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["all_came"] = allCame ? 1 : 0;
    state.counters["media_s"] = mediaSeconds;
}

void BM_PicturesInsideTheSite(benchmark::State& state) { showPictures(state, "inside"); }
void BM_PicturesOutsideTheSite(benchmark::State& state) { showPictures(state, "outside"); }
void BM_PicturesOutsideBesideMedia(benchmark::State& state) { showPictures(state, "media"); }

BENCHMARK(BM_PicturesInsideTheSite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PicturesOutsideTheSite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PicturesOutsideBesideMedia)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    tw::bench::ProgramSetting setting(argc, argv);
    // The engine starts with the first page; not part of any figure.
    {
        tw::BrowserView warm;
        warm.navigate(QUrl(QStringLiteral("about:blank")));
        QEventLoop loop;
        QObject::connect(&warm, &tw::BrowserView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return tw::bench::runBenchmarks(argc, argv);
}
