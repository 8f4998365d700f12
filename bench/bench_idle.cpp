// CPU the started program spends while nothing happens: a 1 MiB page open
// with the caret in it, the window shown, after no preview and after two
// (the "Preview" tab shown until its page has loaded, then "Edit" again).
// Reported as per cent of one core over TW_BENCH_IDLE_SECONDS (default 30);
// the time column is that CPU time. Run it where a user would, on a display:
//   TW_BENCH_PLATFORM=xcb DISPLAY=:1 <build>/bench/bench_idle
// Offscreen nothing is composed on screen and the figures say little.
#include "bench/support/ShellBench.h"
#include "components/common/browser/BrowserView.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/DocumentFiles.h"
#include "shell/MainWindow.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

tw::DocumentWindow* openPage()
{
    static QTemporaryDir dir;
    static tw::DocumentWindow* window = nullptr;
    if (window)
        return window;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(tw::bench::pathsPage(qsizetype(1) << 20).toUtf8());
    f.close();
    if (QWidget* main = tw::shellMainWindow()) {
        main->resize(1280, 1024);
        main->show();
    }
    tw::openFileByPath(path);
    window = tw::documentWindows().isEmpty() ? nullptr : tw::documentWindows().last();
    return window;
}

void focusEditor(tw::DocumentWindow* w)
{
    QApplication::setActiveWindow(w->window());
    w->txtTextNew->setFocus();
}

// The preview tab until its page has loaded (or 60 s), then the edit tab.
void previewOnce(tw::DocumentWindow* w)
{
    w->doc->setCurrentIndex(tw::DocumentWindow::PreviewTab);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        tw::BrowserView* browser = tw::previewBrowser(w);
        if (browser && browser->engineStarted() && !browser->isLoading() && !browser->url().isEmpty())
            break;
        runEvents(50);
    }
    runEvents(1000);
    w->doc->setCurrentIndex(tw::DocumentWindow::SourceTab);
    focusEditor(w);
}

void measureIdle(benchmark::State& state, int previews)
{
    tw::DocumentWindow* w = openPage();
    if (!w) {
        state.SkipWithError("the page did not open");
        return;
    }
    const int seconds = qEnvironmentVariableIntValue("TW_BENCH_IDLE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("TW_BENCH_IDLE_SECONDS") : 30;
    for (auto _ : state) {
        focusEditor(w);
        for (int i = 0; i < previews; ++i)
            previewOnce(w);
        // What follows a change settles first (layout, the engine's last frames).
        runEvents(5000);
        const double before = cpuSeconds();
        runEvents(seconds * 1000);
        const double used = cpuSeconds() - before;
        state.SetIterationTime(used);
        state.counters["cpu_percent"] = 100.0 * used / seconds;
    }
}

void BM_IdleNoPreview(benchmark::State& state) { measureIdle(state, 0); }
BENCHMARK(BM_IdleNoPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleAfterTwoPreviews(benchmark::State& state) { measureIdle(state, 2); }
BENCHMARK(BM_IdleAfterTwoPreviews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
