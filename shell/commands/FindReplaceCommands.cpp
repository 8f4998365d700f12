#include "shell/commands/FindReplaceCommands.h"

#include "editor/FindReplaceDialog.h"
#include "shell/CommandDispatcher.h"

namespace tw {

void installFindReplaceCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::Find, [](const QString&) { showFindReplaceDialog(FindReplaceDialog::Find); });
    dispatcher.setBody(Cmd::Replace, [](const QString&) { showFindReplaceDialog(FindReplaceDialog::Replace); });
}

} // namespace tw
