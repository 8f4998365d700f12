/*
 * Locks a path for the lifetime of an EntryLock, first by setting the file system's immutable
 * flag. Only when that fails, and the user is not root, does it clear the write bits instead. The
 * destructor undoes just the step that succeeded, restoring the mode read at construction.
 */
#include "tests/support/EntryLock.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::test {

namespace {
// Sets or clears the immutable flag; false where it cannot be.
bool setImmutable(const QByteArray& name, bool on)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = false;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Only the immutable bit changes; every other flag read back is written back as it was.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
} // namespace

EntryLock::EntryLock(const QString& path) : m_name(QFile::encodeName(path))
{
    m_immutable = setImmutable(m_name, true);
    struct stat st {};
    if (m_immutable || ::geteuid() == 0 || ::stat(m_name.constData(), &st) != 0)
        return;
    m_mode = st.st_mode & 07777;
    m_readOnly = ::chmod(m_name.constData(), m_mode & ~0222u) == 0;
}

EntryLock::~EntryLock()
{
    if (m_immutable)
        setImmutable(m_name, false);
    if (m_readOnly)
        ::chmod(m_name.constData(), m_mode);
}

} // namespace tw::test
