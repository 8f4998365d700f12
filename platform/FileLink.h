#pragma once
// The one rule for putting a file path into a link: percent-encoded with "/"
// kept, so blanks, "#", "%" and non-ASCII letters give a working address.
// Builders' file buttons and the program's own link conversion share it.
#include "platform/Export.h"
#include <QString>

namespace tw {

// "/tmp/pics/a b.png" -> "/tmp/pics/a%20b.png".
TW_PLATFORM_EXPORT QString fileLinkFromPath(const QString& path);

// The reverse, for reading a chosen file back from its field: "%XX" decoded
// as UTF-8; text that holds no valid escape comes back unchanged.
TW_PLATFORM_EXPORT QString pathFromFileLink(const QString& link);

} // namespace tw
