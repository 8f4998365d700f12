#include "shell/HelpCommands.h"

#include "shell/CommandDispatcher.h"
#include "shell/HelpAccess.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"

namespace tw {

namespace {
constexpr int kHtmlReferencePage = 155;
} // namespace

void installHelpCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::HelpReference, [](const QString&) { showHelpContext(kHtmlReferencePage); });
    dispatcher.setBody(Cmd::HelpContents, [](const QString&) { helpContents(); });
    dispatcher.setBody(Cmd::HelpHowTo, [](const QString&) { helpHowTo(); });
    dispatcher.setBody(Cmd::HelpSearch, [](const QString&) { helpSearch(); });

    Shell* shell = Shell::instance();
    installPreviewTab(shell ? shell->mainWindow() : nullptr);
}

} // namespace tw
