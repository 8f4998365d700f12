#pragma once
// The hourglass pointer. Set and clear are absolute, not nested: clear
// removes every override, because a leaked busy pointer blocks every command.
#include "platform/Export.h"

namespace tw {

class TW_PLATFORM_EXPORT Busy {
public:
    static void set();
    static void clear();
    static bool isBusy();
};

// Shows the hourglass for a scope and clears it on every way out.
class TW_PLATFORM_EXPORT BusyScope {
public:
    BusyScope() { Busy::set(); }
    ~BusyScope() { Busy::clear(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace tw
