#include "editor/TabStopDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <limits>

namespace tw {

qreal dialogUnitsToPixels(int units, const QFontMetricsF& metrics)
{
    const qreal letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return units * (letters / 52.0) / 4.0;
}

TabStopDelegate::TabStopDelegate(QList<int> stops, bool widenToText, QObject* parent)
    : QStyledItemDelegate(parent), m_stops(std::move(stops)), m_widen(widenToText)
{
}

QTextOption TabStopDelegate::textOption(const QFont& font) const
{
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    const QFontMetricsF metrics(font);
    if (m_stops.size() == 1) {
        option.setTabStopDistance(dialogUnitsToPixels(m_stops.first(), metrics));
    } else {
        QList<QTextOption::Tab> tabs;
        for (int stop : m_stops)
            tabs << QTextOption::Tab(dialogUnitsToPixels(stop, metrics), QTextOption::LeftTab);
        option.setTabs(tabs);
    }
    return option;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                      opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    painter->drawText(QRectF(rect), text, textOption(opt.font));
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!m_widen)
        return size;
    QTextLayout layout(index.data(Qt::DisplayRole).toString(), option.font);
    layout.setTextOption(textOption(option.font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 2);
    layout.endLayout();
    const QFontMetrics fm(option.font);
    size.setWidth(qCeil(line.naturalTextWidth()) + 2 * fm.averageCharWidth());
    return size;
}

} // namespace tw
