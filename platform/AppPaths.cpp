#include "platform/AppPaths.h"

#include "platform/DialogSeam.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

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

// Once a run for each file, however often it is asked for.
void tellSeedFailure(const QString& target, const QString& reason)
{
    static QSet<QString> told;
    if (told.contains(target))
        return;
    told.insert(target);
    DialogSeam::message(QStringLiteral("The file '%1' could not be saved!\r\n\r\n%2").arg(target, reason),
                        MsgButtons::Ok);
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
            errno = 0;
            if (copy.write(*shipped) != shipped->size() || !copy.flush()) {
                // A full disk or the file size limit: said once, as a failed
                // save says it; no part-written copy stays to be read later.
                const QString reason = errno ? systemErrorText(errno) : copy.errorString();
                // By name: QFile::remove() gives up when the close cannot
                // flush, which is just what failed.
                copy.close();
                QFile::remove(target);
                tellSeedFailure(target, reason);
            } else {
                copy.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            }
        }
    }
    return target;
}

QString AppPaths::homePath()
{
    return withSlash(QDir::homePath());
}

} // namespace tw
