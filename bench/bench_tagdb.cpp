// Tag database lookups as the editor makes them while the user types: the
// exact tag on every key, the first tag for a typed prefix, and the
// attributes of a recognised tag.
#include "model/TagDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QString kPath = QStringLiteral(TW_PROGRAM_DIR "tarnsrc.db");
tw::TagDatabase* g_db = nullptr; // lives in main(), inside the application's lifetime

tw::TagDatabase& database()
{
    return *g_db;
}

const QStringList kNames = {QStringLiteral("table"), QStringLiteral("TD"), QStringLiteral("marquee"),
                            QStringLiteral("br"), QStringLiteral("nosuchtag")};
const QStringList kPrefixes = {QStringLiteral("t"), QStringLiteral("ta"), QStringLiteral("FR"),
                               QStringLiteral("h"), QStringLiteral("zz")};

void BM_TagByExactName(benchmark::State& state)
{
    auto& db = database();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.findTag(kNames[i++ % kNames.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TagByExactName);

void BM_FirstTagByPrefix(benchmark::State& state)
{
    auto& db = database();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.findFirstTag(kPrefixes[i++ % kPrefixes.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FirstTagByPrefix);

void BM_AttributesOfTag(benchmark::State& state)
{
    auto& db = database();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.attributes(kNames[i++ % kNames.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AttributesOfTag);

void BM_OpenDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        tw::TagDatabase db;
        benchmark::DoNotOptimize(db.open(kPath));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenDatabase);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the SQL driver plug-in is found through it
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tw::TagDatabase db;
    if (!db.open(kPath)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.errorString()));
        return 1;
    }
    g_db = &db;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db = nullptr;
    return 0;
}
