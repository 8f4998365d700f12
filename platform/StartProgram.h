#pragma once
// Programs the editor starts (browsers, the desktop's opener, system
// information) get the process state a program gets from a shell, not
// what the editor set up for itself: the open-file limits the editor was
// started with (it raises its own, OpenFiles.h; a program using select()
// would write past its fd_set with more), and SIGPIPE at its default.
// SIGXFSZ comes back at its default by itself (FileSizeSignal.h).
#include "platform/Export.h"

#include <QString>
#include <QStringList>

namespace tw {

// Starts the program detached (its own session, no shell, in the current
// folder, with the environment as it stands). A program without a slash
// is looked up in PATH. False when it could not be started.
TW_PLATFORM_EXPORT bool startProgram(const QString& program, const QStringList& arguments);

} // namespace tw
