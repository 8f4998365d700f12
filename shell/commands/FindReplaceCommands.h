#pragma once
// The commands FIND and REPLACE: the editor's own find and replace dialog
// over the active document.
namespace tw {

class CommandDispatcher;

void installFindReplaceCommands(CommandDispatcher& dispatcher);

} // namespace tw
