// libFuzzer target for reading stored settings back: the input is the main
// application's settings file. Checks:
// - the options read from it, saved and read again, are the same options;
// - every value the file holds under the program's sections, written to
//   another application's file and read from there, is the same text;
// - a value reads as a flag exactly when it is "True", "False" (any case)
//   or a number, and a flag written reads back as itself.
#include "model/Options.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

const QString kCopy = QStringLiteral("FuzzCopy");

// Settings flush when the event loop turns, which a fuzz run never does.
void flushSettings()
{
    tw::Settings::flush();
    QCoreApplication::processEvents();
}

tw::Options loadedOptions()
{
    tw::optionsStore().reset();
    tw::optionsStore().load();
    return tw::optionsStore().options();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // tmpfs where there is one: every settings write is synced to disk.
    static std::unique_ptr<QTemporaryDir> config = std::make_unique<QTemporaryDir>(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tw-fuzz-settings-XXXXXX") : QString());
    qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    static QCoreApplication app(*argc, *argv);
    QDir().mkpath(QFileInfo(tw::Settings::filePath(kCopy)).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace tw;
    const QString main = QString(keys::appMain);
    Settings::reset();
    QFile::remove(Settings::filePath(kCopy));
    writeFile(Settings::filePath(main), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const Options first = loadedOptions();
    optionsStore().save();
    flushSettings();
    Settings::reset();
    check(loadedOptions() == first);

    // Read the file as it now stands (the options saved into it).
    for (QLatin1StringView section : {keys::secSettings, keys::secOptions, keys::secFolders, keys::secColors,
                                      keys::secCustomColours, keys::secRecentFiles, keys::secProgInfo,
                                      keys::secBrowserSettings, keys::secWebLinks}) {
        const QStringList names = Settings::keys(main, section);
        QStringList values;
        for (const QString& name : names) {
            values << Settings::get(main, section, name);
            // Under a plain name: only the values are in question here.
            Settings::set(kCopy, section, QStringLiteral("V%1").arg(values.size()), values.last());
        }
        flushSettings();
        Settings::reset();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& value = values[i];
            check(Settings::get(kCopy, section, QStringLiteral("V%1").arg(i + 1), QStringLiteral("\x01")) == value);

            const bool asTrue = Settings::toBool(value, true);
            const bool reads = asTrue == Settings::toBool(value, false);
            bool number = false;
            value.trimmed().toLongLong(&number);
            check(reads == (number || value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                            || value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0));
            if (reads)
                check(Settings::toBool(Settings::fromBool(asTrue)) == asTrue);
        }
    }
    return 0;
}
