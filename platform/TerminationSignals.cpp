#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tw {

namespace {

int g_writeEnd = -1;
TerminationSignals* g_installed = nullptr;
const int kSignals[] = {SIGTERM, SIGHUP};

void onSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end; this one adds nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(int readEnd)
    : QObject(QCoreApplication::instance())
    , m_readEnd(readEnd)
    , m_notifier(new QSocketNotifier(qintptr(readEnd), QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals()
{
    // Past the application's end nothing would read the socket: the
    // signals end the process again.
    for (const int number : kSignals)
        ::signal(number, SIG_DFL);
    g_installed = nullptr;
    // The pair is closed with it, so a new application object makes its own.
    delete m_notifier;
    ::close(m_readEnd);
    if (g_writeEnd >= 0)
        ::close(g_writeEnd);
    g_writeEnd = -1;
}

TerminationSignals* TerminationSignals::install()
{
    if (g_installed)
        return g_installed;
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    if (g_writeEnd >= 0)
        ::close(g_writeEnd);
    g_writeEnd = ends[0];
    g_installed = new TerminationSignals(ends[1]);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    return g_installed;
}

void TerminationSignals::readPending()
{
    // Several signals before the loop ran ask for one end.
    int first = 0;
    unsigned char numbers[16];
    ssize_t got = 0;
    while ((got = ::read(m_readEnd, numbers, sizeof numbers)) > 0)
        if (!first)
            first = numbers[0];
    if (first)
        emit received(first);
}

} // namespace tw
