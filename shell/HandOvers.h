#pragma once
// What the running instance does with command lines handed over by later
// starts. They wait in a queue and are applied one at a time from the main
// event loop, never while a modal window is open: each may ask a question,
// and a burst applied inside the previous one's message box nests boxes
// until the stack runs out. A page's box (alert, print dialog) is no such
// window: it is ended for the hand-over.
#include <QByteArrayList>
#include <QList>

namespace tw {

// At most this many wait, holding at most this many bytes together; later
// ones are dropped and reported in the status bar.
inline constexpr int kMaxWaitingHandOvers = 1000;
inline constexpr qsizetype kMaxWaitingBytes = 4 * 1024 * 1024;

// Queues a hand-over. Applying one takes its arguments as this instance's
// own, opens the file they name and restores and raises the main window.
void receiveHandOver(const QByteArrayList& arguments);
// Starts applying what waits; start-up calls it when it ends.
void resumeHandOvers();
// The hand-overs waiting, oldest first, and how many of the current burst were dropped.
QList<QByteArrayList> pendingHandOvers();
int droppedHandOvers();
// Forgets what waits (a run that ends without applying them).
void discardHandOvers();

} // namespace tw
