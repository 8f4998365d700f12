#pragma once
// The bodies of the commands that work the main window's bars: the toolbox
// and side bar bands, the open-documents bar, the command bar, the menu
// titles, the customisation of the command bars and the colour band's
// swatches. Installing them also connects the window to the dispatcher
// (its history list) and gives the document windows the tool-state hooks.
namespace tw {

class CommandDispatcher;

void installWindowCommands(CommandDispatcher& dispatcher);

} // namespace tw
