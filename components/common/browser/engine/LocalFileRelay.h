#pragma once
// Hands a file already opened and judged to the engine as the answer of
// another origin. The engine keeps what a page takes from another origin
// (a picture drawn, a style sheet applied, a script run) from the page's
// script only for web and file: answers, never for this program's own
// scheme; and a name handed to it would be opened again, after whatever a
// racing process swapped in. So the open file is served once, over HTTP on
// the loopback address, at an address no page can guess; its bytes are those
// of the file judged.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QTcpServer;
class QTcpSocket;

namespace localpages {

class LocalFileRelay final : public QObject {
public:
    // The engine asks at once; a connection that has not asked by then holds a
    // descriptor for nothing, and is closed.
    static constexpr int kAskWithinMs = 10000;
    // The engine asks for an answer as soon as it can (a handful at a
    // time); one not asked for by then belongs to a request the page gave
    // up, and goes.
    static constexpr int kUnaskedMs = 60000;

    explicit LocalFileRelay(QObject* parent, int askWithinMs = kAskWithinMs, int unaskedMs = kUnaskedMs);
    ~LocalFileRelay() override;

    // The one-use address the body is answered at, with its type; empty when
    // the relay cannot listen or has no room. The name only ends the address.
    QUrl hand(std::unique_ptr<QIODevice> body, const QByteArray& type, const QString& name);
    // False while as many answers as it keeps wait to be asked for; whoever
    // has more to hand waits for the call below.
    bool hasRoom() const;
    // Called whenever an answer waiting goes (asked for, or never asked).
    void setRoomMade(std::function<void()> roomMade) { m_roomMade = std::move(roomMade); }

private:
    struct Answer {
        std::unique_ptr<QIODevice> body;
        QByteArray type;
    };
    void accept();
    void asked(QTcpSocket* socket);
    void send(QTcpSocket* socket, QIODevice* body);
    void madeRoom();

    QTcpServer* m_server = nullptr;
    int m_askWithinMs;
    int m_unaskedMs;
    QHash<QByteArray, std::shared_ptr<Answer>> m_answers;
    std::function<void()> m_roomMade;
};

} // namespace localpages
