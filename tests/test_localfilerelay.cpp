// The relay that hands the web engine a file already opened and judged,
// met as the engine meets it: a plain HTTP client on the loopback address.
#include "components/common/browser/engine/LocalFileRelay.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using localpages::LocalFileRelay;

namespace {

// Only a hang reaches it.
constexpr int kBoundMs = 20000;
// Short, so the idle cases run quickly.
constexpr int kIdleMs = 200;

std::unique_ptr<QIODevice> bodyOf(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

QByteArray requestLine(const QByteArray& method, const QUrl& url)
{
    return method + ' ' + url.path(QUrl::FullyEncoded).toLatin1() + " HTTP/1.1\r\nHost: "
        + url.authority().toLatin1() + "\r\n";
}

QByteArray get(const QUrl& url) { return requestLine("GET", url) + "\r\n"; }

// Runs the event loop until the connection is closed; false when it never is.
bool closes(QTcpSocket& socket)
{
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::stateChanged, &loop, [&loop](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            loop.quit();
    });
    QTimer::singleShot(kBoundMs, &loop, &QEventLoop::quit);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    return socket.state() == QAbstractSocket::UnconnectedState;
}

// Sends the request and reads what comes back until the relay closes the
// connection; none when it never does.
std::optional<QByteArray> exchange(const QUrl& url, const QByteArray& request)
{
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(url.host(), quint16(url.port()));
    socket.write(request);
    if (!closes(socket))
        return std::nullopt;
    return received + socket.readAll();
}

struct Reply {
    QByteArray status; // "200", "404"; empty when closed without a word
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

Reply parsed(const QByteArray& raw)
{
    Reply reply;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    const QList<QByteArray> lines = raw.left(end).split('\n');
    reply.status = lines.first().split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        reply.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    reply.body = raw.mid(end + 4);
    return reply;
}

// The reply to a GET of the address; fails the test when the relay does
// not close the connection.
#define ASK(reply, url)                                                     \
    const std::optional<QByteArray> reply##Raw = exchange((url), get(url)); \
    QVERIFY2(reply##Raw, "the relay never closed the connection");         \
    const Reply reply = parsed(*reply##Raw)

} // namespace

class TestLocalFileRelay : public QObject {
    Q_OBJECT

private slots:
    // Qt's word on a misused device or socket is a fault of the relay's.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    void servesTheBodyOnceWithItsHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("script") << QByteArray("window.seen = 1;\n") << QByteArray("text/javascript");
        QTest::newRow("empty") << QByteArray() << QByteArray("text/css");
        QTest::newRow("many chunks") << patterned(1024 * 1024 + 3) << QByteArray("video/mp4");
    }

    void servesTheBodyOnceWithItsHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        LocalFileRelay relay(nullptr);
        const QUrl url = relay.hand(bodyOf(bytes), type, QStringLiteral("x.js"));
        QCOMPARE(url.scheme(), QStringLiteral("http"));
        QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
        ASK(first, url);
        QCOMPARE(first.status, QByteArray("200"));
        QCOMPARE(first.body.size(), bytes.size());
        QVERIFY(first.body == bytes);
        QCOMPARE(first.headers.value("content-type"), type);
        QCOMPARE(first.headers.value("content-length"), QByteArray::number(bytes.size()));
        QCOMPARE(first.headers.value("x-content-type-options"), QByteArray("nosniff"));
        QCOMPARE(first.headers.value("cache-control"), QByteArray("no-store"));
        for (auto it = first.headers.cbegin(); it != first.headers.cend(); ++it)
            QVERIFY2(!it.key().startsWith("access-control-"), it.key().constData());

        ASK(again, url);
        QCOMPARE(again.status, QByteArray("404"));
        QVERIFY(again.body.isEmpty());
    }

    // 256 bits from a random source, fresh for every answer, then the name.
    void addressIsUnguessable()
    {
        LocalFileRelay relay(nullptr);
        const QRegularExpression shape(QStringLiteral("^/([0-9a-f]{64})/some name\\.css$"));
        const QRegularExpressionMatch one = shape.match(relay.hand(bodyOf("a"), "text/css", "some name.css").path());
        const QRegularExpressionMatch two = shape.match(relay.hand(bodyOf("a"), "text/css", "some name.css").path());
        QVERIFY(one.hasMatch());
        QVERIFY(two.hasMatch());
        QVERIFY(one.captured(1) != two.captured(1));
    }

    // What no engine asks is refused, and leaves the answer for the engine.
    void refusesOtherRequests_data()
    {
        QTest::addColumn<QByteArray>("request"); // "<path>" stands for the address's
        QTest::addColumn<QByteArray>("status");  // empty: closed without a word
        const QByteArray end = "Host: 127.0.0.1\r\n\r\n";
        QTest::newRow("unknown key") << "GET /" + QByteArray(64, 'f') + "/x.js HTTP/1.1\r\n" + end
                                     << QByteArray("404");
        QTest::newRow("no key") << "GET / HTTP/1.1\r\n" + end << QByteArray("404");
        QTest::newRow("name alone") << "GET /x.js HTTP/1.1\r\n" + end << QByteArray("404");
        QTest::newRow("HEAD") << "HEAD <path> HTTP/1.1\r\n" + end << QByteArray("404");
        QTest::newRow("POST") << "POST <path> HTTP/1.1\r\nContent-Length: 0\r\n" + end << QByteArray("404");
        QTest::newRow("headers past the limit")
            << "GET <path> HTTP/1.1\r\nX-Pad: " + QByteArray(70 * 1024, 'p') + "\r\n" + end << QByteArray();
        QTest::newRow("request line past the limit")
            << "GET <path>?" + QByteArray(70 * 1024, 'q') + " HTTP/1.1\r\n" + end << QByteArray();
    }

