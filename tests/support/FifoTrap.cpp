/*
 * FifoTrap creates a FIFO and starts a watcher thread that waits out a grace period. The thread
 * then keeps opening and closing the FIFO's writing end, so a reader blocked opening the other end
 * is released and sprung() records it. The destructor stops and joins that thread before removing
 * the FIFO.
 */
#include "tests/support/FifoTrap.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tw::test {

FifoTrap::FifoTrap(QString path, int graceMs) : m_path(std::move(path)), m_graceMs(graceMs)
{
    // Removes any leftover entry so that mkfifo does not fail on an existing name.
    QFile::remove(m_path);
    if (::mkfifo(QFile::encodeName(m_path).constData(), 0600) != 0)
        qFatal("cannot make the FIFO %s", qPrintable(m_path));
    // Started last, once m_path and m_graceMs are set, because watch reads both.
    m_watcher = std::thread([this] { watch(); });
}

FifoTrap::~FifoTrap()
{
    m_stop = true;
    m_watcher.join();
    QFile::remove(m_path);
}

void FifoTrap::watch()
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    while (!m_stop) {
        // m_stop is checked about every 20 ms, which bounds how long the destructor's join waits.
        std::this_thread::sleep_for(milliseconds(20));
        if (steady_clock::now() - start < milliseconds(m_graceMs))
            continue;
        // Opening the writing end without blocking succeeds only while a
        // reader holds the other end open; closing it gives that reader the
        // end of the file.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_sprung = true;
            ::close(fd);
        }
    }
}

void writeSparse(const QString& path, qint64 size, const QByteArray& head)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size()
        || !file.resize(size))
        qFatal("cannot write the sparse file %s", qPrintable(path));
}

bool makeDevice(const QString& path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
}

} // namespace tw::test
