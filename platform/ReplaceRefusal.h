#pragma once
// Why a file the program rewrites whole (a new file written beside it and
// renamed over it) cannot be, in the system's own words, for a message that
// names the file: Qt's reasons name the file again, or none at all.
#include "platform/Export.h"

#include <QString>

namespace tw {

// A folder in the file's place, the file or its folder unchangeable
// (immutable, read-only, on a read-only file system); empty when nothing
// there shows why.
TW_PLATFORM_EXPORT QString replaceRefusal(const QString& path);

} // namespace tw
