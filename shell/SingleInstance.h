#pragma once
// One running instance per user. The first start listens on a local socket
// in the user's runtime folder; a later start sends its command line there
// and ends. A message is a 32-bit big-endian byte count followed by that many
// bytes of UTF-8 text (none for an empty command line), at most
// kMaxHandOverBytes; anything else is dropped.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace tw {

inline constexpr qint64 kMaxHandOverBytes = 64 * 1024;
// How long a connection may take to deliver its message, and how long a
// second start waits for the running instance.
inline constexpr int kHandOverTimeoutMs = 3000;

// The socket path: the user's runtime folder (mode 0700) and the name of the
// instance lock, "TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX".
QString instanceSocketName();

// One framed message.
QByteArray frameCommandLine(const QString& commandLine);

// The second start's side: true when a running instance took the command
// line; false when none listens at name.
bool sendCommandLine(const QString& name, const QString& commandLine, int timeoutMs = kHandOverTimeoutMs);

// The first start's side.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    // Listens at name, reachable by this user only. A socket file left by an
    // instance that has ended is replaced; false when another instance
    // answers there (or listening fails).
    bool listen(const QString& name);
    QString serverName() const;

signals:
    // A whole message arrived (an empty text for an empty command line).
    void commandLineReceived(const QString& commandLine);

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_buffers;
};

// What the running instance does with a handed-over command line: while it
// is starting up the text waits (flushHandOvers runs it at the end of
// start-up); otherwise it is parsed as its own command line, the file it
// names is opened, and the main window is restored and raised.
void receiveHandOver(const QString& commandLine);
void flushHandOvers();
// The texts waiting for start-up to end.
QStringList pendingHandOvers();

} // namespace tw
