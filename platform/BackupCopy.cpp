#include "platform/BackupCopy.h"

#include "platform/FolderSync.h"

#include <QSaveFile>

namespace tw {

QString backupPathOf(const QString& path)
{
    return path + QStringLiteral(".bak");
}

QString keepBackupCopy(const QString& path, QByteArrayView bytes)
{
    QSaveFile copy(backupPathOf(path));
    // Whole or not at all: a half-written copy would pass for the file.
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly))
        return copy.errorString();
    // A settings file may hold what is nobody else's business.
    if (!copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || copy.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = copy.errorString();
        copy.cancelWriting();
        return reason;
    }
    if (!copy.commit())
        return copy.errorString();
    syncFolderOf(backupPathOf(path));
    return {};
}

} // namespace tw
