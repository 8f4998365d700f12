#include "LocalFileRelay.h"

#include "ByteRange.h"

#include "platform/OpenFiles.h"

#include <QBuffer>
#include <QFileDevice>
#include <QHash>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace localpages {

namespace {

// Answers handed and not yet asked for (each may hold an open file, or up
// to a few MiB); more wait their turn before they are handed.
constexpr qsizetype kAnswersKept = 64;
// A request line and its headers; a client that sends more is no engine.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
// Sent at a time, so that one answer does not keep the others waiting.
constexpr qint64 kChunkBytes = 256 * 1024;
// How often a relay that stopped taking connections for want of
// descriptors looks again.
constexpr int kResumeMs = 200;
// Connections held at once, asked or not: those answering (one per answer
// handed at most) and those of every client yet to ask.
constexpr int kMostHeld = 4 * kAnswersKept;
// "GET /", 256 random bits as hexadecimal digits, "/".
constexpr QByteArrayView kGet = "GET /";
constexpr qsizetype kKeyLength = 64;
constexpr qsizetype kKeyEnd = kGet.size() + kKeyLength;
// Refusals in a second that make a flood.
constexpr int kFloodRefusals = 200;
constexpr int kMediaServers = 2;
constexpr int kOtherServers = 4;
// Media answers kept for their pages after they are first asked for (each
// holds its open file); past these the one asked for least lately goes.
constexpr qsizetype kMediaKept = 32;

bool isKeyCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isKey(QByteArrayView segment)
{
    if (segment.size() != kKeyLength)
        return false;
    for (char c : segment)
        if (!isKeyCharacter(c))
            return false;
    return true;
}

qint64 nowMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Not looked up yet.
constexpr qint64 kUserUnread = -2;

// The user whose socket is the other end of a loopback connection, from
// the system's table of sockets; -1 when it cannot tell, or when no process
// holds that socket any more (the system then names no user).
qint64 peerUser(int socket, int diag)
{
    sockaddr_in local {}, peer {};
    socklen_t size = sizeof local;
    if (diag < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return -1;
    size = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return -1;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    // The peer's socket: its own address is this one's peer.
    message.request.id.idiag_sport = peer.sin_port;
    message.request.id.idiag_dport = local.sin_port;
    message.request.id.idiag_src[0] = peer.sin_addr.s_addr;
    message.request.id.idiag_dst[0] = local.sin_addr.s_addr;
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (::send(diag, &message, sizeof message, 0) != ssize_t(sizeof message))
        return -1;
    alignas(nlmsghdr) char reply[1024];
    const ssize_t got = ::recv(diag, reply, sizeof reply, 0);
    const auto* header = reinterpret_cast<const nlmsghdr*>(reply);
    if (got < ssize_t(NLMSG_LENGTH(sizeof(inet_diag_msg))) || header->nlmsg_type != SOCK_DIAG_BY_FAMILY)
        return -1;
    const auto* found = reinterpret_cast<const inet_diag_msg*>(NLMSG_DATA(header));
    return found->idiag_inode == 0 ? -1 : qint64(found->idiag_uid);
}

bool isOwnUser(qint64 user)
{
    return user == qint64(::geteuid());
}

// A request's first bytes, "GET /" and its key's first 16 digits, as the
// words a filter reads.
constexpr quint32 kGetWord = 0x47455420; // "GET "
constexpr int kKeyWordsJudged = 4;

quint32 wordAt(const QByteArray& bytes, qsizetype at)
{
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
        | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}

// A filter the system runs on every segment that reaches a listener, before
// a connection is made of it: segments without data pass (the handshake,
// the end), and the first of a request passes only when it asks for a key
// waiting. Anyone else's request is dropped there, in the sender's time,
// and its connection waits unseen until the system hands it over with
// nothing asked (closed at once), so a client flooding the relay is held
// back by its own connections. The key is judged whole once the
// connection is taken.
std::vector<sock_filter> filterFor(const QList<QByteArray>& keys)
{
    std::vector<sock_filter> program;
    const auto add = [&program](quint16 code, quint32 k, quint8 jt = 0, quint8 jf = 0) {
        program.push_back(sock_filter {code, jt, jf, k});
    };
    constexpr quint32 kPass = 0xffffffff;
    constexpr quint32 kDrop = 0;
    // The data begins after the TCP header, whose length in words is the
    // high half of its 13th byte.
    add(BPF_LD | BPF_B | BPF_ABS, 12);
    add(BPF_ALU | BPF_RSH | BPF_K, 2);
    add(BPF_ALU | BPF_AND | BPF_K, 0x3c);
    add(BPF_MISC | BPF_TAX, 0);
    add(BPF_LD | BPF_W | BPF_LEN, 0);
    add(BPF_ALU | BPF_SUB | BPF_X, 0);
    add(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1);
    add(BPF_RET | BPF_K, kPass);
    add(BPF_JMP | BPF_JGE | BPF_K, quint32(kGet.size() + 4 * kKeyWordsJudged), 1, 0);
    add(BPF_RET | BPF_K, kDrop);
    add(BPF_LD | BPF_W | BPF_IND, 0);
    add(BPF_JMP | BPF_JEQ | BPF_K, kGetWord, 1, 0);
    add(BPF_RET | BPF_K, kDrop);
    add(BPF_LD | BPF_B | BPF_IND, 4);
    add(BPF_JMP | BPF_JEQ | BPF_K, '/', 1, 0);
    add(BPF_RET | BPF_K, kDrop);
    for (int word = 0; word < kKeyWordsJudged; ++word) {
        add(BPF_LD | BPF_W | BPF_IND, quint32(kGet.size() + 4 * word));
        add(BPF_ST, quint32(word));
    }
    for (const QByteArray& key : keys) {
        // Each key: its words in turn, on to the next key at the first
        // that differs.
        for (int word = 0; word < kKeyWordsJudged; ++word) {
            const quint8 toNext = quint8(2 * (kKeyWordsJudged - word) - 1);
            add(BPF_LD | BPF_MEM, quint32(word));
            add(BPF_JMP | BPF_JEQ | BPF_K, wordAt(key, 4 * word), 0, toNext);
        }
        add(BPF_RET | BPF_K, kPass);
    }
    add(BPF_RET | BPF_K, kDrop);
    return program;
}

int listenOnLoopback()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The system hands over a connection only once it has sent something
    // (or after two or three seconds): one that asks nothing holds none of
    // the program's descriptors meanwhile, and the engine's has its request
    // with it.
    const int seconds = 2;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds) != 0
        || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint16 portOf(int listener)
{
    sockaddr_in address {};
    socklen_t size = sizeof address;
    if (listener < 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

// The connections, on a thread of their own. The answers table is shared
// with the relay's thread, under the lock.
class LocalFileRelay::Server {
public:
    struct Answer {
        QByteArray bytes; // the body held, or
        int file = -1;    // an open file, from the offset
        qint64 offset = 0;
        qint64 length = 0;
        QByteArray type;
        QString path;
        // A medium's: answered in ranges, again and again, while kept.
        bool seekable = false;
        QString origin;
        quint64 lastAsked = 0;
        ~Answer()
        {
            if (file >= 0)
                ::close(file);
        }
    };

    Server(LocalFileRelay* relay, int askWithinMs)
        : m_relay(relay)
        , m_askWithinMs(askWithinMs)
    {
        for (int& listener : m_listeners) {
            listener = listenOnLoopback();
            m_ports[&listener - m_listeners] = portOf(listener);
        }
        m_poll = ::epoll_create1(EPOLL_CLOEXEC);
        m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        m_diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
        if (m_poll < 0 || m_wake < 0)
            return;
        watch(m_wake, EPOLLIN);
        listen(true);
        m_thread = std::thread([this] { run(); });
    }

    ~Server()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
            m_thread.join();
        }
        for (auto& [fd, connection] : m_connections)
            ::close(fd);
        for (int fd : m_listeners)
            if (fd >= 0)
                ::close(fd);
        for (int fd : {m_poll, m_wake, m_diag})
            if (fd >= 0)
                ::close(fd);
    }

    // The port of the listener, 0 when it does not listen.
    quint16 port(int index) const { return m_thread.joinable() ? m_ports[index] : 0; }
    void put(const QByteArray& key, std::shared_ptr<Answer> answer)
    {
        const std::lock_guard lock(m_mutex);
        m_answers.insert(key, std::move(answer));
        refilter();
    }
    // Not asked for in time: it goes, unless it is a medium kept.
    bool remove(const QByteArray& key)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_answers.remove(key))
            return false;
        refilter();
        return true;
    }
    // The media of the origin's pages go, kept or not asked for yet (the
    // engine asking later asks for no page). True when answers waiting went.
    bool forgetMediaOf(const QString& origin)
    {
        const std::lock_guard lock(m_mutex);
        const auto ofOrigin = [&origin](const auto& each) {
            return each.value()->seekable && each.value()->origin == origin;
        };
        const qsizetype kept = m_kept.removeIf(ofOrigin);
        const qsizetype waiting = m_answers.removeIf(ofOrigin);
        if (kept + waiting > 0)
            refilter();
        return waiting > 0;
    }
    qsizetype answersWaiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_answers.size();
    }
    // The file answered at the key (waiting or kept); empty when none is.
    QString fileAnsweredAt(const QByteArray& key) const
    {
        const std::lock_guard lock(m_mutex);
        if (const auto answer = m_answers.constFind(key); answer != m_answers.cend())
            return (*answer)->path;
        const auto kept = m_kept.constFind(key);
        return kept == m_kept.cend() ? QString() : (*kept)->path;
    }
    int notAsked() const { return m_notAskedCount.load(); }

