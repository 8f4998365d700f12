/*
 * Draws list items whose text holds tabs by splitting the text at each tab and placing every field
 * at a multiple of a stop width, given in dialog units and turned into pixels from the item's
 * font. paint lets the style draw the item's background, focus and selection with the text taken
 * out, then draws each field itself inside the text rectangle. sizeHint, when widening is on,
 * reports the width of the laid-out line. Both go through fieldStarts, so the drawn and the
 * measured positions agree.
 */
#include "tools/TabStopDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tw {

namespace {

// Where each tab-separated field of a line starts: at the first stop past
// the end of the field before it and a space beyond, so that a field that
// reaches its stop is never run into the next one.
QList<qreal> fieldStarts(const QStringList& fields, const QFontMetricsF& metrics, qreal stop)
{
    QList<qreal> starts;
    const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
    qreal x = 0;
    for (const QString& field : fields) {
        starts.append(x);
        const qreal end = x + metrics.horizontalAdvance(field) + gap;
        // Rounds up to the next multiple of the stop: with a stop of 40 and an end of 55, the next
        // field starts at ceil(55 / 40) * 40 = 80; an end of exactly 80 stays at 80. With a stop
        // of zero or less the fields simply follow one another a space apart.
        x = stop > 0 ? std::ceil(end / stop) * stop : end;
    }
    return starts;
}

// The width of a line with its fields at their stops.
qreal tabbedTextWidth(const QString& text, const QFontMetricsF& metrics, qreal stop)
{
    const QStringList fields = text.split(QLatin1Char('\t'));
    // split always gives at least one field, so constLast is valid even for empty text; the width
    // ends at the last field's own advance, with no trailing gap.
    return fieldStarts(fields, metrics, stop).constLast() + metrics.horizontalAdvance(fields.constLast());
}

} // namespace

qreal dialogUnitsToPixels(int units, const QFontMetricsF& metrics)
{
    const qreal letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average letter width is the advance of the 52 letters divided by 52; a quarter of it is
    // one unit. If the letters measure 364 px, the average is 7 px and 32 units give 32 * 7 / 4 =
    // 56 px.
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
    const QStringList fields = opt.text.split(QLatin1Char('\t'));
    // With the text cleared the style draws only background, selection and focus, so its own
    // rendering of the tabs never shows under the fields drawn below.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRectF rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QFontMetricsF metrics(opt.font);
    const QList<qreal> starts = fieldStarts(fields, metrics, dialogUnitsToPixels(m_units, metrics));
    painter->save();
    // IntersectClip keeps any clip the painter already has and also stops a long field from
    // spilling past the item's text rectangle.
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
    const QString text = index.data(Qt::DisplayRole).toString();
    const qreal width = tabbedTextWidth(text, metrics, dialogUnitsToPixels(m_units, metrics));
    // Two average character widths of padding beyond the laid-out line; the line width is rounded
    // up before it is added.
    size.setWidth(int(std::ceil(width)) + 2 * QFontMetrics(option.font).averageCharWidth());
    return size;
}

} // namespace tw
