// The whole-document text commands on a real document window of the
// started program: sorting 200,000 selected lines, removing all tags,
// converting every backslash, removing and adding line breaks, each at
// several sizes so that the growth shows; beside the floor of any
// whole-text command (the text out of the control and back as one undo
// step) and the text work alone. The document is reset outside the timing
// before every run.
#include "bench/support/ShellBench.h"
#include "editor/DocumentWindow.h"
#include "editor/LineConversions.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>

namespace {

tw::Shell* g_shell = nullptr;


// Lines of random words, as many as asked for.
QString lines(int count)
{
    QRandomGenerator rng(7);
    QString out;
    out.reserve(qsizetype(count) * 40);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += QLatin1Char('\n');
        const int letters = 8 + int(rng.bounded(40));
        for (int k = 0; k < letters; ++k)
            out += QChar(u'A' + rng.bounded(58)); // upper and lower case and a few signs
    }
    return out;
}

struct Fixture {
    tw::DocumentWindow* window = nullptr;
    tw::SourceView* view = nullptr;
};

Fixture& document()
{
    static Fixture f;
    if (!f.window) {
        f.window = tw::newDocumentWindow();
        f.view = f.window->txtTextNew;
    }
    return f;
}

const QString& cachedPage(int megabytes)
{
    static std::map<int, QString> pages;
    auto it = pages.find(megabytes);
    if (it == pages.end())
        it = pages.emplace(megabytes, tw::bench::pathsPage(qsizetype(megabytes) << 20)).first;
    return it->second;
}

// Puts the text in fresh (no undo history) with the caret at the start.
void reset(const QString& text)
{
    Fixture& f = document();
    f.view->setTextClearingUndo(text);
    tw::DialogSeam::clearEvents();
}

template <typename Command>
void runWholeDocument(benchmark::State& state, Command command)
{
    const int megabytes = int(state.range(0));
    const QString& text = cachedPage(megabytes);
    for (auto _ : state) {
        state.PauseTiming();
        reset(text);
        state.ResumeTiming();
        command();
    }
    state.SetBytesProcessed(state.iterations() * qint64(megabytes) * (1 << 20));
    state.counters["MB"] = megabytes;
}

void BM_Floor(benchmark::State& state)
{
    runWholeDocument(state, [] {
        tw::SourceView* view = document().view;
        view->setTextAsOneStep(view->text());
    });
}

void BM_RemoveTagsAll(benchmark::State& state)
{
    runWholeDocument(state, [] { tw::removeTags(true); });
}

void BM_ConvertSlashesAll(benchmark::State& state)
{
    runWholeDocument(state, [] { tw::convertSlashes(true); });
}

void BM_RemoveCRsAll(benchmark::State& state)
{
    runWholeDocument(state, [] { tw::removeCRs(true); });
}

void BM_AddCRsAll(benchmark::State& state)
{
    runWholeDocument(state, [] { tw::addCRs(true); });
}

void BM_SortSelection(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString text = lines(count);
    for (auto _ : state) {
        state.PauseTiming();
        reset(text);
        tw::SourceView* view = document().view;
        view->setSel(0, 0, view->lineLength(count - 1), count - 1);
        state.ResumeTiming();
        tw::sortSelection(true);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_SortedLinesTextOnly(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString text = lines(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(tw::sortedLines(text, true, u"\n"));
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StripTagsTextOnly(benchmark::State& state)
{
    const QString& text = cachedPage(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tw::stripTags(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_DropLineBreaksTextOnly(benchmark::State& state)
{
    const QString& text = cachedPage(int(state.range(0)));
    qsizetype breaks = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tw::dropLineBreaks(text, &breaks));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void wholeSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void lineCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Floor)->Apply(wholeSizes);
BENCHMARK(BM_RemoveTagsAll)->Apply(wholeSizes);
BENCHMARK(BM_ConvertSlashesAll)->Apply(wholeSizes);
BENCHMARK(BM_RemoveCRsAll)->Apply(wholeSizes);
BENCHMARK(BM_AddCRsAll)->Apply(wholeSizes);
BENCHMARK(BM_StripTagsTextOnly)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DropLineBreaksTextOnly)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortSelection)->Apply(lineCounts);
BENCHMARK(BM_SortedLinesTextOnly)->Apply(lineCounts);

} // namespace

// Freed memory stays in the heap unless TW_BENCH_COLD_HEAP is set: on the
// virtual machines these figures come from, the first touch of freshly
// mapped memory costs about 2.5 ms per MB, which would swamp the work.
int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv, true);
}
