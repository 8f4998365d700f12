// The relay that hands the web engine a file already opened and judged,
// met as the engine meets it: a plain HTTP client on the loopback address.
#include "components/common/browser/engine/ByteRange.h"
#include "components/common/browser/engine/LocalFileRelay.h"
#include "platform/OpenFiles.h"
#include "tests/support/LoopbackFlood.h"
#include "tests/support/TakenDescriptors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <QTemporaryFile>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

QByteArray getRange(const QUrl& url, const QByteArray& range)
{
    return requestLine("GET", url) + "Range: " + range + "\r\n\r\n";
}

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
    QByteArray status; // "200"; empty when closed without a word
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

// A client that asks, then reads next to nothing (as the engine does while a
// medium waits) until the rest is taken.
class SlowClient {
public:
    explicit SlowClient(const QUrl& url)
    {
        m_socket.setReadBufferSize(4096);
        m_socket.connectToHost(url.host(), quint16(url.port()));
        m_socket.write(get(url));
    }
    // True once the answer has begun to come.
    bool answering() { return QTest::qWaitFor([this] { return m_socket.bytesAvailable() > 0; }, kBoundMs); }
    // Everything up to the relay's close; none when it never closes.
    std::optional<Reply> rest()
    {
        QByteArray received = m_socket.readAll();
        m_socket.setReadBufferSize(0);
        const auto reading =
            QObject::connect(&m_socket, &QTcpSocket::readyRead, [&] { received += m_socket.readAll(); });
        const bool closed = closes(m_socket);
        QObject::disconnect(reading);
        if (!closed)
            return std::nullopt;
        return parsed(received + m_socket.readAll());
    }

private:
    QTcpSocket m_socket;
};

// The reply to a GET of the address; fails the test when the relay does
// not close the connection.
#define ASK(reply, url)                                                     \
    const std::optional<QByteArray> reply##Raw = exchange((url), get(url)); \
    QVERIFY2(reply##Raw, "the relay never closed the connection");         \
    const Reply reply = parsed(*reply##Raw)

// Counts the events on the window's thread that tell of work sent to it:
// a socket's activity, a call from another thread. Timers are left out;
// those of earlier tests may still fire.
class WindowThreadEvents : public QObject {
public:
    WindowThreadEvents() { QCoreApplication::instance()->installEventFilter(this); }
    int stop()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        return m_count;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::SockAct || type == QEvent::SockClose || type == QEvent::MetaCall)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Sockets the process holds (the relay's listening ones among them).
int openSockets()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 && qstrncmp(target, "socket:", 7) == 0)
            ++count;
    }
    return count;
}

// The reply to a GET, asked as the engine asks (on a thread of its own,
// the request sent as soon as the connection stands); empty when the
// connection is closed without a word or nothing comes in 10 s.
QByteArray askedApart(const QUrl& url)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval wait {10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const sockaddr_in address = tw::test::loopbackAddress(quint16(url.port()));
    QByteArray received;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray request = get(url);
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            char buffer[4096];
            for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                received.append(buffer, got);
        }
    }
    ::close(fd);
    return received;
}

