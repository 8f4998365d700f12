#pragma once
// Programs the editor starts (browsers, the desktop's opener, system
// information) get the process state a program gets from a shell, not
// what the editor set up for itself: descriptors 0 to 2 alone, the
// environment the editor was started with, every signal at its default and
// none blocked, and the open-file limits it was started with (it raises its
// own, OpenFiles.h; a program using select() would write past its fd_set
// with more).
#include "platform/Export.h"

#include <QString>
#include <QStringList>

namespace tw {

// Starts the program detached (its own session, no shell, in the current
// folder). A program without a slash is looked up in the PATH of now. False when it could not be started.
TW_PLATFORM_EXPORT bool startProgram(const QString& program, const QStringList& arguments);

} // namespace tw
