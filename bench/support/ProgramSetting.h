#pragma once
// The setting a benchmark program runs the program's code in: offscreen
// (TW_BENCH_PLATFORM=xcb runs on the display named by DISPLAY), a fresh
// configuration and data folder, the build's program folder, dialogs
// answered by script.
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace tw::bench {

class ProgramSetting {
public:
    ProgramSetting(int& argc, char** argv) : m_environment(prepareEnvironment(m_home)), m_app(argc, argv)
    {
        Settings::reset();
        AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
        DialogSeam::startScript();
    }

private:
    // Before the application exists: it reads the platform and folders once.
    static bool prepareEnvironment(const QTemporaryDir& home)
    {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("TW_BENCH_PLATFORM")
                                       ? QByteArray("offscreen") : qgetenv("TW_BENCH_PLATFORM"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        return true;
    }

    QTemporaryDir m_home;
    bool m_environment;
    QApplication m_app;
};

// Runs the benchmarks named on the command line; 1 for an unknown argument.
inline int runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tw::bench
