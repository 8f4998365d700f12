#include "shell/commands/SideBarCommands.h"

#include "shell/BuilderLaunchers.h"
#include "shell/DocumentFiles.h"
#include "shell/LinkConvert.h"
#include "shell/Startup.h"
#include "tools/SideBar.h"

#include <QPushButton>

namespace tw {

namespace {

template <typename F>
auto withSideBar(F f)
{
    return [f](const QString& folder) {
        SideBar* bar = SideBar::instance();
        return bar ? f(bar, folder) : true;
    };
}

} // namespace

void installSideBar()
{
    SideBarServices& services = sideBarServices();
    services.openFile = [](const QString& path) { openFileInNewWindow(path); };
    services.pathToLink = [](const QString& path) {
        QString link = path;
        return pathToLink(link);
    };
    services.startingUp = [] { return Shell::instance() && Shell::instance()->startingUp(); };

    SideBarHooks& hooks = sideBarHooks();
    hooks.setHtmlFolder = withSideBar([](SideBar* bar, const QString& f) { return bar->setHtmlFolder(f); });
    hooks.setPictureFolder = withSideBar([](SideBar* bar, const QString& f) { return bar->setPictureFolder(f); });
    hooks.setHtmlFolderTip = [](const QString& folder) {
        if (SideBar* bar = SideBar::instance())
            bar->Command2->setToolTip(folder);
    };
    hooks.setPictureFolderTip = [](const QString& folder) {
        if (SideBar* bar = SideBar::instance())
            bar->Command1->setToolTip(folder);
    };
    hooks.folderNotShown = [](bool pictures, const QString& folder) {
        if (SideBar* bar = SideBar::instance())
            bar->folderNotShown(pictures, folder);
    };
    hooks.refreshPictures = [] {
        if (SideBar* bar = SideBar::instance())
            bar->refreshPictures();
    };

    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(documentFilesNotifier(), &DocumentFilesNotifier::htmlFilesChanged, [] {
            if (SideBar* bar = SideBar::instance())
                bar->refreshHtml();
        });
    }
}

} // namespace tw
