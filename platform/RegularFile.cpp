#include "platform/RegularFile.h"

#include "platform/SystemErrorText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

OpenedFile::OpenedFile() = default;
OpenedFile::OpenedFile(OpenedFile&&) noexcept = default;
OpenedFile& OpenedFile::operator=(OpenedFile&&) noexcept = default;
OpenedFile::~OpenedFile() = default;

namespace {

constexpr qint64 kPiece = 64 * 1024;

FileRefusal refusalOf(const struct stat& st, qint64 maxBytes)
{
    if (S_ISDIR(st.st_mode))
        return FileRefusal::Folder;
    if (!S_ISREG(st.st_mode))
        return FileRefusal::NotPlain;
    if (st.st_size > maxBytes)
        return FileRefusal::TooLarge;
    return FileRefusal::None;
}

OpenedFile refused(FileRefusal refusal, const QString& reason = QString())
{
    OpenedFile result;
    result.refusal = refusal;
    result.reason = reason;
    return result;
}

} // namespace

namespace {

OpenedFile refusedFor(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP ? refused(FileRefusal::Missing)
                                                                 : refused(FileRefusal::Unreadable, systemErrorText(error));
}

// The entry name in the folder dir (AT_FDCWD: a path), links followed or not.
OpenedFile openAt(int dir, const char* name, bool followLinks, qint64 maxBytes)
{
    // Looked at first, so that a device is not even opened (opening some has
    // effects of its own).
    struct stat st {};
    if (::fstatat(dir, name, &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return refusedFor(errno);
    if (!followLinks && S_ISLNK(st.st_mode))
        return refused(FileRefusal::Missing);
    if (const FileRefusal refusal = refusalOf(st, maxBytes); refusal != FileRefusal::None)
        return refused(refusal);

    // Opened without blocking and checked again on the descriptor: the path
    // may name something else by now.
    const int fd = ::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return refusedFor(errno);
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return refused(FileRefusal::Unreadable, systemErrorText(error));
    }
    if (const FileRefusal refusal = refusalOf(st, maxBytes); refusal != FileRefusal::None) {
        ::close(fd);
        return refused(refusal);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(FileRefusal::Unreadable, file->errorString());
    }
    OpenedFile result;
    result.file = std::move(file);
    result.size = qint64(st.st_size);
    return result;
}

} // namespace

OpenedFile RegularFile::open(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty())
        return refused(FileRefusal::Missing);
    return openAt(AT_FDCWD, QFile::encodeName(path).constData(), true, maxBytes);
}

OpenedFile RegularFile::openWithoutLinks(const QString& path, qint64 maxBytes)
{
    const QList<QByteArray> names = QFile::encodeName(path).split('/');
    if (!path.startsWith(QLatin1Char('/')) || names.size() < 2 || names.last().isEmpty())
        return refused(FileRefusal::Missing);
    // Folder by folder, each opened only when it is no link: a link put in
    // place of any of them meanwhile ends the walk.
    int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return refusedFor(errno);
    for (qsizetype i = 1; i + 1 < names.size(); ++i) {
        const QByteArray& name = names.at(i);
        if (name.isEmpty() || name == "." || name == "..") {
            ::close(dir);
            return refused(FileRefusal::Missing);
        }
        const int next = ::openat(dir, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(dir);
        struct stat st {};
        if (next >= 0 && (::fstat(next, &st) != 0 || !S_ISDIR(st.st_mode))) {
            ::close(next);
            return refused(FileRefusal::Missing);
        }
        if (next < 0)
            return refusedFor(error);
        dir = next;
    }
    const QByteArray& last = names.last();
    OpenedFile opened = last == "." || last == ".." ? refused(FileRefusal::Missing)
                                                    : openAt(dir, last.constData(), false, maxBytes);
    ::close(dir);
    return opened;
}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 maxBytes, FileRefusal* refusal,
                                             QString* reason)
{
    OpenedFile opened = open(path, maxBytes);
    return readOpened(opened, maxBytes, refusal, reason);
}

std::optional<QByteArray> RegularFile::readOpened(OpenedFile& opened, qint64 maxBytes, FileRefusal* refusal,
                                                  QString* reason)
{
    auto answer = [refusal, reason](FileRefusal why, const QString& text = QString()) {
        if (refusal)
            *refusal = why;
        if (reason)
            *reason = text;
    };
    if (!opened) {
        answer(opened.refusal == FileRefusal::None ? FileRefusal::Missing : opened.refusal, opened.reason);
        return std::nullopt;
    }
    // Read as far as one byte past the bound, which tells a file that grew
    // meanwhile; a file that tells no size (some system files) is read on in
    // pieces.
    QFile& file = *opened.file;
    QByteArray bytes = file.read(std::min(opened.size, maxBytes) + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() <= maxBytes) {
        const QByteArray more = file.read(std::min<qint64>(kPiece, maxBytes + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError) {
        answer(FileRefusal::Unreadable, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        answer(FileRefusal::TooLarge);
        return std::nullopt;
    }
    answer(FileRefusal::None);
    return bytes;
}

bool RegularFile::isReadable(const QString& path, qint64 maxBytes)
{
    return bool(open(path, maxBytes));
}

QString refusalText(FileRefusal refusal, const QString& systemReason)
{
    if (!systemReason.isEmpty())
        return systemReason;
    switch (refusal) {
    case FileRefusal::None:
        break;
    case FileRefusal::Missing:
        return QStringLiteral("it does not exist");
    case FileRefusal::Folder:
        return QStringLiteral("it is a folder");
    case FileRefusal::NotPlain:
        return QStringLiteral("it is not a plain file");
    case FileRefusal::TooLarge:
        return QStringLiteral("it is far too large");
    case FileRefusal::Unreadable:
        return QStringLiteral("it cannot be read");
    }
    return {};
}

QString unresolvedEntryReason(const QString& path)
{
    const QByteArray path8 = QFile::encodeName(path);
    struct stat st {};
    if (::stat(path8.constData(), &st) == 0)
        return {};
    const int error = errno;
    if (error == ELOOP)
        return systemErrorText(error);
    if ((error == ENOENT || error == ENOTDIR) && ::lstat(path8.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link to nothing");
    return {};
}

} // namespace tw
