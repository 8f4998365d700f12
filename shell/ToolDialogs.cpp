#include "shell/ToolDialogs.h"

#include "shell/CommandTable.h"
#include "shell/PreviewTab.h"
#include "tools/BrowserWindow.h"
#include "tools/ConfigBrowsersDialog.h"
#include "tools/ModifyCustomDialog.h"
#include "tools/FileNameCase.h"
#include "tools/SideBar.h"

#include <QHash>

namespace tw {

namespace {

QHash<QString, ToolDialogShow>& registry()
{
    static QHash<QString, ToolDialogShow> dialogs;
    return dialogs;
}

} // namespace

void registerToolDialog(const QString& name, ToolDialogShow show)
{
    if (show)
        registry().insert(name, std::move(show));
    else
        registry().remove(name);
}

bool isToolDialogRegistered(const QString& name)
{
    return registry().contains(name);
}

QStringList registeredToolDialogs()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

bool showToolDialog(const QString& name, QWidget* owner)
{
    const auto it = registry().constFind(name);
    if (it == registry().cend())
        return false;
    // A copy: the window's own code may register or remove windows meanwhile.
    const ToolDialogShow show = it.value();
    show(owner);
    return true;
}

bool toolDialogFor(const char* name, Cmd group, const QString& command)
{
    if (showToolDialog(QString::fromLatin1(name)))
        return true;
    commandNotAvailable(group, command);
    return false;
}

void registerProgramToolDialogs()
{
    registerToolDialog(QStringLiteral("frmConfigBrowsers"), [](QWidget* owner) { showConfigBrowsers(owner); });
    registerToolDialog(QStringLiteral("frmModifyCustom"), [](QWidget* owner) { showModifyCustom(owner); });
    registerToolDialog(QStringLiteral("frmBrowser"), [](QWidget* owner) { showBrowserWindow(browserURL(), owner); });
    registerToolDialog(QStringLiteral("frmFileNameCase"), [](QWidget* owner) {
        showFileNameCase(owner, [](const QString& folder) {
            if (SideBar* bar = SideBar::instance())
                bar->filesChangedIn(folder);
        });
    });
}

} // namespace tw
