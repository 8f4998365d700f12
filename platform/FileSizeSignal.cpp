#include "platform/FileSizeSignal.h"

#include <csignal>

namespace tw {

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

} // namespace tw
