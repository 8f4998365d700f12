#include "platform/SaveCopies.h"

#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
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

// The entry at path opened and locked, when it is a plain file of this user
// that no running save holds; -1 otherwise.
int openLeftCopy(const QByteArray& name)
{
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid())
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// A copy is marked whole (no write bit) only once all of it is on the disk,
// before its file is touched: an unmarked one was cut off while the file
// still held its old text, and is spare.
bool isWholeCopy(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (st.st_mode & 0222) == 0;
}

bool readFully(int fd, char* into, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, into, size_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= got;
    }
    return true;
}

// Whether the two open files hold the same bytes (read from their starts).
bool sameBytes(int a, int b)
{
    struct stat sa {}, sb {};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size)
        return false;
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray pa(kPiece, Qt::Uninitialized), pb(kPiece, Qt::Uninitialized);
    for (qint64 left = sa.st_size; left > 0;) {
        const qsizetype n = qsizetype(std::min<qint64>(left, kPiece));
        if (!readFully(a, pa.data(), n) || !readFully(b, pb.data(), n) || std::memcmp(pa.data(), pb.data(), size_t(n)) != 0)
            return false;
        left -= n;
    }
    return true;
}

// Whether the copy open at fd is spare: cut off before it was whole, or
// holding the very bytes of the file open at file (-1: none).
bool isSpareCopy(int fd, int file)
{
    if (!isWholeCopy(fd))
        return true;
    return file >= 0 && ::lseek(file, 0, SEEK_SET) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && sameBytes(fd, file);
}

// The file a copy is compared with, open; none when it cannot be.
OpenedFile openTarget(const QString& target)
{
    return RegularFile::open(target, std::numeric_limits<qint64>::max());
}

// The entries in folder named as copies with that prefix.
QStringList copiesIn(const QString& folder, const QString& prefix)
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (name.startsWith(prefix) && isRandomPart(QStringView(name).sliced(prefix.size())))
            found << entries.filePath();
    }
    found.sort();
    return found;
}

QStringList copiesNamedFor(const QString& target)
{
    const QFileInfo info(target);
    QStringList found = copiesIn(info.absolutePath(), copyPrefix(target, true));
    const QString cache = saveCopyCacheFolder();
    if (!cache.isEmpty() && QFileInfo(cache).isDir())
        found << copiesIn(cache, copyPrefix(target, false));
    return found;
}

} // namespace

bool markSaveCopyWhole(int fd) { return ::fchmod(fd, 0400) == 0 && ::fsync(fd) == 0; }

void removeLeftSaveCopies(const QString& target)
{
    const OpenedFile opened = openTarget(target);
    const int file = opened ? opened.file->handle() : -1;
    for (const QString& path : copiesNamedFor(target)) {
        const QByteArray name = QFile::encodeName(path);
        const int fd = openLeftCopy(name);
        if (fd < 0)
            continue;
        if (isSpareCopy(fd, file))
            ::unlink(name.constData());
        ::close(fd);
    }
}

QStringList leftSaveCopies(const QString& target)
{
    // A spare copy that could not be removed (its folder takes no change)
    // is no text of the user's.
    const OpenedFile opened = openTarget(target);
    const int file = opened ? opened.file->handle() : -1;
    QStringList left;
    for (const QString& path : copiesNamedFor(target)) {
        const int fd = openLeftCopy(QFile::encodeName(path));
        if (fd < 0)
            continue;
        if (!isSpareCopy(fd, file))
            left << path;
        ::close(fd);
    }
    return left;
}

QString saveCopyCacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

QString saveCopyTemplate(const QString& target, const QString& folder, bool beside)
{
    return folder + copyPrefix(target, beside) + QString(kRandomLength, QLatin1Char('X'));
}

bool lockSaveCopy(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

} // namespace tw
