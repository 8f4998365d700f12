#pragma once
// A started program per test function: a folder of its own for the test's
// files, and the checks that the program left nothing behind when it ends.
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "tests/support/TestEnv.h"

#include <memory>

namespace tw::test {

// A new, empty folder under the environment's root ("<prefix><n>/").
QString freshFolder(const TestEnv& env, const QString& prefix = QStringLiteral("site"));

// Ends the program and checks what it left: no open document, no scripted
// answer unused, no busy pointer. A failed check fails the test.
void endShellCleanly(std::unique_ptr<Shell>& shell);

// The program one test function runs against: started afresh (a start puts
// the run's state back to its beginning), with the dialog seam scripted when
// asked so that its questions take the test's answers, and ended with it.
class ShellFixture {
public:
    enum class Script { Off, On };

    // Starts the program, clearing the dialog seam's events before and after;
    // false when it did not start.
    bool start(Script script = Script::Off);
    // Ends the program (a no-op when none runs); stops the script start began.
    void end();

    Shell* get() const { return m_shell.get(); }
    Shell* operator->() const { return m_shell.get(); }
    explicit operator bool() const { return bool(m_shell); }
    MainWindow* main() const;

private:
    std::unique_ptr<Shell> m_shell;
    bool m_scripted = false;
};

// Starts the program with the dialog seam scripted and its main window
// shown; endShownShell ends it as endShellCleanly does and stops the script.
std::unique_ptr<Shell> startShownShell();
void endShownShell(std::unique_ptr<Shell>& shell);

} // namespace tw::test
