#pragma once
// A started program per test function: a folder of its own for the test's
// files, and the checks that the program left nothing behind when it ends.
#include "shell/Startup.h"
#include "tests/support/TestEnv.h"

#include <memory>

namespace tw::test {

// A new, empty folder under the environment's root ("<prefix><n>/").
QString freshFolder(const TestEnv& env, const QString& prefix = QStringLiteral("site"));

// Ends the program and checks what it left: no open document, no scripted
// answer unused, no busy pointer. A failed check fails the test.
void endShellCleanly(std::unique_ptr<Shell>& shell);

// Starts the program with the dialog seam scripted and its main window
// shown; endShownShell ends it as endShellCleanly does and stops the script.
std::unique_ptr<Shell> startShownShell();
void endShownShell(std::unique_ptr<Shell>& shell);

} // namespace tw::test
