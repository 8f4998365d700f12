#pragma once
// List lines that hold tabs, drawn with the tabs at fixed stops as the old
// list controls did; the item text itself stays as it is.
#include <QList>
#include <QStyledItemDelegate>

class QFontMetricsF;

namespace tw {

// Horizontal dialog units to pixels for a font: a quarter of the average
// width of the letters.
qreal dialogUnitsToPixels(int units, const QFontMetricsF& metrics);

class TabStopDelegate : public QStyledItemDelegate {
public:
    // Stops in dialog units: one stop repeats every that many units; several
    // are the places of the first tabs, in the order given (a stop left of
    // the text already drawn, and a space beyond it, is passed over). With widenToText an item is as
    // wide as its text with the tabs expanded (for a list that scrolls sideways).
    TabStopDelegate(QList<int> stops, bool widenToText, QObject* parent);
    // The list's view lays out its lines again after a change.
    void setStops(QList<int> stops) { m_stops = std::move(stops); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<qreal> stopPixels(const QFontMetricsF& metrics) const;

    QList<int> m_stops;
    bool m_widen;
};

} // namespace tw
