#pragma once
// A started program per test function: a folder of its own for the test's
// files, the program, and the checks that it left nothing behind.
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "tests/support/TestEnv.h"

#include <memory>

namespace tw::test {

// A new, empty folder under the environment's root ("<prefix><n>/").
QString freshFolder(const TestEnv& env, const QString& prefix = QStringLiteral("site"));

// The program one test function runs against: started afresh (a start puts
// the run's state back to its beginning), with the dialog seam scripted when
// asked so that its questions take the test's answers, and ended with it.
struct ShellStart {
    bool scripted = false;  // the dialog seam answers from the test's script
    bool shown = false;     // the main window is shown
    QByteArrayList arguments; // as absoluteArguments gives them
};

class ShellFixture {
public:
    // Starts the program (after ending one that runs), clearing the dialog
    // seam's events before and after; false when it did not start.
    bool start(const ShellStart& how = {});
    // Ends the program (a no-op when none runs); stops the script start began.
    void end();
    // end(), then checks what the program left: no open document, no
    // scripted answer unused, no busy pointer. A failed check fails the test.
    void endCleanly();

    Shell* get() const { return m_shell.get(); }
    Shell* operator->() const { return m_shell.get(); }
    explicit operator bool() const { return bool(m_shell); }
    MainWindow* main() const;

private:
    std::unique_ptr<Shell> m_shell;
    bool m_scripted = false;
};

} // namespace tw::test
