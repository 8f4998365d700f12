/*
 * Starves the process of file descriptors for a test and measures what is left. The constructor
 * lowers the soft open-file limit and then fills every free slot with /dev/null. release() closes
 * those descriptors and then restores the old limit.
 */
#include "tests/support/TakenDescriptors.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tw::test {

TakenDescriptors::TakenDescriptors(rlim_t limit)
{
    if (::getrlimit(RLIMIT_NOFILE, &m_old) == 0) {
        rlimit lowered = m_old;
        // Only the soft limit changes, and never upward. m_lowered records whether there is a
        // limit to restore.
        lowered.rlim_cur = std::min(m_old.rlim_cur, limit);
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        m_taken.append(fd);
    // The loop ends only on a failed open, so errno here is that failure's reason.
    m_error = errno;
}

void TakenDescriptors::release()
{
    for (int fd : std::as_const(m_taken))
        ::close(fd);
    m_taken.clear();
    if (m_lowered)
        ::setrlimit(RLIMIT_NOFILE, &m_old);
    m_lowered = false;
}

int descriptorsFree(int most)
{
    QList<int> room;
    for (int fd; room.size() < most && (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        room.append(fd);
    for (int fd : std::as_const(room))
        ::close(fd);
    return int(room.size());
}

int openOn(const QString& file)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Link targets are compared as exact strings, so file must be spelled as the kernel reports
    // it: an absolute path.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        count += QFile::symLinkTarget(fds.filePath(fd)) == file;
    return count;
}

} // namespace tw::test