    void refusesOtherRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        // Idle past the bound: only the refusal closes the connection.
        LocalFileRelay relay(nullptr, 2 * kBoundMs);
        const QUrl url = relay.hand(bodyOf("body { }"), "text/css", QStringLiteral("x.css"));
        const std::optional<QByteArray> raw
            = exchange(url, request.replace("<path>", url.path(QUrl::FullyEncoded).toLatin1()));
        QVERIFY2(raw, "the relay never closed the connection");
        const Reply refused = parsed(*raw);
        QCOMPARE(refused.status, status);
        QVERIFY(refused.body.isEmpty());
        if (status.isEmpty())
            QCOMPARE(*raw, QByteArray());

        ASK(served, url);
        QCOMPARE(served.status, QByteArray("200"));
        QCOMPARE(served.body, QByteArray("body { }"));
    }

    // A connection that asks nothing in time is closed, and its answer still
    // waits for the engine.
    void idleConnectionIsClosed_data()
    {
        QTest::addColumn<QByteArray>("sent"); // "<path>" stands for the address's
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("a request never ended") << QByteArray("GET <path> HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }

    void idleConnectionIsClosed()
    {
        QFETCH(QByteArray, sent);
        LocalFileRelay relay(nullptr, kIdleMs);
        const QUrl url = relay.hand(bodyOf("let x;"), "text/javascript", QStringLiteral("x.js"));
        QTcpSocket idle;
        idle.connectToHost(url.host(), quint16(url.port()));
        idle.write(sent.replace("<path>", url.path(QUrl::FullyEncoded).toLatin1()));
        QVERIFY2(closes(idle), "the idle connection stayed open");
        QCOMPARE(idle.readAll(), QByteArray());

        ASK(served, url);
        QCOMPARE(served.body, QByteArray("let x;"));
    }

    // An answer the engine takes slowly is not cut when the time to ask runs
    // out: an idle connection opened after it has been closed meanwhile.
    void answerUnderWayOutlivesTheTimeToAsk()
    {
        // More than the loopback's buffers hold while the client reads nothing.
        const QByteArray bytes = patterned(32 * 1024 * 1024);
        LocalFileRelay relay(nullptr, kIdleMs);
        const QUrl url = relay.hand(bodyOf(bytes), "video/mp4", QStringLiteral("x.mp4"));
        QTcpSocket slow;
        slow.setReadBufferSize(4096);
        slow.connectToHost(url.host(), quint16(url.port()));
        slow.write(get(url));
        QVERIFY(QTest::qWaitFor([&] { return slow.bytesAvailable() > 0; }, kBoundMs));

        QTcpSocket idle;
        idle.connectToHost(url.host(), quint16(url.port()));
        QVERIFY2(closes(idle), "the idle connection stayed open");

        QByteArray received = slow.readAll();
        slow.setReadBufferSize(0);
        QObject::connect(&slow, &QTcpSocket::readyRead, [&] { received += slow.readAll(); });
        QVERIFY(closes(slow));
        received += slow.readAll();
        const Reply reply = parsed(received);
        QCOMPARE(reply.status, QByteArray("200"));
        QCOMPARE(reply.body.size(), bytes.size());
        QVERIFY(reply.body == bytes);
    }

    // At most 64 answers wait to be asked for. While they do the relay has
    // no room and hands nothing more (the server holds the rest back);
    // nothing handed is dropped for a newer one. An answer taken, or one
    // never asked for in time, makes room, and says so.
    void keepsAtMostSixtyFourWaiting_data()
    {
        QTest::addColumn<bool>("oneTaken"); // else one is left unasked
        QTest::newRow("one taken") << true;
        QTest::newRow("one never asked for") << false;
    }
    void keepsAtMostSixtyFourWaiting()
    {
        QFETCH(bool, oneTaken);
        LocalFileRelay relay(nullptr, LocalFileRelay::kAskWithinMs, oneTaken ? LocalFileRelay::kUnaskedMs : 2000);
        int roomMade = 0;
        relay.setRoomMade([&roomMade] { ++roomMade; });
        QList<QUrl> urls;
        for (int i = 0; i < 64; ++i) {
            QVERIFY(relay.hasRoom());
            urls << relay.hand(bodyOf(QByteArray::number(i)), "text/plain", QStringLiteral("n.txt"));
            QVERIFY(!urls.last().isEmpty());
        }
        QVERIFY(!relay.hasRoom());
        QVERIFY(relay.hand(bodyOf("more"), "text/plain", QStringLiteral("n.txt")).isEmpty());
        if (oneTaken) {
            ASK(taken, urls[10]);
            QCOMPARE(taken.status, QByteArray("200"));
            QVERIFY(QTest::qWaitFor([&roomMade] { return roomMade > 0; }));
            QCOMPARE(roomMade, 1);
        } else {
            // All of them go unasked, each making room.
            QVERIFY(QTest::qWaitFor([&roomMade] { return roomMade == 64; }, 20000));
        }
        QVERIFY(relay.hasRoom());
        const QUrl next = relay.hand(bodyOf("next"), "text/plain", QStringLiteral("n.txt"));
        QVERIFY(!next.isEmpty());
        ASK(nextReply, next);
        QCOMPARE(nextReply.body, QByteArray("next"));
        for (int i : {0, 1, 63}) {
            ASK(later, urls[i]);
            QCOMPARE(later.status, oneTaken ? QByteArray("200") : QByteArray("404"));
            if (oneTaken)
                QCOMPARE(later.body, QByteArray::number(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestLocalFileRelay)

#include "test_localfilerelay.moc"
