#include "platform/AppPaths.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tw {

namespace {
QString g_appPath;
QString g_componentPath;

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString xdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    return withSlash(AppPaths::xdgBaseFolder(variable, fallbackUnderHome)) + QStringLiteral("Tarnwick/");
}
} // namespace

QString AppPaths::xdgBaseFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString base = QFile::decodeName(qgetenv(variable));
    return QDir::cleanPath(base.isEmpty() || !QDir::isAbsolutePath(base) ? QDir::homePath() + fallbackUnderHome
                                                                          : base);
}

QString AppPaths::appPath()
{
    if (g_appPath.isEmpty())
        g_appPath = withSlash(QCoreApplication::applicationDirPath());
    return g_appPath;
}

void AppPaths::setAppPath(const QString& folder)
{
    g_appPath = withSlash(folder);
}

QString AppPaths::componentPath()
{
    return g_componentPath.isEmpty() ? appPath() + QStringLiteral("TWDLL/") : g_componentPath;
}

void AppPaths::setComponentPath(const QString& folder)
{
    g_componentPath = folder.isEmpty() ? QString() : withSlash(folder);
}

QString AppPaths::userDataPath()
{
    const QString path = xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    QDir().mkpath(path);
    return path;
}

QString AppPaths::configPath()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString AppPaths::userDataFile(const QString& name)
{
    const QString target = userDataPath() + name;
    if (!QFile::exists(target)) {
        // Read through the check of the program's files: a FIFO shipped in
        // the program folder would hold the program for good.
        const std::optional<QByteArray> shipped = RegularFile::read(appPath() + name, kMaxDataFileBytes);
        QFile copy(target);
        if (shipped && copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (copy.write(*shipped) != shipped->size() || !copy.flush())
                copy.remove();
            else
                copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    return target;
}

QString AppPaths::homePath()
{
    return withSlash(QDir::homePath());
}

} // namespace tw
