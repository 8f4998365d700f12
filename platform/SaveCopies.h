#pragma once
// The temporary copies a save writes before it writes a file in place. Each
// is named after its file with a mark of its own, `.page.htm.tw-save-XXXXXX`
// beside the file (in the user's cache folder the file's folder is hashed
// into the name too), and is locked while its save runs. A copy left by a
// save that was killed is thereby known for ours and unused. Once the copy
// is whole on the disk, and before its file is touched, it loses its write
// bits: a copy that lacks that mark was cut off while the file still held
// its old text, and is spare. A whole one may hold the only whole text of a
// save cut off while writing its file: it goes only once the file holds the
// same bytes.
#include <QStringList>
#include "platform/Export.h"

#include <QString>

namespace tw {

// The name pattern for a copy of target made in folder (ending in "/"): the
// QTemporaryFile template, its six X's to be replaced. beside: folder is the
// target's own.
TW_PLATFORM_EXPORT QString saveCopyTemplate(const QString& target, const QString& folder, bool beside);

// Marks the open copy as in use until it is closed. False when the file
// system cannot lock it (the copy is still good).
TW_PLATFORM_EXPORT bool lockSaveCopy(int fd);

// Marks the open, fully written copy whole and syncs it. False on failure.
TW_PLATFORM_EXPORT bool markSaveCopyWhole(int fd);

// Removes the copies of target that earlier saves left, beside it and in the
// cache folder, that are spare: cut off before they were whole, or holding
// the very bytes the file now holds. Only entries named by saveCopyTemplate
// that are plain files of this user and that no running save holds are
// looked at; nothing else is touched.
TW_PLATFORM_EXPORT void removeLeftSaveCopies(const QString& target);

// The whole copies of target that earlier saves left (beside it, then in the
// cache folder), that no running save holds and whose bytes differ from the
// file: those removeLeftSaveCopies() leaves, less the spare ones it could
// not remove.
TW_PLATFORM_EXPORT QStringList leftSaveCopies(const QString& target);

// Where a copy goes when the file's own folder takes none (may be empty).
TW_PLATFORM_EXPORT QString saveCopyCacheFolder();

} // namespace tw
