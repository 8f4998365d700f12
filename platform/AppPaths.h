#pragma once
// The program folder and the per-user folders. All paths use "/" and
// folder paths end with "/".
#include "platform/Export.h"
#include <QString>

namespace tw {

class TW_PLATFORM_EXPORT AppPaths {
public:
    // The folder of the executable, with a trailing "/".
    static QString appPath();
    // Tests and tools run from elsewhere point this at a program folder.
    static void setAppPath(const QString& folder);
    // Where the component libraries live: appPath() + "TWDLL/".
    static QString componentPath();
    static void setComponentPath(const QString& folder);
    // $XDG_DATA_HOME/Tarnwick/ (created on demand).
    static QString userDataPath();
    // $XDG_CONFIG_HOME/Tarnwick/.
    static QString configPath();
    // An XDG base folder (variable "XDG_DATA_HOME" and the like): the
    // variable's value, or the fallback under the home folder when it is
    // unset or not absolute. No final "/".
    static QString xdgBaseFolder(const char* variable, const QString& fallbackUnderHome);
    // A file the program writes: its per-user copy, seeded from the program
    // folder's copy the first time it is asked for.
    static QString userDataFile(const QString& name);
    // The user's home folder with a trailing "/".
    static QString homePath();
};

} // namespace tw
