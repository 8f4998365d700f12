#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/BackupCopy.h"
#include "platform/FolderSync.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceRefusal.h"
#include "platform/SystemErrorText.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <set>
#include <memory>
#include <utility>
#include <vector>

namespace tw {

namespace {
std::map<QString, std::unique_ptr<QSettings>>& cache()
{
    static std::map<QString, std::unique_ptr<QSettings>> files;
    return files;
}

// Applications whose settings file cannot be read (a folder, or no plain file
// of a settings file's size: a FIFO would block every read, a device never
// end), or is damaged with no copy of it kept: it is never touched, and their
// settings live for the run only, from the defaults on. Each with why, and
// whether the damage handler was told that they are not saved.
struct Refusal {
    QString why;
    bool told = false;
};
std::map<QString, Refusal>& refusedApps()
{
    static std::map<QString, Refusal> apps;
    return apps;
}

QString fullKey(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The key every sound file of an application holds, and how its value reads.
struct ExpectedKey {
    QString section;
    QString key;
    Settings::KeyCheck check;
    QString path() const { return fullKey(section, key); }
};

std::map<QString, ExpectedKey>& expectedKeys()
{
    static std::map<QString, ExpectedKey> keys;
    return keys;
}

// Without the key its owner always writes, the file was emptied or cut
// short before it.
bool lacksExpectedKey(const QString& app, const QSettings& settings)
{
    const auto expected = expectedKeys().find(app);
    return expected != expectedKeys().end() && !settings.contains(expected->second.path());
}

// The last line when the file does not end it (as some editors save a hand
// edit); empty when it does.
QByteArray openLastLine(const QByteArray& bytes)
{
    return bytes.mid(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
}

// A value that ends inside its quotes, or in a backslash that joins it to a
// next line, was cut there: the INI reader takes it all the same. A line
// cut in its name does not read at all, and a section or comment line has
// no value.
bool endsInsideValue(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    const qsizetype equals = text.indexOf('=');
    if (equals < 0 || text.startsWith('[') || text.startsWith(';') || text.startsWith('#'))
        return false;
    bool quoted = false;
    for (qsizetype i = equals + 1; i < text.size(); ++i) {
        if (text[i] == '\\' && ++i == text.size())
            return true;
        if (text[i] == '"')
            quoted = !quoted;
    }
    return quoted;
}

// A section or key name as the INI writer encodes it ("Toolbar%20Version").
QString iniName(const QByteArray& encoded)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.trimmed()));
}

// Whether the file's open last line holds the expected key.
bool lastLineHolds(const QByteArray& bytes, const QByteArray& lastLine, const ExpectedKey& expected)
{
    const qsizetype equals = lastLine.indexOf('=');
    if (lastLine.isEmpty() || equals < 0 || iniName(lastLine.left(equals)) != expected.key)
        return false;
    QString section;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('[') && text.endsWith(']'))
            section = iniName(text.mid(1, text.size() - 2));
    }
    return section == expected.section;
}

// The expected key's value, where it is there and its owner does not read
// it; empty otherwise.
QString unreadExpectedValue(const QString& app, const QSettings& settings, const QByteArray& bytes)
{
    const auto it = expectedKeys().find(app);
    if (it == expectedKeys().end() || !it->second.check || !settings.contains(it->second.path()))
        return {};
    const ExpectedKey& expected = it->second;
    const bool openEnded = lastLineHolds(bytes, openLastLine(bytes), expected);
    return expected.check(settings.value(expected.path()).toString(), openEnded) ? QString() : expected.path();
}

QString scratchPath(const QString& app)
{
    static QTemporaryDir scratch;
    return scratch.path() + QLatin1Char('/') + app + QStringLiteral(".ini");
}

// Applications whose settings file was damaged when last read.
std::set<QString>& damagedApps()
{
    static std::set<QString> apps;
    return apps;
}

std::function<void(const SettingsDamage&)>& damageHandler()
{
    static std::function<void(const SettingsDamage&)> handler;
    return handler;
}

// Damage found while no handler was set, the last of each file.
std::map<QString, SettingsDamage>& untoldDamage()
{
    static std::map<QString, SettingsDamage> damage;
    return damage;
}

