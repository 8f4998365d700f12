#include "shell/RecentFiles.h"

#include "model/FileTypeList.h"
#include "model/ProgramFacts.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

QString appKey()
{
    return programFacts().strREGENTRY.isEmpty() ? QString(keys::appMain) : programFacts().strREGENTRY;
}

// Every sync of the store rewrites its file, so a key that already holds
// the value is left alone; the store ends up the same.
void store(const QString& app, const QString& key, const QString& value)
{
    if (!Settings::contains(app, keys::secRecentFiles, key) || Settings::get(app, keys::secRecentFiles, key) != value)
        Settings::set(app, keys::secRecentFiles, key, value);
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

RecentFileTable& recentFiles()
{
    static RecentFileTable table;
    return table;
}

void loadRecentFiles()
{
    const QString a = appKey();
    RecentFileTable& table = recentFiles();
    for (int n = 1; n <= kRecentFileCount; ++n) {
        RecentFile& e = table[n - 1];
        e.fileName = Settings::get(a, keys::secRecentFiles, keys::recentFileKey(n));
        e.filePath = Settings::get(a, keys::secRecentFiles, keys::recentPathKey(n));
        e.fileDate = Settings::get(a, keys::secRecentFiles, keys::recentDateKey(n));
    }
    buildRecentMenu();
}

void saveRecentFiles()
{
    const QString a = appKey();
    const RecentFileTable& table = recentFiles();
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const RecentFile& e = table[n - 1];
        store(a, keys::recentFileKey(n), e.fileName);
        store(a, keys::recentPathKey(n), e.filePath);
        store(a, keys::recentDateKey(n), e.fileDate);
    }
    // The list is on disk at once.
    Settings::flush();
    buildRecentMenu();
}

void addRecentFile(const QString& path)
{
    RecentFileTable& table = recentFiles();
    const QString date = today();

    // The last match counts, should the list hold the same file twice.
    const QString key = sameFileKey(path);
    int match = 0;
    for (int n = 1; n <= kRecentFileCount; ++n) {
        const QString& other = table[n - 1].filePath;
        if (!other.isEmpty() && !key.isEmpty() && sameFileKey(other) == key)
            match = n;
    }

    if (match == 1)
        return;
    // Entries above the match (or all but the last) move one place down.
    const int last = match == 0 ? kRecentFileCount : match;
    for (int n = last; n >= 2; --n)
        table[n - 1] = table[n - 2];

    table[0] = {parsePath(path, QStringLiteral("BE")), path, date};
    saveRecentFiles();
}

QList<RecentMenuTool> recentMenuTools()
{
    QList<RecentMenuTool> tools;
    const RecentFileTable& table = recentFiles();
    for (int n = 1; n <= kRecentMenuCount; ++n) {
        const RecentFile& e = table[n - 1];
        if (e.isEmpty())
            continue;
        tools.append({n, QStringLiteral("RECENT%1").arg(n),
                      QStringLiteral("&%1: %2").arg(QString::number(n), e.fileName),
                      QStringLiteral("30000%1").arg(n).toInt()});
    }
    return tools;
}

void buildRecentMenu()
{
    emit recentFilesNotifier()->recentFilesChanged();
}

std::optional<RecentFile> recentFileToOpen(int n)
{
    const RecentFile entry = (n >= 1 && n <= kRecentFileCount) ? recentFiles()[n - 1] : RecentFile{};
    // Taken literally: "*" and "?" are ordinary in Linux file names, and a
    // dot-file the user opened is still theirs to reopen.
    if (entry.filePath.isEmpty() || !QFileInfo(entry.filePath).isFile()) {
        DialogSeam::message(QStringLiteral("File no longer exists!"), MsgButtons::Ok);
        return std::nullopt;
    }
    workFolders().lastFolder = entry.filePath;
    return entry;
}

RecentFilesNotifier* recentFilesNotifier()
{
    static RecentFilesNotifier notifier;
    return &notifier;
}

} // namespace tw
