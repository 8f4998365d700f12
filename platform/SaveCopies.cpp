#include "platform/SaveCopies.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

constexpr QLatin1StringView kMark(".tw-save-");
// The X's of the template, and what QTemporaryFile puts for them.
constexpr qsizetype kRandomLength = 6;
// Room left for the name, within the 255 bytes a file name may have.
constexpr qsizetype kMaxStemBytes = 200;

// The file's name, shortened where a long one would make no room for the mark.
QString stemOf(const QString& name)
{
    QString stem = name;
    while (QFile::encodeName(stem).size() > kMaxStemBytes)
        stem.chop(1);
    return stem;
}

// What every copy of target in that place is named up to its random part.
QString copyPrefix(const QString& target, bool beside)
{
    const QFileInfo info(target);
    if (beside)
        return QLatin1Char('.') + stemOf(info.fileName()) + kMark;
    // Files of one name in different folders share the cache folder.
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
    return stemOf(info.fileName()) + QLatin1Char('.') + hash + kMark;
}

bool isRandomPart(QStringView part)
{
    if (part.size() != kRandomLength)
        return false;
    for (QChar c : part)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

// Removes the entry at path when it is a plain file of ours that no save
// holds locked.
void removeIfLeft(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
        return;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(fd);
}

void removeLeftIn(const QString& folder, const QString& prefix)
{
    if (folder.isEmpty())
        return;
    QStringList found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.startsWith(prefix) && isRandomPart(QStringView(name).sliced(prefix.size())))
            found << entries.filePath();
    }
    for (const QString& path : found)
        removeIfLeft(path);
}

} // namespace

QString saveCopyCacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString saveCopyTemplate(const QString& target, const QString& folder, bool beside)
{
    return folder + copyPrefix(target, beside) + QString(kRandomLength, QLatin1Char('X'));
}

bool lockSaveCopy(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

void removeLeftSaveCopies(const QString& target)
{
    const QFileInfo info(target);
    removeLeftIn(info.absolutePath(), copyPrefix(target, true));
    const QString cache = saveCopyCacheFolder();
    if (!cache.isEmpty() && QFileInfo(cache).isDir())
        removeLeftIn(cache, copyPrefix(target, false));
}

} // namespace tw
