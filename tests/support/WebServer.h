#pragma once
// A small web server on the loopback address, for pages that load from the
// web: each path answers what the test set for it (else the fallback, else
// 404), and every request line is kept in order.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace tw::test {

class WebServer : public QObject {
public:
    WebServer();
    // Answers the path ("/pic.png") with the body; extra header lines end
    // in "\r\n".
    void serve(const QByteArray& path, const QByteArray& type, const QByteArray& body,
               const QByteArray& headers = QByteArray());
    // What every path without an answer of its own gets.
    void serveAll(const QByteArray& type, const QByteArray& body);
    // "http://127.0.0.1:<port>/"
    QString address() const;
    // The request lines ("GET /pic.png HTTP/1.1") so far.
    QList<QByteArray> requests;
    bool requested(const QByteArray& path) const;

private:
    struct Answer {
        QByteArray type;
        QByteArray body;
        QByteArray headers;
    };
    void answer(class QTcpSocket* socket, const QByteArray& requestLine);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    Answer m_fallback;
    bool m_hasFallback = false;
};

} // namespace tw::test
