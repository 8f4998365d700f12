#include "shell/commands/TagCommands.h"

#include "editor/TagCommands.h"
#include "editor/TagCompletion.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"

namespace tw {

void installTagCommands(CommandDispatcher& dispatcher, MainWindow* window)
{
    dispatcher.setBody(Cmd::EditTag, [](const QString&) { goEditTag(); });
    dispatcher.setBody(Cmd::MatchTag, [](const QString&) { goMatchTag(); });
    dispatcher.setBody(Cmd::TagsUpper, [](const QString&) { tagsToUpper(); });
    dispatcher.setBody(Cmd::TagsLower, [](const QString&) { tagsToLower(); });
    dispatcher.setBody(Cmd::CheckTag, [](const QString&) { goCheckTag(); });
    if (window)
        attachTagCompletions(window->documents());
}

} // namespace tw
