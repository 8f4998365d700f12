#include "components/common/ColourSwatch.h"

#include "components/common/BuilderColour.h"

#include <QPainter>

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(40, 20);
}

void ColourSwatch::setFillColor(int colour)
{
    m_colour = colour;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // System colours show as a light desktop has them, whatever the theme.
    painter.fillRect(contentsRect(), tw::colour::toQColor(tw::colour::pageColour(m_colour)));
    painter.end();
    QFrame::paintEvent(event);
}
