#include "shell/SingleInstance.h"

#include "platform/AppPaths.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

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

QByteArray frameCommandLine(const QString& commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    QByteArray frame(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    return frame + text;
}

bool sendCommandLine(const QString& name, const QString& commandLine, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(frameCommandLine(commandLine));
    if (!socket.waitForBytesWritten(timeoutMs))
        return socket.bytesToWrite() == 0;
    // The running instance answers once it holds the whole message; the
    // hand-over counts as made either way, as the socket took it.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

InstanceServer::InstanceServer(QObject* parent)
    : QObject(parent)
{
}

InstanceServer::~InstanceServer()
{
    if (m_server)
        m_server->close();
}

bool InstanceServer::listen(const QString& name)
{
    if (name.isEmpty())
        return false;
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        const bool ours = probe.waitForConnected(200) && peerIsThisUser(probe.socketDescriptor());
        probe.abort();
        if (ours)
            return false;
    }
    // Nobody of ours answers: a file there is left from an instance that has
    // ended, or another user's socket squats the name.
    QLocalServer::removeServer(name);
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
    return true;
}

QString InstanceServer::serverName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void InstanceServer::accept()
{
    // The rest wait in the queue of the socket until a reader is free.
    while (m_buffers.size() < kMaxOpenHandOvers && m_server->hasPendingConnections()) {
        QLocalSocket* socket = m_server->nextPendingConnection();
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        // A sender that never completes its message is cut off.
        QTimer::singleShot(kHandOverTimeoutMs, socket, [this, socket] { drop(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void InstanceServer::readFrom(QLocalSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray& buffer = *it;
    if (buffer.size() < kHeaderBytes)
        buffer += socket->read(kHeaderBytes - buffer.size());
    if (buffer.size() < kHeaderBytes)
        return;
    const qint64 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kMaxHandOverBytes) {
        drop(socket);
        return;
    }
    const qint64 missing = kHeaderBytes + length - buffer.size();
    if (missing > 0)
        buffer += socket->read(missing);
    if (buffer.size() < kHeaderBytes + length)
        return;
    const QString text = QString::fromUtf8(buffer.constData() + kHeaderBytes, length);
    m_buffers.erase(it);
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    emit commandLineReceived(text);
    acceptLater();
}

void InstanceServer::acceptLater()
{
    if (m_server && m_server->hasPendingConnections())
        QTimer::singleShot(0, this, &InstanceServer::accept);
}

void InstanceServer::drop(QLocalSocket* socket)
{
    if (m_buffers.remove(socket) == 0)
        return;
    socket->abort();
    socket->deleteLater();
    acceptLater();
}

} // namespace tw
