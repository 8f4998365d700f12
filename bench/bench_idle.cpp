// CPU the started program spends while nothing happens: a 1 MiB page open
// with the caret in it, the window shown, after no preview and after two
// (the "Preview" tab shown until its page has loaded, then "Edit" again);
// and a page of one 5 MB line with a few keys typed into it.
// Reported as per cent of one core over TW_BENCH_IDLE_SECONDS (default 30),
// after 5 s to settle (settle_percent: the CPU of those 5 s); the time
// column is the CPU time of the measured window. Run it where a user would,
// on a display:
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
#include <QtTest/QTest>
#include <benchmark/benchmark.h>


namespace {

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

tw::DocumentWindow* openFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(bytes);
    f.close();
    if (QWidget* main = tw::shellMainWindow()) {
        main->resize(1280, 1024);
        main->show();
    }
    tw::openFileByPath(path);
    return tw::documentWindows().isEmpty() ? nullptr : tw::documentWindows().last();
}

tw::DocumentWindow* openPage()
{
    static tw::DocumentWindow* window =
        openFile(QStringLiteral("page.htm"), tw::bench::pathsPage(qsizetype(1) << 20).toUtf8());
    return window;
}

// One paragraph of 5 MB on a single line.
tw::DocumentWindow* openLongLine()
{
    static tw::DocumentWindow* window =
        openFile(QStringLiteral("line.htm"), "<p>" + QByteArray("abc def ").repeated(650000) + "</p>\n");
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

void measureIdle(benchmark::State& state, tw::DocumentWindow* w, int previews, const char* typed = "")
{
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
        if (*typed) {
            w->txtTextNew->moveCaret(20, 0);
            QTest::keyClicks(w->txtTextNew, QString::fromLatin1(typed), Qt::NoModifier, 300);
        }
        // What follows a change settles first (layout, the engine's last frames).
        const double settling = tw::bench::cpuSeconds();
        runEvents(5000);
        state.counters["settle_percent"] = 100.0 * (tw::bench::cpuSeconds() - settling) / 5;
        const double before = tw::bench::cpuSeconds();
        runEvents(seconds * 1000);
        const double used = tw::bench::cpuSeconds() - before;
        state.SetIterationTime(used);
        state.counters["cpu_percent"] = 100.0 * used / seconds;
    }
}

void BM_IdleNoPreview(benchmark::State& state) { measureIdle(state, openPage(), 0); }
BENCHMARK(BM_IdleNoPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleAfterTwoPreviews(benchmark::State& state) { measureIdle(state, openPage(), 2); }
BENCHMARK(BM_IdleAfterTwoPreviews)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Last: the page stays open after it.
void BM_IdleAfterTypingInLongLine(benchmark::State& state) { measureIdle(state, openLongLine(), 0, "xyz"); }
BENCHMARK(BM_IdleAfterTypingInLongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
