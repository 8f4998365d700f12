#include "platform/FileSizeSignal.h"

#include <csignal>

namespace tw {

namespace {
void fileSizeSignalCaught(int) {}
} // namespace

void catchFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = fileSizeSignalCaught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace tw
