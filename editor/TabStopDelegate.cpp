#include "editor/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tw {

namespace {

// The place of the field that follows one ending at `end` (a space beyond
// its text already counted): one stop repeats; several stops are places
// taken in order, a stop left of `end` passed over, and past the last the
// field simply follows.
qreal nextStart(qreal end, const QList<qreal>& stops)
{
    if (stops.size() == 1)
        return stops.first() > 0 ? std::ceil(end / stops.first()) * stops.first() : end;
    for (qreal stop : stops)
        if (stop >= end)
            return stop;
    return end;
}

// Where each tab-separated field of a line starts, so that a field that
// reaches its stop is never run into the next one.
QList<qreal> fieldStarts(const QStringList& fields, const QFontMetricsF& metrics, const QList<qreal>& stops)
{
    QList<qreal> starts;
    const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
    qreal x = 0;
    for (const QString& field : fields) {
        starts.append(x);
        x = nextStart(x + metrics.horizontalAdvance(field) + gap, stops);
    }
    return starts;
}

} // namespace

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

QList<qreal> TabStopDelegate::stopPixels(const QFontMetricsF& metrics) const
{
    QList<qreal> pixels;
    for (int stop : m_stops)
        pixels.append(dialogUnitsToPixels(stop, metrics));
    return pixels;
}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStringList fields = opt.text.split(QLatin1Char('\t'));
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRectF rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QFontMetricsF metrics(opt.font);
    const QList<qreal> starts = fieldStarts(fields, metrics, stopPixels(metrics));
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                      opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    for (qsizetype i = 0; i < fields.size(); ++i)
        painter->drawText(rect.adjusted(starts.at(i), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          fields.at(i));
    painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!m_widen)
        return size;
    const QFontMetricsF metrics(option.font);
    const QStringList fields = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
    const qreal width =
        fieldStarts(fields, metrics, stopPixels(metrics)).constLast() + metrics.horizontalAdvance(fields.constLast());
    size.setWidth(int(std::ceil(width)) + 2 * QFontMetrics(option.font).averageCharWidth());
    return size;
}

} // namespace tw
