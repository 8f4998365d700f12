#pragma once
// The temporary files that a write of a whole file (a new file beside it,
// renamed over it) leaves when the program is killed before the rename:
// "<name>.XXXXXX", six random letters of both cases as the save file names
// them. Nothing else in the folder is touched: a name of one case only
// ("TARN2002.ini.backup"), of another length, a link, a folder, a file of
// another user or with other hard links may be the user's own, and one
// written to within the last minute may be another running copy's write.
#include "platform/Export.h"

#include <QString>
#include <QStringList>

namespace tw {

// Whether name (without its folder) is the name of such a temporary file
// of the file named target (without its folder).
TW_PLATFORM_EXPORT bool isLeftWriteName(const QString& target, const QString& name);

// Removes the temporary files of target that killed writes left; the ones
// removed.
TW_PLATFORM_EXPORT QStringList removeLeftWrites(const QString& target);

} // namespace tw
