#include "platform/ChoiceList.h"

#include <QSignalBlocker>

namespace tw {

void ChoiceList::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The row the focus would make current is put back unannounced, so no
    // one hears of a choice that was never made.
    const QSignalBlocker quiet(selectionModel());
    QListWidget::focusInEvent(event);
    selectionModel()->clearCurrentIndex();
}

} // namespace tw
