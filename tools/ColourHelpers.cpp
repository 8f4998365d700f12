/*
 * Keeps the 40-colour palette of the colour band and turns its entries into HTML colour codes for
 * the active document. initColourDrop copies the fixed table into the shared array that colourDrop
 * returns, and insertDropColour reads it from there.
 */
#include "tools/ColourHelpers.h"

#include "components/common/BuilderColour.h"
#include "editor/ActiveDocument.h"

namespace tw {

namespace {
// clang-format off
constexpr ColourDropPalette kPalette = {
    0xFFFFFF, 0xC0C0FF, 0xC0E0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
    0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080, 0xFF80FF,
    0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF,
    0x808080, 0x0000C0, 0x0040C0, 0x0040C0, 0x00C000, 0x00C000, 0xC00000, 0xC000C0,
    0x000000, 0x000040, 0x404080, 0x004040, 0x004000, 0x404000, 0x400000, 0x400040,
};
// clang-format on
} // namespace

ColourDropPalette& colourDrop()
{
    // Stays all black until initColourDrop runs, so that call has to come before the first swatch
    // is inserted.
    static ColourDropPalette palette{};
    return palette;
}

void initColourDrop()
{
    colourDrop() = kPalette;
}

QString htmlColourCode(Colour colour)
{
    const colour::Rgb rgb = colour::vbColourToRgb(qint32(colour));
    return QLatin1Char('#') + colour::toHex(rgb.red) + colour::toHex(rgb.green) + colour::toHex(rgb.blue);
}

void insertDropColour(int n)
{
    if (n < 0 || n >= kColourDropCount)
        return;
    insertHTML(htmlColourCode(colourDrop()[n]));
}

} // namespace tw
