// Replace All of the editor (SourceView::replaceAll, what the replace
// dialog's Replace All runs) on a document window of the started program,
// on generated HTML of 1 and 10 MiB, so that the growth shows: a
// one-character replacement with hundreds of thousands of matches, a word
// ignoring letter case, a whole word in its case, a regular expression with
// a group, and one that adds a line after every paragraph with a marker on
// every hundredth line. Beside them the floor of any whole-text change (the
// text out of the control and back as one undo step). The document is reset
// outside the timing before every run.
#include "bench/support/ShellBench.h"
#include "editor/DocumentWindow.h"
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

// The page of the text-command benchmarks with one word capitalised, so
// that searches in either case have something to fold.
QString mixedCasePage(qsizetype bytes)
{
    return tw::bench::pathsPage(bytes, {"alpha", "beta", "Gamma", "delta", "river", "stone", "light", "north",
                                        "table", "garden", "window", "paper"});
}


tw::SourceView* editor()
{
    static tw::DocumentWindow* window = nullptr;
    if (!window)
        window = tw::newDocumentWindow();
    return window->txtTextNew;
}

const QString& cachedPage(int megabytes)
{
    static std::map<int, QString> pages;
    auto it = pages.find(megabytes);
    if (it == pages.end())
        it = pages.emplace(megabytes, mixedCasePage(qsizetype(megabytes) << 20)).first;
    return it->second;
}

struct Case {
    const char* find;
    const char* replacement;
    bool matchCase;
    bool wholeWord;
    bool regExp;
    bool markers;
};

const Case kCases[] = {
    {"\\", "/", false, false, false, false},
    {"gamma", "GAMMA-RAY", false, false, false, false},
    {"table", "tbl", true, true, false, false},
    {"pic([0-9]+)", "image\\1", true, false, true, false},
    {"</p>\n", "</p>\n\n", false, false, false, true},
};

void BM_ReplaceAll(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const Case& c = kCases[state.range(1)];
    const QString& text = cachedPage(megabytes);
    tw::SourceView* view = editor();
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->setTextClearingUndo(text);
        if (c.markers) {
            for (int line = 0; line < view->numLines(); line += 100) {
                view->moveCaret(0, line);
                view->executeCommand(tw::SourceView::MarkerCommand::Toggle);
            }
        }
        view->moveCaret(0, 0);
        state.ResumeTiming();
        count = view->replaceAll(QString::fromUtf8(c.find), QString::fromUtf8(c.replacement), 0, 0, -1, -1,
                                 c.matchCase, c.wholeWord, c.regExp);
    }
    state.SetBytesProcessed(state.iterations() * qint64(megabytes) * (1 << 20));
    state.counters["MB"] = megabytes;
    state.counters["replaced"] = count;
    QString label = QString::fromUtf8(c.find) + QStringLiteral(" -> ") + QString::fromUtf8(c.replacement);
    label.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (c.matchCase)
        label += QStringLiteral(", case");
    if (c.wholeWord)
        label += QStringLiteral(", word");
    if (c.regExp)
        label += QStringLiteral(", regexp");
    if (c.markers)
        label += QStringLiteral(", markers");
    state.SetLabel(label.toStdString());
}

void BM_Floor(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const QString& text = cachedPage(megabytes);
    tw::SourceView* view = editor();
    for (auto _ : state) {
        state.PauseTiming();
        view->setTextClearingUndo(text);
        state.ResumeTiming();
        view->setTextAsOneStep(view->text());
    }
    state.SetBytesProcessed(state.iterations() * qint64(megabytes) * (1 << 20));
}

void cases(benchmark::internal::Benchmark* b)
{
    for (int megabytes : {1, 10})
        for (int c = 0; c < int(std::size(kCases)); ++c)
            b->Args({megabytes, c});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

BENCHMARK(BM_Floor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReplaceAll)->Apply(cases);

} // namespace

// Freed memory stays in the heap unless TW_BENCH_COLD_HEAP is set (first
// touches of fresh pages would swamp the work on the test machines).
int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv, true);
}
