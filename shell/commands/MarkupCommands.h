#pragma once
// The markup commands (a tag pair around the selection, the repeat of the
// last pair) and the editor's clipboard commands.

namespace tw {

class CommandDispatcher;

void installMarkupCommands(CommandDispatcher& dispatcher);

} // namespace tw
