#pragma once
// The temporary copies a save writes before it writes a file in place. Each
// is named after its file with a mark of its own, `.page.htm.tw-save-XXXXXX`
// beside the file (in the user's cache folder the file's folder is hashed
// into the name too), and is locked while its save runs. A copy left by a
// save that was killed is thereby known for ours and unused, and the next
// save of that file removes it.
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

// Removes the copies of target that earlier saves left, beside it and in the
// cache folder: entries named by saveCopyTemplate that are plain files of
// this user and that no running save holds. Nothing else is touched.
TW_PLATFORM_EXPORT void removeLeftSaveCopies(const QString& target);

// Where a copy goes when the file's own folder takes none (may be empty).
TW_PLATFORM_EXPORT QString saveCopyCacheFolder();

} // namespace tw
