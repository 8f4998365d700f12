#pragma once
// What the running instance does with command lines handed over by later
// starts. They wait in a queue and are applied one at a time from the main
// event loop, never while a modal window is open: each may ask a question,
// and a burst applied inside the previous one's message box nests boxes
// until the stack runs out.
#include <QString>
#include <QStringList>

namespace tw {

// At most this many wait, holding at most this much text together; later
// ones are dropped and reported in the status bar.
inline constexpr int kMaxWaitingHandOvers = 1000;
inline constexpr qsizetype kMaxWaitingChars = 4 * 1024 * 1024;

// Queues a hand-over. Applying one parses it as this instance's command
// line, opens the file it names and restores and raises the main window.
void receiveHandOver(const QString& commandLine);
// Starts applying what waits; start-up calls it when it ends.
void resumeHandOvers();
// The texts waiting, oldest first, and how many of the current burst were dropped.
QStringList pendingHandOvers();
int droppedHandOvers();
// Forgets what waits (a run that ends without applying them).
void discardHandOvers();

} // namespace tw
