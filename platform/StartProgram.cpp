#include "platform/StartProgram.h"

#include "platform/OpenFiles.h"

#include <QFile>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw {

namespace {

// The environment as the program was started with it, copied before main
// runs: the program sets variables for itself later (the web engine's
// among them) that nothing it starts should get. The desktop's tokens for
// this start alone (startup notification, activation) are used up by the
// program, as Qt takes them out of its own environment; they are left out.
struct EnvironmentOfStart {
    std::vector<char*> entries;

    EnvironmentOfStart()
    {
        for (char** entry = environ; entry && *entry; ++entry) {
            if (std::strncmp(*entry, "DESKTOP_STARTUP_ID=", 19) == 0
                || std::strncmp(*entry, "XDG_ACTIVATION_TOKEN=", 21) == 0)
                continue;
            if (char* copy = ::strdup(*entry))
                entries.push_back(copy);
        }
        entries.push_back(nullptr);
    }
};

const EnvironmentOfStart environmentOfStart;

// The kernel's record of one directory entry (getdents64).
struct DirectoryEntry64 {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[];
};

// Every descriptor but 0, 1 and 2 closes at exec. The engine keeps sockets,
// pipes and shared memory open without close-on-exec; a browser holding
// them keeps the engine's helper processes alive after the editor.
void closeAboveStandardAtExec()
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    // A kernel before 5.11: each descriptor /proc lists.
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        alignas(DirectoryEntry64) char buffer[4096];
        long got = 0;
        while ((got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const DirectoryEntry64*>(buffer + at);
                at += entry->length;
                int fd = 0;
                const char* digit = entry->name;
                for (; *digit >= '0' && *digit <= '9'; ++digit)
                    fd = fd * 10 + (*digit - '0');
                if (*digit == '\0' && digit != entry->name && fd > 2 && fd != folder)
                    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
        }
        ::close(folder);
        return;
    }
    // Without /proc: every number the process may hold.
    rlimit limit {};
    const int last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? int(limit.rlim_cur) : 65536;
    for (int fd = 3; fd < last; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// A fork from a child of the threaded editor: only async-signal-safe calls
// are allowed there, and fork() runs the fork handlers of every library.
pid_t forkFromChild()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::vfork();
#endif
}

// Between fork and exec only system calls: the editor has threads, and
// another one may hold a lock (of malloc, say) at the fork.
[[noreturn]] void runStarted(const char* path, char* const* argv, int report)
{
    // Every signal at its default (exec keeps an ignored one ignored), then
    // none blocked.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &action, nullptr);
    restoreOpenFileLimitsOfStart();
    closeAboveStandardAtExec();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(path, argv, environmentOfStart.entries.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t sent = ::write(report, &error, sizeof error);
    ::_exit(127);
}

} // namespace

bool startProgram(const QString& program, const QStringList& arguments)
{
    const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(found);
    QList<QByteArray> words {QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.append(QFile::encodeName(argument));
    QList<char*> argv;
    for (QByteArray& word : words)
        argv.append(word.data());
    argv.append(nullptr);

    // The program's errno comes back through the pipe when exec fails; a
    // started program closes the pipe at exec, which ends the read.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    // Detached: the first child starts a session and the program, then
    // ends at once, so the program is no child of the editor's. No signal
    // reaches the children before the program's own are set: the editor's
    // handlers would run in them, writing into the editor's pipes.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t child = ::fork();
    if (child != 0)
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t started = forkFromChild();
        if (started == 0)
            runStarted(path.constData(), argv.data(), report[1]);
        if (started < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got = 0;
    if (child > 0) {
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(report[0]);
    return child > 0 && got == 0;
}

} // namespace tw
