#pragma once
// Fitting stored window and band placements onto the screens there are now,
// so that a damaged or foreign value never opens a window off-screen or
// larger than the screen. Logical pixels throughout.
#include "platform/Export.h"

#include <QRect>
#include <QSize>

namespace tw {

// The available area (without panels) of the screen that holds the point,
// else of the primary screen; any point, non-finite or huge ones included.
TW_PLATFORM_EXPORT QRect availableAreaAt(double x, double y);

// The rectangle cut to the area's size (never below minimum) and moved
// until it lies inside the area. A non-finite left or top centres it on
// that axis; a non-finite width or height takes the minimum.
TW_PLATFORM_EXPORT QRect fitIntoArea(const QRect& area, double left, double top, double width, double height,
                                     QSize minimum = QSize(0, 0));

} // namespace tw
