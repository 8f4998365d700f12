#include "LocalFileServer.h"

#include "LocalFileRelay.h"
#include "LocalPageHosts.h"
#include "LocalPageRules.h"
#include "PageCharset.h"

#include "platform/OpenFiles.h"
#include "platform/PageSite.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QTimer>
#include <QWebEngineUrlRequestJob>

using tw::PageSite;

namespace localpages {

namespace {

// Pictures and media can be large; such a file is handed to the engine,
// which reads it as it needs.
constexpr qint64 kMaxServedBytes = qint64(2) * 1024 * 1024 * 1024;
// Files up to this size are read at once and closed.
constexpr qint64 kMaxBytesInMemory = 4 * 1024 * 1024;
// Requests answered at once, over all pages (each holds at most one open
// file, and the engine's own handles for the answer); the rest wait.
constexpr int kMaxAnswering = 16;

QByteArray mimeType(const QString& file, QIODevice* opened)
{
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFileNameAndData(file, opened);
    opened->reset();
    const QString name = type.name();
    if (name == QLatin1String("application/x-extension-html"))
        return QByteArrayLiteral("text/html");
    // Text of other kinds shows as text, as a browser shows it.
    if (!name.startsWith(QLatin1String("text/")) && type.inherits(QStringLiteral("text/plain"))
        && name != QLatin1String("application/javascript") && name != QLatin1String("application/json")
        && !name.contains(QLatin1String("xml")))
        return QByteArrayLiteral("text/plain");
    return name.toLatin1();
}

// Text is answered with the charset it is read in.
QByteArray contentType(const QString& file, QIODevice* opened)
{
    const QByteArray type = mimeType(file, opened);
    const QByteArray charset = answerCharset(type, opened);
    return charset.isEmpty() ? type : type + "; charset=" + charset;
}

// True when the host is an origin the file may be answered at: its own, or
// that of a site whose pages read it (or use it as a font).
bool answeredAt(const QString& host, const QString& file, const QUrl& initiator)
{
    if (pathHiddenFrom(file, initiator))
        return false;
    if (host == fileHost(file) || host == shownHost(file))
        return true;
    const QString site = siteOf(host);
    return !site.isEmpty() && (PageSite::scriptMayRead(file, site) || PageSite::isFont(file));
}

} // namespace

LocalFileServer::LocalFileServer(QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_relay(new LocalFileRelay(this))
{
    m_relay->setRoomMade([this] {
        while (m_relay->hasRoom() && !m_waitingForRelay.isEmpty())
            if (const QPointer<QWebEngineUrlRequestJob> job = m_waitingForRelay.takeFirst())
                requestStarted(job);
    });
}

void LocalFileServer::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (m_answering >= kMaxAnswering) {
        holdBack(job, m_waiting);
        return;
    }
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString file = PageSite::resolved(pathOf(url));
    if (file.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (!answeredAt(url.host(), file, job->initiator())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Shown to a page of another origin, it goes through the relay, which
    // keeps only so many answers waiting to be asked for.
    if (url.host() == shownHost(file) && !m_relay->hasRoom()) {
        holdBack(job, m_waitingForRelay);
        return;
    }
    // The path judged has no link on it; opened without following any, the
    // file opened is the file judged, whatever is swapped in meanwhile.
    tw::OpenedFile opened = tw::RegularFile::openWithoutLinks(file, kMaxServedBytes);
    if (!opened) {
        job->fail(opened.refusal == tw::FileRefusal::Missing ? QWebEngineUrlRequestJob::UrlNotFound
                                                             : QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // A medium shown to a page of another origin stays open while the page
    // plays it (the relay keeps it): it is never held in memory.
    const bool relayedMedium =
        url.host() == shownHost(file) && PageSite::kindOf(file) == PageSite::Kind::Media;
    if (opened.size <= kMaxBytesInMemory && !relayedMedium) {
        const std::optional<QByteArray> bytes = tw::RegularFile::readOpened(opened, kMaxBytesInMemory);
        opened.file.reset();
        if (!bytes) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(*bytes);
        buffer->open(QIODevice::ReadOnly);
        answer(job, file, std::move(buffer));
        return;
    }
    answer(job, file, std::move(opened.file));
}

void LocalFileServer::holdBack(QWebEngineUrlRequestJob* job, QList<QPointer<QWebEngineUrlRequestJob>>& queue)
{
    // A request waiting holds descriptors of the engine's own; with the
    // table nearly full it fails at once, as at a busy server, so that the
    // engine lets go and the program keeps room for its own work.
    if (tw::descriptorsRunLow()) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // Judged when its turn comes.
    queue.append(job);
}

void LocalFileServer::answer(QWebEngineUrlRequestJob* job, const QString& file, std::unique_ptr<QIODevice> device)
{
    const QByteArray type = contentType(file, device.get());
    // Shown to a page of another origin: the engine keeps the bytes from
    // the page's script only as another web origin's.
    if (job->requestUrl().host() == shownHost(file)) {
        const auto lane = PageSite::kindOf(file) == PageSite::Kind::Media ? LocalFileRelay::Lane::Media
                                                                          : LocalFileRelay::Lane::Other;
        const QUrl relayed = m_relay->hand(std::move(device), type, file, lane, job->initiator().host());
        if (relayed.isEmpty())
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
        else
            job->redirect(relayed);
        return;
    }
    QIODevice* body = device.release();
    body->setParent(job);
    answer(job, type, body);
}

void LocalFileServer::answer(QWebEngineUrlRequestJob* job, const QByteArray& type, QIODevice* device)
{
    ++m_answering;
    connect(job, &QObject::destroyed, this, &LocalFileServer::answered);
    job->reply(type, device);
}

void LocalFileServer::answered()
{
    --m_answering;
    // Not from within the ending job's deletion.
    QTimer::singleShot(0, this, [this] {
        while (m_answering < kMaxAnswering && !m_waiting.isEmpty())
            if (const QPointer<QWebEngineUrlRequestJob> job = m_waiting.takeFirst())
                requestStarted(job);
    });
}

} // namespace localpages
