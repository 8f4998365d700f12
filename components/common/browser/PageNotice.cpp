#include "components/common/browser/PageNotice.h"

#include <QApplication>
#include <QEvent>

namespace tw {

PageNotice::PageNotice(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("pageNotice"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentsMargins(4, 2, 4, 2);
    setAutoFillBackground(true);
    // Roles of its own: left unset, they follow a holder that grounds
    // itself in another role (the browser window's dark workspace), and the
    // text would take that role's partner (Light on Dark).
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    takeDesktopColours();
}

void PageNotice::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        takeDesktopColours();
}

void PageNotice::takeDesktopColours()
{
    // Set role by role, so that none is inherited from the holder.
    const QPalette desktop = QApplication::palette(this);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
            colours.setColor(group, role, desktop.color(group, role));
    setPalette(colours);
}

} // namespace tw
