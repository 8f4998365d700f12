#pragma once
// Extended attributes (the POSIX access control list among them) carried
// from a file to the new file that replaces it.
#include "platform/Export.h"

#include <QString>

namespace tw {

// Gives the open file toFd every extended attribute of the file at fromPath
// that this user can read, with the same values, and takes from it those the
// old file lacks (an access list inherited from the folder, say). False when
// any of them cannot be read, set or removed: the new file would then differ.
// A file system without extended attributes counts as having none.
TW_PLATFORM_EXPORT bool copyExtendedAttributes(const QString& fromPath, int toFd);

} // namespace tw
