#pragma once
// List lines that hold tabs, drawn with the tabs at fixed stops as the old
// list controls did; the item text itself stays as it is.
#include <QStyledItemDelegate>

class QFontMetricsF;

namespace tw {

// Horizontal dialog units to pixels for a font: a quarter of the average
// width of the letters.
qreal dialogUnitsToPixels(int units, const QFontMetricsF& metrics);

class TabStopDelegate : public QStyledItemDelegate {
public:
    // Tab stops every `units` dialog units. With widenToText an item is as
    // wide as its text with the tabs expanded (for a list that scrolls sideways).
    TabStopDelegate(int units, bool widenToText, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_units;
    bool m_widen;
};

} // namespace tw
