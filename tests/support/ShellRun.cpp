/*
 * freshFolder numbers folders with one counter for the whole test process. ShellFixture owns one
 * Shell, scripts the dialog seam on request, and clears the seam's events around start so tests
 * see only what their own steps cause.
 */
#include "tests/support/ShellRun.h"

#include "editor/DocumentWindow.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "shell/MainWindow.h"

#include <QDir>

namespace tw::test {

QString freshFolder(const TestEnv& env, const QString& prefix)
{
    static int n = 0;
    const QString folder = env.root() + prefix + QString::number(++n) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

bool ShellFixture::start(const ShellStart& how)
{
    end();
    if (how.scripted) {
        DialogSeam::startScript();
        m_scripted = true;
    }
    DialogSeam::clearEvents();
    m_shell = std::make_unique<Shell>();
    const bool started = m_shell->start(how.arguments);
    if (started && how.shown)
        m_shell->mainWindow()->show();
    DialogSeam::clearEvents();
    return started;
}

void ShellFixture::end()
{
    m_shell.reset();
    if (m_scripted) {
        DialogSeam::stopScript();
        m_scripted = false;
    }
}

void ShellFixture::endCleanly()
{
    // The shell is destroyed before the pending answers are counted, so answers consumed during
    // shutdown count as used.
    m_shell.reset();
    const int unused = DialogSeam::pendingAnswers();
    end();
    QCOMPARE(openDocCount(), 0);
    QCOMPARE(unused, 0);
    QVERIFY(!Busy::isBusy());
}

MainWindow* ShellFixture::main() const
{
    return m_shell ? m_shell->mainWindow() : nullptr;
}

} // namespace tw::test
