#pragma once
// How a status message is coloured. Keep leaves the colours of the message
// before and changes only the text.
namespace tw {

enum class StatusKind { Plain, Navy, Red, Green, Keep };

} // namespace tw