void tellDamage(const SettingsDamage& damage)
{
    if (damageHandler())
        damageHandler()(damage);
    else
        untoldDamage()[damage.file] = damage;
}

// An undecodable byte, or a character that no value of ours holds.
bool unreadableValue(const QString& text)
{
    return text.contains(QChar::ReplacementCharacter) || text.contains(QChar::Null);
}

// Names are ours: words, numbers, blanks.
bool unreadableName(const QString& name)
{
    return unreadableValue(name)
           || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c == QChar(0x7F); });
}

// Why settings could not be written to path, in the system's words (QSettings
// keeps no reason): as many bytes as they take written there afresh, as the
// failed write did. Qt's words where it gives no number.
QString writeFailure(const QSettings& settings, const QString& path)
{
    // The file's size, near enough: each line and section header as the
    // INI writer sets it out, a blank in a name taking three bytes.
    qsizetype size = 0;
    QStringList sections;
    for (const QString& key : settings.allKeys()) {
        const QByteArray name = key.toUtf8();
        size += name.size() + 2 * name.count(' ') + settings.value(key).toString().toUtf8().size() + 2;
        if (const QString section = key.section(QLatin1Char('/'), 0, -2); !sections.contains(section)) {
            sections << section;
            size += section.toUtf8().size() + 4;
        }
    }
    QSaveFile trial(path);
    errno = 0;
    if (!trial.open(QIODevice::WriteOnly))
        return errno ? systemErrorText(errno) : trial.errorString();
    errno = 0;
    const QByteArray text(size, ' ');
    const bool written = trial.write(text) == text.size() && trial.flush() && ::fsync(trial.handle()) == 0;
    const int error = errno;
    trial.cancelWriting();
    if (written)
        return QStringLiteral("the file cannot be written");
    // Qt reads a full disk found by a flush as "Unknown error".
    return error ? systemErrorText(error) : trial.errorString();
}

// What did read of a damaged file, written as sound settings in its place
// (whole or not at all); empty when done, else why not. unread: a key whose
// value did not read, left out.
QString rewriteSound(const QSettings& damaged, const QString& path, const QString& unread)
{
    QTemporaryFile fresh(path + QStringLiteral(".XXXXXX"));
    if (!fresh.open())
        return fresh.errorString();
    fresh.close();
    {
        QSettings sound(fresh.fileName(), QSettings::IniFormat);
        for (const QString& key : damaged.allKeys()) {
            const QVariant value = damaged.value(key);
            if (key != unread && !unreadableName(key) && !unreadableValue(value.toString()))
                sound.setValue(key, value);
        }
        sound.sync();
        if (sound.status() != QSettings::NoError)
            return writeFailure(sound, fresh.fileName());
    }
    if (::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return systemErrorText(errno);
    fresh.setAutoRemove(false);
    syncFolderOf(path);
    return {};
}

std::unique_ptr<QSettings> runOnly(const QString& app, const QString& why, bool told)
{
    refusedApps()[app] = {why, told};
    const QString path = scratchPath(app);
    QFile::remove(path);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// The file's settings; a file that does not read as settings is first kept
// as it was read, or, where it cannot be, left alone for the run.
std::unique_ptr<QSettings> openStore(const QString& app)
{
    const QString path = Settings::filePath(app);
    // Read as far as the file goes: a read of the whole bound would take
    // megabytes for a file of kilobytes, at every open.
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDataFileBytes, &refusal, &reason);
    refusedApps().erase(app);
    damagedApps().erase(app);
    if (!bytes && refusal != FileRefusal::Missing) {
        // There, and not to be read: what it held may be anything.
        damagedApps().insert(app);
        const QString why = refusalText(refusal, reason);
        tellDamage({.file = path, .unreadable = why});
        return runOnly(app, why, true);
    }
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!bytes)
        return settings;
    // The reader takes a section's lines only when the section is first
    // used: read them all now, so that a line that does not read is found
    // here and not left as an error for the first write to report.
    settings->allKeys();
    const QString unread = unreadExpectedValue(app, *settings, *bytes);
    if (settings->status() != QSettings::FormatError && QUtf8StringView(*bytes).isValidUtf8()
        && !lacksExpectedKey(app, *settings) && !endsInsideValue(openLastLine(*bytes)) && unread.isEmpty())
        return settings;
    damagedApps().insert(app);
    const QString failed = keepBackupCopy(path, *bytes);
    if (!failed.isEmpty()) {
        tellDamage({path, {}, failed});
        return runOnly(app, QStringLiteral("it is damaged, and no copy of it could be kept: ") + failed, true);
    }
    tellDamage({path, backupPathOf(path), {}});
    if (const QString unwritten = rewriteSound(*settings, path, unread); !unwritten.isEmpty())
        return runOnly(app, QStringLiteral("it is damaged, and cannot be written again: ") + unwritten, false);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QSettings& store(const QString& app)
{
    auto& files = cache();
    auto it = files.find(app);
    if (it == files.end())
        it = files.emplace(app, openStore(app)).first;
    return *it->second;
}

// QSettings keeps the first error it meets for good. A store that met one
// is taken afresh before it is written, holding the same values, all of
// them to be written: what the write reports is then its own.
QSettings& freshStatus(const QString& app)
{
    QSettings& met = store(app);
    if (met.status() == QSettings::NoError)
        return met;
    // Read first: both stores may share what Qt holds of the file.
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString& key : met.allKeys())
        values.emplace_back(key, met.value(key));
    auto fresh = std::make_unique<QSettings>(met.fileName(), QSettings::IniFormat);
    fresh->clear();
    for (const auto& [key, value] : values)
        fresh->setValue(key, value);
    cache()[app] = std::move(fresh);
    return *cache()[app];
}

