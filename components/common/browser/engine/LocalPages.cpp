#include "LocalPages.h"

#include "platform/PageSite.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

using tw::PageSite;

namespace localpages {

namespace {

const QByteArray kScheme = QByteArrayLiteral("twpage");
// Pictures and media can be large; the file is handed to the engine, which
// reads it as it needs.
constexpr qint64 kMaxServedBytes = qint64(2) * 1024 * 1024 * 1024;

bool isScheme(const QUrl& url, const QByteArray& scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

// The folder each origin stands for: the site folder, or the folder of the
// file that has an origin of its own.
QHash<QString, QString>& hostFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

QString hostFor(char kind, const QString& key, const QString& folder)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString host = QLatin1Char(kind) + QString::fromLatin1(hash);
    hostFolders().insert(host, folder);
    return host;
}

// The origin a file belongs to: its site's when a page of the site may read
// it, else one of its own that no other file shares.
QString naturalHost(const QString& path)
{
    const QString file = PageSite::resolved(path);
    if (file.isEmpty())
        return hostFor('f', QDir::cleanPath(path), QFileInfo(path).path());
    const QString site = PageSite::siteFolder(file);
    return PageSite::scriptMayRead(file, site) ? hostFor('s', site, site)
                                               : hostFor('f', file, QFileInfo(file).path());
}

// True when a page at the origin may not even show the file: one on the
// way to a dot-file or through a dot-folder, from the page's folder.
bool hiddenFromPage(const QString& path, const QUrl& initiator)
{
    const QString file = PageSite::resolved(path);
    const auto folder = hostFolders().constFind(initiator.host());
    return !file.isEmpty() && folder != hostFolders().cend() && PageSite::hiddenFrom(file, *folder);
}

QUrl withHost(const QUrl& url, const QString& path)
{
    QUrl shown;
    shown.setScheme(QString::fromLatin1(kScheme));
    shown.setHost(naturalHost(path));
    shown.setPath(path);
    shown.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    shown.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return shown;
}

QString pathOf(const QUrl& url)
{
    return QDir::cleanPath(url.path(QUrl::FullyDecoded));
}

bool isNavigation(QWebEngineUrlRequestInfo::ResourceType type)
{
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame
        || type == QWebEngineUrlRequestInfo::ResourceTypeObject;
}

// Requests whose answer the page's script reads.
bool isRead(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
    case QWebEngineUrlRequestInfo::ResourceTypePing:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
    case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
    case QWebEngineUrlRequestInfo::ResourceTypeUnknown:
        return true;
    default:
        return false;
    }
}

class LocalPageGuard final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const auto type = info.resourceType();
        if (isScheme(url, "file")) {
            // A file is never shown as a file: page, which could read others;
            // a picture, style sheet, script or media file that the page's
            // site may not read shows as file: content, which the engine
            // keeps from the page's script as another origin's.
            const QString path = QDir::cleanPath(url.toLocalFile());
            const QUrl initiator = info.initiator();
            if (isRead(type) || hiddenFromPage(path, initiator) || !(initiator.isEmpty() || isScheme(initiator, kScheme)))
                info.block(true);
            else if (isNavigation(type) || naturalHost(path) == initiator.host())
                info.redirect(shownUrl(url));
            else
                info.block(!tw::RegularFile::isReadable(PageSite::resolved(path), kMaxServedBytes));
            return;
        }
        if (!isScheme(url, kScheme))
            return;
        // Only the program and its own local pages reach local files.
        const QUrl initiator = info.initiator();
        const bool fromLocalPage = isScheme(initiator, kScheme);
        if (!fromLocalPage && !(initiator.isEmpty() && type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)) {
            info.block(true);
            return;
        }
        const QString path = pathOf(url);
        if (hiddenFromPage(path, initiator)) {
            info.block(true);
            return;
        }
        const QString natural = naturalHost(path);
        if (isRead(type)) {
            // Only what the page's own site may read, at the page's origin.
            info.block(url.host() != natural || initiator.host() != natural);
            return;
        }
        // A frame or object shows its file at the file's own origin; other
        // requests are sent there by the server's answer (see below).
        if (isNavigation(type) && url.host() != natural)
            info.redirect(withHost(url, path));
    }
};

class LocalFileServer final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        if (job->requestMethod() != QByteArrayLiteral("GET")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QString path = pathOf(url);
        const QString file = PageSite::resolved(path);
        if (hiddenFromPage(path, job->initiator())) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (file.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // A file is served at its own origin only (fonts at any, as a font's
        // bytes never reach a script). Asked for at another, the answer sends
        // the page to its file: address: the page shows it, but its script
        // cannot read it (pixels, rules, cues), as the engine treats only
        // file: content so, not another origin of this scheme.
        if (url.host() != naturalHost(path) && !PageSite::isFont(file)) {
            job->redirect(QUrl::fromLocalFile(path));
            return;
        }
        tw::OpenedFile opened = tw::RegularFile::open(file, kMaxServedBytes);
        if (!opened) {
            job->fail(opened.refusal == tw::FileRefusal::Missing ? QWebEngineUrlRequestJob::UrlNotFound
                                                                 : QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile* device = opened.file.release();
        device->setParent(job);
        job->reply(contentType(file), device);
    }

private:
    static QByteArray contentType(const QString& file)
    {
        static const QMimeDatabase mimes;
        const QMimeType type = mimes.mimeTypeForFile(file);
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
};

} // namespace

void registerScheme()
{
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void install(QWebEngineProfile* profile)
{
    profile->installUrlSchemeHandler(kScheme, new LocalFileServer(profile));
    profile->setUrlRequestInterceptor(new LocalPageGuard(profile));
}

QUrl shownUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return url;
    return withHost(url, QDir::cleanPath(url.toLocalFile()));
}

QUrl fileUrl(const QUrl& url)
{
    if (!isScheme(url, kScheme))
        return url;
    QUrl file = QUrl::fromLocalFile(pathOf(url));
    file.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    file.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return file;
}

} // namespace localpages
