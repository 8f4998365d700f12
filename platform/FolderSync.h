#pragma once
// A file renamed into place is only there for good once its folder is on
// the disk too: without this a power cut can roll the rename back.
#include "platform/Export.h"

#include <QString>

namespace tw {

// Syncs the folder holding path; quietly does nothing where it cannot be
// opened (the rename itself already stands).
TW_PLATFORM_EXPORT void syncFolderOf(const QString& path);

} // namespace tw