// What another user of the machine (nobody) gets for the request, sent
// whole or in two parts a moment apart, until the relay closes; none when
// the client could not become that user or connect. The client is a child
// process, run by root, that drops to that user and makes system calls only.
std::optional<QByteArray> askedAsAnotherUser(const QUrl& url, const QByteArray& request, bool inParts)
{
    const sockaddr_in address = tw::test::loopbackAddress(quint16(url.port()));
    const qsizetype firstPart = inParts ? request.indexOf("\r\n") + 2 : request.size();
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t client = ::fork();
    if (client < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return std::nullopt;
    }
    if (client == 0) {
        ::close(out[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const timeval wait {10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        ::send(fd, request.constData(), size_t(firstPart), MSG_NOSIGNAL);
        if (firstPart < request.size()) {
            const timespec pause {0, 50 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            ::send(fd, request.constData() + firstPart, size_t(request.size() - firstPart), MSG_NOSIGNAL);
        }
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            if (::write(out[1], buffer, size_t(got)) != got)
                ::_exit(4);
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, got);
    ::close(out[0]);
    int status = -1;
    ::waitpid(client, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return received;
}

qint64 nowMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// CPU time the calling thread or the process has used, in milliseconds.
qint64 cpuMs(clockid_t clock)
{
    timespec used {};
    ::clock_gettime(clock, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// The soft open-file limit raised to the hard one, as the program does at
// start, while it lives.
class AllOpenFiles {
public:
    AllOpenFiles()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit all = m_before;
        all.rlim_cur = all.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &all);
    }
    ~AllOpenFiles() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    bool allows(int descriptors) const { return m_before.rlim_max >= rlim_t(descriptors + 100); }

private:
    rlimit m_before {};
};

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
        const QUrl url = relay.hand(bodyOf(bytes), type, QStringLiteral("/site/x.js"));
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
        QCOMPARE(again.status, QByteArray());
        QVERIFY(again.body.isEmpty());
    }

    // 256 bits from a random source, fresh for every answer, then the
    // file's path. Answers come at a few addresses in turn (the engine asks
    // only so many at once at each), media at others of their own.
    void addressIsUnguessable()
    {
        LocalFileRelay relay(nullptr);
        const QRegularExpression shape(QStringLiteral("^/([0-9a-f]{64})/site/css/some name\\.css$"));
        const QUrl first = relay.hand(bodyOf("a"), "text/css", "/site/css/some name.css");
        const QUrl second = relay.hand(bodyOf("a"), "text/css", "/site/css/some name.css");
        const QRegularExpressionMatch one = shape.match(first.path());
        const QRegularExpressionMatch two = shape.match(second.path());
        QVERIFY(one.hasMatch());
        QVERIFY(two.hasMatch());
        QVERIFY(one.captured(1) != two.captured(1));
        QSet<int> ports;
        for (int i = 0; i < 8; ++i)
            ports.insert(relay.hand(bodyOf("a"), "image/png", "/site/a.png").port());
        QVERIFY(ports.size() > 1);
        QSet<int> mediaPorts;
        for (int i = 0; i < 8; ++i) {
            const QUrl media = relay.hand(bodyOf("a"), "audio/ogg", "/site/a.ogg", LocalFileRelay::Lane::Media);
            QCOMPARE(media.host(), first.host());
            mediaPorts.insert(media.port());
        }
        QVERIFY(!ports.intersects(mediaPorts));
    }

    // An address resolved against a handed one names the file that the
    // same reference names beside the handed file; only the handed address
    // itself waits for the engine, until it is asked for.
    void resolvedAddressNamesTheFile_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("file"); // empty: no file of the relay's
        QTest::newRow("beside") << "more.css" << "/site/css/more.css";
        QTest::newRow("above") << "../fonts/a b.ttf" << "/site/fonts/a b.ttf";
        QTest::newRow("to the root") << "../../etc/passwd" << "/etc/passwd";
        QTest::newRow("above the root") << "../../../../../../../etc/passwd" << "/etc/passwd";
        QTest::newRow("absolute") << "/x.png" << "/x.png";
        QTest::newRow("with a query") << "pic.png?1#top" << "/site/css/pic.png";
        QTest::newRow("another port") << "//127.0.0.1:1/x.png" << "";
        QTest::newRow("another host") << "http://localhost:PORT/x.png" << "";
        QTest::newRow("another scheme") << "https://127.0.0.1:PORT/x.png" << "";
    }
    void resolvedAddressNamesTheFile()
    {
        QFETCH(QString, reference);
        QFETCH(QString, file);
        LocalFileRelay relay(nullptr);
        const QUrl handed = relay.hand(bodyOf("a"), "text/css", "/site/css/site.css");
        const QUrl resolved = handed.resolved(QUrl(reference.replace("PORT", QString::number(handed.port()))));
        QCOMPARE(relay.fileNamedBy(resolved), file);
        QVERIFY(!relay.answers(resolved));
        QVERIFY(relay.answers(handed));
        ASK(taken, handed);
        QCOMPARE(taken.status, QByteArray("200"));
        QVERIFY(!relay.answers(handed));
        QCOMPARE(relay.fileNamedBy(handed), QStringLiteral("/site/css/site.css"));
    }

    // What no engine asks is closed at once without a word, and leaves the
    // answer for the engine.
    void refusesOtherRequests_data()
    {
        QTest::addColumn<QByteArray>("request"); // "<path>" stands for the address's
        const QByteArray end = "Host: 127.0.0.1\r\n\r\n";
        QTest::newRow("unknown key") << "GET /" + QByteArray(64, 'f') + "/x.js HTTP/1.1\r\n" + end;
        QTest::newRow("unknown key, request unended") << "GET /" + QByteArray(64, 'f') + "/x.js HTTP/1.1\r\n";
        QTest::newRow("key in capitals") << "GET <PATH> HTTP/1.1\r\n" + end;
        QTest::newRow("no key") << "GET / HTTP/1.1\r\n" + end;
        QTest::newRow("name alone") << "GET /x.js HTTP/1.1\r\n" + end;
        QTest::newRow("HEAD") << "HEAD <path> HTTP/1.1\r\n" + end;
        QTest::newRow("POST") << "POST <path> HTTP/1.1\r\nContent-Length: 0\r\n" + end;
        QTest::newRow("not HTTP") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11);
        QTest::newRow("headers past the limit")
            << "GET <path> HTTP/1.1\r\nX-Pad: " + QByteArray(70 * 1024, 'p') + "\r\n" + end;
        QTest::newRow("request line past the limit")
            << "GET <path>?" + QByteArray(70 * 1024, 'q') + " HTTP/1.1\r\n" + end;
    }

    void refusesOtherRequests()
    {
        QFETCH(QByteArray, request);
        // Idle past the bound: only the refusal closes the connection.
        LocalFileRelay relay(nullptr, 2 * kBoundMs);
        const QUrl url = relay.hand(bodyOf("body { }"), "text/css", QStringLiteral("/site/x.css"));
        const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
        const std::optional<QByteArray> raw
            = exchange(url, request.replace("<path>", path).replace("<PATH>", path.toUpper()));
        QVERIFY2(raw, "the relay never closed the connection");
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
        const QUrl url = relay.hand(bodyOf("let x;"), "text/javascript", QStringLiteral("/site/x.js"));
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
        const QUrl url = relay.hand(bodyOf(bytes), "video/mp4", QStringLiteral("/site/x.mp4"));
        SlowClient slow(url);
        QVERIFY(slow.answering());

        QTcpSocket idle;
        idle.connectToHost(url.host(), quint16(url.port()));
        QVERIFY2(closes(idle), "the idle connection stayed open");

        const std::optional<Reply> reply = slow.rest();
        QVERIFY(reply);
        QCOMPARE(reply->status, QByteArray("200"));
        QCOMPARE(reply->body.size(), bytes.size());
        QVERIFY(reply->body == bytes);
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
            urls << relay.hand(bodyOf(QByteArray::number(i)), "text/plain", QStringLiteral("/site/n.txt"));
            QVERIFY(!urls.last().isEmpty());
        }
        QVERIFY(!relay.hasRoom());
        QVERIFY(relay.hand(bodyOf("more"), "text/plain", QStringLiteral("/site/n.txt")).isEmpty());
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
        const QUrl next = relay.hand(bodyOf("next"), "text/plain", QStringLiteral("/site/n.txt"));
        QVERIFY(!next.isEmpty());
        ASK(nextReply, next);
        QCOMPARE(nextReply.body, QByteArray("next"));
        for (int i : {0, 1, 63}) {
            ASK(later, urls[i]);
            QCOMPARE(later.status, oneTaken ? QByteArray("200") : QByteArray());
            if (oneTaken)
                QCOMPARE(later.body, QByteArray::number(i));
        }
    }

    // The part of a body a request's Range header asks for, as a server
    // reads it; anything it cannot take whole is a request for the whole.
    void rangeOfTheRequest_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("expected"); // "whole", "none", or "from+count"
        QTest::newRow("no header") << QByteArray("Accept: */*") << qint64(100) << "whole";
        QTest::newRow("from the start") << QByteArray("Range: bytes=0-") << qint64(100) << "0+100";
        QTest::newRow("from a place") << QByteArray("range:bytes=40-") << qint64(100) << "40+60";
        QTest::newRow("a part") << QByteArray("RANGE: bytes=10-19") << qint64(100) << "10+10";
        QTest::newRow("past the end") << QByteArray("Range: bytes=90-500") << qint64(100) << "90+10";
        QTest::newRow("the last bytes") << QByteArray("Range: bytes=-30") << qint64(100) << "70+30";
        QTest::newRow("more last bytes than there are") << QByteArray("Range: bytes=-300") << qint64(100) << "0+100";
        QTest::newRow("beyond the body") << QByteArray("Range: bytes=100-") << qint64(100) << "none";
        QTest::newRow("no last bytes") << QByteArray("Range: bytes=-0") << qint64(100) << "none";
        QTest::newRow("of an empty body") << QByteArray("Range: bytes=0-") << qint64(0) << "none";
        QTest::newRow("several") << QByteArray("Range: bytes=0-1,5-6") << qint64(100) << "whole";
        QTest::newRow("backwards") << QByteArray("Range: bytes=9-3") << qint64(100) << "whole";
        QTest::newRow("other unit") << QByteArray("Range: items=0-3") << qint64(100) << "whole";
        QTest::newRow("not a number") << QByteArray("Range: bytes=1x-3") << qint64(100) << "whole";
        QTest::newRow("huge number") << QByteArray("Range: bytes=99999999999999999999-") << qint64(100) << "whole";
        QTest::newRow("in another header's value") << QByteArray("X-Note: Range: bytes=5-") << qint64(100) << "whole";
        QTest::newRow("a longer name") << QByteArray("Ranges: bytes=5-") << qint64(100) << "whole";
    }
    void rangeOfTheRequest()
    {
        QFETCH(QByteArray, headers);
        QFETCH(qint64, length);
        QFETCH(QString, expected);
        const QByteArray head = "GET /k/x.ogg HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers;
        const localpages::ByteRange range = localpages::askedRange(head, length);
        using Ask = localpages::ByteRange::Ask;
        const QString got = range.ask == Ask::Whole ? QStringLiteral("whole")
            : range.ask == Ask::Unsatisfiable       ? QStringLiteral("none")
                                                    : QStringLiteral("%1+%2").arg(range.from).arg(range.count);
        QCOMPARE(got, expected);
    }

    // The engine asks for a medium again and again, in parts, as it plays
    // and seeks: its answer stays, in the parts asked for, held in memory
    // or open, until no page of its origin is shown; anything else is
    // answered once, whole.
    void mediumIsAnsweredInPartsWhileKept_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("held") << false;
        QTest::newRow("open file") << true;
    }
    void mediumIsAnsweredInPartsWhileKept()
    {
        QFETCH(bool, open);
        const QByteArray bytes = patterned(300 * 1024 + 7);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("header");
        file.write(bytes);
        file.flush();
        std::unique_ptr<QIODevice> body;
        if (open) {
            auto opened = std::make_unique<QFile>(file.fileName());
            QVERIFY(opened->open(QIODevice::ReadOnly));
            opened->seek(6);
            body = std::move(opened);
        } else {
            body = bodyOf(bytes);
        }
        LocalFileRelay relay(nullptr);
        const QUrl url = relay.hand(std::move(body), "audio/ogg", "/site/a.ogg", LocalFileRelay::Lane::Media,
                                    QStringLiteral("s1"));
        const auto ask = [&url](const QByteArray& range) {
            const std::optional<QByteArray> raw = exchange(url, range.isEmpty() ? get(url) : getRange(url, range));
            return raw ? parsed(*raw) : Reply {};
        };
        const Reply first = ask("bytes=0-");
        QCOMPARE(first.status, QByteArray("206"));
        QVERIFY(first.body == bytes);
        QCOMPARE(first.headers.value("content-range"), "bytes 0-" + QByteArray::number(bytes.size() - 1) + "/"
                     + QByteArray::number(bytes.size()));
        QCOMPARE(first.headers.value("accept-ranges"), QByteArray("bytes"));
        QVERIFY(relay.answers(url));
        const Reply sought = ask("bytes=200000-");
        QCOMPARE(sought.status, QByteArray("206"));
        QCOMPARE(sought.headers.value("content-length"), QByteArray::number(bytes.size() - 200000));
        QVERIFY(sought.body == bytes.mid(200000));
        const Reply part = ask("bytes=10-19");
        QCOMPARE(part.status, QByteArray("206"));
        QCOMPARE(part.body, bytes.mid(10, 10));
        const Reply whole = ask(QByteArray());
        QCOMPARE(whole.status, QByteArray("200"));
        QVERIFY(whole.body == bytes);
        const Reply beyond = ask("bytes=999999999-");
        QCOMPARE(beyond.status, QByteArray("416"));
        QCOMPARE(beyond.headers.value("content-range"), "bytes */" + QByteArray::number(bytes.size()));
        QVERIFY(beyond.body.isEmpty());

        // Another origin's pages going leave it; its own going ends it.
        relay.forgetMediaOf(QStringLiteral("s2"));
        QCOMPARE(ask("bytes=0-9").status, QByteArray("206"));
        relay.forgetMediaOf(QStringLiteral("s1"));
        QVERIFY(!relay.answers(url));
        QCOMPARE(ask("bytes=0-9").status, QByteArray());

        // Not a medium: one answer, whole, whatever is asked.
        const QUrl script = relay.hand(bodyOf(bytes), "text/javascript", "/site/a.js");
        const std::optional<QByteArray> once = exchange(script, getRange(script, "bytes=10-19"));
        QVERIFY(once);
        const Reply onceReply = parsed(*once);
        QCOMPARE(onceReply.status, QByteArray("200"));
        QVERIFY(onceReply.body == bytes);
        QVERIFY(!onceReply.headers.contains("accept-ranges"));
        QVERIFY(!relay.answers(script));
    }

    // A medium whose pages went before the engine first asked for it is
    // not kept: its file is closed then, and a late request for it is
    // closed without a word. Another origin's medium still waits.
    void mediumOfAPageGoneIsNotKept()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("gone medium");
        file.close();
        const QString path = QFileInfo(file.fileName()).canonicalFilePath();
        auto body = std::make_unique<QFile>(path);
        QVERIFY(body->open(QIODevice::ReadOnly));
        LocalFileRelay relay(nullptr);
        const QUrl gone = relay.hand(std::move(body), "audio/ogg", "/site/a.ogg", LocalFileRelay::Lane::Media,
                                     QStringLiteral("s1"));
        const QUrl other = relay.hand(bodyOf("other"), "audio/ogg", "/site/b.ogg", LocalFileRelay::Lane::Media,
                                      QStringLiteral("s2"));
        QCOMPARE(tw::test::openOn(path), 1);
        relay.forgetMediaOf(QStringLiteral("s1"));
        QCOMPARE(tw::test::openOn(path), 0);
        QVERIFY(!relay.answers(gone));
        ASK(late, gone);
        QCOMPARE(late.status, QByteArray());
        QVERIFY(late.body.isEmpty());
        QVERIFY(relay.answers(other));
        ASK(otherReply, other);
        QCOMPARE(otherReply.body, QByteArray("other"));
    }

    // Only the user the program runs as is answered: another user's
    // request is closed without a byte, for a key waiting or a medium kept,
    // and the answer stays the engine's.
    void anotherUserGetsNothing_data()
    {
        QTest::addColumn<bool>("medium");
        QTest::addColumn<bool>("kept"); // asked for once by the engine first
        QTest::addColumn<bool>("inParts");
        QTest::newRow("key waiting") << false << false << false;
        QTest::newRow("key waiting, asked in parts") << false << false << true;
        QTest::newRow("medium waiting") << true << false << false;
        QTest::newRow("medium kept") << true << true << false;
        QTest::newRow("medium kept, asked in parts") << true << true << true;
    }
    void anotherUserGetsNothing()
    {
        QFETCH(bool, medium);
        QFETCH(bool, kept);
        QFETCH(bool, inParts);
        if (::geteuid() != 0)
            QSKIP("another user's client needs root to become nobody");
        // A file only its owner may read.
        const QByteArray bytes = patterned(64 * 1024);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(bytes);
        file.close();
        QCOMPARE(QFile::permissions(file.fileName()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        auto body = std::make_unique<QFile>(file.fileName());
        QVERIFY(body->open(QIODevice::ReadOnly));
        LocalFileRelay relay(nullptr);
        const QUrl url = relay.hand(std::move(body), medium ? "audio/ogg" : "text/javascript",
                                    medium ? "/site/a.ogg" : "/site/a.js",
                                    medium ? LocalFileRelay::Lane::Media : LocalFileRelay::Lane::Other,
                                    QStringLiteral("s1"));
        if (kept) {
            const std::optional<QByteArray> first = exchange(url, getRange(url, "bytes=0-"));
            QVERIFY(first);
            QVERIFY(parsed(*first).body == bytes);
        }
        const std::optional<QByteArray> theirs = askedAsAnotherUser(url, getRange(url, "bytes=0-"), inParts);
        QVERIFY2(theirs, "no client as another user");
        QCOMPARE(theirs->size(), 0);
        QVERIFY(relay.answers(url));
        const std::optional<QByteArray> ours = exchange(url, getRange(url, "bytes=0-"));
        QVERIFY(ours);
        QVERIFY(parsed(*ours).body == bytes);
    }

    // Media kept are bounded: past the most, the one asked for least lately
    // goes, never one still playing.
    void keepsTheMediaAskedForLatest()
    {
        LocalFileRelay relay(nullptr);
        QList<QUrl> media;
        for (int i = 0; i < 33; ++i) {
            media << relay.hand(bodyOf(QByteArray::number(i)), "audio/ogg", "/site/a.ogg", LocalFileRelay::Lane::Media,
                                QStringLiteral("s1"));
            ASK(taken, media.last());
            QCOMPARE(taken.body, QByteArray::number(i));
            // The first keeps being played.
            ASK(playing, media.first());
            QCOMPARE(playing.body, QByteArray("0"));
        }
        QVERIFY(relay.answers(media.first()));
        QVERIFY(!relay.answers(media[1]));
        for (int i = 2; i < 33; ++i)
            QVERIFY(relay.answers(media[i]));
    }

    // An answer is sent only as far as the length it announced, however
    // the file grows meanwhile.
    void growingFileStopsAtItsLength()
    {
        const QByteArray bytes = patterned(32 * 1024 * 1024);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(bytes);
        file.flush();
        auto body = std::make_unique<QFile>(file.fileName());
        QVERIFY(body->open(QIODevice::ReadOnly));
        LocalFileRelay relay(nullptr);
        const QUrl url = relay.hand(std::move(body), "video/mp4", QStringLiteral("/site/x.mp4"));
        SlowClient slow(url);
        QVERIFY(slow.answering());
        file.write(patterned(4 * 1024 * 1024));
        file.flush();
        const std::optional<Reply> reply = slow.rest();
        QVERIFY(reply);
        QCOMPARE(reply->headers.value("content-length"), QByteArray::number(bytes.size()));
        QCOMPARE(reply->body.size(), bytes.size());
        QVERIFY(reply->body == bytes);
    }

    // Another user's client keeps 500 connections in flight on every port,
    // making each again as soon as it is closed: connections that ask
    // nothing, or begin a request and never end it, or ask whole for a key
    // never given (or answered already), which are closed at once. The
    // relay holds at most a few more connections than it has answers
    // waiting, neither the window's thread nor the rest of the process
    // spends a tenth of a core on them, the engine's requests are answered
    // meanwhile, and no socket is left once the client is gone.
    void floodIsBounded_data()
    {
        QTest::addColumn<QByteArray>("sent"); // "<taken>" stands for an answered address's path
        const QByteArray end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n";
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("a request never ended") << QByteArray("GET / HTTP/1.1\r\n");
        QTest::newRow("a key never given") << "GET /" + QByteArray(64, 'e') + "/site/n.txt" + end;
        QTest::newRow("a key answered already") << "GET <taken>" + end;
        QTest::newRow("no key") << "GET /site/n.txt" + end;
    }
    void floodIsBounded()
    {
        QFETCH(QByteArray, sent);
        constexpr int kPerPort = 500;
        constexpr qint64 kFloodMs = 6000;
        const AllOpenFiles all;
        if (!all.allows(6 * kPerPort))
            QSKIP("the hard open-file limit is below the client's connections");
        LocalFileRelay relay(nullptr);
        // An answer waiting at every port, media lanes and the others alike.
        QList<QUrl> waiting;
        QSet<int> ports;
        for (int i = 0; i < 8; ++i) {
            const auto lane = i % 4 == 0 ? LocalFileRelay::Lane::Media : LocalFileRelay::Lane::Other;
            waiting << relay.hand(bodyOf("waiting " + QByteArray::number(i)), "text/plain",
                                  QStringLiteral("/site/n.txt"), lane);
            ports.insert(waiting.last().port());
        }
        QCOMPARE(ports.size(), 6);
        const QUrl taken = relay.hand(bodyOf("taken"), "text/plain", QStringLiteral("/site/n.txt"));
        ASK(takenReply, taken);
        QCOMPARE(takenReply.body, QByteArray("taken"));
        sent.replace("<taken>", taken.path(QUrl::FullyEncoded).toLatin1());
        // A medium playing, asked for again in the flood.
        const QUrl playing = relay.hand(bodyOf("playing"), "audio/ogg", QStringLiteral("/site/a.ogg"),
                                        LocalFileRelay::Lane::Media, QStringLiteral("s1"));
        ASK(playingReply, playing);
        QCOMPARE(playingReply.body, QByteArray("playing"));
        const int socketsBefore = openSockets();
        std::vector<pollfd> connections(size_t(kPerPort) * 6);
        std::vector<quint16> portList;
        for (int port : std::as_const(ports))
            portList.push_back(quint16(port));
        const pid_t client = ::fork();
        if (client == 0)
            tw::test::floodLoopback(portList, connections, sent, kFloodMs);
        QVERIFY(client > 0);

        // The window's thread only counts sockets meanwhile, woken by a
        // timer and asleep between: the rest of what the process spends is
        // the relay's, and work sent to the window's thread came from the
        // flood. That work is counted, not timed: the window's thread's
        // processor time on a loaded machine grew tenfold with nothing
        // sent to it. bench_relayflood times a save, and the editor's
        // share of a processor, under a flood.
        QTest::qWait(500);
        WindowThreadEvents events;
        const qint64 cpuBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const qint64 allCpuBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const qint64 wallBefore = nowMs();
        int most = 0;
        // Long enough for the system to hand over connections it held.
        constexpr int kCounts = 40;
        QEventLoop counting;
        QTimer tick;
        int counts = 0;
        connect(&tick, &QTimer::timeout, &counting, [&] {
            most = std::max(most, openSockets() - socketsBefore);
            if (++counts == kCounts)
                counting.quit();
        });
        tick.start(100);
        counting.exec();
        tick.stop();
        const int sentToWindow = events.stop();
        const qint64 cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
        const qint64 relayCpu = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - allCpuBefore - cpu;
        const qint64 wall = nowMs() - wallBefore;
        // Each waiting answer, and one handed during the flood, asked for
        // as the engine asks, still arrives; so does the medium's.
        const int handedBefore = int(waiting.size());
        auto replaying = std::async(std::launch::async, askedApart, playing);
        QVERIFY(QTest::qWaitFor([&] { return replaying.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                kBoundMs));
        QCOMPARE(parsed(replaying.get()).body, QByteArray("playing"));
        for (const auto lane : {LocalFileRelay::Lane::Media, LocalFileRelay::Lane::Other})
            waiting << relay.hand(bodyOf("waiting " + QByteArray::number(waiting.size())), "text/plain",
                                  QStringLiteral("/site/n.txt"), lane);
        for (int i = 0; i < waiting.size(); ++i) {
            auto asking = std::async(std::launch::async, askedApart, waiting[i]);
            QVERIFY(QTest::qWaitFor([&] { return asking.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                    kBoundMs));
            QCOMPARE(parsed(asking.get()).body, "waiting " + QByteArray::number(i));
        }
        int status = 0;
        QVERIFY(QTest::qWaitFor([&] { return ::waitpid(client, &status, WNOHANG) == client; }, kBoundMs));
        qInfo("at most %d sockets open; in %lld ms the window's thread was sent %d events and used %lld ms, "
              "the rest %lld ms",
              most, wall, sentToWindow, cpu, relayCpu);
        QVERIFY2(most <= handedBefore + LocalFileRelay::kSpareConnections, qPrintable(QString::number(most)));
        QVERIFY2(sentToWindow <= 2, qPrintable(QString::number(sentToWindow)));
        QVERIFY2(relayCpu * 10 < wall, qPrintable(QString::number(relayCpu)));
        QVERIFY(QTest::qWaitFor([&] { return openSockets() == socketsBefore; }, LocalFileRelay::kAskWithinMs + 1000));
        QCOMPARE(relay.connectionsNotAsked(), 0);
    }

    // While another user floods the relay with requests for keys never
    // handed, such a request waits unseen in the system's queue, and one
    // for a key waiting is answered; some seconds after the flood such a
    // request is closed at once again, and answers handed since arrive.
    void floodFilterGoesAfterTheFlood()
    {
        LocalFileRelay relay(nullptr);
        const QUrl first = relay.hand(bodyOf("first"), "text/plain", QStringLiteral("/site/n.txt"));
        const QByteArray unknown = "GET /" + QByteArray(64, 'e') + "/n.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::vector<pollfd> connections(300);
        const std::vector<quint16> ports {quint16(first.port())};
        const pid_t client = ::fork();
        if (client == 0)
            tw::test::floodLoopback(ports, connections, unknown, 1000);
        QVERIFY(client > 0);
        int status = 0;
        QVERIFY(QTest::qWaitFor([&] { return ::waitpid(client, &status, WNOHANG) == client; }, kBoundMs));
        // Closed at once, or not within a second.
        const auto closedAtOnce = [&] {
            QTcpSocket socket;
            socket.connectToHost(first.host(), quint16(first.port()));
            socket.write(unknown);
            return socket.waitForDisconnected(1000);
        };
        QVERIFY(!closedAtOnce());
        const QList<QByteArray> bodies {"during", "after"};
        for (const QByteArray& body : bodies) {
            if (body == "after")
                QVERIFY(QTest::qWaitFor(closedAtOnce, LocalFileRelay::kFloodFilterMs + kBoundMs));
            const QUrl url = relay.hand(bodyOf(body), "text/plain", QStringLiteral("/site/n.txt"));
            auto asking = std::async(std::launch::async, askedApart, url);
            QVERIFY(QTest::qWaitFor([&] { return asking.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                    kBoundMs));
            QCOMPARE(parsed(asking.get()).body, body);
        }
        ASK(served, first);
        QCOMPARE(served.body, QByteArray("first"));
    }

    // While the process runs low on descriptors the relay takes no
    // connection (they wait in the system's queue); once there are some
    // again it takes them, and answers.
    void takesNoConnectionWhileDescriptorsRunLow()
    {
        LocalFileRelay relay(nullptr);
        const QUrl url = relay.hand(bodyOf("after"), "text/plain", QStringLiteral("/site/n.txt"));
        const int socketsBefore = openSockets();
        rlimit before {};
        ::getrlimit(RLIMIT_NOFILE, &before);
        rlimit lowered = before;
        lowered.rlim_cur = 512;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
        // Past three quarters of the table, with room left for the relay's
        // connections should it take them.
        QList<int> taken;
        while (true) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0);
            taken.append(fd);
            if (fd >= 400)
                break;
        }
        QVERIFY(tw::descriptorsRunLow());
        std::vector<pollfd> connections(40);
        const std::vector<quint16> ports {quint16(url.port())};
        const pid_t client = ::fork();
        if (client == 0)
            tw::test::floodLoopback(ports, connections, QByteArray(), 1500);
        QVERIFY(client > 0);
        int most = 0;
        int status = 0;
        QVERIFY(QTest::qWaitFor([&] {
            most = std::max(most, openSockets() - socketsBefore);
            return ::waitpid(client, &status, WNOHANG) == client;
        }, kBoundMs));
        for (int fd : std::as_const(taken))
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &before);
        QCOMPARE(most, 0);
        auto asking = std::async(std::launch::async, askedApart, url);
        QVERIFY(QTest::qWaitFor([&] { return asking.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                                kBoundMs));
        QCOMPARE(parsed(asking.get()).body, QByteArray("after"));
    }
};

QTEST_GUILESS_MAIN(TestLocalFileRelay)

#include "test_localfilerelay.moc"
