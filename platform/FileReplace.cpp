#include "platform/FileReplace.h"

#include "platform/ExtendedAttributes.h"
#include "platform/FolderSync.h"
#include "platform/OpenFiles.h"
#include "platform/SaveCopies.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <memory>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

// Writes go to the file in pieces of this size.
constexpr qsizetype kWriteChunk = qsizetype(8) * 1024 * 1024;

// Why a write or flush just failed (errno cleared before it). A full disk
// found by a flush reads "Unknown error" in Qt: the system's own reason
// says more.
QString failure(const QFileDevice& file, int error) { return error ? systemErrorText(error) : file.errorString(); }

// Why a step of a save failed, with the system's error number where the
// reason is the system's.
struct Failure {
    QString reason;
    int number = 0;
    bool failed() const { return !reason.isEmpty(); }
};

Failure systemFailure(int error) { return {systemErrorText(error), error}; }
Failure writeFailure(const QFileDevice& file, int error) { return {failure(file, error), error}; }

FileReplaceResult failedWith(const Failure& why) { return {why.reason, {}, {}, why.number}; }

// A file Qt could not open: its reason, and errno as the failed open left it
// (Qt keeps it; the caller clears it first, so a number is that open's).
Failure openFailure(const QFileDevice& file, int error) { return {file.errorString(), error}; }

bool flushed(QFileDevice& file)
{
    errno = 0;
    return file.flush();
}

// Flushed and on the disk: a crash after this leaves the bytes whole.
Failure syncFile(QFileDevice& file)
{
    if (!flushed(file))
        return writeFailure(file, errno);
    if (::fsync(file.handle()) != 0)
        return systemFailure(errno);
    return {};
}

// The new file takes the old one's owner, group, extended attributes (its
// access list among them) and mode: the owner first, as changing it clears
// the set-id bits, the mode last, so that it stands as it was beside the
// access list. False where any of that is not permitted.
bool takeOldAttributes(int fd, const struct stat& old, const QString& target)
{
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!copyExtendedAttributes(target, fd) || ::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return ::fstat(fd, &now) == 0 && now.st_mode == old.st_mode;
}

// A new file written beside the target and renamed over it. `refused` is
// set, with nothing written, when the folder takes no new file or the old
// file's owner, group, mode or extended attributes cannot be kept.
FileReplaceResult replaceByRename(const QString& target, const QList<QByteArrayView>& pieces,
                                  const FileWriteStep& step, const struct stat* old, bool* refused)
{
    QSaveFile file(target);
    // Atomic or not at all: the in-place road is ours to choose.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        *refused = old != nullptr;
        return failedWith(openFailure(file, errno));
    }
    if (old && !takeOldAttributes(file.handle(), *old, target)) {
        file.cancelWriting();
        *refused = true;
        return {QStringLiteral("The owner or the attributes of the file cannot be kept."), {}, {}};
    }
    Failure why{writePieces(file, pieces, step)};
    if (!why.failed())
        why = syncFile(file);
    if (why.failed()) {
        file.cancelWriting();
        return failedWith(why);
    }
    if (!file.commit())
        return {file.errorString(), {}, {}};
    syncFolderOf(target);
    return {{}, {}, fileStamp(target)};
}

// A synced temporary copy of the new text, in the target's folder when it
// takes new files, else in the user's cache folder. Null with the reason
// when neither can hold it. The copy stays open and locked, and removes
// itself unless told otherwise.
std::unique_ptr<QTemporaryFile> writeTemporaryCopy(const QString& target, const QList<QByteArrayView>& pieces,
                                                   const FileWriteStep& step, Failure* why)
{
    const QFileInfo info(target);
    QStringList templates;
    if (!isReadOnlyEntry(info.absolutePath()))
        templates << saveCopyTemplate(target, info.absolutePath() + QLatin1Char('/'), true);
    const QString cache = saveCopyCacheFolder();
    if (!cache.isEmpty() && QDir().mkpath(cache))
        templates << saveCopyTemplate(target, cache + QLatin1Char('/'), false);
    *why = {QStringLiteral("No folder can take a temporary copy.")};
    for (const QString& pattern : templates) {
        auto copy = std::make_unique<QTemporaryFile>(pattern);
        errno = 0;
        if (!copy->open()) {
            *why = openFailure(*copy, errno);
            continue;
        }
        lockSaveCopy(copy->handle());
        // Asking its name links it into the folder: an unnamed copy would
        // vanish with the program.
        const QString name = copy->fileName();
        *why = {writePieces(*copy, pieces, step)};
        if (!why->failed())
            *why = syncFile(*copy);
        // A copy that cannot carry the mark of a whole one would later be
        // taken for spare.
        if (!why->failed() && !markSaveCopyWhole(copy->handle()))
            *why = {QStringLiteral("The temporary copy cannot be marked as whole.")};
        if (!why->failed()) {
            syncFolderOf(name);
            return copy;
        }
    }
    return nullptr;
}

