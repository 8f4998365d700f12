/*
 * Builds the main window's status bar and keeps it current. The constructor lays out the
 * save-state picture, the stretching message label and the permanent caret, date and time labels,
 * then starts a one-second timer that drives clockTick. showStatus recolours and fills the
 * message, and showSaveState and clearSaveState swap the painted picture. The event filter on the
 * three permanent labels turns double-clicks into commandRequested signals for the owner to run.
 */
#include "shell/StatusLine.h"

#include "shell/ElidedLabel.h"
#include "model/Options.h"
#include "shell/SaveDocument.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace tw {

namespace {

// Colour keeps red in the low byte, green in the next and blue in the third, so 0x0000FF gives
// QColor(255, 0, 0) and 0x800000 gives a blue of 128.
QColor toQColor(Colour v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The picture is always 16 by 16 on a transparent ground; for None nothing is drawn, so the label
// keeps its place in the bar while empty.
QPixmap saveStatePixmap(SaveStatePicture state)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    if (state == SaveStatePicture::None)
        return pixmap;
    const bool saved = state == SaveStatePicture::Saved;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(saved ? QColor(0, 160, 0) : QColor(220, 0, 0));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(Qt::white, 2));
    // Saved draws a check mark in the green disc; needs-saving draws an exclamation stroke and dot
    // in the red one.
    if (saved) {
        p.drawLine(QPointF(5, 8), QPointF(7, 10.5));
        p.drawLine(QPointF(7, 10.5), QPointF(11, 5.5));
    } else {
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        p.drawPoint(QPointF(8, 11));
    }
    return pixmap;
}

// The shared look of the three permanent fields: centred text in a sunken styled frame.
QLabel* statusLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusContainer"));
    setSizeGripEnabled(false);
    // Sized by the window's font, as the rest of the window is.
    const QFontMetrics metrics = parent ? parent->fontMetrics() : fontMetrics();

    m_imgstatus = new QLabel(this);
    m_imgstatus->setObjectName(QStringLiteral("imgstatus"));
    m_imgstatus->setToolTip(QStringLiteral("Save Condition"));
    m_imgstatus->setPixmap(saveStatePixmap(SaveStatePicture::None));
    addWidget(m_imgstatus);

    m_statusMessage = new ElidedLabel(this);
    m_statusMessage->setObjectName(QStringLiteral("statusmessage"));
    m_statusMessage->setAutoFillBackground(true);
    addWidget(m_statusMessage, 1);

    // The caret position and the clock stay while a menu's help text shows.
    m_lineno = statusLabel("Lineno", this);
    m_lineno->setToolTip(QStringLiteral("Click for goto options"));
    // Minimum widths come from sample strings of the widest expected text, so the fields keep
    // their size as the digits change.
    m_lineno->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("Pos 00000-000000")));
    addPermanentWidget(m_lineno);
    m_curdate = statusLabel("Curdate", this);
    m_curdate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00 Mmmm 0000")));
    addPermanentWidget(m_curdate);
    m_curtime = statusLabel("curtime", this);
    m_curtime->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00:00 MMM")));
    addPermanentWidget(m_curtime);
    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPixmap(windowIcon().pixmap(16, 16));
    // Off the window's edge, as the other fields are.
    image1->setContentsMargins(0, 0, 3, 0);
    addPermanentWidget(image1);
    // Double-clicks on these three reach eventFilter first; the picture and the message label are
    // not filtered.
    for (QLabel* label : {m_lineno, m_curdate, m_curtime})
        label->installEventFilter(this);

    m_timeupdate = new QTimer(this);
    m_timeupdate->setObjectName(QStringLiteral("timeupdate"));
    // Ticks each second; clockTick writes only changed text, so most ticks repaint nothing.
    // stopClock ends the ticking.
    m_timeupdate->setInterval(1000);
    connect(m_timeupdate, &QTimer::timeout, this, &StatusLine::clockTick);
    m_timeupdate->start();
}

void StatusLine::showStatus(const QString& message, StatusKind kind)
{
    QPalette p = m_statusMessage->palette();
    const QPalette system = QApplication::palette(m_statusMessage);
    switch (kind) {
    case StatusKind::Plain:
        // Plain takes the system button colours, looked up afresh rather than from the label's
        // current palette, so an earlier coloured message is fully undone.
        p.setColor(QPalette::Window, system.color(QPalette::Button));
        p.setColor(QPalette::WindowText, system.color(QPalette::ButtonText));
        break;
    case StatusKind::Navy:
    case StatusKind::Red:
    case StatusKind::Green: {
        // Indexed by the kind's distance from Navy, so this table's order must follow Navy, Red,
        // Green as they stand in StatusKind; all three get white text.
        static constexpr Colour backgrounds[] = {0x800000, 0xFF, 0x8000};
        p.setColor(QPalette::Window, toQColor(backgrounds[int(kind) - int(StatusKind::Navy)]));
        p.setColor(QPalette::WindowText, toQColor(0xFFFFFF));
        break;
    }
    // Keep leaves the palette as it was and changes only the text.
    case StatusKind::Keep:
        break;
    }
    m_statusMessage->setPalette(p);
    // statusText answers the message without the trailing blank the label shows; the tooltip
    // carries the same text.
    m_statusText = message;
    m_statusMessage->setText(message + QLatin1Char(' '));
    m_statusMessage->setToolTip(message);
}

void StatusLine::clockTick()
{
    // Tests may set currentTime to a fixed moment; otherwise the system clock is read.
    const QDateTime now = currentTime ? currentTime() : QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QTime t = now.time();
    // Twelve-hour clock: hour 0 shows as 12 with the locale's am text, and 13:07 gives "1:07"
    // followed by the pm text. Minutes are padded to two digits.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString time = QStringLiteral("%1:%2 %3")
                             .arg(hour)
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.hour() < 12 ? locale.amText() : locale.pmText());
    if (m_curtime->text() != time)
        m_curtime->setText(time);
    // A two-digit day, the system locale's abbreviated month name and a four-digit year.
    const QString date = locale.toString(now.date(), QStringLiteral("dd MMM yyyy"));
    if (m_curdate->text() != date)
        m_curdate->setText(date);
}

void StatusLine::stopClock()
{
    m_timeupdate->stop();
}

void StatusLine::showSaveState(bool needsSaving)
{
    m_imgstatus->setPixmap(saveStatePixmap(needsSaving ? SaveStatePicture::NeedsSaving : SaveStatePicture::Saved));
    // The tips come from kNeedsSavingTip and kSavedTip; setSaveStateTip can replace them
    // afterwards.
    m_imgstatus->setToolTip(needsSaving ? QString(kNeedsSavingTip) : QString(kSavedTip));
}

void StatusLine::clearSaveState()
{
    m_imgstatus->setPixmap(saveStatePixmap(SaveStatePicture::None));
    // With no document open, the tip is emptied as well as the picture.
    m_imgstatus->setToolTip(QString());
}

void StatusLine::setSaveStateTip(const QString& tip)
{
    m_imgstatus->setToolTip(tip);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_curdate || watched == m_curtime) {
            // Returning true consumes the double-click so the label does nothing more with it;
            // every other event and watched object passes on to QStatusBar.
            emit commandRequested(QStringLiteral("INSERT|TIMEDATE"));
            return true;
        }
        if (watched == m_lineno) {
            emit commandRequested(QStringLiteral("DOCUMENT|GOTO"));
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace tw
