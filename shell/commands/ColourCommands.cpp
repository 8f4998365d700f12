#include "shell/commands/ColourCommands.h"

#include "shell/CommandDispatcher.h"
#include "tools/ColourCode.h"

namespace tw {

void installColourCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::ColourCode, [](const QString&) { goColourCode(); });
}

} // namespace tw
