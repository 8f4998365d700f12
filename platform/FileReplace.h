#pragma once
// Replacing a file's whole contents without losing it, its owner, group,
// mode or hard links, and noticing when another program changed it.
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
// size and modification time (to the nanosecond) mean nobody wrote it since.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file at path (links followed), or none when there is no
// such file.
TW_PLATFORM_EXPORT std::optional<FileStamp> fileStamp(const QString& path);
// The stamp of an open file.
TW_PLATFORM_EXPORT std::optional<FileStamp> fileStamp(int fd);
// The stamp of what stat() or lstat() answered.
TW_PLATFORM_EXPORT FileStamp fileStamp(const struct stat& st);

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
    // The file as written.
    std::optional<FileStamp> stamp;
    bool ok() const { return error.isEmpty(); }
};

// Replaces the contents of the plain file at target (no link; it may not
// exist yet) with the pieces, one after another, each put in by step.
// Usually a new file is written beside it and renamed over it, taking the
// old file's owner, group and mode. Where that cannot keep them (the owner
// cannot be given away), where the file has other hard links, or where the
// folder refuses new files, the text is first written and synced to a
// temporary copy (beside the file, else in the user's cache folder) and then
// written over the file in place; the copy is removed once the file is
// whole. At any moment the old or the new text is whole on disk.
TW_PLATFORM_EXPORT FileReplaceResult replaceFileContents(const QString& target, const QList<QByteArrayView>& pieces,
                                                         const FileWriteStep& step = writeAllBytes);

} // namespace tw
