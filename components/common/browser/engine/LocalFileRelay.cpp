#include "LocalFileRelay.h"

#include <QHostAddress>
#include <QIODevice>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace localpages {

namespace {

// Answers handed and not yet asked for (each may hold an open file, or up
// to a few MiB); more wait their turn before they are handed.
constexpr qsizetype kAnswersKept = 64;
// A request line and its headers; a client that sends more is no engine.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

LocalFileRelay::LocalFileRelay(QObject* parent, int askWithinMs, int unaskedMs)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_askWithinMs(askWithinMs)
    , m_unaskedMs(unaskedMs)
{
    if (m_server->listen(QHostAddress::LocalHost, 0))
        connect(m_server, &QTcpServer::newConnection, this, &LocalFileRelay::accept);
}

LocalFileRelay::~LocalFileRelay() = default;

QUrl LocalFileRelay::hand(std::unique_ptr<QIODevice> body, const QByteArray& type, const QString& name)
{
    if (!m_server->isListening() || !hasRoom())
        return QUrl();
    const QByteArray key = QUuid::createUuid().toByteArray(QUuid::Id128)
        + QUuid::createUuid().toByteArray(QUuid::Id128);
    m_answers.insert(key, std::make_shared<Answer>(Answer{std::move(body), type}));
    QTimer::singleShot(m_unaskedMs, this, [this, key] {
        if (m_answers.remove(key))
            madeRoom();
    });
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server->serverAddress().toString());
    url.setPort(m_server->serverPort());
    url.setPath(QLatin1Char('/') + QString::fromLatin1(key) + QLatin1Char('/') + name);
    return url;
}

bool LocalFileRelay::hasRoom() const
{
    return m_answers.size() < kAnswersKept;
}

void LocalFileRelay::madeRoom()
{
    if (m_roomMade)
        QTimer::singleShot(0, this, [this] {
            if (m_roomMade)
                m_roomMade();
        });
}

void LocalFileRelay::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { asked(socket); });
        QTimer::singleShot(m_askWithinMs, socket, [socket] {
            if (!socket->property("answered").toBool())
                socket->abort();
        });
    }
}

void LocalFileRelay::asked(QTcpSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (!socket->canReadLine() || !socket->peek(kMaxRequestBytes).contains("\r\n\r\n")) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    // "GET /<key>/<name> HTTP/1.1"
    const QList<QByteArray> line = socket->readLine(kMaxRequestBytes).trimmed().split(' ');
    const QByteArray path = line.size() == 3 ? line[1] : QByteArray();
    const QByteArray key = path.mid(1, path.indexOf('/', 1) - 1);
    std::shared_ptr<Answer> answer = line.value(0) == "GET" && !key.isEmpty() ? m_answers.take(key) : nullptr;
    if (!answer) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    madeRoom();
    QIODevice* body = answer->body.release();
    body->setParent(socket);
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + answer->type + "\r\nContent-Length: "
                  + QByteArray::number(body->size())
                  + "\r\nX-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    connect(socket, &QTcpSocket::bytesWritten, body, [this, socket, body] { send(socket, body); });
    send(socket, body);
}

void LocalFileRelay::send(QTcpSocket* socket, QIODevice* body)
{
    // A chunk at a time, as the engine takes them; the last write's bytes
    // leave after the body is closed.
    if (!body->isOpen() || socket->bytesToWrite() > kChunkBytes)
        return;
    const QByteArray chunk = body->read(kChunkBytes);
    if (!chunk.isEmpty()) {
        socket->write(chunk);
        return;
    }
    body->close();
    socket->disconnectFromHost();
}

} // namespace localpages
