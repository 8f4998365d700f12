#include "shell/HandOvers.h"

#include "platform/DialogSeam.h"
#include "shell/CommandLine.h"
#include "shell/DocumentFiles.h"
#include "model/ProgramFacts.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>
#include <deque>

namespace tw {

namespace {
// While a modal window is open the queue looks again this often.
constexpr int kRetryMs = 100;

struct Queue {
    std::deque<QString> waiting;
    qsizetype waitingChars = 0;
    int dropped = 0;
    bool applying = false;
    bool scheduled = false;
};

Queue& queue()
{
    static Queue q;
    return q;
}

bool blocked()
{
    Shell* shell = Shell::instance();
    return !shell || shell->startingUp() || !shell->mainWindow() || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget() || DialogSeam::modalOpen();
}

void reportDropped()
{
    const Queue& q = queue();
    if (q.dropped == 0)
        return;
    if (MainWindow* window = shellMainWindow())
        window->showStatus(QStringLiteral("%1 hand-overs from other starts were dropped: more than %2 were waiting")
                               .arg(q.dropped)
                               .arg(kMaxWaitingHandOvers),
                           StatusKind::Red);
}

void applyHandOver(const QString& commandLine)
{
    if (!commandLine.isEmpty()) {
        parseCommandLine(commandLine);
        if (!programFacts().startFile.isEmpty())
            openFileByPath(programFacts().startFile);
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
    q.scheduled = false;
    if (q.waiting.empty())
        return;
    if (q.applying || blocked()) {
        // Start-up resumes the queue itself when it ends.
        if (Shell::instance() && !Shell::instance()->startingUp())
            schedule(kRetryMs);
        return;
    }
    const QString commandLine = std::move(q.waiting.front());
    q.waiting.pop_front();
    q.waitingChars -= commandLine.size();
    q.applying = true;
    applyHandOver(commandLine);
    q.applying = false;
    if (q.waiting.empty()) {
        // Said again at the end, as the applied ones may have written over it.
        reportDropped();
        q.dropped = 0;
        return;
    }
    schedule(0);
}

void schedule(int delayMs)
{
    Queue& q = queue();
    if (q.scheduled)
        return;
    q.scheduled = true;
    QTimer::singleShot(delayMs, qApp, &applyNext);
}
} // namespace

void receiveHandOver(const QString& commandLine)
{
    Queue& q = queue();
    if (int(q.waiting.size()) >= kMaxWaitingHandOvers || q.waitingChars + commandLine.size() > kMaxWaitingChars) {
        ++q.dropped;
        reportDropped();
        return;
    }
    q.waiting.push_back(commandLine);
    q.waitingChars += commandLine.size();
    schedule(0);
}

void resumeHandOvers()
{
    if (!queue().waiting.empty())
        schedule(0);
}

QStringList pendingHandOvers()
{
    const std::deque<QString>& waiting = queue().waiting;
    return QStringList(waiting.begin(), waiting.end());
}

int droppedHandOvers()
{
    return queue().dropped;
}

void discardHandOvers()
{
    queue() = Queue{};
}

} // namespace tw
