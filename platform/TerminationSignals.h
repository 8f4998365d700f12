#pragma once
// SIGTERM and SIGHUP (a session's end, a service manager, a closed terminal)
// as a Qt signal on the thread that installed them. The handler itself only
// writes the signal's number into a socket pair, which is all it may safely
// do; a notifier reads it in the event loop, where the program can end in
// good order.
#include "platform/Export.h"

#include <QObject>

class QSocketNotifier;

namespace tw {

class TW_PLATFORM_EXPORT TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers once; later calls answer the same object. Null
    // when no socket pair could be made (the signals then keep their
    // default action).
    static TerminationSignals* install();
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    explicit TerminationSignals(int readEnd);
    void readPending();

    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tw
