#pragma once
// The colour-code command group.
namespace tw {

class CommandDispatcher;

void installColourCommands(CommandDispatcher& dispatcher);

} // namespace tw