// Writes the changed settings out: a new file renamed over the old one, so
// its folder is synced after it.
QSettings& writeOut(const QString& app)
{
    QSettings& settings = freshStatus(app);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        syncFolderOf(settings.fileName());
    return settings;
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
        writeOut(app);
        return;
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        QObject::connect(core, &QCoreApplication::aboutToQuit, [] { Settings::flush(); });
    }
    pendingApps().insert(app);
    // A file waiting for its key stays pending: the flush is asked for anew.
    static bool scheduled = false;
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, core, [] {
        scheduled = false;
        Settings::flush();
    });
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
    std::set<QString> waiting;
    for (const QString& app : pendingApps()) {
        const auto it = cache().find(app);
        if (it == cache().end())
            continue;
        // Not before the key every file of the application holds: a start
        // that ends before its owner sets it writes nothing.
        if (lacksExpectedKey(app, *it->second))
            waiting.insert(app);
        else
            writeOut(app);
    }
    pendingApps() = std::move(waiting);
}

bool Settings::sync(const QString& app, QString* error)
{
    const QString failure = syncFailure(app);
    if (error && !failure.isEmpty())
        *error = filePath(app) + QStringLiteral(": ") + failure;
    return failure.isEmpty();
}

QString Settings::syncFailure(const QString& app)
{
    pendingApps().erase(app);
    const QSettings& s = writeOut(app);
    if (const auto refused = refusedApps().find(app); refused != refusedApps().end())
        return refused->second.why;
    if (s.status() == QSettings::NoError)
        return {};
    // What stands in the way tells why, else a trial of the same write.
    const QString path = filePath(app);
    if (QString refused = replaceRefusal(path); !refused.isEmpty())
        return refused;
    return writeFailure(s, path);
}

bool Settings::toldUnsaved(const QString& app)
{
    const auto refused = refusedApps().find(app);
    return refused != refusedApps().end() && refused->second.told;
}

void Settings::expectKey(const QString& app, const QString& section, const QString& key, KeyCheck check)
{
    expectedKeys()[app] = {section, key, std::move(check)};
}

void Settings::setDamageHandler(std::function<void(const SettingsDamage&)> handler)
{
    damageHandler() = std::move(handler);
    if (!damageHandler())
        return;
    const std::map<QString, SettingsDamage> untold = std::exchange(untoldDamage(), {});
    for (const auto& [file, damage] : untold)
        damageHandler()(damage);
}

bool Settings::foundDamaged(const QString& app)
{
    store(app);
    return damagedApps().count(app) > 0;
}

void Settings::reset()
{
    flush();
    for (auto& [app, s] : cache())
        s->sync();
    cache().clear();
}

} // namespace tw
