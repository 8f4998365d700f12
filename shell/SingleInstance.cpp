#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"
#include "platform/PrivateFolder.h"

#include "platform/LocalSocket.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace tw {

namespace {
constexpr char kAck = 'K';
constexpr qint64 kHeaderBytes = 4;

QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && PrivateFolder::isPrivate(runtime))
        return QDir::cleanPath(runtime);
    // Never the shared temporary folder, where another user could listen first.
    const QString own = AppPaths::xdgBaseFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QStringLiteral("/Tarnwick");
    return PrivateFolder::make(own) ? own : QString();
}
} // namespace

QString instanceSocketName()
{
    const QString folder = socketFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX");
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return socketDescriptor >= 0 &&
           ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

QByteArray frameArguments(const QByteArrayList& arguments)
{
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    for (const QByteArray& arg : arguments)
        frame += arg + '\0';
    qToBigEndian<quint32>(quint32(frame.size() - kHeaderBytes), frame.data());
    return frame;
}

std::optional<QByteArrayList> argumentsOfMessage(QByteArrayView message)
{
    if (!message.isEmpty() && !message.endsWith('\0'))
        return std::nullopt;
    QByteArrayList arguments;
    qsizetype from = 0;
    while (from < message.size()) {
        const qsizetype end = message.indexOf('\0', from);
        arguments << message.sliced(from, end - from).toByteArray();
        from = end + 1;
    }
    return arguments;
}

bool sendArguments(const QString& name, const QByteArrayList& arguments, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    const int fd = connectLocalSocket(name, timeoutMs);
    if (fd < 0)
        return false;
    const auto closeSocket = qScopeGuard([fd] { closeLocalSocket(fd); });
    if (!peerIsThisUser(fd))
        return false;
    if (!writeLocalSocket(fd, frameArguments(arguments), timeoutMs))
        return false;
    // The running instance answers once it holds the whole message; the
    // hand-over counts as made either way, as the socket took it.
    waitLocalSocketReadable(fd, timeoutMs);
    return true;
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
{
}

InstanceServer::~InstanceServer()
{
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it)
        closeLocalSocket(it.key());
}

bool InstanceServer::listen(const QString& name)
{
    if (name.isEmpty() || m_listener)
        return false;
    const int probe = connectLocalSocket(name, 200);
    const bool ours = probe >= 0 && peerIsThisUser(probe);
    closeLocalSocket(probe);
    if (ours)
        return false;
    // Nobody of ours answers: a file there is left from an instance that has
    // ended, or another user's socket squats the name.
    QFile::remove(name);
    auto* listener = new LocalListener(this);
    if (!listener->listen(name)) {
        delete listener;
        return false;
    }
    m_listener = listener;
    connect(m_listener, &LocalListener::connectionWaiting, this, &InstanceServer::accept);
    return true;
}

QString InstanceServer::serverName() const
{
    return m_listener ? m_listener->path() : QString();
}

void InstanceServer::accept()
{
    // The rest wait in the queue of the socket until a reader is free.
    while (m_open.size() < kMaxOpenHandOvers) {
        const int fd = m_listener->takeConnection();
        if (fd < 0)
            break;
        if (!peerIsThisUser(fd)) {
            closeLocalSocket(fd);
            continue;
        }
        HandOver& handOver = m_open[fd];
        handOver.notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(handOver.notifier, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
        // A sender that never completes its message is cut off.
        QTimer::singleShot(kHandOverTimeoutMs, handOver.notifier, [this, fd] { drop(fd); });
        readFrom(fd);
    }
    m_listener->setPaused(m_open.size() >= kMaxOpenHandOvers);
}

void InstanceServer::readFrom(int fd)
{
    auto it = m_open.find(fd);
    if (it == m_open.end())
        return;
    QByteArray& buffer = it->buffer;
    // Reads no further than the message, so nothing after it is taken.
    for (;;) {
        qint64 wanted = kHeaderBytes - buffer.size();
        if (wanted <= 0) {
            const qint64 length = qFromBigEndian<quint32>(buffer.constData());
            if (length > kMaxHandOverBytes) {
                drop(fd);
                return;
            }
            wanted = kHeaderBytes + length - buffer.size();
            if (wanted == 0)
                break;
        }
        const qsizetype had = buffer.size();
        buffer.resize(had + wanted);
        const ssize_t n = ::read(fd, buffer.data() + had, size_t(wanted));
        buffer.resize(had + qMax<ssize_t>(n, 0));
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // The sender closed or failed before the whole message.
        drop(fd);
        return;
    }
    const std::optional<QByteArrayList> arguments = argumentsOfMessage(QByteArrayView(buffer).sliced(kHeaderBytes));
    if (!arguments) {
        drop(fd);
        return;
    }
    writeLocalSocket(fd, QByteArray(1, kAck), 0);
    drop(fd);
    emit argumentsReceived(*arguments);
}

void InstanceServer::drop(int fd)
{
    auto it = m_open.find(fd);
    if (it == m_open.end())
        return;
    // The notifier goes before its descriptor, and not while it is signalling.
    it->notifier->setEnabled(false);
    it->notifier->deleteLater();
    m_open.erase(it);
    closeLocalSocket(fd);
    if (m_listener && m_open.size() < kMaxOpenHandOvers) {
        m_listener->setPaused(false);
        QTimer::singleShot(0, this, &InstanceServer::accept);
    }
}

} // namespace tw
