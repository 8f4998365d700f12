#include "platform/OutlinedControls.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace tw {

namespace {

QColor mixed(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() * share + b.redF() * (1 - share)),
                            float(a.greenF() * share + b.greenF() * (1 - share)),
                            float(a.blueF() * share + b.blueF() * (1 - share)));
}

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

class OutlinedStyle : public QProxyStyle {
public:
    // Over the style in use, whichever the desktop or the command line chose.
    explicit OutlinedStyle(const QString& base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A list's check boxes come here too, through the style's own call.
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(outlineOn(option->palette, QPalette::Base), 1));
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorCheckBox)
            painter->drawRect(box);
        else
            painter->drawEllipse(box);
        painter->restore();
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        // An inactive title bar takes the window colour and black glyphs:
        // on a dark palette it is drawn on a light grey with black text.
        if (control == CC_TitleBar && !(option->state & State_Active) && isDarkPalette(option->palette)) {
            if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
                QStyleOptionTitleBar light = *bar;
                const QColor ground = mixed(bar->palette.color(QPalette::WindowText),
                                            bar->palette.color(QPalette::Window), 0.6);
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    light.palette.setColor(group, QPalette::Window, ground);
                    light.palette.setColor(group, QPalette::Button, ground);
                    light.palette.setColor(group, QPalette::Text, Qt::black);
                    light.palette.setColor(group, QPalette::WindowText, Qt::black);
                }
                QProxyStyle::drawComplexControl(control, &light, painter, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QPixmap standardPixmap(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        QPixmap picture = QProxyStyle::standardPixmap(which, option, widget);
        return glyphInButtonText(which, picture, option, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        QIcon icon = QProxyStyle::standardIcon(which, option, widget);
        if (!isWindowButton(which))
            return icon;
        QIcon tinted;
        for (const QSize& size : icon.availableSizes())
            tinted.addPixmap(glyphInButtonText(which, icon.pixmap(size), option, widget));
        return tinted.isNull() ? icon : tinted;
    }

private:
    static bool isWindowButton(StandardPixmap which)
    {
        return which == SP_TitleBarMinButton || which == SP_TitleBarMaxButton || which == SP_TitleBarNormalButton
            || which == SP_TitleBarCloseButton;
    }

    // The window buttons beside a maximised document's menus are black
    // glyphs: drawn in the palette's button text they read on any bar.
    static QPixmap glyphInButtonText(StandardPixmap which, QPixmap picture, const QStyleOption* option,
                                     const QWidget* widget)
    {
        if (!isWindowButton(which) || picture.isNull())
            return picture;
        const QPalette palette = option ? option->palette : widget ? widget->palette() : QApplication::palette();
        QPainter p(&picture);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(picture.rect(), palette.color(QPalette::ButtonText));
        return picture;
    }
};

} // namespace

QColor outlineOn(const QPalette& palette, QPalette::ColorRole ground)
{
    return mixed(palette.color(QPalette::Text), palette.color(ground), 0.6);
}

void useOutlinedControls()
{
    if (dynamic_cast<OutlinedStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new OutlinedStyle(QApplication::style()->name()));
}

} // namespace tw
