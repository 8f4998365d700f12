#pragma once
// Every descriptor the process may hold taken, under a lowered open-file
// limit, as a page flooding the web engine takes them. Given back, with the
// limit as it was, by release() or at the end of scope.
#include <QList>
#include <QString>
#include <QtGlobal>

#include <sys/resource.h>

namespace tw::test {

class TakenDescriptors {
public:
    explicit TakenDescriptors(rlim_t limit);
    ~TakenDescriptors() { release(); }
    Q_DISABLE_COPY_MOVE(TakenDescriptors)

    void release();
    // Why the last open failed: EMFILE when every one was taken.
    int error() const { return m_error; }

private:
    rlimit m_old {};
    bool m_lowered = false;
    QList<int> m_taken;
    int m_error = 0;
};

// How many of up to `most` descriptors could be opened now (closed again
// at once): the room a box has to be drawn in.
int descriptorsFree(int most);

// Descriptors the process holds open on the file.
int openOn(const QString& file);

} // namespace tw::test
