#pragma once
// Loading and saving the options record, and the colour window's custom
// colours at exit.
#include "shell/Globals.h"

#include <array>
#include <optional>

namespace tw {

// Fills globals().options from the settings store; a value that does not
// read as its type takes the default.
void loadOptions();
// Writes globals().options.
void saveOptions();
// Writes the ten custom colours to "Custom Colours" / "C1".."C10".
void saveCustomColours(const std::array<Colour, 10>& colours);

} // namespace tw
