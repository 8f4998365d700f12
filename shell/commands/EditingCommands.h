#pragma once
// The keystroke commands (delete, indent, outdent), the case commands on the
// selection and the copy that appends to the clipboard.

namespace tw {

class CommandDispatcher;

void installEditingCommands(CommandDispatcher& dispatcher);

} // namespace tw
