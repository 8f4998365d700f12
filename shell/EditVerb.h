#pragma once
// Offers the program in the desktop's "Open With" choices for HTML files:
// a freedesktop desktop entry for text/html in $XDG_DATA_HOME/applications/.
#include <QString>

namespace tw {

// The desktop entry's file: $XDG_DATA_HOME/applications/tarnwick.desktop.
QString editVerbFile();
// The Exec line's value: the program, quoted, then the file argument.
QString editVerbCommand(const QString& program);

// Writes (or rewrites) the entry: our keys take their values, keys and
// groups of anyone else stay. Failures are silent; start-up goes on.
void registerEditVerb();

} // namespace tw
