#include "shell/HelpAccess.h"

namespace tw {

namespace {
int g_lastPage = 0;
} // namespace

// The single entry point for help pages. Until the help viewer is connected
// it only remembers which page was asked for.
void openHelpContext(int page)
{
    g_lastPage = page;
}

int lastHelpContext()
{
    return g_lastPage;
}

} // namespace tw
