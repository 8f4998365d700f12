#pragma once
// Unix-domain stream sockets on bare file descriptors. The instance hand-over
// needs nothing more, and this keeps Qt Network and the Kerberos libraries it
// pulls in out of every start.
#include "platform/Export.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace tw {

// A connection to the socket at path, or -1 (nobody listens, the path is too
// long, or it took longer than timeoutMs). The descriptor is non-blocking;
// the caller closes it with closeLocalSocket.
TW_PLATFORM_EXPORT int connectLocalSocket(const QString& path, int timeoutMs);
// Writes all of data within timeoutMs; false when the peer went away or time ran out.
TW_PLATFORM_EXPORT bool writeLocalSocket(int fd, const QByteArray& data, int timeoutMs);
// True once there is something to read (or the peer has closed) within timeoutMs.
TW_PLATFORM_EXPORT bool waitLocalSocketReadable(int fd, int timeoutMs);
TW_PLATFORM_EXPORT void closeLocalSocket(int fd);

// Listens at a path; connections arrive as non-blocking descriptors.
class TW_PLATFORM_EXPORT LocalListener : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    // Closes the socket and removes its file.
    ~LocalListener() override;

    // Makes the socket file (mode 0600: this user only) and listens. A file
    // already there makes this fail; the caller decides whether to remove it.
    bool listen(const QString& path);
    QString path() const { return m_path; }

    // The next waiting connection, or -1 when none waits.
    int takeConnection();
    // While paused, waiting connections stay queued in the socket.
    void setPaused(bool paused);

signals:
    void connectionWaiting();

private:
    int m_fd = -1;
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tw
