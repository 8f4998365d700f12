#pragma once
// Fixed-size windows keep their designed size (twips, 15 to a logical
// pixel) unless their layout needs more room for the font in use.
#include "platform/Export.h"

class QWidget;

namespace tw {

// Fixes the widget's size at the designed one, grown to its layout's minimum.
TW_PLATFORM_EXPORT void fixDesignedSize(QWidget* widget, int widthTwips, int heightTwips);

} // namespace tw