private:
    enum class Verdict { Refuse, Nothing, Wait, Answer };
    struct Connection {
        quint64 serial = 0;
        qint64 user = -1;
        bool asked = false;
        std::shared_ptr<Answer> answer;
        QByteArray head; // of the answer, still to send
        qint64 from = 0;  // the part of the body asked for
        qint64 count = 0;
        qint64 sent = 0; // of that part
    };

    // The listeners let through only requests for the keys waiting; with
    // the lock held.
    void refilter()
    {
        if (!m_filtered)
            return;
        std::vector<sock_filter> program = filterFor(m_answers.keys() + m_kept.keys());
        const sock_fprog filter {quint16(program.size()), program.data()};
        for (int fd : m_listeners)
            if (fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) != 0) {
                // Better none than one of keys no longer waiting.
                unfilter();
                return;
            }
    }

    // Refusals come one at a time, each closed at once. A flood of them
    // turns the filter on until it has been over for a while: the relay
    // then sees only requests for keys waiting, and connections that the
    // system hands over with nothing asked.
    void refused()
    {
        const qint64 now = nowMs();
        if (now - m_countedSince >= 1000) {
            m_countedSince = now;
            m_refusals = 0;
        }
        if (++m_refusals == kFloodRefusals) {
            m_filterUntil = now + kFloodFilterMs;
            if (!m_filtered) {
                const std::lock_guard lock(m_mutex);
                m_filtered = true;
                refilter();
            }
        }
    }

    void unfilterAfterFlood()
    {
        if (!m_filtered || nowMs() < m_filterUntil)
            return;
        const std::lock_guard lock(m_mutex);
        unfilter();
    }

    // With the lock held.
    void unfilter()
    {
        m_filtered = false;
        // The system reads an int it does not use.
        const int none = 0;
        for (int fd : m_listeners)
            if (fd >= 0)
                ::setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &none, sizeof none);
    }

    void watch(int fd, quint32 events)
    {
        epoll_event event {};
        event.events = events;
        event.data.fd = fd;
        ::epoll_ctl(m_poll, EPOLL_CTL_ADD, fd, &event);
    }

    void listen(bool on)
    {
        for (int fd : m_listeners) {
            if (fd < 0)
                continue;
            if (on)
                watch(fd, EPOLLIN);
            else
                ::epoll_ctl(m_poll, EPOLL_CTL_DEL, fd, nullptr);
        }
        m_resumeAt = on ? 0 : nowMs() + kResumeMs;
    }

    bool isListener(int fd) const
    {
        for (int each : m_listeners)
            if (each == fd)
                return true;
        return false;
    }

    void run()
    {
        epoll_event events[64];
        while (!m_stop) {
            const int ready = ::epoll_wait(m_poll, events, 64, timeout());
            for (int i = 0; i < ready && !m_stop; ++i) {
                const int fd = events[i].data.fd;
                if (fd == m_wake)
                    continue;
                if (isListener(fd))
                    acceptFrom(fd);
                else if (m_connections.count(fd))
                    serve(fd, events[i].events);
            }
            expire();
            unfilterAfterFlood();
            if (m_resumeAt != 0 && nowMs() >= m_resumeAt) {
                if (tw::descriptorsRunLow())
                    m_resumeAt = nowMs() + kResumeMs;
                else
                    listen(true);
            }
        }
    }

    // Until the first connection yet to ask runs out of time, the listeners
    // are to be looked at again, or a flood's filter may go.
    int timeout() const
    {
        qint64 next = m_resumeAt;
        if (!m_deadlines.empty() && (next == 0 || m_deadlines.front().at < next))
            next = m_deadlines.front().at;
        if (m_filtered && (next == 0 || m_filterUntil < next))
            next = m_filterUntil;
        return next == 0 ? -1 : int(std::max<qint64>(0, next - nowMs()) + 1);
    }

    void acceptFrom(int listener)
    {
        rlimit limit {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlim_t low = limit.rlim_cur == RLIM_INFINITY ? RLIM_INFINITY : limit.rlim_cur - limit.rlim_cur / 4;
        while (m_resumeAt == 0) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors (or of the system's memory), the
                // listeners rest and the connections wait in the system's
                // queue; others failing on the way in are dropped.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    listen(false);
                if (errno == EAGAIN || errno == EWOULDBLOCK || m_resumeAt != 0)
                    return;
                continue;
            }
            // Descriptors are handed out lowest first: every one below this
            // is in use.
            if (rlim_t(fd) >= low) {
                ::close(fd);
                listen(false);
                return;
            }
            take(fd);
        }
    }

    // A connection just accepted: most come with their request whole,
    // the engine's with an answer's key, anyone else's without, and it is
    // judged before anything is kept of it.
    void take(int fd)
    {
        std::shared_ptr<Answer> answer;
        qsizetype requestBytes = 0;
        // Past the most it holds, the newest goes, whatever it asks.
        if (int(m_connections.size()) >= kMostHeld) {
            drop(fd);
            return;
        }
        qint64 user = kUserUnread;
        const Verdict verdict = judge(fd, user, answer, requestBytes);
        // With the filter on, one that comes with nothing has had its time
        // to ask in the system's queue, or asked for no key waiting.
        if (verdict == Verdict::Refuse || (verdict == Verdict::Nothing && m_filtered)) {
            refused();
            drop(fd);
            return;
        }
        Connection& connection = m_connections[fd];
        connection.serial = ++m_serial;
        connection.user = user;
        if (verdict == Verdict::Answer) {
            watch(fd, EPOLLOUT | EPOLLET);
            startAnswer(fd, connection, std::move(answer), requestBytes);
            return;
        }
        // Yet to ask: only so many of them for each user of the machine.
        if (connection.user == kUserUnread)
            connection.user = peerUser(fd, m_diag);
        const bool anotherUser = connection.user >= 0 && !isOwnUser(connection.user);
        const qsizetype kept = anotherUser ? kSpareConnections : answersWaiting() + kSpareConnections;
        int& ofUser = m_notAskedOf[connection.user];
        if (ofUser >= kept) {
            m_connections.erase(fd);
            drop(fd);
            return;
        }
        ++ofUser;
        ++m_notAskedCount;
        m_deadlines.push_back({nowMs() + m_askWithinMs, fd, connection.serial});
        watch(fd, EPOLLIN | EPOLLRDHUP | EPOLLET);
    }

    // What the first bytes of a request say. A request of the engine's is
    // "GET /<key>/<path> HTTP/1.1", headers, an empty line; any other is
    // refused as soon as its bytes differ, the key by the table's word. A
    // request whole for a key answered is the engine's only when it comes
    // from the user the program runs as (the peer's user is read into
    // `user` once); anyone else's is refused and the answer stays.
    Verdict judge(int fd, qint64& user, std::shared_ptr<Answer>& answer, qsizetype& requestBytes)
    {
        const ssize_t got = ::recv(fd, m_request, sizeof m_request, MSG_PEEK | MSG_DONTWAIT);
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? Verdict::Nothing : Verdict::Refuse;
        if (got == 0)
            return Verdict::Refuse;
        const QByteArrayView seen(m_request, got);
        if (!kGet.startsWith(seen.first(std::min(seen.size(), kGet.size()))))
            return Verdict::Refuse;
        for (qsizetype i = kGet.size(); i < std::min(seen.size(), kKeyEnd); ++i)
            if (!isKeyCharacter(seen[i]))
                return Verdict::Refuse;
        if (seen.size() <= kKeyEnd)
            return Verdict::Wait;
        if (seen[kKeyEnd] != '/')
            return Verdict::Refuse;
        // Not copied: the bytes in place are looked up.
        const QByteArray key = QByteArray::fromRawData(m_request + kGet.size(), kKeyLength);
        const qsizetype end = seen.indexOf("\r\n\r\n");
        {
            const std::lock_guard lock(m_mutex);
            if (!m_answers.contains(key) && !m_kept.contains(key))
                return Verdict::Refuse;
        }
        if (end < 0)
            return seen.size() >= kMaxRequestBytes ? Verdict::Refuse : Verdict::Wait;
        // Looked up without the lock, which the window's thread takes too.
        if (user == kUserUnread)
            user = peerUser(fd, m_diag);
        if (!isOwnUser(user))
            return Verdict::Refuse;
        const std::lock_guard lock(m_mutex);
        const auto waiting = m_answers.find(key);
        const auto kept = waiting == m_answers.end() ? m_kept.find(key) : m_kept.end();
        // Gone meanwhile.
        if (waiting == m_answers.end() && kept == m_kept.end())
            return Verdict::Refuse;
        requestBytes = end + 4;
        if (kept != m_kept.end()) {
            answer = *kept;
        } else {
            answer = std::move(*waiting);
            m_answers.erase(waiting);
            if (answer->seekable)
                keep(key, answer);
            refilter();
        }
        answer->lastAsked = ++m_asked;
        return Verdict::Answer;
    }

    // With the lock held. A medium's answer stays for its page, which asks
    // for it again in parts as the medium plays and seeks.
    void keep(const QByteArray& key, const std::shared_ptr<Answer>& answer)
    {
        if (m_kept.size() >= kMediaKept) {
            auto oldest = m_kept.begin();
            for (auto each = m_kept.begin(); each != m_kept.end(); ++each)
                if ((*each)->lastAsked < (*oldest)->lastAsked)
                    oldest = each;
            m_kept.erase(oldest);
        }
        // The key judged lies in the request's buffer: the table keeps a copy.
        m_kept.insert(QByteArray(key.constData(), key.size()), answer);
    }

    void startAnswer(int fd, Connection& connection, std::shared_ptr<Answer> answer, qsizetype requestBytes)
    {
        // The request is read, so that closing sends the rest of the answer
        // rather than cutting it.
        const ssize_t read = ::recv(fd, m_request, size_t(requestBytes), MSG_DONTWAIT);
        const QByteArrayView request(m_request, std::max<ssize_t>(0, read));
        connection.asked = true;
        QByteArray status = "200 OK";
        QByteArray ranges;
        connection.from = 0;
        connection.count = answer->length;
        if (answer->seekable) {
            const ByteRange range = askedRange(request, answer->length);
            const QByteArray length = QByteArray::number(answer->length);
            ranges = "Accept-Ranges: bytes\r\n";
            if (range.ask == ByteRange::Ask::Part) {
                status = "206 Partial Content";
                connection.from = range.from;
                connection.count = range.count;
                ranges += "Content-Range: bytes " + QByteArray::number(range.from) + '-'
                    + QByteArray::number(range.from + range.count - 1) + '/' + length + "\r\n";
            } else if (range.ask == ByteRange::Ask::Unsatisfiable) {
                status = "416 Range Not Satisfiable";
                connection.count = 0;
                ranges += "Content-Range: bytes */" + length + "\r\n";
            }
        }
        connection.head = "HTTP/1.1 " + status + "\r\nContent-Type: " + answer->type
            + "\r\nContent-Length: " + QByteArray::number(connection.count) + "\r\n" + ranges
            + "X-Content-Type-Options: nosniff\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
        connection.answer = std::move(answer);
        QMetaObject::invokeMethod(m_relay, [relay = m_relay] { relay->madeRoom(); }, Qt::QueuedConnection);
        if (send(fd, connection))
            close(fd);
    }

    void serve(int fd, quint32 events)
    {
        Connection& connection = m_connections[fd];
        if (connection.asked) {
            if ((events & (EPOLLERR | EPOLLHUP)) || send(fd, connection))
                close(fd);
            return;
        }
        std::shared_ptr<Answer> answer;
        qsizetype requestBytes = 0;
        const Verdict verdict = judge(fd, connection.user, answer, requestBytes);
        if (verdict == Verdict::Answer) {
            notAskedGone(connection);
            epoll_event writable {};
            writable.events = EPOLLOUT | EPOLLET;
            writable.data.fd = fd;
            ::epoll_ctl(m_poll, EPOLL_CTL_MOD, fd, &writable);
            startAnswer(fd, connection, std::move(answer), requestBytes);
        } else if (verdict == Verdict::Refuse || (events & (EPOLLERR | EPOLLHUP | EPOLLRDHUP))) {
            close(fd);
        }
    }

    // Sends what the connection takes now; true once all is sent, or the
    // connection failed.
    bool send(int fd, Connection& connection)
    {
        while (!connection.head.isEmpty()) {
            const ssize_t sent = ::send(fd, connection.head.constData(), size_t(connection.head.size()),
                                        MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0)
                return errno != EAGAIN && errno != EWOULDBLOCK;
            connection.head.remove(0, sent);
        }
        const Answer& answer = *connection.answer;
        // A file that grows meanwhile is sent only as far as announced. The
        // file's own offset is never moved: a medium's parts may be sent
        // from it at once.
        while (connection.sent < connection.count) {
            const size_t chunk = size_t(std::min(kChunkBytes, connection.count - connection.sent));
            const qint64 at = connection.from + connection.sent;
            ssize_t sent;
            if (answer.file >= 0) {
                off_t from = answer.offset + at;
                sent = ::sendfile(fd, answer.file, &from, chunk);
            } else {
                sent = ::send(fd, answer.bytes.constData() + at, chunk, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            if (sent < 0)
                return errno != EAGAIN && errno != EWOULDBLOCK;
            // A file that shrank: the answer ends short.
            if (sent == 0)
                return true;
            connection.sent += sent;
        }
        return true;
    }

    // Refused: closed with its bytes unread, which resets the connection
    // at once, and no more is done for it.
    static void drop(int fd) { ::close(fd); }

    void notAskedGone(Connection& connection)
    {
        if (connection.asked)
            return;
        connection.asked = true;
        --m_notAskedOf[connection.user];
        if (m_notAskedOf[connection.user] == 0)
            m_notAskedOf.erase(connection.user);
        --m_notAskedCount;
    }

    void close(int fd)
    {
        notAskedGone(m_connections[fd]);
        m_connections.erase(fd);
        ::close(fd);
    }

    // Connections that have not asked in time go.
    void expire()
    {
        const qint64 now = nowMs();
        while (!m_deadlines.empty() && m_deadlines.front().at <= now) {
            const Deadline due = m_deadlines.front();
            m_deadlines.pop_front();
            const auto connection = m_connections.find(due.fd);
            if (connection != m_connections.end() && connection->second.serial == due.serial
                && !connection->second.asked)
                close(due.fd);
        }
    }

    struct Deadline {
        qint64 at;
        int fd;
        quint64 serial;
    };

    LocalFileRelay* m_relay;
    int m_askWithinMs;
    int m_listeners[kMediaServers + kOtherServers];
    quint16 m_ports[kMediaServers + kOtherServers] = {};
    int m_poll = -1;
    int m_wake = -1;
    int m_diag = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    qint64 m_resumeAt = 0;
    // Set on the server's thread, read by either under the lock.
    std::atomic<bool> m_filtered {false};
    qint64 m_filterUntil = 0;
    qint64 m_countedSince = 0;
    int m_refusals = 0;

    mutable std::mutex m_mutex;
    QHash<QByteArray, std::shared_ptr<Answer>> m_answers;
    QHash<QByteArray, std::shared_ptr<Answer>> m_kept;
    quint64 m_asked = 0;

    // The server thread's own.
    char m_request[kMaxRequestBytes];
    std::unordered_map<int, Connection> m_connections;
    std::unordered_map<qint64, int> m_notAskedOf;
    std::atomic<int> m_notAskedCount {0};
    std::deque<Deadline> m_deadlines;
    quint64 m_serial = 0;

};

namespace {

QByteArray keyOf(const QByteArray& path)
{
    const QByteArray key = path.mid(1, path.indexOf('/', 1) - 1);
    return isKey(key) ? key : QByteArray();
}

} // namespace

LocalFileRelay::LocalFileRelay(QObject* parent, int askWithinMs, int unaskedMs)
    : QObject(parent)
    , m_server(std::make_unique<Server>(this, askWithinMs))
    , m_unaskedMs(unaskedMs)
{
}

LocalFileRelay::~LocalFileRelay() = default;

QUrl LocalFileRelay::hand(std::unique_ptr<QIODevice> body, const QByteArray& type, const QString& file, Lane lane,
                          const QString& origin)
{
    const int index = lane == Lane::Media ? m_nextMedia++ % kMediaServers
                                          : kMediaServers + m_nextOther++ % kOtherServers;
    const quint16 port = m_server->port(index);
    if (port == 0 || !hasRoom())
        return QUrl();
    auto answer = std::make_shared<Server::Answer>();
    answer->type = type;
    answer->path = file;
    answer->seekable = lane == Lane::Media;
    answer->origin = origin;
    // The server's thread sends the bytes held, or the open file's from
    // where it stands, as far as its size now.
    auto* opened = qobject_cast<QFileDevice*>(body.get());
    if (opened && opened->handle() >= 0) {
        answer->file = ::fcntl(opened->handle(), F_DUPFD_CLOEXEC, 0);
        if (answer->file < 0)
            return QUrl();
        answer->offset = opened->pos();
        answer->length = std::max<qint64>(0, opened->size() - answer->offset);
    } else {
        auto* buffer = qobject_cast<QBuffer*>(body.get());
        answer->bytes = buffer ? buffer->data().mid(buffer->pos()) : body->readAll();
        answer->length = answer->bytes.size();
    }
    const QByteArray key = QUuid::createUuid().toByteArray(QUuid::Id128)
        + QUuid::createUuid().toByteArray(QUuid::Id128);
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QLatin1Char('/') + QString::fromLatin1(key) + file);
    m_server->put(key, std::move(answer));
    QTimer::singleShot(m_unaskedMs, this, [this, key] {
        if (m_server->remove(key))
            madeRoom();
    });
    return url;
}

