#pragma once
#include <cstdint>

namespace tw {

// A colour as stored: 0x00BBGGRR.
using Colour = std::uint32_t;

} // namespace tw
