#pragma once
// Keeping a damaged file at hand for the user before the program writes over
// it: "<name>.bak" beside it, holding the bytes the program read (so what is
// kept is what was judged damaged, whatever the name holds by now).
#include "platform/Export.h"

#include <QByteArrayView>
#include <QString>

namespace tw {

// Where the copy of the file at path is kept.
TW_PLATFORM_EXPORT QString backupPathOf(const QString& path);

// Writes the bytes to backupPathOf(path), readable by the user only. An
// earlier copy there is replaced only once the new one is whole on disk, so
// a copy that fails (a full disk) leaves the earlier one; a new one is on
// the disk, folder and all, before this returns. Empty on success, else the
// reason.
TW_PLATFORM_EXPORT QString keepBackupCopy(const QString& path, QByteArrayView bytes);

} // namespace tw
