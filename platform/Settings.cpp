#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/BackupCopy.h"
#include "platform/FileReplace.h"
#include "platform/IniText.h"
#include "platform/LeftWrites.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceRefusal.h"
#include "platform/SystemErrorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUtf8StringView>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tw {

namespace {

// One application's settings as the run holds them. The file is read once
// and written whole from here: the settings library's own writer does not
// tell a write the disk cut short, and renames the short file over the
// sound one.
struct Store {
    // By full key ("Section/Key").
    std::map<QString, QVariant> values;
    // Changed since the file was last written.
    bool dirty = false;
    // The reader found a line it could not take.
    bool formatError = false;
};

std::map<QString, Store>& cache()
{
    static std::map<QString, Store> files;
    return files;
}

// Applications whose settings file cannot be read (a folder, or no plain file
// of a settings file's size: a FIFO would block every read, a device never
// end; a link that leads nowhere), or is damaged with no copy of it kept: it
// is never touched, and their settings live for the run only, from the
// defaults on. Each with why, and whether the damage handler was told that
// they are not saved.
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
bool lacksExpectedKey(const QString& app, const Store& store)
{
    const auto expected = expectedKeys().find(app);
    return expected != expectedKeys().end() && !store.values.count(expected->second.path());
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
QString unreadExpectedValue(const QString& app, const Store& store, const QByteArray& bytes)
{
    const auto it = expectedKeys().find(app);
    if (it == expectedKeys().end() || !it->second.check)
        return {};
    const ExpectedKey& expected = it->second;
    const auto value = store.values.find(expected.path());
    if (value == store.values.end())
        return {};
    const bool openEnded = lastLineHolds(bytes, openLastLine(bytes), expected);
    return expected.check(value->second.toString(), openEnded) ? QString() : expected.path();
}

// Where the reader is given the bytes that were judged: a name of its own
// each time, as the reader keeps what it read of a name for as long as the
// file's size and time look the same.
QString scratchPath()
{
    static QTemporaryDir scratch;
    static int count = 0;
    return scratch.isValid() ? scratch.path() + QStringLiteral("/read-%1.ini").arg(++count) : QString();
}

// The settings the INI reader takes from bytes, the file's at path.
Store parsed(const QByteArray& bytes, const QString& path)
{
    QString source = scratchPath();
    bool copied = false;
    if (!source.isEmpty()) {
        QFile copy(source);
        copied = copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.flush();
    }
    // Where no copy can be made (a full temporary folder), the file itself.
    if (!copied) {
        QFile::remove(source);
        source = path;
    }
    Store store;
    {
        QSettings reader(source, QSettings::IniFormat);
        for (const QString& key : reader.allKeys())
            store.values[key] = reader.value(key);
        store.formatError = reader.status() == QSettings::FormatError;
    }
    if (copied)
        QFile::remove(source);
    return store;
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

// Writes the store to path whole: every byte written, flushed and synced
// before it replaces the file, so a write the disk or the file size limit
// cuts short leaves the file as it was. Empty when written, else why not,
// in the system's words where it has them.
QString writeStore(Store& store, const QString& path)
{
    // A link that loops or leads nowhere is the user's, not a missing file.
    if (const QString unresolved = unresolvedEntryReason(path); !unresolved.isEmpty())
        return unresolved;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray text = iniText(store.values);
    const FileReplaceResult written = replaceFileContents(path, {QByteArrayView(text)});
    if (written.ok()) {
        store.dirty = false;
        return {};
    }
    // What stands in the way tells why (a folder in the file's place, a
    // file or folder made unchangeable), else the failed call's own reason.
    if (const QString refused = replaceRefusal(path); !refused.isEmpty())
        return refused;
    return written.errorNumber ? systemErrorText(written.errorNumber) : written.error;
}

Store runOnly(const QString& app, const QString& why, bool told)
{
    refusedApps()[app] = {why, told};
    return {};
}

// The file's settings; a file that does not read as settings is first kept
// as it was read, or, where it cannot be, left alone for the run.
Store openStore(const QString& app)
{
    const QString path = Settings::filePath(app);
    // What killed writes of this file left beside it.
    removeLeftWrites(path);
    removeLeftWrites(backupPathOf(path));
    // Read as far as the file goes: a read of the whole bound would take
    // megabytes for a file of kilobytes, at every open.
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDataFileBytes, &refusal, &reason);
    refusedApps().erase(app);
    damagedApps().erase(app);
    if (!bytes && refusal == FileRefusal::Missing)
        reason = unresolvedEntryReason(path);
    if (!bytes && (refusal != FileRefusal::Missing || !reason.isEmpty())) {
        // There, and not to be read: what it held may be anything.
        damagedApps().insert(app);
        const QString why = refusalText(refusal, reason);
        tellDamage({.file = path, .unreadable = why});
        return runOnly(app, why, true);
    }
    if (!bytes)
        return {};
    Store store = parsed(*bytes, path);
    const QString unread = unreadExpectedValue(app, store, *bytes);
    if (!store.formatError && QUtf8StringView(*bytes).isValidUtf8() && !lacksExpectedKey(app, store)
        && !endsInsideValue(openLastLine(*bytes)) && unread.isEmpty())
        return store;
    damagedApps().insert(app);
    const QString failed = keepBackupCopy(path, *bytes);
    if (!failed.isEmpty()) {
        tellDamage({path, {}, failed});
        return runOnly(app, QStringLiteral("it is damaged, and no copy of it could be kept: ") + failed, true);
    }
    tellDamage({path, backupPathOf(path), {}});
    // What did read of it, written as sound settings in its place.
    std::erase_if(store.values, [&unread](const auto& entry) {
        return entry.first == unread || unreadableName(entry.first) || unreadableValue(entry.second.toString());
    });
    store.formatError = false;
    if (const QString unwritten = writeStore(store, path); !unwritten.isEmpty()) {
        refusedApps()[app] = {QStringLiteral("it is damaged, and cannot be written again: ") + unwritten, false};
        store.dirty = false;
    }
    return store;
}

Store& store(const QString& app)
{
    auto& files = cache();
    auto it = files.find(app);
    if (it == files.end())
        it = files.emplace(app, openStore(app)).first;
    return it->second;
}

void setValue(const QString& app, const QString& key, const QVariant& value)
{
    Store& s = store(app);
    s.values[key] = value;
    s.dirty = true;
}

// Writes the changed settings out; empty when they are in the file (or
// there was nothing to write), else why not.
QString writeOut(const QString& app)
{
    Store& s = store(app);
    if (const auto refused = refusedApps().find(app); refused != refusedApps().end())
        return refused->second.why;
    return s.dirty ? writeStore(s, Settings::filePath(app)) : QString();
}

// Every write rewrites the whole file (with an fsync), so the writes of one
// operation are gathered and written once, when control returns to the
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
    const Store& s = store(app);
    const auto it = s.values.find(fullKey(section, key));
    return it != s.values.end() && it->second.isValid() ? it->second.toString() : defaultValue;
}

bool Settings::contains(const QString& app, const QString& section, const QString& key)
{
    return store(app).values.count(fullKey(section, key)) > 0;
}

void Settings::set(const QString& app, const QString& section, const QString& key, const QString& value)
{
    setValue(app, fullKey(section, key), value);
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
    Store& s = store(app);
    if (s.values.erase(fullKey(section, key)))
        s.dirty = true;
    changed(app);
}

void Settings::removeSection(const QString& app, const QString& section)
{
    Store& s = store(app);
    const QString prefix = section + QLatin1Char('/');
    if (std::erase_if(s.values, [&](const auto& entry) { return entry.first == section || entry.first.startsWith(prefix); }))
        s.dirty = true;
    changed(app);
}

QStringList Settings::keys(const QString& app, const QString& section)
{
    const Store& s = store(app);
    const QString prefix = section + QLatin1Char('/');
    QStringList k;
    for (auto it = s.values.lower_bound(prefix); it != s.values.end() && it->first.startsWith(prefix); ++it)
        if (const QString name = it->first.mid(prefix.size()); !name.contains(QLatin1Char('/')))
            k << name;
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
        if (lacksExpectedKey(app, it->second))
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
    return writeOut(app);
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
    for (const auto& [app, s] : cache())
        writeOut(app);
    cache().clear();
    pendingApps().clear();
}

} // namespace tw
