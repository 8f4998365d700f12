// Command lookup and the whole dispatch of one command (busy gate, history,
// lookup, body, refocus). Every tool click and typed command pays this, so it
// should stay far below a millisecond whatever alias is sent: the last group
// of the table must cost no more than the first.
#include "bench/support/ProgramSetting.h"
#include "shell/CommandDispatcher.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

using tw::Cmd;
using tw::CommandDispatcher;

// Aliases from the start, middle and end of the dispatch order, and one
// string that names no command (the slowest case for a linear scan).
const char* const kCommands[] = {
    "TOOLBAR|MNUREPEATLASTTAG", "toolbar|colourdrop0", "Save", "DOCUMENT|SAVE",
    "TOOLBAR|MNURUNMACRO",      "macro|run",           "TOOLBAR|MOREHTML",
};

void BM_FindGroup(benchmark::State& state)
{
    CommandDispatcher dispatcher;
    QStringList commands;
    for (const char* c : kCommands)
        commands << QString::fromLatin1(c);
    commands << QStringLiteral("NO SUCH COMMAND");
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatcher.findGroup(commands[i]));
        i = (i + 1) % commands.size();
    }
}
BENCHMARK(BM_FindGroup);

// The last group in dispatch order, run through the whole dispatcher with
// an empty body, a document open and the history full.
void BM_RunmacroLastGroup(benchmark::State& state)
{
    CommandDispatcher dispatcher;
    dispatcher.isDocumentOpen = [] { return true; };
    dispatcher.refocusEditor = [] {};
    dispatcher.setBody(Cmd::RunMacro, [](const QString&) {});
    const QString command = QStringLiteral("macro|run");
    for (int i = 0; i < 200; ++i)
        dispatcher.runmacro(command);
    for (auto _ : state)
        dispatcher.runmacro(command);
}
BENCHMARK(BM_RunmacroLastGroup);

} // namespace

int main(int argc, char** argv)
{
    // The busy gate reads the application's override cursor.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return tw::bench::runBenchmarks(argc, argv);
}
