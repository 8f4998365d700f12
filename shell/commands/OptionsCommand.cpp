#include "shell/commands/OptionsCommand.h"

#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "model/Options.h"
#include "shell/CommandDispatcher.h"
#include "shell/FileTypes.h"
#include "tools/OptionsDialog.h"

#include <QCoreApplication>

namespace tw {

std::function<void()>& optionsDialog()
{
    static std::function<void()> dialog;
    return dialog;
}

void goOptions()
{
    if (optionsDialog())
        optionsDialog()();
    QCoreApplication::processEvents();
    const Options& o = optionsStore().options();
    for (DocumentWindow* doc : documentWindows()) {
        SourceView* view = doc->txtTextNew;
        view->setForegroundColor(1, o.colourText);
        view->setForegroundColor(2, o.colourTag);
        view->setForegroundColor(6, o.colourComment);
        view->setForegroundColor(3, o.colourCode);
        view->setBookmarkColor(o.colourBookmark);
        view->update();
    }
}

void installOptionsCommand(CommandDispatcher& dispatcher)
{
    if (!optionsDialog()) {
        optionsDialog() = [] {
            showOptionsDialog(editorHost().mainWindow(),
                              {.defaults = [] { return defaultFileTypes(); },
                               .save = [](QString* error) { return saveFileTypes(error); }});
        };
    }
    dispatcher.setBody(Cmd::Options, [](const QString&) { goOptions(); });
}

} // namespace tw
