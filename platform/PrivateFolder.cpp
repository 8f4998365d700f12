#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tw {

bool PrivateFolder::isPrivate(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    // lstat: a link to a private folder is not one, as its owner can point it elsewhere.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool PrivateFolder::make(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    QDir().mkpath(parent);
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    return isPrivate(path);
}

} // namespace tw
