#pragma once
// The colour-code command: the colour picker component opened on the colour
// code the user selected, the chosen colour written back in its place.
#include "model/Colour.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace tw {

inline constexpr int kUserColourCount = 10;
using UserColours = std::array<Colour, kUserColourCount>;

// The ten user colours as the settings hold them ("Colors", keys "0" to
// "9"); white for a key that is missing or not a colour value.
UserColours loadUserColours();

// Repaints the colour tool window's ten user swatches. The window sets this
// while it exists; unset, the colour-code command reloads nothing.
std::function<void(const UserColours&)>& userColourSwatches();

// One use of "TWColour.clsPicker" from the program: opened on the start
// colour; afterwards the user swatches are reloaded, whatever the result.
// The chosen colour after OK; nothing after Cancel, after a failed call or
// with the messages for a missing picker or an unknown result code.
std::optional<Colour> pickColour(Colour start);

// Opens "TWColour.clsPicker" on the active document's selection; after the
// picker closes, the user swatches are reloaded and an accepted colour goes
// into the document in place of the selection.
void goColourCode();

} // namespace tw
