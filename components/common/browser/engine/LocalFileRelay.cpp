#include "LocalFileRelay.h"

#include "platform/OpenFiles.h"

#include <QHostAddress>
#include <QIODevice>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace localpages {

namespace {

// Answers handed and not yet asked for (each may hold an open file, or up
// to a few MiB); more wait their turn before they are handed.
constexpr qsizetype kAnswersKept = 64;
// A request line and its headers; a client that sends more is no engine.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;
// How often a relay that stopped taking connections for want of
// descriptors looks again.
constexpr int kResumeMs = 200;
// 256 random bits, as hexadecimal digits.
constexpr qsizetype kKeyLength = 64;

bool isKey(QByteArrayView segment)
{
    if (segment.size() != kKeyLength)
        return false;
    for (char c : segment)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// True when the client has sent a whole request already, as the engine does
// as soon as it is connected; it is answered (or refused) and closed at once.
bool hasAsked(QTcpSocket* socket)
{
    char request[8192];
    const ssize_t got = ::recv(int(socket->socketDescriptor()), request, sizeof request, MSG_PEEK | MSG_DONTWAIT);
    return got > 0 && QByteArrayView(request, got).contains("\r\n\r\n");
}

// The system hands over a connection only once it has sent something (or
// after a while): one that asks nothing holds none of the program's
// descriptors meanwhile, and the engine's has its request with it.
void deferAccepting(QTcpServer* server)
{
    const int seconds = 1;
    ::setsockopt(int(server->socketDescriptor()), IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
}

} // namespace

LocalFileRelay::LocalFileRelay(QObject* parent, int askWithinMs, int unaskedMs)
    : QObject(parent)
    , m_resume(new QTimer(this))
    , m_askWithinMs(askWithinMs)
    , m_unaskedMs(unaskedMs)
{
    m_resume->setInterval(kResumeMs);
    connect(m_resume, &QTimer::timeout, this, [this] {
        if (tw::descriptorsRunLow())
            return;
        m_resume->stop();
        for (QTcpServer* server : m_servers)
            server->resumeAccepting();
    });
    for (QTcpServer*& server : m_servers) {
        server = new QTcpServer(this);
        if (!server->listen(QHostAddress::LocalHost, 0))
            continue;
        deferAccepting(server);
        QTcpServer* const listening = server;
        connect(server, &QTcpServer::newConnection, this, [this, listening] { accept(listening); });
        // Out of descriptors, the server stops taking connections; it takes
        // them again once there are some.
        connect(server, &QTcpServer::acceptError, m_resume, qOverload<>(&QTimer::start));
    }
}

LocalFileRelay::~LocalFileRelay() = default;

QUrl LocalFileRelay::hand(std::unique_ptr<QIODevice> body, const QByteArray& type, const QString& file, Lane lane)
{
    QTcpServer* server = lane == Lane::Media ? m_servers[m_nextMedia++ % kMediaServers]
                                             : m_servers[kMediaServers + m_nextOther++ % kOtherServers];
    if (!server->isListening() || !hasRoom())
        return QUrl();
    const QByteArray key = QUuid::createUuid().toByteArray(QUuid::Id128)
        + QUuid::createUuid().toByteArray(QUuid::Id128);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(server->serverAddress().toString());
    url.setPort(server->serverPort());
    url.setPath(QLatin1Char('/') + QString::fromLatin1(key) + file);
    m_answers.insert(key, std::make_shared<Answer>(Answer{std::move(body), type, file}));
    QTimer::singleShot(m_unaskedMs, this, [this, key] {
        if (m_answers.remove(key))
            madeRoom();
    });
    return url;
}

bool LocalFileRelay::hasRoom() const
{
    return m_answers.size() < kAnswersKept;
}

bool LocalFileRelay::isOwnAddress(const QUrl& url) const
{
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1"))
        return false;
    for (const QTcpServer* server : m_servers)
        if (server->isListening() && url.port() == server->serverPort())
            return true;
    return false;
}

QByteArray LocalFileRelay::keyOf(const QByteArray& path) const
{
    const QByteArray key = path.mid(1, path.indexOf('/', 1) - 1);
    return isKey(key) ? key : QByteArray();
}

bool LocalFileRelay::isWaiting(const QUrl& url) const
{
    if (!isOwnAddress(url))
        return false;
    // The engine may encode the path otherwise than it was handed.
    const std::shared_ptr<Answer> answer = m_answers.value(keyOf(url.path(QUrl::FullyEncoded).toLatin1()));
    return answer && fileNamedBy(url) == answer->file;
}

QString LocalFileRelay::fileNamedBy(const QUrl& url) const
{
    if (!isOwnAddress(url))
        return QString();
    // An address resolved against a handed one keeps its key first, unless
    // it climbed above the key, as a file's path climbs no higher than "/".
    const QString path = url.path(QUrl::FullyDecoded);
    const QByteArray key = keyOf(url.path(QUrl::FullyEncoded).toLatin1());
    return key.isEmpty() ? path : path.mid(1 + key.size());
}

void LocalFileRelay::madeRoom()
{
    if (m_roomMade)
        QTimer::singleShot(0, this, [this] {
            if (m_roomMade)
                m_roomMade();
        });
}

void LocalFileRelay::accept(QTcpServer* server)
{
    // While descriptors run low, a connection goes at once and no more are
    // taken (they wait in the system's queue) until there are some again.
    const bool runLow = tw::descriptorsRunLow();
    if (runLow) {
        for (QTcpServer* each : m_servers)
            each->pauseAccepting();
        m_resume->start();
    }
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        // Past the connections kept, the newest goes unless it has asked
        // already.
        if (runLow || (m_notAsked.size() >= m_answers.size() + kSpareConnections && !hasAsked(socket))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        take(socket);
    }
}

void LocalFileRelay::take(QTcpSocket* socket)
{
    m_notAsked.insert(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_notAsked.remove(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { asked(socket); });
    QTimer::singleShot(m_askWithinMs, socket, [this, socket] {
        if (m_notAsked.contains(socket)) {
            m_notAsked.remove(socket);
            socket->abort();
            socket->deleteLater();
        }
    });
    // What it sent before it was taken.
    if (socket->bytesAvailable() > 0)
        asked(socket);
}

void LocalFileRelay::asked(QTcpSocket* socket)
{
    if (!m_notAsked.contains(socket))
        return;
    if (!socket->canReadLine() || !socket->peek(kMaxRequestBytes).contains("\r\n\r\n")) {
        if (socket->bytesAvailable() > kMaxRequestBytes) {
            m_notAsked.remove(socket);
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    m_notAsked.remove(socket);
    // "GET /<key>/<path> HTTP/1.1"
    const QList<QByteArray> line = socket->readLine(kMaxRequestBytes).trimmed().split(' ');
    const QByteArray path = line.size() == 3 ? line[1] : QByteArray();
    const QByteArray key = keyOf(path);
    std::shared_ptr<Answer> answer = line.value(0) == "GET" && !key.isEmpty() ? m_answers.take(key) : nullptr;
    if (!answer) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    madeRoom();
    QIODevice* body = answer->body.release();
    body->setParent(socket);
    // A file that grows meanwhile is sent only as far as announced.
    const qint64 length = body->size();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer->type + "\r\nContent-Length: "
                  + QByteArray::number(length)
                  + "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    auto left = std::make_shared<qint64>(length);
    connect(socket, &QTcpSocket::bytesWritten, body, [this, socket, body, left] { send(socket, body, *left); });
    send(socket, body, *left);
}

void LocalFileRelay::send(QTcpSocket* socket, QIODevice* body, qint64& left)
{
    // A chunk at a time, as the engine takes them; the last write's bytes
    // leave after the body is closed.
    if (!body->isOpen() || socket->bytesToWrite() > kChunkBytes)
        return;
    const QByteArray chunk = left > 0 ? body->read(std::min(kChunkBytes, left)) : QByteArray();
    if (!chunk.isEmpty()) {
        left -= chunk.size();
        socket->write(chunk);
        return;
    }
    body->close();
    socket->disconnectFromHost();
}

} // namespace localpages
