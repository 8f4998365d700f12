#pragma once
// Special files for tests of code that must not read them. A FifoTrap makes a
// FIFO and, should a reader block opening it, frees that reader after a
// moment by opening and closing the other end: the test then fails on
// sprung() instead of hanging until the run's time limit.
#include <QString>

#include <atomic>
#include <thread>

namespace tw::test {

class FifoTrap {
public:
    // Makes the FIFO at path (a failure ends the test run).
    explicit FifoTrap(QString path, int graceMs = 1500);
    ~FifoTrap();
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    QString path() const { return m_path; }
    // A reader blocked on the FIFO and had to be freed.
    bool sprung() const { return m_sprung; }

private:
    void watch();

    QString m_path;
    int m_graceMs;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sprung{false};
    std::thread m_watcher;
};

// A sparse file of the given size (no disk space taken), starting with `head`.
void writeSparse(const QString& path, qint64 size, const QByteArray& head = {});

// A character device of its own at path (the zero device's numbers), for a
// test that needs one where a file belongs; false when this user may not
// make devices. Never a link to a system device: code that wrongly writes
// through links would replace the system's.
bool makeDevice(const QString& path);

} // namespace tw::test
