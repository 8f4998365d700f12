#pragma once
// Answers the local pages' scheme: a file at an origin it belongs to, opened
// as the path names it (no link swapped in on the way) and judged as opened;
// a file shown to a page of another origin is relayed (LocalFileRelay).
// Small files are answered from memory; only a few requests are answered at
// once (so a page holds only a few of the program's open files), the rest
// waiting their turn, as do files for the relay while it holds its most.
#include <QList>
#include <QPointer>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

class QIODevice;
class QWebEngineUrlRequestJob;

namespace localpages {

class LocalFileRelay;

class LocalFileServer final : public QWebEngineUrlSchemeHandler {
public:
    explicit LocalFileServer(QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;
    // The relay of the server's answers to pages of other origins.
    LocalFileRelay* relay() const { return m_relay; }

private:
    // Answers the job with the file's opened bytes.
    void answer(QWebEngineUrlRequestJob* job, const QString& file, std::unique_ptr<QIODevice> device);
    void answer(QWebEngineUrlRequestJob* job, const QByteArray& type, QIODevice* device);
    void answered();
    // Keeps the job for later, or fails it when descriptors run low.
    void holdBack(QWebEngineUrlRequestJob* job, QList<QPointer<QWebEngineUrlRequestJob>>& queue);

    LocalFileRelay* m_relay;
    int m_answering = 0;
    QList<QPointer<QWebEngineUrlRequestJob>> m_waiting;
    QList<QPointer<QWebEngineUrlRequestJob>> m_waitingForRelay;
};

} // namespace localpages
