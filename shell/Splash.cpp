/*
 * Builds and paints the start-up splash: a frameless, always-on-top window with title, version and
 * loading labels, sized by fixDesignedSize and centred on the primary screen. Start-up runs
 * without an event loop, so showAndPaint forces a synchronous paint between its steps.
 * closeForMessage sets a flag before closing, so every later showAndPaint does nothing. This keeps
 * the splash from reappearing over a start-up dialog.
 */
#include "shell/Splash.h"

#include "platform/DesignedSize.h"
#include "model/ProgramFacts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace tw {

Splash::Splash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Showing the splash does not take focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);

    // The fixed title is used when the program facts carry no product title.
    auto* title = new QLabel(programFacts().productTitle.isEmpty() ? QStringLiteral("Tarnwick 2002")
                                                              : programFacts().productTitle, this);
    title->setObjectName(QStringLiteral("lblProductName"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    QPalette white = title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(white);

    lblVersion = new QLabel(programFacts().versionText, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setPalette(white);

    lblLoading = new QLabel(QStringLiteral("Please Wait... Loading ..."), this);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    QFont bold = lblLoading->font();
    bold.setBold(true);
    lblLoading->setFont(bold);
    QPalette red = lblLoading->palette();
    red.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    lblLoading->setPalette(red);
    lblLoading->setAlignment(Qt::AlignHCenter);

    layout->addWidget(title);
    layout->addWidget(lblVersion);
    layout->addStretch(1);
    layout->addWidget(lblLoading);

    fixDesignedSize(this, 6420, 4260);
    // The widget's centre is moved onto the centre of the available area; without a primary screen
    // it stays where it was placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Splash::paintEvent(QPaintEvent*)
{
    // The background picture: a band of the product colours over a light
    // lower part where the loading text stands.
    QPainter p(this);
    // The gradient runs diagonally to (width, height/2); below that point the end colour continues
    // to the band's edge.
    QLinearGradient top(0, 0, width(), height() / 2);
    top.setColorAt(0, QColor(0x10, 0x30, 0x70));
    top.setColorAt(1, QColor(0x30, 0x70, 0xB0));
    // For a height of 300, the band covers 0 to 180 and the light part covers 180 to 300, since
    // 300 - 180 = 120.
    p.fillRect(0, 0, width(), height() * 3 / 5, top);
    p.fillRect(0, height() * 3 / 5, width(), height() - height() * 3 / 5, QColor(0xF4, 0xF0, 0xE8));
    p.setPen(QColor(0x40, 0x40, 0x40));
    // Shrinking the rectangle by one keeps the outline's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Splash::showAndPaint()
{
    if (m_closedForMessage)
        return;
    show();
    // repaint paints at once; excluding user input lets the window system show the splash without
    // handling clicks or keys mid-start.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Splash::closeForMessage()
{
    // The flag is set before close(), so the close cannot be undone by a later showAndPaint.
    m_closedForMessage = true;
    close();
}

} // namespace tw
