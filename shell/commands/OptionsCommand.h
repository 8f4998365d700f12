#pragma once
// The options command: the options dialog, then the editor colours now in
// force on every document.
#include <functional>

namespace tw {

class CommandDispatcher;

// The options dialog, shown modally by goOptions; unset shows nothing.
// installOptionsCommand sets the program's own when none is set.
std::function<void()>& optionsDialog();

void goOptions();

void installOptionsCommand(CommandDispatcher& dispatcher);

} // namespace tw
