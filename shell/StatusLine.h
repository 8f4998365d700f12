#pragma once
// The main window's status bar "StatusContainer": the save-state picture,
// the message, the caret position and the clock. Double-clicks on the
// position or the clock ask for a command.
#include "editor/StatusKind.h"

#include <QDateTime>
#include <QStatusBar>
#include <functional>

class QLabel;
class QTimer;

namespace tw {

class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent);

    // The message in the colours of its kind.
    void showStatus(const QString& message, StatusKind kind);
    // The last message (the label shows it followed by one blank).
    QString statusText() const { return m_statusText; }
    // The caret position label ("Pos 5-10").
    QLabel* lineno() const { return m_lineno; }

    // The clock: time "h:mm ampm" and date "dd mmm yyyy", each written only
    // when it differs; run every second by `timeupdate`.
    void clockTick();
    void stopClock();
    // Where the clock reads the time (tests set a fixed one).
    std::function<QDateTime()> currentTime;

    // The save-state picture: the saved or needs-saving mark, or blank with
    // no tip while no document is open.
    void showSaveState(bool needsSaving);
    void clearSaveState();
    void setSaveStateTip(const QString& tip);

signals:
    void commandRequested(const QString& command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_imgstatus;
    QLabel* m_statusMessage;
    QString m_statusText;
    QLabel* m_lineno;
    QLabel* m_curdate;
    QLabel* m_curtime;
    QTimer* m_timeupdate;
};

} // namespace tw