// The bytes from..to of the pieces laid end to end.
QList<QByteArrayView> slicePieces(const QList<QByteArrayView>& pieces, qint64 from, qint64 to)
{
    QList<QByteArrayView> slice;
    qint64 start = 0;
    for (QByteArrayView piece : pieces) {
        const qint64 end = start + piece.size();
        const qint64 first = std::max(from, start), last = std::min(to, end);
        if (first < last)
            slice << piece.sliced(first - start, last - first);
        start = end;
    }
    return slice;
}

// Room on the disk for the text past the file's old end, made before any
// byte of the file changes: so a disk that cannot hold the new text refuses
// it with the old text whole, where writing from the start would tear it.
// The blocks are reserved where the file system can, and that text is
// written and synced first in any case (a file size limit or a quota shows
// only then). Empty when there is room, else why not.
Failure makeRoom(QFile& file, qint64 oldSize, const QList<QByteArrayView>& pieces, qint64 total,
                 const FileWriteStep& step)
{
    if (total <= oldSize)
        return {};
    // Kept past the end until written, so the file reads as it was.
    if (::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, oldSize, total - oldSize) != 0) {
        const int error = errno;
        if (error != EOPNOTSUPP && error != ENOSYS && error != EINVAL)
            return systemFailure(error);
    }
    if (!file.seek(oldSize))
        return {file.errorString()};
    const QString reason = writePieces(file, slicePieces(pieces, oldSize, total), step);
    if (!reason.isEmpty())
        return {reason};
    if (!flushed(file))
        return writeFailure(file, errno);
    if (::fdatasync(file.handle()) != 0)
        return systemFailure(errno);
    return {};
}

// The file as it was before makeRoom() failed: its old length (which also
// frees what was reserved) and modification time. The change time moves on.
// False when the old length cannot be put back.
bool putBack(QFile& file, const struct stat& old)
{
    if (::ftruncate(file.handle(), old.st_size) != 0)
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
    ::futimens(file.handle(), times);
    return true;
}

// The new text goes into the file itself, so its inode, owner, group, mode
// and links stay; a synced copy of it exists first, and stays when the
// file is left part-written.
FileReplaceResult replaceInPlace(const QString& target, const QList<QByteArrayView>& pieces,
                                 const FileWriteStep& step)
{
    Failure why;
    std::unique_ptr<QTemporaryFile> copy = writeTemporaryCopy(target, pieces, step, &why);
    if (!copy)
        return failedWith(why);

    // Opened without truncating: the file changes only once it is written.
    // Never waiting for a reader: a pipe put in its place is refused below.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedWith(systemFailure(errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return {QStringLiteral("It is no longer a plain file."), {}, {}};
    }
    // Unbuffered: bytes a failed write left behind must not reach the file
    // later, when it closes after being put back.
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {file.errorString(), {}, {}};
    }
    qint64 total = 0;
    for (QByteArrayView piece : pieces)
        total += piece.size();
    const qint64 oldSize = qint64(opened.st_size);
    why = makeRoom(file, oldSize, pieces, total, step);
    if (why.failed()) {
        // Untouched: the copy is spare, once the text past the old end is gone.
        if (putBack(file, opened))
            return {why.reason, {}, fileStamp(file.handle()), why.number};
        copy->setAutoRemove(false);
        return {why.reason, copy->fileName(), {}, why.number};
    }
    copy->setAutoRemove(false);
    if (!file.seek(0))
        why = {file.errorString()};
    if (!why.failed())
        why = {writePieces(file, slicePieces(pieces, 0, std::min(oldSize, total)), step)};
    if (!why.failed() && !flushed(file))
        why = writeFailure(file, errno);
    if (!why.failed() && ::ftruncate(file.handle(), total) != 0)
        why = systemFailure(errno);
    if (!why.failed())
        why = syncFile(file);
    if (why.failed())
        return {why.reason, copy->fileName(), {}, why.number};
    std::optional<FileStamp> stamp = fileStamp(file.handle());
    file.close();
    copy->remove();
    return {{}, {}, stamp};
}

} // namespace

