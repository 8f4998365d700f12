#pragma once
// Our small SVG pictures drawn in the palette of the moment: their ink
// ("#333") takes the text colour, and their coloured strokes lighter shades
// on a dark palette, so they read on light and dark backgrounds alike.
#include <QByteArray>
#include <QIcon>

namespace tw {

QIcon inkIcon(const QByteArray& svg);

} // namespace tw
