#include "shell/WindowCommands.h"

#include "editor/DocumentWindow.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/MainWindow.h"
#include "shell/MdiArrangement.h"
#include "shell/Startup.h"
#include "shell/commandbars/CommandBarControl.h"
#include "tools/ColourHelpers.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace tw {

namespace {
constexpr int kGroupDropColour = 2;
constexpr int kGroupSideBar = 11;
constexpr int kGroupToolboxOff = 40;
constexpr int kGroupToolboxOn = 41;
constexpr int kGroupToolbox = 42;
constexpr int kGroupCascade = 47;
constexpr int kGroupTileHorizontal = 48;
constexpr int kGroupTileVertical = 49;
constexpr int kGroupMaximise = 50;
constexpr int kGroupMinimise = 51;
constexpr int kGroupCustomize = 67;
constexpr int kGroupToggleDocsBar = 75;
constexpr int kGroupDocsBarOn = 76;
constexpr int kGroupDocsBarOff = 77;
constexpr int kGroupCommandBar = 78;
constexpr int kGroupMenuTitles = 120;
constexpr int kGroupRunMacro = 121;

const QString kToolbox = QStringLiteral("Toolbox");
const QString kToolboxTool = QStringLiteral("mnuFloatingToolBox");

void showToolbox(CommandBarControl& bars, bool on)
{
    bars.setBandVisible(kToolbox, on);
    bars.setToolChecked(kToolboxTool, on);
    bars.recalcLayout();
}
} // namespace

void installWindowCommands(CommandDispatcher& dispatcher)
{
    Shell* shell = Shell::instance();
    MainWindow* window = shell ? shell->mainWindow() : nullptr;
    if (!window)
        return;
    QPointer<MainWindow> main(window);
    window->attachDispatcher(&dispatcher);

    // Each body runs only while the window stands.
    const auto on = [main](auto body) {
        return [main, body](const QString& command) {
            if (main)
                body(*main, command);
        };
    };

    dispatcher.setBody(kGroupDropColour,
                       on([](MainWindow&, const QString& command) { insertDropColour(colourDropNumber(command)); }));
    dispatcher.setBody(kGroupSideBar, on([](MainWindow& w, const QString&) { w.toggleSideBar(true, false); }));
    dispatcher.setBody(kGroupToolboxOff, on([](MainWindow& w, const QString&) { showToolbox(*w.bars(), false); }));
    dispatcher.setBody(kGroupToolboxOn, on([](MainWindow& w, const QString&) { showToolbox(*w.bars(), true); }));
    dispatcher.setBody(kGroupToolbox, on([](MainWindow& w, const QString&) {
        showToolbox(*w.bars(), !w.bars()->bandVisible(kToolbox));
    }));
    const auto arrange = [&](int group, Arrangement arrangement) {
        dispatcher.setBody(group, on([arrangement](MainWindow& w, const QString&) {
            arrangeDocuments(*w.documents(), arrangement);
        }));
    };
    arrange(kGroupCascade, Arrangement::Cascade);
    arrange(kGroupTileHorizontal, Arrangement::TileHorizontal);
    arrange(kGroupTileVertical, Arrangement::TileVertical);
    dispatcher.setBody(kGroupMaximise, on([](MainWindow& w, const QString&) {
        if (QMdiSubWindow* active = w.documents()->activeSubWindow())
            active->showMaximized();
    }));
    dispatcher.setBody(kGroupMinimise, on([](MainWindow& w, const QString&) {
        if (QMdiSubWindow* active = w.documents()->activeSubWindow())
            active->showMinimized();
    }));
    dispatcher.setBody(kGroupCustomize, on([](MainWindow& w, const QString&) { w.bars()->customize(0); }));
    dispatcher.setBody(kGroupToggleDocsBar, on([](MainWindow& w, const QString&) { w.toggleDocsBar(-1); }));
    dispatcher.setBody(kGroupDocsBarOn, on([](MainWindow& w, const QString&) { w.toggleDocsBar(1); }));
    dispatcher.setBody(kGroupDocsBarOff, on([](MainWindow& w, const QString&) { w.toggleDocsBar(0); }));
    dispatcher.setBody(kGroupCommandBar, on([](MainWindow& w, const QString&) {
        w.setCommandBarVisible(!w.commandBar()->isVisibleTo(&w));
        w.bars()->recalcLayout();
    }));
    // The menu titles open their menus themselves.
    dispatcher.setBody(kGroupMenuTitles, [](const QString&) {});
    dispatcher.setBody(kGroupRunMacro, on([](MainWindow& w, const QString&) {
        w.setCommandBarVisible(true);
        w.bars()->recalcLayout();
        auto* input = w.commandBar()->findChild<QLineEdit*>(QStringLiteral("macroinput"));
        input->clear();
        input->setFocus();
    }));

    DocumentHooks& hooks = documentHooks();
    hooks.disableDocTools = [main] {
        if (main)
            main->disableDocTools();
    };
    hooks.enableDocTools = [main] {
        if (main)
            main->enableDocTools();
    };
}

} // namespace tw
