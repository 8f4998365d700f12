#include "platform/ReplaceRefusal.h"

#include "platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

QString replaceRefusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("a folder of that name is in the way");
        // An immutable file cannot be renamed over either.
        if (::access(name.constData(), W_OK) != 0)
            return systemErrorText(errno);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("its folder '%1' cannot be written: %2").arg(folder, systemErrorText(errno));
    return {};
}

} // namespace tw
