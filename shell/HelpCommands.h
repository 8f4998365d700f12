#pragma once
// The help commands' bodies and the document windows' preview tab.

namespace tw {

class CommandDispatcher;

// Installs the bodies of the help commands (HTML reference, contents, how to
// use help, search) and connects the preview tab of the main window's
// document windows, with the hook that deletes a window's preview copy.
void installHelpCommands(CommandDispatcher& dispatcher);

} // namespace tw
