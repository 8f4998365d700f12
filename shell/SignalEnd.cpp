#include "shell/SignalEnd.h"

#include "platform/TerminationSignals.h"
#include "shell/PreviewCopies.h"

#include <QCoreApplication>
#include <QPointer>

namespace tw {

namespace {
bool g_endRequested = false;
} // namespace

bool installSignalEnd()
{
    static QPointer<TerminationSignals> connected;
    TerminationSignals* source = TerminationSignals::install();
    if (!source)
        return false;
    if (connected != source)
        QObject::connect(source, &TerminationSignals::received, source, [] { endAtSignal(); });
    connected = source;
    return true;
}

bool endRequestedBySignal()
{
    return g_endRequested;
}

void endAtSignal()
{
    g_endRequested = true;
    // First, so that nothing the end runs into can keep them on disk.
    deleteOwnPreviewCopies();
    QCoreApplication::exit(0);
}

} // namespace tw
