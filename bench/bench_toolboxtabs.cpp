// What the toolbox tabs cost: the program starts with no file (the shipped
// tag database, the toolbox closed as on a first start), which makes no tab;
// then the toolbox is shown, which makes all four. The tool-window factory
// is timed for each tab inside that. The first start of the process is the
// one a user waits for; later starts in the same process show the warm cost.
#include "bench/support/ProgramSetting.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "tools/ToolWindowMakers.h"

#include <QElapsedTimer>
#include <QHash>
#include <benchmark/benchmark.h>

namespace {

using namespace tw;

QHash<QString, double>& makerMs()
{
    static QHash<QString, double> ms;
    return ms;
}

QWidget* timedMaker(const QString& name, QWidget* parent)
{
    QElapsedTimer timer;
    timer.start();
    QWidget* w = makeToolWindow(name, parent);
    makerMs()[name] = double(timer.nsecsElapsed()) / 1e6;
    return w;
}

void tabsInStart(benchmark::State& state)
{
    double colour = 0, characters = 0, start = 0, toolbox = 0, madeAtStart = 0;
    for (auto _ : state) {
        makerMs().clear();
        auto shell = std::make_unique<Shell>();
        QElapsedTimer timer;
        timer.start();
        if (!shell->start()) {
            state.SkipWithError("the program did not start");
            break;
        }
        start += double(timer.nsecsElapsed()) / 1e6;
        madeAtStart += double(makerMs().size());
        QElapsedTimer shown;
        shown.start();
        shell->dispatcher()->runmacro(QStringLiteral("TOOLBOX|ON"));
        toolbox += double(shown.nsecsElapsed()) / 1e6;
        colour += makerMs().value(QStringLiteral("frmFloatColour"));
        characters += makerMs().value(QStringLiteral("frmFloatChars"));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        shell.reset();
    }
    const double n = double(state.iterations());
    state.counters["colour_ms"] = colour / n;
    state.counters["characters_ms"] = characters / n;
    state.counters["start_ms"] = start / n;
    state.counters["made_at_start"] = madeAtStart / n;
    state.counters["toolbox_shown_ms"] = toolbox / n;
}
BENCHMARK(tabsInStart)->Name("first start")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tabsInStart)->Name("later starts")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::ProgramSetting setting(argc, argv);
    toolWindowFactory() = timedMaker;
    return bench::runBenchmarks(argc, argv);
}
