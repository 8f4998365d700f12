/*
 * Hands out the one RunState of the process, built on first call.
 */
#include "model/RunState.h"

namespace tw {

RunState& runState()
{
    static RunState state;
    return state;
}

} // namespace tw
