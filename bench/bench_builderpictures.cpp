// The image builder's picture display and the anchor chooser's scan, through
// the components as the program runs them:
// - the size of a 50 MP JPEG and a 50 MP PNG read from the header (bytes
//   read from the file counted);
// - "&Refresh" of each in the image builder's dialog: time and the growth of
//   peak resident memory above the open dialog's own;
// - the anchor chooser opening on a 50 MB page with 100 000 anchors (scan
//   and the shown list), beside a plain search for the same tag.
#include "bench/support/PhotoImage.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/ShellBench.h"
#include "components/common/BuilderClient.h"
#include "components/common/PictureFile.h"
#include "platform/Components.h"

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using tw::bench::resetPeak;
using tw::bench::statusKb;

// A photo-sized picture (8660 x 5774, 50 MP) of smooth shapes, saved once per format.
const QString& pictureFile(const char* format)
{
    static QTemporaryDir dir;
    static QMap<QString, QString> files;
    const QString key = QString::fromLatin1(format);
    if (!files.contains(key)) {
        const QImage image = tw::bench::photoImage(8660, 5774);
        const QString path = dir.path() + QStringLiteral("/photo.") + key.toLower();
        image.save(path, format, 90);
        files.insert(key, path);
    }
    return files[key];
}

// A file that counts the bytes read from it.
class CountingFile : public QFile {
public:
    using QFile::QFile;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QFile::readData(data, maxSize);
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

void BM_ProbeSize(benchmark::State& state, const char* format)
{
    const QString path = pictureFile(format);
    qint64 bytes = 0;
    QSize size;
    for (auto _ : state) {
        CountingFile file(path);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        size = tw::picture::probeSize(&file);
        bytes = file.bytesRead;
    }
    state.counters["header_bytes"] = double(bytes);
    state.counters["megapixels"] = size.width() * double(size.height()) / 1e6;
}
BENCHMARK_CAPTURE(BM_ProbeSize, jpeg, "JPEG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProbeSize, png, "PNG")->Unit(benchmark::kMillisecond);

// "&Refresh" in the open image builder; the display emptied between runs.
void BM_Refresh(benchmark::State& state, const char* format)
{
    const QString path = pictureFile(format);
    auto builder = tw::Components::create(QStringLiteral("TWBIMAGE.clsBuilder"));
    if (!builder) {
        state.SkipWithError("TWBIMAGE.clsBuilder cannot be created");
        return;
    }
    double peakMb = 0;
    bool shown = false;
    tw::DialogSeam::answerDialog([&](QDialog* d) {
        d->resize(520, 460);
        auto* src = d->findChild<QLineEdit*>(QStringLiteral("Text8"));
        auto* refresh = d->findChild<QPushButton*>(QStringLiteral("cmdRefresh"));
        QWidget* display = d->findChild<QWidget*>(QStringLiteral("Image3"));
        for (auto _ : state) {
            state.PauseTiming();
            src->clear();
            src->setText(path);
            const long rss = statusKb("VmRSS:");
            resetPeak();
            state.ResumeTiming();
            refresh->click();
            state.PauseTiming();
            peakMb = std::max(peakMb, double(statusKb("VmHWM:") - rss) / 1024.0);
            shown = !display->property("picture").value<QImage>().isNull();
            state.ResumeTiming();
        }
        return int(QDialog::Rejected);
    });
    tw::builderclient::openBuilder(builder.get());
    state.counters["peak_MB"] = peakMb;
    state.counters["shown"] = shown ? 1 : 0;
}
BENCHMARK_CAPTURE(BM_Refresh, jpeg, "JPEG")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Refresh, png, "PNG")->Unit(benchmark::kMillisecond)->Iterations(3);

// A 50 MB page with 100 000 anchors spread through it.
const QString& anchorPage()
{
    static const QString page = [] {
        const QString base = tw::bench::pathsPage(50'000'000);
        QString out;
        out.reserve(base.size() + 100'000 * 24);
        qsizetype from = 0;
        for (int i = 0; i < 100'000; ++i) {
            // After the line break nearest to an even spread.
            const qsizetype target = std::max(from, qsizetype((i + 1) * (base.size() / 100'001)));
            const qsizetype at = base.indexOf(QLatin1Char('\n'), target);
            if (at < 0)
                break;
            out.append(QStringView(base).mid(from, at + 1 - from));
            out += QStringLiteral("<a name=\"n%1\"></a>\n").arg(i);
            from = at + 1;
        }
        out.append(QStringView(base).mid(from));
        return out;
    }();
    return page;
}

void BM_AnchorChooserOpens(benchmark::State& state)
{
    const QString& page = anchorPage();
    auto chooser = tw::Components::create(QStringLiteral("TWANCHOR.clsChooser"));
    if (!chooser) {
        state.SkipWithError("TWANCHOR.clsChooser cannot be created");
        return;
    }
    int listed = 0;
    for (auto _ : state) {
        tw::DialogSeam::answerDialog([&listed](QDialog* d) {
            listed = d->findChild<QListWidget*>(QStringLiteral("List1"))->count();
            return int(QDialog::Rejected);
        });
        tw::builderclient::openAnchor(chooser.get(), page);
    }
    state.counters["anchors"] = listed;
    state.counters["MB"] = page.size() / 1e6;
}
BENCHMARK(BM_AnchorChooserOpens)->Unit(benchmark::kMillisecond);

void BM_PlainSearch(benchmark::State& state, Qt::CaseSensitivity cs)
{
    const QString& page = anchorPage();
    qsizetype found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = page.count(QStringLiteral("<a name="), cs));
    state.counters["anchors"] = double(found);
}
BENCHMARK_CAPTURE(BM_PlainSearch, exact, Qt::CaseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainSearch, any_case, Qt::CaseInsensitive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    tw::DialogSeam::startScript();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
