#pragma once
// Another user's client of a loopback server, for a child process: keeps
// the connections given open to the ports in turn, each sending the bytes
// given once and then nothing, making each again as soon as it is closed,
// for the time given (until it is killed, when none). Run by root it is
// another user (nobody). System calls only, on memory taken before the
// fork.
#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <vector>

namespace tw::test {

inline sockaddr_in loopbackAddress(quint16 port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

[[noreturn]] inline void floodLoopback(const std::vector<quint16>& ports, std::vector<pollfd>& connections,
                                       const QByteArray& sent, qint64 forMs = 0)
{
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(1);
    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const auto connectAgain = [&ports, &connections](pollfd& connection) {
        const sockaddr_in address = loopbackAddress(ports[size_t(&connection - connections.data()) % ports.size()]);
        connection.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connection.events = POLLIN | POLLOUT;
        if (connection.fd >= 0)
            ::connect(connection.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    };
    const auto nowMs = [] {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    for (pollfd& connection : connections)
        connectAgain(connection);
    const qint64 end = nowMs() + forMs;
    while (forMs <= 0 || nowMs() < end) {
        ::poll(connections.data(), connections.size(), 20);
        for (pollfd& connection : connections) {
            if (connection.fd >= 0 && (connection.revents & POLLOUT) && !(connection.revents & (POLLHUP | POLLERR))) {
                // Connected: says what it says, once.
                ::send(connection.fd, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
                connection.events = POLLIN;
                continue;
            }
            if (connection.fd >= 0 && !(connection.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            if (connection.fd >= 0)
                ::close(connection.fd);
            connectAgain(connection);
        }
    }
    ::_exit(0);
}

} // namespace tw::test
