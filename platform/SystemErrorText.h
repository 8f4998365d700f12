#pragma once
// The system's own words for an errno value, in the user's locale.
#include <QString>

#include <cstring>

namespace tw {

inline QString systemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace tw
