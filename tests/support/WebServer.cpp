#include "tests/support/WebServer.h"

#include <QTcpSocket>

namespace tw::test {

WebServer::WebServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request is answered once its head is in.
                QByteArray head = socket->property("head").toByteArray() + socket->readAll();
                socket->setProperty("head", head);
                if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                answer(socket, head.left(head.indexOf('\r')));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void WebServer::serve(const QByteArray& path, const QByteArray& type, const QByteArray& body,
                      const QByteArray& headers)
{
    m_answers.insert(path, {type, body, headers});
}

void WebServer::serveAll(const QByteArray& type, const QByteArray& body)
{
    m_fallback = {type, body, QByteArray()};
    m_hasFallback = true;
}

QString WebServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

bool WebServer::requested(const QByteArray& path) const
{
    for (const QByteArray& line : requests)
        if (line.split(' ').value(1) == path)
            return true;
    return false;
}

void WebServer::answer(QTcpSocket* socket, const QByteArray& requestLine)
{
    requests.append(requestLine);
    QByteArray path = requestLine.split(' ').value(1);
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    const auto found = m_answers.constFind(path);
    QByteArray status = "200 OK";
    Answer reply = m_fallback;
    if (found != m_answers.cend())
        reply = *found;
    else if (!m_hasFallback) {
        reply = {"text/plain", "not here", QByteArray()};
        status = "404 Not Found";
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + reply.type + "\r\n" + reply.headers
                  + "Connection: close\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n"
                  + reply.body);
    socket->disconnectFromHost();
}

} // namespace tw::test
