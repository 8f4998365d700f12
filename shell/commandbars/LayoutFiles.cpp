#include "shell/commandbars/LayoutFiles.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/DesignedLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace tw {

QString customLayoutPath()
{
    return AppPaths::userDataPath() + QStringLiteral("CustomToolbar.tbr");
}

QString defaultLayoutPath()
{
    return AppPaths::userDataPath() + QStringLiteral("Default.tbr");
}

QString damagedLayoutBackupPath()
{
    return customLayoutPath() + QStringLiteral(".bak");
}

namespace {
// The damaged file stays at hand for the user before anything writes over it.
void keepDamagedLayout(const QStringList& damage)
{
    const QString backup = damagedLayoutBackupPath();
    QFile::remove(backup);
    // A FIFO or a device in its place is not copied: reading it would block or never end.
    const bool kept = RegularFile::isReadable(customLayoutPath(), std::numeric_limits<qint64>::max())
                      && QFile::copy(customLayoutPath(), backup);
    qWarning("%s is damaged (%s); %s", qPrintable(customLayoutPath()), qPrintable(damage.join(QLatin1String("; "))),
             kept ? qPrintable(QStringLiteral("kept as ") + backup) : "no copy could be kept");
}
} // namespace

bool loadOrRebuildLayout(CommandBarControl& bars, const QString& app, QSize screenPixels)
{
    const QString version =
        Settings::get(app, keys::secSettings, keys::toolbarVersion, QStringLiteral("FirstRun"));
    bool loaded = false;
    if (version == QLatin1String(kToolbarLayoutVersion) && QFileInfo::exists(customLayoutPath())) {
        // What reads of a damaged file is kept; one that is not a layout at
        // all gives way to the designed layout.
        QString refused;
        QStringList damage;
        loaded = bars.loadLayout(customLayoutPath(), &refused, &damage);
        if (!loaded)
            damage = QStringList{refused};
        if (!damage.isEmpty())
            keepDamagedLayout(damage);
    }
    if (!loaded) {
        // The window normally holds the designed layout from its creation on,
        // with the tool states already set for no open document.
        if (bars.toolCount() == 0)
            buildDesignedLayout(bars);
        if (!screenPixels.isValid()) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            screenPixels = screen ? screen->geometry().size() : QSize(1024, 768);
        }
        if (CommandBand* toolbox = bars.band(QStringLiteral("Toolbox"))) {
            toolbox->setWidth(3800);
            toolbox->setHeight(5200);
            toolbox->setLeft(pixelsToTwips(screenPixels.width()) - toolbox->width() - 500);
            toolbox->setTop(pixelsToTwips(screenPixels.height()) - toolbox->height() - 1000);
        }
        if (CommandBand* sideBar = bars.band(QStringLiteral("SideBar")))
            sideBar->setWidth(3000);
        bars.recalcLayout();
        bars.flowToolbars();
        bars.saveLayout(customLayoutPath());
        bars.saveLayout(defaultLayoutPath());
        Settings::set(app, keys::secSettings, keys::toolbarVersion, QString::fromLatin1(kToolbarLayoutVersion));
    }
    bars.recalcLayout();
    bars.refresh();
    return loaded;
}

bool saveLayoutAtClose(CommandBarControl& bars)
{
    bars.setBandVisible(QStringLiteral("Toolbox"), false);
    bars.setToolChecked(QStringLiteral("mnusave"), false);
    bars.setToolChecked(QStringLiteral("mnusaveall"), false);
    const bool saved = bars.saveLayout(customLayoutPath());
    bars.setBandVisible(QStringLiteral("SideBar"), false);
    bars.setToolChecked(QStringLiteral("mnuFloatingToolBox"), false);
    bars.setToolChecked(QStringLiteral("drpfullSideBar"), false);
    bars.recalcLayout();
    QCoreApplication::processEvents();
    return saved;
}

} // namespace tw
