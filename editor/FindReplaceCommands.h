#pragma once
// The commands FIND and REPLACE: the editor's own find and replace dialog
// over the active document.
#include "editor/FindReplaceDialog.h"

namespace tw {

class CommandDispatcher;

void installFindReplaceCommands(CommandDispatcher& dispatcher);

// Shows the dialog in the mode, over the main window, for the active
// document; nothing happens with no document open.
void showFindReplaceDialog(FindReplaceDialog::Mode mode);
// The dialog once shown (it stays for later use), or null.
FindReplaceDialog* findReplaceDialog();

} // namespace tw
