/*
 * Opens /dev/null until open fails, keeping every descriptor, after capping the soft limit at
 * 1024; the destructor closes them and restores the soft limit only when it was lowered.
 */
#include "tests/support/DescriptorsTaken.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tw::test {

DescriptorsTaken::DescriptorsTaken()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        m_oldLimit = limit.rlim_cur;
        // A soft limit already under 1024 is kept as it is.
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 1024);
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        m_taken.append(fd);
    // errno is read straight after the failing open; any other error leaves full() false.
    m_full = errno == EMFILE;
}

DescriptorsTaken::~DescriptorsTaken()
{
    for (int fd : std::as_const(m_taken))
        ::close(fd);
    if (m_lowered) {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = m_oldLimit;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace tw::test
