// The side bar and the file-name case tool on large folders, in the started
// program:
// - a folder of 10 000 files read into the "&Load" list and into the
//   "&Pictures" list (half the files match each pattern);
// - the file-name case tool listing 10 000 files (the window made and
//   filled), and renaming 1 000, 5 000 and 10 000 files (per file, to see
//   that it stays linear);
// - the preview of a 24-megapixel JPEG (6000 x 4000).
#include "bench/support/PhotoImage.h"
#include "bench/support/ShellBench.h"
#include "model/FileTypeList.h"
#include "shell/MainWindow.h"
#include "tools/FileNameCase.h"
#include "tools/SideBar.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace tw;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// n files, half web pages and half pictures, with varied names.
QString folderOf(int n, const QString& name)
{
    const QString folder = scratch().path() + QLatin1Char('/') + name + QLatin1Char('/');
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i) {
        const QString file = folder + QStringLiteral("Page_%1_%2.%3")
                                          .arg(i % 97)
                                          .arg(i)
                                          .arg(i % 2 ? QStringLiteral("HTM") : QStringLiteral("jpg"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file));
    }
    return folder;
}

SideBar* sideBar()
{
    return qobject_cast<SideBar*>(Shell::instance()->mainWindow()->toolWindow(QStringLiteral("frmSideBar")));
}

void BM_LoadList10000(benchmark::State& state)
{
    const QString folder = folderOf(10000, QStringLiteral("list"));
    SideBar* bar = sideBar();
    bar->setHtmlPattern(QStringLiteral("*.htm;*.html"));
    for (auto _ : state) {
        bar->setHtmlFolder(folder);
        benchmark::DoNotOptimize(bar->HTMLFile1->count());
    }
    state.counters["listed"] = bar->HTMLFile1->count();
}
BENCHMARK(BM_LoadList10000)->Unit(benchmark::kMillisecond);

void BM_PicturesList10000(benchmark::State& state)
{
    const QString folder = folderOf(10000, QStringLiteral("list"));
    SideBar* bar = sideBar();
    for (auto _ : state) {
        bar->setPictureFolder(folder);
        benchmark::DoNotOptimize(bar->PicFile1->count());
    }
    state.counters["listed"] = bar->PicFile1->count();
}
BENCHMARK(BM_PicturesList10000)->Unit(benchmark::kMillisecond);

void BM_CaseToolListing10000(benchmark::State& state)
{
    workFolders().htmlFolder = folderOf(10000, QStringLiteral("list"));
    for (auto _ : state) {
        FileNameCaseDialog dialog;
        benchmark::DoNotOptimize(dialog.List1->count());
    }
}
BENCHMARK(BM_CaseToolListing10000)->Unit(benchmark::kMillisecond);

// Each iteration renames every file of a fresh folder to upper case.
void BM_CaseToolRename(benchmark::State& state)
{
    const int n = int(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = folderOf(n, QStringLiteral("rename%1_%2").arg(n).arg(++round));
        const QStringList names = folderFileNames(folder);
        state.ResumeTiming();
        for (const QString& name : names)
            benchmark::DoNotOptimize(renameInFolder(folder, name, name.toUpper()));
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CaseToolRename)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

const QString& photo24()
{
    static QString path;
    if (path.isEmpty()) {
        const QImage image = tw::bench::photoImage(6000, 4000);
        path = scratch().path() + QStringLiteral("/photo24.jpg");
        image.save(path, "JPG", 90);
    }
    return path;
}

void BM_Preview24MP(benchmark::State& state)
{
    const QString& path = photo24();
    for (auto _ : state) {
        const PicturePreview preview = readPicturePreview(path);
        benchmark::DoNotOptimize(preview.image.constBits());
    }
}
BENCHMARK(BM_Preview24MP)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