bool LocalFileRelay::hasRoom() const
{
    return m_server->answersWaiting() < kAnswersKept;
}

int LocalFileRelay::connectionsNotAsked() const
{
    return m_server->notAsked();
}

bool LocalFileRelay::isOwnAddress(const QUrl& url) const
{
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1"))
        return false;
    for (int i = 0; i < kMediaServers + kOtherServers; ++i)
        if (m_server->port(i) != 0 && url.port() == m_server->port(i))
            return true;
    return false;
}

void LocalFileRelay::forgetMediaOf(const QString& origin)
{
    // Not from within the caller's own work: whoever waits for room hands
    // more.
    if (m_server->forgetMediaOf(origin))
        QMetaObject::invokeMethod(this, &LocalFileRelay::madeRoom, Qt::QueuedConnection);
}

bool LocalFileRelay::answers(const QUrl& url) const
{
    if (!isOwnAddress(url))
        return false;
    // The engine may encode the path otherwise than it was handed.
    const QByteArray key = keyOf(url.path(QUrl::FullyEncoded).toLatin1());
    const QString file = key.isEmpty() ? QString() : m_server->fileAnsweredAt(key);
    return !file.isEmpty() && fileNamedBy(url) == file;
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
        m_roomMade();
}

} // namespace localpages
