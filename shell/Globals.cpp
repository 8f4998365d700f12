/*
 * One Globals per process, built on the first call to globals().
 */
#include "shell/Globals.h"

namespace tw {

Globals& globals()
{
    static Globals g;
    return g;
}

} // namespace tw
