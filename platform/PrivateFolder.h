#pragma once
// Folders that only this user can reach. What lives in one (the instance
// socket) must not be open to another user, who could otherwise put his own
// socket there first or read what is sent to it.
#include "platform/Export.h"
#include <QString>

namespace tw {

class TW_PLATFORM_EXPORT PrivateFolder {
public:
    // True when the path is a folder, not a symbolic link, owned by this
    // user and without any group or other permission bits.
    static bool isPrivate(const QString& path);
    // Makes the folder with mode 0700 when it is missing (its missing
    // parents as usual), then answers isPrivate. An existing folder is
    // never widened or narrowed: one with other bits is refused.
    static bool make(const QString& path);
};

} // namespace tw
