// Open and save of 10 MB and 50 MB HTML files through loadFileIntoDocument
// and saveFileFromDocument, beside the raw read and write of the same bytes.
// Each run reports the time and the peak growth of the heap during one
// operation (counted by the allocation functions below).
#include "bench/support/ProgramSetting.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"
#include "shell/DocumentFiles.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

// ---- Heap accounting ---------------------------------------------------------
// The process's allocations pass through here so that the live heap and its
// peak are known; glibc's own functions do the work.
extern "C" {
void* __libc_malloc(size_t);
void __libc_free(void*);
void* __libc_realloc(void*, size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void counted(void* p)
{
    if (!p)
        return;
    const long long now = g_live.fetch_add((long long)malloc_usable_size(p)) + (long long)malloc_usable_size(p);
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void released(void* p)
{
    if (p)
        g_live.fetch_sub((long long)malloc_usable_size(p));
}
} // namespace

extern "C" {
void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    counted(p);
    return p;
}
void free(void* p)
{
    released(p);
    __libc_free(p);
}
void* calloc(size_t count, size_t n)
{
    void* p = __libc_calloc(count, n);
    counted(p);
    return p;
}
void* realloc(void* old, size_t n)
{
    const long long before = old ? (long long)malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        g_live.fetch_sub(before);
        counted(p);
    }
    return p;
}
void* memalign(size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    counted(p);
    return p;
}
void* aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void** result, size_t alignment, size_t n)
{
    void* p = __libc_memalign(alignment, n);
    if (!p)
        return ENOMEM;
    counted(p);
    *result = p;
    return 0;
}
}

namespace {

using namespace tw;

// Resets the peak to the live heap: what follows is measured from here.
long long startMeasuring()
{
    const long long now = g_live.load();
    g_peak.store(now);
    return now;
}

double peakGrowthMB(long long start)
{
    return double(g_peak.load() - start) / (1024.0 * 1024.0);
}

enum Kind { Utf8, Windows1252 };

// HTML-like lines with CR LF; one word in twelve accented (UTF-8 or
// Windows-1252 bytes), so that the codec's slow paths run too.
QByteArray makeHtml(qsizetype size, Kind kind)
{
    static const char* const words[] = {
        "<div class=\"item\">", "</div>", "<p>", "</p>", "<a href=\"page.html\">", "</a>", "the ", "page ",
        "table ", "content ", "menu ", "<td align=\"left\">", "</td>", "&amp; ", "<br>", "news ",
    };
    static const char* const utf8[] = {"café ", "naïve ", "“quoted” ", "– ", "5 € "};
    static const char* const cp1252[] = {"caf\xe9 ", "na\xefve ", "\x93quoted\x94 ", "\x96 ", "5 \x80 "};
    QRandomGenerator random(size);
    QByteArray bytes;
    bytes.reserve(size + 64);
    int column = 0;
    while (bytes.size() < size) {
        const char* piece = random.bounded(12) == 0 ? (kind == Utf8 ? utf8 : cp1252)[random.bounded(5)]
                                                    : words[random.bounded(16)];
        bytes.append(piece);
        column += int(std::strlen(piece));
        if (column > 70 + random.bounded(40)) {
            bytes.append("\r\n");
            column = 0;
        }
    }
    bytes.truncate(bytes.lastIndexOf('\n', size - 1) + 1);
    return bytes;
}

struct Fixture {
    QTemporaryDir dir;
    QString path(qsizetype mb, Kind kind) const
    {
        return dir.filePath(QStringLiteral("doc-%1-%2.htm").arg(mb).arg(kind == Utf8 ? "utf8" : "cp1252"));
    }
    QString ensure(qsizetype mb, Kind kind) const
    {
        const QString p = path(mb, kind);
        if (!QFile::exists(p)) {
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly) || f.write(makeHtml(mb * 1000 * 1000, kind)) < 0)
                qFatal("cannot write %s", qPrintable(p));
        }
        return p;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

DocumentWindow& window()
{
    static DocumentWindow* w = new DocumentWindow;
    return *w;
}

void report(benchmark::State& state, qint64 bytes, double peakMB)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["peak_MB"] = peakMB;
    state.counters["file_MB"] = double(bytes) / 1e6;
}

