#pragma once
// Replacing a file's whole contents without losing it, its owner, group,
// mode, extended attributes or hard links, and noticing when another program
// changed it.
#include "platform/Export.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QFileDevice;
struct stat;

namespace tw {

// What identifies a file's contents as last seen: the same device, inode,
// size, modification time and change time (to the nanosecond) mean nobody
// wrote it since. The change time is there because anyone can set the
// modification time back after a write; nobody but the system sets it.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file at path (links followed), or none when there is no
// such file.
TW_PLATFORM_EXPORT std::optional<FileStamp> fileStamp(const QString& path);
// The stamp of an open file.
TW_PLATFORM_EXPORT std::optional<FileStamp> fileStamp(int fd);
// The stamp of what stat() or lstat() answered.
TW_PLATFORM_EXPORT FileStamp fileStamp(const struct stat& st);

// Why the entry at path (links followed) is no file a save may replace: a
// pipe, socket or device. Empty for a plain file, a folder or no entry.
TW_PLATFORM_EXPORT QString specialFileReason(const QString& path);

// No write permission bit at all, or none for this user: what the file
// system calls read-only (root included, who could write anyway).
TW_PLATFORM_EXPORT bool isReadOnlyEntry(const QString& path);

// Puts bytes into an open file; answers an empty text on success, else the
// reason.
using FileWriteStep = std::function<QString(QFileDevice& file, QByteArrayView bytes)>;
TW_PLATFORM_EXPORT QString writeAllBytes(QFileDevice& file, QByteArrayView bytes);
// Puts each piece in turn; the reason of the first failure.
TW_PLATFORM_EXPORT QString writePieces(QFileDevice& file, const QList<QByteArrayView>& pieces,
                                       const FileWriteStep& step = writeAllBytes);

struct FileReplaceResult {
    // Empty on success, else why the file was not replaced.
    QString error;
    // Set when the file was left part-written: the temporary copy that holds
    // the whole new text.
    QString keptCopy;
    // The file as written; after a refusal that left the file's text as it
    // was, the file as it now is (its change time moved on).
    std::optional<FileStamp> stamp;
    // The error number (errno) of the system call behind the error: EMFILE
    // when no descriptor was left. 0 on success and where the error carries
    // no such number (a write step's own reason, a kind of file refused).
    int errorNumber = 0;
    bool ok() const { return error.isEmpty(); }
};

// Replaces the contents of the plain file at target (no link; it may not
// exist yet) with the pieces, one after another, each put in by step; any
// other kind of entry there (a pipe, a device) is refused and left alone.
// Usually a new file is written beside it and renamed over it, taking the
// old file's owner, group, mode and extended attributes (its access list).
// Where that cannot keep them (the owner cannot be given away, an attribute
// cannot be set), where the file has other hard links, or where the folder
// refuses new files, the text is first written and synced to a temporary
// copy (beside the file, else in the user's cache folder; see SaveCopies.h)
// and then written over the file in place, once the disk has room for all
// of it (a disk that has none refuses it with the old text whole); the copy
// is removed once the file is whole, and so are the copies earlier killed
// saves left that are spare (see removeLeftSaveCopies). At any moment the old
// or the new text is whole on disk.
TW_PLATFORM_EXPORT FileReplaceResult replaceFileContents(const QString& target, const QList<QByteArrayView>& pieces,
                                                         const FileWriteStep& step = writeAllBytes);

} // namespace tw
