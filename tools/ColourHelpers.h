#pragma once
// The main program's colour helpers: the fixed 40-colour palette behind the
// colour band and the swatch command that inserts one of its colours.
#include "model/Colour.h"

#include <QString>
#include <array>

namespace tw {

inline constexpr int kColourDropCount = 40;

// The palette, 0x00BBGGRR, index 0 to 39; filled once by initColourDrop.
using ColourDropPalette = std::array<Colour, kColourDropCount>;
ColourDropPalette& colourDrop();
void initColourDrop();

// "#" and six upper-case hex digits, red first, of a 0x00BBGGRR colour.
QString htmlColourCode(Colour colour);

// The value of the first two hex digits of `text`, which is upper-cased in
// place. A missing digit counts as 0 ("F" gives 240, "" gives 0); a pair
// holding anything else gives 0. Characters after the second are ignored.
int hexToByte(QString& text);

// Inserts palette colour n into the active document through insertHTML;
// a number outside the palette does nothing.
void insertDropColour(int n);

} // namespace tw
