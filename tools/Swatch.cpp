#include "tools/Swatch.h"

#include "platform/OutlinedControls.h"

#include <QApplication>
#include <QLabel>

namespace tw {

namespace {

QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

void paintSwatch(QLabel* swatch, Colour colour)
{
    if (!swatch)
        return;
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    // The frame stands out from the row whatever the colour: a black swatch
    // stays visible on a dark palette, a white one on a light palette.
    p.setColor(QPalette::WindowText, outlineOn(swatch->parentWidget() ? swatch->parentWidget()->palette()
                                                                      : QApplication::palette(),
                                               QPalette::Base));
    swatch->setPalette(p);
}

QLabel* newSwatch(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    paintSwatch(l, 0);
    return l;
}

} // namespace tw
