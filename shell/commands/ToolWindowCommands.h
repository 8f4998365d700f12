#pragma once
// The commands that show a modal tool window: the snippet editor (custom
// text), the file-name case window and the browser settings. Also registers
// the tool windows the program has.
namespace tw {

class CommandDispatcher;

void installToolWindowCommands(CommandDispatcher& dispatcher);

} // namespace tw
