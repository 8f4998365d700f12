#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <set>
#include <memory>

namespace tw {

namespace {
std::map<QString, std::unique_ptr<QSettings>>& cache()
{
    static std::map<QString, std::unique_ptr<QSettings>> files;
    return files;
}

// Settings files are a few kilobytes.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Applications whose settings file is no plain file of a settings file's size
// (a FIFO would block every read, a device never end): it is never touched,
// and their settings live for the run only, from the defaults on.
std::set<QString>& refusedApps()
{
    static std::set<QString> apps;
    return apps;
}

QString scratchPath(const QString& app)
{
    static QTemporaryDir scratch;
    return scratch.path() + QLatin1Char('/') + app + QStringLiteral(".ini");
}

QSettings& store(const QString& app)
{
    auto& files = cache();
    auto it = files.find(app);
    if (it == files.end()) {
        QString path = Settings::filePath(app);
        const OpenedFile probe = RegularFile::open(path, kMaxSettingsFileBytes);
        const FileRefusal refusal = probe.refusal;
        if (refusal == FileRefusal::NotPlain || refusal == FileRefusal::Folder || refusal == FileRefusal::TooLarge) {
            refusedApps().insert(app);
            path = scratchPath(app);
            QFile::remove(path);
        } else {
            refusedApps().erase(app);
        }
        it = files.emplace(app, std::make_unique<QSettings>(path, QSettings::IniFormat)).first;
    }
    return *it->second;
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// Every sync rewrites the whole file (with an fsync), so the writes of one
// operation are gathered and synced once, when control returns to the
// event loop.
std::set<QString>& pendingApps()
{
    static std::set<QString> apps;
    return apps;
}

void changed(const QString& app)
{
    auto* core = QCoreApplication::instance();
    if (!core) {
        store(app).sync();
        return;
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        QObject::connect(core, &QCoreApplication::aboutToQuit, [] { Settings::flush(); });
    }
    const bool scheduled = !pendingApps().empty();
    pendingApps().insert(app);
    if (!scheduled)
        QTimer::singleShot(0, core, [] { Settings::flush(); });
}
} // namespace

QString Settings::filePath(const QString& app)
{
    return AppPaths::configPath() + app + QStringLiteral(".ini");
}

QString Settings::get(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = store(app).value(fullKey(section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

bool Settings::contains(const QString& app, const QString& section, const QString& key)
{
    return store(app).contains(fullKey(section, key));
}

void Settings::set(const QString& app, const QString& section, const QString& key, const QString& value)
{
    store(app).setValue(fullKey(section, key), value);
    changed(app);
}

void Settings::set(const QString& app, const QString& section, const QString& key, bool value)
{
    set(app, section, key, fromBool(value));
}

void Settings::set(const QString& app, const QString& section, const QString& key, long long value)
{
    set(app, section, key, QString::number(value));
}

void Settings::remove(const QString& app, const QString& section, const QString& key)
{
    store(app).remove(fullKey(section, key));
    changed(app);
}

void Settings::removeSection(const QString& app, const QString& section)
{
    store(app).remove(section);
    changed(app);
}

QStringList Settings::keys(const QString& app, const QString& section)
{
    QSettings& s = store(app);
    s.beginGroup(section);
    const QStringList k = s.childKeys();
    s.endGroup();
    return k;
}

bool Settings::toBool(const QString& text, bool defaultValue)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const long long n = text.trimmed().toLongLong(&isNumber);
    return isNumber ? n != 0 : defaultValue;
}

void Settings::flush()
{
    auto& files = cache();
    for (const QString& app : pendingApps()) {
        auto it = files.find(app);
        if (it != files.end())
            it->second->sync();
    }
    pendingApps().clear();
}

bool Settings::sync(const QString& app, QString* error)
{
    QSettings& s = store(app);
    s.sync();
    pendingApps().erase(app);
    if (refusedApps().count(app)) {
        if (error)
            *error = filePath(app) + QStringLiteral(": it is not a plain file of a settings file's size");
        return false;
    }
    if (s.status() == QSettings::NoError)
        return true;
    if (error) {
        // QSettings keeps no reason; a trial write of the same kind finds it.
        const QString path = filePath(app);
        QSaveFile trial(path);
        QString reason = QStringLiteral("the file cannot be written");
        if (!trial.open(QIODevice::WriteOnly))
            reason = trial.errorString();
        trial.cancelWriting();
        *error = path + QStringLiteral(": ") + reason;
    }
    // The status stays an error once set: a fresh object reports the next
    // write on its own.
    cache().erase(app);
    return false;
}

void Settings::reset()
{
    flush();
    for (auto& [app, s] : cache())
        s->sync();
    cache().clear();
}

} // namespace tw
