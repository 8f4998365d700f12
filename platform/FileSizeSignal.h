#pragma once
// A write past the process's file size limit (RLIMIT_FSIZE: `ulimit -f`, or
// one a service or container sets) raises SIGXFSZ, whose default action ends
// the process with every unsaved document. Caught, the write fails with
// EFBIG instead, which each writer reports as it reports a full disk.
#include "platform/Export.h"

namespace tw {

// Catches SIGXFSZ for the whole process with a handler that does nothing.
// The program does so once, first thing in main; nothing else touches the
// process's signals. Unlike an ignored signal, a caught one is back at its
// default in every program started from this one (exec resets it), so the
// browsers and tools the editor starts keep the usual behaviour.
TW_PLATFORM_EXPORT void catchFileSizeSignal();

} // namespace tw
