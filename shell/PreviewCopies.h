#pragma once
// Which preview copies the program wrote. Each copy it writes is kept in a
// record in the per-user data folder (device, inode, size and a hash of its
// bytes), so a run knows the copies an earlier run left behind when it was
// ended before it could delete them. A file of a copy's name that the record
// does not describe as it is now is someone else's: it is neither replaced
// nor deleted.
#include <QString>

namespace tw {

// True when the file at path is a copy the program wrote and nobody has
// replaced or changed since, in this run or an earlier one.
bool isOwnPreviewCopy(const QString& path);

// True when a file stands at path that is not such a copy.
bool isForeignFile(const QString& path);

// Records the file now at path as a copy the program wrote.
void rememberOwnCopy(const QString& path);

// Deletes the copy at path when the program wrote it and it is still as
// written; anything else is left alone. Never fails.
void removeOwnCopy(const QString& path);

// Deletes every recorded copy that is still as written, this run's and
// those an earlier run left.
void deleteOwnPreviewCopies();

// The record's file.
QString previewCopyRecordPath();

} // namespace tw
