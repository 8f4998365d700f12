#include "shell/commands/ToolWindowCommands.h"

#include "shell/CommandDispatcher.h"
#include "shell/CustomTabClient.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/ToolDialogs.h"
#include "tools/TagPalette.h"

#include <QComboBox>

namespace tw {

namespace {

// The snippet editor, then the custom tab reloads the group it shows (a tab
// not made yet reads the snippets when it is).
void modifyCustom(const QString& command)
{
    if (!toolDialogFor("frmModifyCustom", Cmd::CustomHtml, command))
        return;
    MainWindow* main = shellMainWindow();
    QWidget* custom = main ? main->madeToolWindow(QStringLiteral("frmFloatCustom")) : nullptr;
    if (!custom)
        return;
    const auto* groups = custom->findChild<QComboBox*>(QStringLiteral("comCustCat"));
    const int index = groups ? groups->currentIndex() : 0;
    customtab::refresh(custom, index);
}

} // namespace

void installToolWindowCommands(CommandDispatcher& dispatcher)
{
    registerProgramToolDialogs();
    tagPalettePreview() = [](QString& text) { goPreview(text); };

    dispatcher.setBody(Cmd::CustomHtml, [](const QString& command) { modifyCustom(command); });
    dispatcher.setBody(Cmd::FileNameCase, [](const QString& command) {
        toolDialogFor("frmFileNameCase", Cmd::FileNameCase, command);
    });
    dispatcher.setBody(Cmd::ConfigureBrowsers, [](const QString& command) {
        toolDialogFor("frmConfigBrowsers", Cmd::ConfigureBrowsers, command);
    });
}

} // namespace tw
