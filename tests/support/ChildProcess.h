#pragma once
// Work run in a forked child process, for what may end the process that runs
// it (a signal, a kill part-way). The child leaves every signal as it found it.
#include <QByteArray>
#include <QtGlobal>
#include <functional>

namespace tw::test {

struct ChildRun {
    // The status waitpid() gave: WIFEXITED / WIFSIGNALED tell how it ended.
    int status = 0;
    // What the work answered, when the child lived to send it.
    QByteArray answer;
    bool exitedNormally() const;
    // "exit status N" or "ended by signal N", for a failure message.
    QByteArray how() const;
};

// Forks; the child runs work and sends back its answer, then ends with
// _exit(0) (no destructors, no handlers of the parent's run).
ChildRun runInChild(const std::function<QByteArray()>& work);

// Runs work as a user without root: in this process when it has none, else
// in a forked child (as runInChild) that first becomes the user nobody. What
// root may read whatever its permissions say is then refused as to a user.
ChildRun runWithoutRoot(const std::function<QByteArray()>& work);

// Lowers this process's file size limit (RLIMIT_FSIZE) to bytes; false when
// it cannot.
bool lowerFileSizeLimit(qint64 bytes);

// Whether signal is in the set a /proc/<pid>/status text names by field
// ("SigIgn" ignored, "SigCgt" caught); true when the field is missing.
bool inSignalSet(const QByteArray& status, const QByteArray& field, int signal);
} // namespace tw::test
