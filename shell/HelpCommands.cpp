#include "shell/HelpCommands.h"

#include "shell/CommandDispatcher.h"
#include "shell/HelpAccess.h"
#include "shell/PreviewTab.h"
#include "shell/Startup.h"

namespace tw {

namespace {
constexpr int kGroupHtmlReference = 4;
constexpr int kGroupContents = 5;
constexpr int kGroupHowToUseHelp = 55;
constexpr int kGroupSearch = 56;
constexpr int kHtmlReferencePage = 155;
} // namespace

void installHelpCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(kGroupHtmlReference, [](const QString&) { showHelpContext(kHtmlReferencePage); });
    dispatcher.setBody(kGroupContents, [](const QString&) { helpContents(); });
    dispatcher.setBody(kGroupHowToUseHelp, [](const QString&) { helpHowTo(); });
    dispatcher.setBody(kGroupSearch, [](const QString&) { helpSearch(); });

    Shell* shell = Shell::instance();
    installPreviewTab(shell ? shell->mainWindow() : nullptr);
}

} // namespace tw
