#pragma once
// One running instance per user. The first start listens on a local socket
// in a folder of the user's own; a later start sends its command line there
// and ends. Both sides talk only to a peer of the same user. A message is a
// 32-bit big-endian byte count followed by that many bytes, at most
// kMaxHandOverBytes: each argument as the file system's bytes, ended by a
// zero byte (none for an empty command line); anything else is dropped.
#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

class QSocketNotifier;

namespace tw {

class LocalListener;

inline constexpr qint64 kMaxHandOverBytes = 64 * 1024;
// How long a connection may take to deliver its message, and how long a
// second start waits for the running instance.
inline constexpr int kHandOverTimeoutMs = 3000;
// Connections read at the same time; later ones wait to be accepted.
inline constexpr int kMaxOpenHandOvers = 64;

// The socket path: the name of the instance lock,
// "TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX", in the user's runtime folder
// or, when that is unset or not private (owner, mode 0700, no link), in
// Tarnwick/ under the user's cache folder, made 0700. Empty when neither is
// private: that start neither hands over nor listens.
QString instanceSocketName();

// True when the process at the other end of the connected socket runs as
// this user.
bool peerIsThisUser(qintptr socketDescriptor);

// One framed message.
QByteArray frameArguments(const QByteArrayList& arguments);
// The arguments a message's bytes after its count hold; none when they are
// not a list of zero-ended arguments.
std::optional<QByteArrayList> argumentsOfMessage(QByteArrayView message);

// The second start's side: true when a running instance took the
// arguments; false when none listens at name or another user's process does
// (it is told nothing).
bool sendArguments(const QString& name, const QByteArrayList& arguments, int timeoutMs = kHandOverTimeoutMs);

// The first start's side.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    // Listens at name, reachable by this user only. A socket file left by an
    // instance that has ended, or one where another user listens, is
    // replaced; false when another instance answers there (or listening
    // fails). Connections from other users are cut at once.
    bool listen(const QString& name);
    QString serverName() const;

signals:
    // A whole message arrived (no arguments for an empty command line).
    void argumentsReceived(const QByteArrayList& arguments);

private:
    struct HandOver {
        QSocketNotifier* notifier = nullptr;
        QByteArray buffer;
    };
    void accept();
    void readFrom(int fd);
    void drop(int fd);

    LocalListener* m_listener = nullptr;
    // Open connections by descriptor.
    QHash<int, HandOver> m_open;
};

} // namespace tw
