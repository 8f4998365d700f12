/*
 * Command lines handed over by later starts are held in one static queue and applied one at a time
 * from event-loop timers. receiveHandOver applies the count and byte limits and sets a timer.
 * schedule keeps at most one timer pending. applyNext either ends a page box, waits while blocked,
 * or applies the oldest entry and schedules the next. Drops are counted per burst and reported
 * when the queue empties.
 */
#include "shell/HandOvers.h"

#include "platform/DialogSeam.h"
#include "shell/CommandLine.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>
#include <deque>

namespace tw {

namespace {
// While a modal window is open the queue looks again this often.
constexpr int kRetryMs = 100;

// Each argument counts its length plus one, so {"a.htm", "-x"} gives 6 + 3 = 9 bytes toward
// kMaxWaitingBytes.
qsizetype sizeOf(const QByteArrayList& arguments)
{
    qsizetype bytes = 0;
    for (const QByteArray& arg : arguments)
        bytes += arg.size() + 1;
    return bytes;
}

// waitingBytes stays equal to the sizeOf sum of waiting. scheduled is true while a timer for
// applyNext is pending. applying is set while an entry runs, because its processEvents calls can
// fire that timer.
struct Queue {
    std::deque<QByteArrayList> waiting;
    qsizetype waitingBytes = 0;
    int dropped = 0;
    bool applying = false;
    bool scheduled = false;
};

Queue& queue()
{
    static Queue q;
    return q;
}

// Blocked until the shell exists, start-up has ended and a main window is there, and also while
// any modal widget, popup or seam dialog is open.
bool blocked()
{
    Shell* shell = Shell::instance();
    return !shell || shell->startingUp() || !shell->mainWindow() || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget() || DialogSeam::modalOpen();
}

void reportDropped()
{
    // Says nothing when no entry was dropped or when there is no main window to show the status.
    const Queue& q = queue();
    if (q.dropped == 0)
        return;
    if (MainWindow* window = shellMainWindow())
        window->showStatus(QStringLiteral("%1 hand-overs from other starts were dropped: more than %2 were waiting")
                               .arg(q.dropped)
                               .arg(kMaxWaitingHandOvers),
                           StatusKind::Red);
}

void applyHandOver(const QByteArrayList& arguments)
{
    if (!arguments.isEmpty()) {
        applyArguments(arguments);
        openStartFile();
        // Lets pending events run before the window is raised. A timer that fires here finds
        // applying set and retries later.
        QCoreApplication::processEvents();
    }
    MainWindow* window = shellMainWindow();
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showNormal();
        QCoreApplication::processEvents();
    }
    window->raise();
    window->activateWindow();
}

void schedule(int delayMs);

void applyNext()
{
    Queue& q = queue();
    // Cleared first, so a schedule call made below or while applying can start a new timer.
    q.scheduled = false;
    if (q.waiting.empty())
        return;
    if (!q.applying && !blocked() && DialogSeam::pageBoxOpen()) {
        // A page's box holds nothing back: it ends, as when another document
        // is chosen, and the hand-over follows once the box has returned.
        DialogSeam::endPageBox();
        schedule(0);
        return;
    }
    if (q.applying || blocked()) {
        // Start-up resumes the queue itself when it ends.
        if (Shell::instance() && !Shell::instance()->startingUp())
            schedule(kRetryMs);
        return;
    }
    // Removed before it is applied, so a hand-over that arrives during the apply waits behind the
    // rest.
    const QByteArrayList arguments = std::move(q.waiting.front());
    q.waiting.pop_front();
    q.waitingBytes -= sizeOf(arguments);
    q.applying = true;
    applyHandOver(arguments);
    q.applying = false;
    if (q.waiting.empty()) {
        // Said again at the end, as the applied ones may have written over it.
        reportDropped();
        // The count starts again for the next burst.
        q.dropped = 0;
        return;
    }
    schedule(0);
}

void schedule(int delayMs)
{
    Queue& q = queue();
    // A pending timer will see every entry, so no second one is started.
    if (q.scheduled)
        return;
    q.scheduled = true;
    QTimer::singleShot(delayMs, qApp, &applyNext);
}
} // namespace

void receiveHandOver(const QByteArrayList& arguments)
{
    Queue& q = queue();
    const qsizetype bytes = sizeOf(arguments);
    // Checked before adding. With 1000 entries waiting the next one is dropped, as is any entry
    // that would take the total past 4 MiB.
    if (int(q.waiting.size()) >= kMaxWaitingHandOvers || q.waitingBytes + bytes > kMaxWaitingBytes) {
        ++q.dropped;
        reportDropped();
        return;
    }
    q.waiting.push_back(arguments);
    q.waitingBytes += bytes;
    schedule(0);
}

void resumeHandOvers()
{
    // Does nothing when the queue is empty.
    if (!queue().waiting.empty())
        schedule(0);
}

QList<QByteArrayList> pendingHandOvers()
{
    const std::deque<QByteArrayList>& waiting = queue().waiting;
    return QList<QByteArrayList>(waiting.begin(), waiting.end());
}

int droppedHandOvers()
{
    return queue().dropped;
}

void discardHandOvers()
{
    // Also clears the flags and the drop count. A timer that is already pending then finds the
    // queue empty and returns.
    queue() = Queue{};
}

} // namespace tw
