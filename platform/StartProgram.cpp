#include "platform/StartProgram.h"

#include "platform/OpenFiles.h"

#include <QFile>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tw {

namespace {

// Between fork and exec only system calls: the editor has threads, and
// another one may hold a lock (of malloc, say) at the fork.
[[noreturn]] void runStarted(const char* path, char* const* argv, int report)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    restoreOpenFileLimitsOfStart();
    ::execve(path, argv, environ);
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
    // ends at once, so the program is no child of the editor's.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t started = ::fork();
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
