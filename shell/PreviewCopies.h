#pragma once
// Which preview copies the program wrote. Each copy it writes is kept in a
// record in the per-user data folder (device, inode, size and a hash of its
// bytes), so a run knows the copies an earlier run left behind when it was
// ended before it could delete them. A file of a copy's name that the record
// does not describe as it is now is someone else's: it is neither replaced
// nor deleted.
#include <QString>

#include <functional>

namespace tw {

// How writing a copy went: a copy the program wrote before is replaced; any
// other entry at its path is left alone (Foreign).
enum class CopyWrite { Written, Foreign, Failed };

// Removes the program's own copy at path, has write() make the new one and
// records it; the record is read and written once.
CopyWrite replaceOwnCopy(const QString& path, const std::function<bool()>& write);

// True when the file at path is a copy the program wrote and nobody has
// replaced or changed since, in this run or an earlier one.
bool isOwnPreviewCopy(const QString& path);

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

// Where untitled documents' copies lie: each in a folder of its own below
// this one (untitledCopyFolder), which is its page's site, so that no page
// reads another document's unsaved text; the folder goes with its copy.
QString untitledPreviewFolder();
QString untitledCopyFolder(const QString& documentNumber);

} // namespace tw
