#include "platform/OpenFiles.h"

#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <mutex>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tw {

namespace {

// Far more than a save holds open at once (the file, its temporary copy,
// their folder, a folder read).
constexpr int kReserved = 16;

struct Reserve {
    std::mutex mutex;
    QList<int> held;
    bool prepared = false;
    int inUse = 0;
};

Reserve& reserve()
{
    static Reserve r;
    return r;
}

// The limits before prepareOpenFiles raised them, for programs started
// later; read in a forked child, so a plain value set once.
rlimit limitsAtStart {};
bool limitsAtStartKnown = false;

// Takes what is missing of the reserve, as far as the process has room.
void topUp(Reserve& r)
{
    while (r.held.size() < kReserved) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        r.held.append(fd);
    }
}

} // namespace

void prepareOpenFiles()
{
    Reserve& r = reserve();
    const std::lock_guard lock(r.mutex);
    if (r.prepared)
        return;
    r.prepared = true;
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limitsAtStart = limit;
        limitsAtStartKnown = true;
        if (limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    topUp(r);
}

void restoreOpenFileLimitsOfStart()
{
    if (!limitsAtStartKnown)
        return;
    if (::setrlimit(RLIMIT_NOFILE, &limitsAtStart) == 0)
        return;
    // The hard limit was lowered since (it cannot be raised again): the
    // soft one at most that far.
    rlimit now {};
    if (::getrlimit(RLIMIT_NOFILE, &now) == 0) {
        now.rlim_cur = std::min(limitsAtStart.rlim_cur, now.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &now);
    }
}

void withReservedDescriptors(const std::function<void()>& work)
{
    Reserve& r = reserve();
    {
        const std::lock_guard lock(r.mutex);
        if (r.inUse++ == 0) {
            for (int fd : std::as_const(r.held))
                ::close(fd);
            r.held.clear();
        }
    }
    const auto retake = qScopeGuard([&r] {
        const std::lock_guard lock(r.mutex);
        if (--r.inUse == 0 && r.prepared)
            topUp(r);
    });
    work();
}

bool descriptorsRunLow()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    // Descriptors are handed out lowest first: every one below the lowest
    // free one is in use.
    const int lowest = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (lowest < 0)
        return errno == EMFILE;
    ::close(lowest);
    return rlim_t(lowest) >= limit.rlim_cur - limit.rlim_cur / 4;
}

} // namespace tw
