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

    dispatcher.setBody(Cmd::DropColour,
                       on([](MainWindow&, const QString& command) { insertDropColour(colourDropNumber(command)); }));
    dispatcher.setBody(Cmd::SideBar,
                       on([](MainWindow& w, const QString&) { w.toggleSideBar(MainWindow::BarMode::Toggle); }));
    dispatcher.setBody(Cmd::ToolboxOff, on([](MainWindow& w, const QString&) { showToolbox(*w.bars(), false); }));
    dispatcher.setBody(Cmd::ToolboxOn, on([](MainWindow& w, const QString&) { showToolbox(*w.bars(), true); }));
    dispatcher.setBody(Cmd::Toolbox, on([](MainWindow& w, const QString&) {
        showToolbox(*w.bars(), !w.bars()->bandVisible(kToolbox));
    }));
    const auto arrange = [&](Cmd group, Arrangement arrangement) {
        dispatcher.setBody(group, on([arrangement](MainWindow& w, const QString&) {
            arrangeDocuments(*w.documents(), arrangement);
        }));
    };
    arrange(Cmd::Cascade, Arrangement::Cascade);
    arrange(Cmd::TileHorizontal, Arrangement::TileHorizontal);
    arrange(Cmd::TileVertical, Arrangement::TileVertical);
    dispatcher.setBody(Cmd::Maximise, on([](MainWindow& w, const QString&) {
        if (QMdiSubWindow* active = w.documents()->activeSubWindow())
            active->showMaximized();
    }));
    dispatcher.setBody(Cmd::Minimise, on([](MainWindow& w, const QString&) {
        if (QMdiSubWindow* active = w.documents()->activeSubWindow())
            active->showMinimized();
    }));
    dispatcher.setBody(Cmd::CustomizeToolbar, on([](MainWindow& w, const QString&) { w.bars()->customize(0); }));
    dispatcher.setBody(Cmd::ToggleDocsBar, on([](MainWindow& w, const QString&) {
        w.toggleDocsBar(MainWindow::BarMode::Toggle);
    }));
    dispatcher.setBody(Cmd::DocsBarOn, on([](MainWindow& w, const QString&) {
        w.toggleDocsBar(MainWindow::BarMode::Show);
    }));
    dispatcher.setBody(Cmd::DocsBarOff, on([](MainWindow& w, const QString&) {
        w.toggleDocsBar(MainWindow::BarMode::Hide);
    }));
    dispatcher.setBody(Cmd::CommandBar, on([&dispatcher](MainWindow& w, const QString&) {
        const bool show = !w.commandBar()->isVisibleTo(&w);
        w.setCommandBarVisible(show);
        w.bars()->recalcLayout();
        // A bar the user just asked for takes the keys; hidden, they go back
        // to the document.
        if (show) {
            w.commandBar()->findChild<QLineEdit*>(QStringLiteral("macroinput"))->setFocus();
            dispatcher.skipRefocus();
        }
    }));
    // The menu titles open their menus themselves.
    dispatcher.setBody(Cmd::MenuHeading, [](const QString&) {});
    dispatcher.setBody(Cmd::RunMacro, on([](MainWindow& w, const QString&) {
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
