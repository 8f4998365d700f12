#pragma once
// Arrangements of the document windows: cascade and the two tilings, and the
// active window's state. Qt's MDI area tiles only as a grid, so the strips of
// "tile horizontally" and "tile vertically" are laid out here.
#include <QRect>
#include <QList>

class QMdiArea;

namespace tw {

// The frame's arrangement numbers.
enum class Arrangement { Cascade = 0, TileHorizontal = 1, TileVertical = 2 };

void arrangeDocuments(QMdiArea& area, Arrangement arrangement);

// The rectangles of n tiles in area: horizontal tiles are full-width strips
// one above another, vertical tiles full-height strips side by side. When
// strips would be narrower than minStrip, the tiles wrap into further
// columns (horizontal) or rows (vertical). Together they cover area exactly.
QList<QRect> tileRects(const QRect& area, int n, bool horizontal, int minStrip);

} // namespace tw
