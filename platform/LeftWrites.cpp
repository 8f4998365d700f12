#include "platform/LeftWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {
// A write under way touches its file at least this often.
constexpr time_t kQuietSeconds = 60;
} // namespace

bool isLeftWriteName(const QString& target, const QString& name)
{
    if (name.size() != target.size() + 7 || !name.startsWith(target + QLatin1Char('.')))
        return false;
    bool upper = false, lower = false;
    for (const QChar c : QStringView(name).right(6)) {
        if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else
            return false;
    }
    return upper && lower;
}

QStringList removeLeftWrites(const QString& target)
{
    const QFileInfo info(target);
    const QString fileName = info.fileName();
    QStringList removed;
    const QStringList names =
        QDir(info.absolutePath()).entryList({fileName + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isLeftWriteName(fileName, name))
            continue;
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        const QByteArray path8 = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(path8.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
            || st.st_nlink != 1 || std::time(nullptr) - st.st_mtime < kQuietSeconds)
            continue;
        if (::unlink(path8.constData()) == 0)
            removed << path;
    }
    return removed;
}

} // namespace tw
