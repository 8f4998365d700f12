#pragma once
// Per-user settings by application name / section / key, as text values.
// One INI file per application name under $XDG_CONFIG_HOME/Tarnwick/. A
// file in its place that is no plain file of a settings file's size (a FIFO,
// a device, a huge file) is never read or written: that application's
// settings start from the defaults and last for the run, and sync() reports
// them unsaved. A file that does not read as settings (not text, lines the
// INI reader cannot take, a last line that ends inside its quotes, or
// without the key its owner always writes) is damaged: it is kept as
// "<name>.bak" before anything can be written over it, and what does not
// read of it is dropped; where no copy can be kept it is never touched, as a
// special file. A last line without its line break that reads whole is read
// as any other. A link in the file's place that loops or leads nowhere
// cannot be read, and is left alone as a folder there is. Each damaged file
// found, and each that cannot be read at all, is reported once to the
// damage handler. A write replaces the file whole, only once every byte of
// the new one is written and on the disk: one the disk or the file size
// limit cuts short leaves the file as it was. What a write reports is that
// write's own, in the system's words where a write failed (a full disk): a
// failure earlier in the run, or a line that did not read, says nothing of
// the next write. The temporary files of writes a killed run left beside
// the file are removed when it is read.
#include "platform/Export.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace tw {

struct SettingsDamage {
    QString file;
    // Where the damaged file is kept; empty when no copy could be kept.
    QString copy;
    // Why no copy could be kept.
    QString reason;
    // Why the file cannot be read at all (a folder in its place, say): it is
    // left as it is, and the settings last for the run.
    QString unreadable;
};

class TW_PLATFORM_EXPORT Settings {
public:
    static QString get(const QString& app, const QString& section, const QString& key,
                       const QString& defaultValue = QString());
    static bool contains(const QString& app, const QString& section, const QString& key);
    // Writes reach the file when the current event has been handled (one
    // file write for all the writes of one operation), or at flush().
    static void set(const QString& app, const QString& section, const QString& key, const QString& value);
    static void set(const QString& app, const QString& section, const QString& key, bool value);
    static void set(const QString& app, const QString& section, const QString& key, long long value);
    static void remove(const QString& app, const QString& section, const QString& key);
    static void removeSection(const QString& app, const QString& section);
    static QStringList keys(const QString& app, const QString& section);
    // "True"/"False" as stored; anything else reads as the default.
    static bool toBool(const QString& text, bool defaultValue = false);
    static QString fromBool(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
    // The file that holds one application's settings.
    static QString filePath(const QString& app);
    // Writes every pending change to its file now.
    static void flush();
    // Writes one application's changes now; false, with the file's path and
    // the reason in error, when its file cannot be written.
    static bool sync(const QString& app, QString* error = nullptr);
    // The same, answering only why the file could not be written (empty
    // when it was).
    static QString syncFailure(const QString& app);
    // True when the file is left as it is for the run and the damage
    // handler was told so: a failed sync says nothing new.
    static bool toldUnsaved(const QString& app);
    // Whether a value of an expected key reads as one; openEnded: it stands
    // on a last line without its line break, and may have been cut there.
    using KeyCheck = std::function<bool(const QString& value, bool openEnded)>;
    // Every sound settings file of the application holds this key (its owner
    // writes it on the first run and keeps it): a file there without it, or
    // with a value of it that check does not read, was emptied, cut short or
    // damaged otherwise, and is damaged (the value is dropped with what else
    // did not read). Writes gathered for the event loop wait until the key
    // is set, so that no file of the application is written without it.
    // Holds from the next read of the file.
    static void expectKey(const QString& app, const QString& section, const QString& key, KeyCheck check = {});
    // Drops cached files (tests that move XDG_CONFIG_HOME).
    static void reset();
    // True when the application's settings file was damaged when it was
    // read (kept as a copy, or left as it is for the run): what it held may
    // be lost, so a setting's default says nothing of what the user had.
    static bool foundDamaged(const QString& app);
    // Told of each damaged settings file when it is found (while a setting
    // is read, so the handler must not wait for the user there); damage
    // found while there is no handler is told when one is set.
    static void setDamageHandler(std::function<void(const SettingsDamage&)> handler);
};

} // namespace tw
