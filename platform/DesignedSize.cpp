/*
 * Turns a designed twip size into a fixed pixel size that is never smaller than what the widget's
 * layout needs.
 */
#include "platform/DesignedSize.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace tw {

void fixDesignedSize(QWidget* widget, int widthTwips, int heightTwips)
{
    // Integer division by 15: 4500 by 3000 twips gives 300 by 200 pixels, and 4510 still gives
    // 300.
    QSize size(widthTwips / 15, heightTwips / 15);
    if (QLayout* layout = widget->layout()) {
        layout->activate();
        size = size.expandedTo(layout->totalMinimumSize());
        // Word-wrapped texts need their height at the width chosen.
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    widget->setFixedSize(size);
}

} // namespace tw
