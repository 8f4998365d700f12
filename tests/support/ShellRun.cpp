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

void endShellCleanly(std::unique_ptr<Shell>& shell)
{
    shell.reset();
    QCOMPARE(openDocCount(), 0);
    QCOMPARE(DialogSeam::pendingAnswers(), 0);
    QVERIFY(!Busy::isBusy());
}

bool ShellFixture::start(Script script)
{
    end();
    if (script == Script::On) {
        DialogSeam::startScript();
        m_scripted = true;
    }
    DialogSeam::clearEvents();
    m_shell = std::make_unique<Shell>();
    const bool started = m_shell->start(QString());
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

MainWindow* ShellFixture::main() const
{
    return m_shell ? m_shell->mainWindow() : nullptr;
}

std::unique_ptr<Shell> startShownShell()
{
    DialogSeam::startScript();
    auto shell = std::make_unique<Shell>();
    if (!shell->start(QString()))
        QTest::qFail("the program did not start", __FILE__, __LINE__);
    else
        shell->mainWindow()->show();
    return shell;
}

void endShownShell(std::unique_ptr<Shell>& shell)
{
    endShellCleanly(shell);
    DialogSeam::stopScript();
}

} // namespace tw::test
