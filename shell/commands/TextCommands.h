#pragma once
// Installs the bodies of the marker, find, go-to-line, line and text
// conversion, date-and-time and anchor commands in the dispatcher's table.
namespace tw {

class CommandDispatcher;

void installTextCommands(CommandDispatcher& dispatcher);

} // namespace tw
