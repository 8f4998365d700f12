// The document window's preview of a large document: writing the preview
// copy and starting the browser's load (what the editor waits for when the
// "&Preview" tab is chosen), deleting the copy again (back to "&Edit"), and,
// for the record, how long the browser engine takes to finish the page and
// the longest time the user-interface thread was held up meanwhile.
#include "bench/support/ProgramSetting.h"
#include "components/common/browser/BrowserView.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/PreviewTab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

namespace {

using namespace tw;

// HTML-like lines with CR LF, about one word in twelve accented.
QString makeHtml(qsizetype size)
{
    static const char* const words[] = {
        "<div class=\"item\">", "</div>", "<p>", "</p>", "<a href=\"page.html\">", "</a>", "the ", "page ",
        "table ", "content ", "menu ", "<td align=\"left\">", "</td>", "&amp; ", "<br>", "caf\xc3\xa9 ",
    };
    QRandomGenerator random(size);
    QByteArray bytes;
    bytes.reserve(size + 64);
    bytes.append("<html><head><title>Large</title></head><body>\r\n");
    int column = 0;
    while (bytes.size() < size) {
        const char* piece = words[random.bounded(16)];
        bytes.append(piece);
        column += int(std::strlen(piece));
        if (column > 70 + random.bounded(40)) {
            bytes.append("\r\n");
            column = 0;
        }
    }
    return QString::fromUtf8(bytes);
}

DocumentWindow* g_window = nullptr;

DocumentWindow& window(qsizetype mb)
{
    DocumentWindow*& w = g_window;
    static qsizetype loaded = 0;
    if (!w) {
        w = new DocumentWindow;
        w->Tag = QStringLiteral("1");
        w->setCaption(QStringLiteral("Untitled1.htm"));
        w->resize(800, 600);
        w->show();
    }
    if (loaded != mb) {
        w->txtTextNew->setTextClearingUndo(makeHtml(mb * 1000 * 1000));
        loaded = mb;
    }
    return *w;
}

void report(benchmark::State& state, qint64 bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["copy_MB"] = double(bytes) / 1e6;
}

// The browser engine starts with the first page any view shows; that cost
// is paid once per run and measured apart (first_ms).
std::optional<double> g_firstPreviewMs;

// One preview and its deletion, so that what follows is measured warm.
qint64 warmUp(benchmark::State& state, DocumentWindow& w)
{
    QElapsedTimer clock;
    clock.start();
    if (!showDocumentPreview(&w))
        state.SkipWithError("preview failed");
    if (!g_firstPreviewMs)
        g_firstPreviewMs = double(clock.elapsed());
    const qint64 bytes = QFile(previewCopyPath(&w)).size();
    deletePreviewCopy(&w);
    QCoreApplication::processEvents();
    state.counters["first_ms"] = *g_firstPreviewMs;
    return bytes;
}

// Choosing "&Preview": the copy written and the load started.
void BM_PreviewTab(benchmark::State& state)
{
    DocumentWindow& w = window(state.range(0));
    const qint64 bytes = warmUp(state, w);
    for (auto _ : state) {
        if (!showDocumentPreview(&w))
            state.SkipWithError("preview failed");
        state.PauseTiming();
        deletePreviewCopy(&w);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, bytes);
}

// Back to "&Edit": the copy deleted.
void BM_BackToEdit(benchmark::State& state)
{
    DocumentWindow& w = window(state.range(0));
    const qint64 bytes = warmUp(state, w);
    for (auto _ : state) {
        state.PauseTiming();
        if (!showDocumentPreview(&w))
            state.SkipWithError("preview failed");
        state.ResumeTiming();
        deletePreviewCopy(&w);
    }
    report(state, bytes);
}

// The whole preview until the engine reports the page loaded, with the
// longest gap between the ticks of a 10 ms timer on the user-interface
// thread meanwhile (how long the editor could not answer).
void BM_PreviewUntilLoaded(benchmark::State& state)
{
    DocumentWindow& w = window(state.range(0));
    const qint64 bytes = warmUp(state, w);
    double worstStallMs = 0;
    double loadedMs = 0;
    bool allLoaded = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 stall = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            stall = std::max(stall, now - lastTick);
            lastTick = now;
        });
        ticker.start();
        if (!showDocumentPreview(&w)) {
            state.SkipWithError("preview failed");
            break;
        }
        stall = std::max(stall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        BrowserView* browser = previewBrowser(&w);
        QEventLoop loop;
        bool loaded = false;
        QObject::connect(browser, &BrowserView::loadFinished, &loop, [&](bool ok) {
            loaded = ok;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        allLoaded = allLoaded && loaded;
        loadedMs = double(clock.elapsed());
        ticker.stop();
        worstStallMs = std::max(worstStallMs, double(stall));
        state.PauseTiming();
        deletePreviewCopy(&w);
        state.ResumeTiming();
    }
    report(state, bytes);
    state.counters["load_ok"] = allLoaded ? 1 : 0;
    state.counters["loaded_ms"] = loadedMs;
    state.counters["max_stall_ms"] = worstStallMs;
}

BENCHMARK(BM_PreviewTab)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackToEdit)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewUntilLoaded)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewUntilLoaded)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    tw::DialogSeam::startScript();
    const int result = tw::bench::runBenchmarks(argc, argv);
    // The page goes before the browser engine's profile does.
    delete g_window;
    return result;
}
