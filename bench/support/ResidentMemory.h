#pragma once
// The process's resident memory as the kernel reports it, for the peak that
// one run of a step reaches.
#include <cstring>
#include <fstream>
#include <string>

namespace tw::bench {

// A "Vm...:" line of /proc/self/status, in KiB.
inline long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::stol(line.substr(n + 1));
    return 0;
}

// Peak resident memory is reset, so that each run sees its own peak.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace tw::bench
