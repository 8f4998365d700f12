#pragma once
// The bodies of EDITTAG, MATCHTAG, UPPERCASETAGS, LOWERCASETAGS and
// CHECKTAG, and the tag completion of every document window.
namespace tw {

class CommandDispatcher;
class MainWindow;

void installTagCommands(CommandDispatcher& dispatcher, MainWindow* window);

} // namespace tw
