/*
 * For the lifetime of a TestEnv, points each XDG per-user folder at a fresh temporary directory,
 * resets settings, sets the program folder and scripts the dialog seam. It also supplies file and
 * socket helpers and a test runner. The environment is set before settings are reset, and
 * destruction stops the script and resets settings again.
 */
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tw::test {

TestEnv::TestEnv()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path() + "/cache"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + "/run"));
    QDir().mkpath(m_dir.path() + "/run");
    // The runtime folder is made owner-only (0700), as the XDG base directory specification
    // requires of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_dir.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Settings::reset();
    AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    DialogSeam::startScript();
    DialogSeam::clearEvents();
}

TestEnv::~TestEnv()
{
    DialogSeam::stopScript();
    Settings::reset();
}

int runTests(QObject* testObject, int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!args.contains(QLatin1String("-nocrashhandler")))
        args.insert(qMin(1, int(args.size())), QStringLiteral("-nocrashhandler"));
    return QTest::qExec(testObject, args);
}

QString TestEnv::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = root() + relativePath;
    writeBytes(path, bytes);
    return path;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool makeSocketEntry(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A path that cannot fit in sun_path together with its terminating zero is refused. The memcpy
    // leaves that zero in place from the zero-initialised address.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket's entry in the file system. Closing the descriptor afterwards
    // leaves the entry behind.
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace tw::test
