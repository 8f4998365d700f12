#include "tools/TabStopDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace tw {

qreal dialogUnitsToPixels(int units, const QFontMetricsF& metrics)
{
    const qreal letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return units * (letters / 52.0) / 4.0;
}

TabStopDelegate::TabStopDelegate(int units, bool widenToText, QObject* parent)
    : QStyledItemDelegate(parent), m_units(units), m_widen(widenToText)
{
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
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTabStopDistance(dialogUnitsToPixels(m_units, QFontMetricsF(opt.font)));
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                      opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    painter->drawText(QRectF(rect), text, textOption);
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!m_widen)
        return size;
    const QFontMetrics fm(option.font);
    const int stop = qRound(dialogUnitsToPixels(m_units, QFontMetricsF(option.font)));
    const QString text = index.data(Qt::DisplayRole).toString();
    size.setWidth(fm.size(Qt::TextExpandTabs | Qt::TextSingleLine, text, stop).width() + 2 * fm.averageCharWidth());
    return size;
}

} // namespace tw