FileStamp fileStamp(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return fileStamp(st);
}

std::optional<FileStamp> fileStamp(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return fileStamp(st);
}

namespace {

// The message for an entry of this kind that a save must not replace; "" for
// a plain file or a folder.
QString specialKindReason(const struct stat& st)
{
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return {};
    const QString kind = S_ISFIFO(st.st_mode)                        ? QStringLiteral("A named pipe")
                         : S_ISSOCK(st.st_mode)                      ? QStringLiteral("A socket")
                         : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? QStringLiteral("A device")
                                                                      : QStringLiteral("A special file");
    return kind + QStringLiteral(" of that name is in the way; a save never replaces it.");
}

} // namespace

QString specialFileReason(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? specialKindReason(st) : QString();
}

bool isReadOnlyEntry(const QString& path)
{
    const QFileInfo info(path);
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & anyWrite) || !info.isWritable();
}

QString writeAllBytes(QFileDevice& file, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 wrote = file.write(bytes.data() + done, std::min(kWriteChunk, bytes.size() - done));
        if (wrote <= 0)
            return failure(file, errno);
        done += qsizetype(wrote);
    }
    return flushed(file) ? QString() : failure(file, errno);
}

QString writePieces(QFileDevice& file, const QList<QByteArrayView>& pieces, const FileWriteStep& step)
{
    for (QByteArrayView piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QString reason = step(file, piece);
        if (!reason.isEmpty())
            return reason;
    }
    return {};
}

namespace {

FileReplaceResult replaceHere(const QString& target, const QList<QByteArrayView>& pieces, const FileWriteStep& step)
{
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        const QString special = specialKindReason(old);
        return {special.isEmpty() ? QStringLiteral("It is not a plain file.") : special, {}, {}};
    }
    FileReplaceResult result;
    if (exists && (old.st_nlink > 1 || isReadOnlyEntry(QFileInfo(target).absolutePath()))) {
        result = replaceInPlace(target, pieces, step);
    } else {
        bool refused = false;
        result = replaceByRename(target, pieces, step, exists ? &old : nullptr, &refused);
        if (refused)
            result = replaceInPlace(target, pieces, step);
    }
    // The text is whole in the file: copies that killed saves left are spare.
    if (result.ok())
        removeLeftSaveCopies(target);
    return result;
}

} // namespace

FileReplaceResult replaceFileContents(const QString& target, const QList<QByteArrayView>& pieces,
                                      const FileWriteStep& step)
{
    // The files it opens find room, whatever a page holds. Another thread
    // may take the room let go before the save's own open does: the save,
    // which then left the file untouched, is tried again a little later,
    // when the engine's requests in flight have given some back (about a
    // second and a half at most). The system's whole table may be full too.
    constexpr int kTries = 20;
    FileReplaceResult result;
    for (int tried = 0, waitMs = 5; tried < kTries; ++tried, waitMs = std::min(waitMs * 2, 100)) {
        withReservedDescriptors([&] { result = replaceHere(target, pieces, step); });
        const bool noRoom = result.errorNumber == EMFILE || result.errorNumber == ENFILE;
        if (result.ok() || !result.keptCopy.isEmpty() || !noRoom)
            break;
        if (tried + 1 < kTries)
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
    return result;
}

} // namespace tw
