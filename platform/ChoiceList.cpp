#include "platform/ChoiceList.h"

#include <QSignalBlocker>

namespace tw {

ChoiceList::ChoiceList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit rowChosen(row);
    });
    // A click that moved the current row has been told by the move.
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int clicked = row(item);
        if (clicked >= 0 && clicked == m_rowBeforePress && clicked == currentRow())
            emit rowChosen(clicked);
    });
}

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

void ChoiceList::mousePressEvent(QMouseEvent* event)
{
    m_rowBeforePress = currentRow();
    QListWidget::mousePressEvent(event);
}

} // namespace tw