void BM_RawRead(benchmark::State& state, Kind kind)
{
    const QString path = fixture().ensure(state.range(0), kind);
    double peak = 0;
    qint64 size = 0;
    for (auto _ : state) {
        const long long start = startMeasuring();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        QByteArray bytes = f.readAll();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
        peak = std::max(peak, peakGrowthMB(start));
    }
    report(state, size, peak);
}

// The editing control's own part of an open: the bytes already in memory go
// into the editor (line index, styles, undo reset).
void BM_EditorInsert(benchmark::State& state, Kind kind)
{
    QFile in(fixture().ensure(state.range(0), kind));
    if (!in.open(QIODevice::ReadOnly))
        return state.SkipWithError("cannot read");
    const QByteArray bytes = in.readAll();
    const QByteArray utf8 = kind == Utf8 ? bytes : TextCodec::decode(bytes).text.toUtf8();
    DocumentWindow& w = window();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.txtTextNew->setTextClearingUndo(QString());
        state.ResumeTiming();
        const long long start = startMeasuring();
        w.txtTextNew->setUtf8TextClearingUndo(utf8);
        peak = std::max(peak, peakGrowthMB(start));
    }
    report(state, bytes.size(), peak);
}

void BM_Open(benchmark::State& state, Kind kind)
{
    const QString path = fixture().ensure(state.range(0), kind);
    DocumentWindow& w = window();
    double peak = 0;
    for (auto _ : state) {
        // The previous text goes first, as it would in a fresh window.
        state.PauseTiming();
        w.txtTextNew->setTextClearingUndo(QString());
        state.ResumeTiming();
        const long long start = startMeasuring();
        if (!loadFileIntoDocument(&w, path))
            state.SkipWithError("load failed");
        peak = std::max(peak, peakGrowthMB(start));
    }
    report(state, QFile(path).size(), peak);
}

QString outPath()
{
    return fixture().dir.filePath(QStringLiteral("out.htm"));
}

void BM_RawWrite(benchmark::State& state, Kind kind, bool sync)
{
    QFile in(fixture().ensure(state.range(0), kind));
    if (!in.open(QIODevice::ReadOnly))
        return state.SkipWithError("cannot read");
    const QByteArray bytes = in.readAll();
    double peak = 0;
    for (auto _ : state) {
        const long long start = startMeasuring();
        QFile f(outPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
        f.flush();
        if (sync)
            ::fsync(f.handle());
        f.close();
        peak = std::max(peak, peakGrowthMB(start));
    }
    report(state, bytes.size(), peak);
}

void BM_Save(benchmark::State& state, Kind kind)
{
    const QString path = fixture().ensure(state.range(0), kind);
    DocumentWindow& w = window();
    if (!loadFileIntoDocument(&w, path))
        return state.SkipWithError("load failed");
    double peak = 0;
    for (auto _ : state) {
        const long long start = startMeasuring();
        if (!saveFileFromDocument(&w, outPath(), true, false, true))
            state.SkipWithError("save failed");
        peak = std::max(peak, peakGrowthMB(start));
    }
    if (QFile(outPath()).size() != QFile(path).size())
        state.SkipWithError("the saved file differs");
    report(state, QFile(path).size(), peak);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_RawRead, utf8, Utf8)->Apply(sizes);
BENCHMARK_CAPTURE(BM_EditorInsert, utf8, Utf8)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Open, utf8, Utf8)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RawWrite, utf8, Utf8, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RawWrite, utf8_fsync, Utf8, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Save, utf8, Utf8)->Apply(sizes);
BENCHMARK_CAPTURE(BM_RawRead, cp1252, Windows1252)->Apply(sizes);
BENCHMARK_CAPTURE(BM_EditorInsert, cp1252, Windows1252)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Open, cp1252, Windows1252)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Save, cp1252, Windows1252)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays in the heap, as in a program that has been running
    // a while; otherwise every large buffer is a fresh mapping and the
    // figures measure the first touch of its pages (slow on this VM).
    if (!qEnvironmentVariableIsSet("TW_BENCH_COLD")) {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::DialogSeam::startScript();
    return tw::bench::runBenchmarks(argc, argv);
}
