/*
 * Runs work in a forked child and collects its answer through a pipe, with a variant that first
 * drops root, plus two small process helpers. runInChild reads the pipe until the child's end
 * closes, then waits for the child, so the returned ChildRun holds both the whole answer and the
 * wait status. runWithoutRoot forks through runInChild only when running as root.
 * lowerFileSizeLimit and inSignalSet stand alone.
 */
#include "tests/support/ChildProcess.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::test {

bool ChildRun::exitedNormally() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

QByteArray ChildRun::how() const
{
    return WIFSIGNALED(status) ? "ended by signal " + QByteArray::number(WTERMSIG(status))
                               : "exit status " + QByteArray::number(WEXITSTATUS(status));
}

ChildRun runInChild(const std::function<QByteArray()>& work)
{
    ChildRun run;
    int fds[2];
    // A pipe that cannot be made reports as a failed child; work is not run at all.
    if (::pipe(fds) != 0) {
        run.status = 0x7f00; // exit status 127
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The write loop allows for partial writes; a failed or zero-byte write ends the child
        // with 126, so a cut-off answer is told apart by its status.
        const QByteArray answer = work();
        qsizetype sent = 0;
        while (sent < answer.size()) {
            const ssize_t wrote = ::write(fds[1], answer.constData() + sent, size_t(answer.size() - sent));
            if (wrote <= 0)
                ::_exit(126);
            sent += wrote;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[4096];
    // The loop ends at end of file, which comes only once the child has exited and the parent has
    // closed its own write end above; without that close the read would never end.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.answer.append(buffer, got);
    ::close(fds[0]);
    // A failed fork still reaches the read loop, which sees end of file at once, and is then
    // reported as exit status 127.
    if (child < 0 || ::waitpid(child, &run.status, 0) != child)
        run.status = 0x7f00;
    return run;
}

ChildRun runWithoutRoot(const std::function<QByteArray()>& work)
{
    // Without root the work runs right here, with status 0 standing for a normal exit.
    if (::geteuid() != 0)
        return {0, work()};
    return runInChild([&work] {
        constexpr uid_t nobody = 65534;
        // Groups go first, then the group id, then the user id, because once the user id is
        // dropped the process may no longer change its groups or group id.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0
            || ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(125);
        return work();
    });
}

bool lowerFileSizeLimit(qint64 bytes)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool inSignalSet(const QByteArray& status, const QByteArray& field, int signal)
{
    const QByteArray name = "\n" + field + ":";
    const qsizetype at = status.indexOf(name);
    if (at < 0)
        return true;
    const qsizetype from = at + name.size();
    bool ok = false;
    const quint64 set = status.mid(from, status.indexOf('\n', from) - from).trimmed().toULongLong(&ok, 16);
    // Bit signal-1 of the hex mask is tested: SIGINT (2) tests bit 1, mask 0x2. A value that does
    // not parse counts as in the set, as a missing field does.
    return !ok || (set & (quint64(1) << (signal - 1)));
}

} // namespace tw::test
