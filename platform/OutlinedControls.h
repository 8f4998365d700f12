#pragma once
// The application style, with every check box, radio button and window
// button drawn so that it stands out from its background in light and dark
// palettes alike: the desktop style's outlines and title-bar glyphs are
// derived from a light palette and vanish on a dark one.
#include "platform/Export.h"

#include <QColor>
#include <QPalette>

namespace tw {

// Wraps the application's style once; later calls do nothing.
TW_PLATFORM_EXPORT void useOutlinedControls();

// A colour between the palette's text and the given ground that reads on
// either: the outline of a control drawn on that ground.
TW_PLATFORM_EXPORT QColor outlineOn(const QPalette& palette, QPalette::ColorRole ground);

} // namespace tw
