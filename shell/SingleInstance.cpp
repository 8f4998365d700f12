#include "shell/SingleInstance.h"

#include "shell/CommandLine.h"
#include "shell/DocumentFiles.h"
#include "shell/Globals.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

namespace tw {

namespace {
constexpr char kAck = 'K';
constexpr qint64 kHeaderBytes = 4;

QStringList& pending()
{
    static QStringList list;
    return list;
}

void applyHandOver(const QString& commandLine)
{
    Globals& g = globals();
    if (!commandLine.isEmpty()) {
        parseCommandLine(commandLine);
        if (!g.startFile.isEmpty())
            openFileByPath(g.startFile);
        QCoreApplication::processEvents();
    }
    Shell* shell = Shell::instance();
    MainWindow* window = shell ? shell->mainWindow() : nullptr;
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showNormal();
        QCoreApplication::processEvents();
    }
    window->raise();
    window->activateWindow();
}
} // namespace

QString instanceSocketName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX");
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
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return false;
        }
    }
    // Nobody answers: a file there is left from an instance that has ended.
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
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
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
}

void InstanceServer::drop(QLocalSocket* socket)
{
    if (m_buffers.remove(socket) == 0)
        return;
    socket->abort();
    socket->deleteLater();
}

void receiveHandOver(const QString& commandLine)
{
    Shell* shell = Shell::instance();
    if (globals().startingUp || !shell || !shell->mainWindow()) {
        pending().append(commandLine);
        return;
    }
    applyHandOver(commandLine);
}

void flushHandOvers()
{
    const QStringList waiting = std::exchange(pending(), {});
    for (const QString& commandLine : waiting)
        applyHandOver(commandLine);
}

QStringList pendingHandOvers()
{
    return pending();
}

} // namespace tw
