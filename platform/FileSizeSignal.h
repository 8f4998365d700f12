#pragma once
// A write past the process's file size limit (RLIMIT_FSIZE: `ulimit -f`, or
// one a service or container sets) raises SIGXFSZ, whose default action ends
// the process with every unsaved document. Ignored, the write fails with
// EFBIG instead, which each writer reports as it reports a full disk.
#include "platform/Export.h"

namespace tw {

// Ignores SIGXFSZ for the whole process. The program does so first thing;
// the roads that write the user's files do so again, so that no process
// that uses them (a test, a tool) can be ended by the limit either.
TW_PLATFORM_EXPORT void ignoreFileSizeSignal();

} // namespace tw
