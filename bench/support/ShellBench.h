#pragma once
// Shared parts of the benchmarks that run inside the started program: a
// generated page of hand-written-style HTML, and the harness that starts the
// program headless before the benchmarks run.
#include "bench/support/ProgramSetting.h"
#include "shell/Startup.h"

#include <QRandomGenerator>
#include <QStringList>
#include <ctime>
#include <malloc.h>
#include <memory>

namespace tw::bench {

// CPU time the process has used, user and system, in seconds.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// HTML of about the given size: links and pictures with Windows paths (a
// backslash every 30 characters or so), tables, text, of the given words.
inline QString pathsPage(qsizetype bytes,
                         const QStringList& words = {"alpha", "beta", "gamma", "delta", "river", "stone", "light",
                                                     "north", "table", "garden", "window", "paper"})
{
    QRandomGenerator rng(42);
    const auto word = [&rng, &words] { return words.at(rng.bounded(int(words.size()))); };
    QString out;
    out.reserve(bytes + 256);
    out += QStringLiteral("<html>\n<head><title>Generated</title></head>\n<body>\n");
    int n = 0;
    while (out.size() < bytes) {
        ++n;
        switch (n % 4) {
        case 0:
            out += QStringLiteral("<p><a href=\"docs\\%1\\page%2.htm\">%3 %4</a> %5 %6 %7.</p>\n")
                       .arg(word()).arg(n).arg(word(), word(), word(), word(), word());
            break;
        case 1:
            out += QStringLiteral("<img src=\"images\\%1\\pic%2.gif\" alt=\"%3\" width=\"%4\">\n")
                       .arg(word()).arg(n).arg(word()).arg(rng.bounded(400));
            break;
        case 2:
            out += QStringLiteral("<tr><td class=\"c\">%1</td><td>%2 &amp; %3</td></tr>\n").arg(word(), word(), word());
            break;
        default:
            out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n").arg(word(), word(), word(), word(), word(), word(),
                                                                   word(), word());
            break;
        }
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

// Starts the program headless (offscreen, a fresh configuration, dialogs
// answered by script) and runs the benchmarks. With keepHeap, freed memory
// stays with the process unless TW_BENCH_COLD_HEAP is set, so runs after
// the first are not timed on fresh pages.
inline int runWithShell(int argc, char** argv, bool keepHeap = false)
{
    if (keepHeap && qEnvironmentVariableIsEmpty("TW_BENCH_COLD_HEAP")) {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ProgramSetting setting(argc, argv);
    auto shell = std::make_unique<Shell>();
    if (!shell->start())
        return 1;
    return runBenchmarks(argc, argv);
}

} // namespace tw::bench
