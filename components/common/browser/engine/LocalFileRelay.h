#pragma once
// Hands a file already opened and judged to the engine as the answer of
// another origin. The engine keeps what a page takes from another origin
// (a picture drawn, a style sheet applied, a script run) from the page's
// script only for web and file: answers, never for this program's own
// scheme; and a name handed to it would be opened again, after whatever a
// racing process swapped in. So the open file is served once, over HTTP on
// the loopback address, at an address no page can guess; its bytes are those
// of the file judged. A medium is the exception: the engine asks for it
// again, in parts, as it plays and seeks, so its answer stays, open, while
// the page that asked for it is shown.
//
// The address ends in the file's own path, so what the answer names
// relative to itself (a style sheet's imports, fonts and pictures) resolves
// to an address of the relay ending in that file's path, which the request
// guard judges as the page's request for the file (fileNamedBy).
//
// Any user of the machine can connect to the loopback address, as fast as it
// likes. Only the user the program runs as is answered: the system's table
// of sockets names the user at the other end of a connection, and another
// user's request is closed unanswered, whatever key it names (the engine's
// requests come from a process of the program's own user). The connections
// are taken and answered on a thread of the relay's own, never the
// window's; a request for a key never handed is closed at once, judged from
// its first bytes in place, and a flood of them turns on a socket filter
// that has the system drop them before they become connections of the
// relay's; and the relay holds only a few connections that have not asked
// beyond one for each answer waiting, fewer for each other user, and none
// while the process runs low on descriptors.
#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

namespace localpages {

class LocalFileRelay final : public QObject {
public:
    // The engine asks at once; a connection that has not asked by then holds a
    // descriptor for nothing, and is closed.
    static constexpr int kAskWithinMs = 2000;
    // The engine asks for an answer as soon as it can (a handful at a
    // time); one not asked for by then belongs to a request the page gave
    // up, and goes.
    static constexpr int kUnaskedMs = 60000;
    // A flood of requests for keys never handed turns on a filter that lets
    // the system drop them unseen; it goes this long after the flood.
    static constexpr int kFloodFilterMs = 10000;
    // Connections that have not asked yet kept beyond one for each answer
    // waiting (the engine's own user), or in all for another user of the
    // machine; a newer one that has not asked is closed at once.
    static constexpr int kSpareConnections = 8;

    // The engine opens only a few connections to each address at once, so
    // answers come at a few addresses in turn; media at addresses of their
    // own, as the engine keeps a medium's connection open while it plays,
    // and pictures must not wait behind them.
    enum class Lane { Media, Other };

    explicit LocalFileRelay(QObject* parent, int askWithinMs = kAskWithinMs, int unaskedMs = kUnaskedMs);
    ~LocalFileRelay() override;

    // The one-use address the body of the resolved file is answered at, with
    // its type; empty when the relay cannot listen or has no room. The body
    // is sent as far as its size now. A medium's is answered in the parts
    // asked for, at every request until the pages of its origin (the page's
    // that asked) are no longer shown (forgetMediaOf), or until it is the
    // one asked for least lately of too many.
    QUrl hand(std::unique_ptr<QIODevice> body, const QByteArray& type, const QString& file, Lane lane = Lane::Other,
              const QString& origin = QString());
    // No page of the origin is shown any more: its media go, those kept and
    // those not asked for yet alike.
    void forgetMediaOf(const QString& origin);
    // False while as many answers as it keeps wait to be asked for; whoever
    // has more to hand waits for the call below.
    bool hasRoom() const;
    // Called (on this object's thread) whenever an answer waiting goes
    // (asked for, or never asked).
    void setRoomMade(std::function<void()> roomMade) { m_roomMade = std::move(roomMade); }

    // True when the relay answers the address: one handed and not yet asked
    // for, or a medium's while it is kept.
    bool answers(const QUrl& url) const;
    // The file named by an address of the relay's other than those waiting:
    // a handed address's path, or one resolved against it; empty for an
    // address not of the relay.
    QString fileNamedBy(const QUrl& url) const;

    // Connections open that have asked for nothing yet.
    int connectionsNotAsked() const;

private:
    class Server;
    void madeRoom();
    bool isOwnAddress(const QUrl& url) const;

    std::unique_ptr<Server> m_server;
    int m_unaskedMs;
    int m_nextMedia = 0;
    int m_nextOther = 0;
    std::function<void()> m_roomMade;
};

} // namespace localpages
