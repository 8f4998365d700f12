#include "LocalPages.h"

#include "LocalFileRelay.h"
#include "LocalFileServer.h"
#include "LocalPageHosts.h"
#include "LocalPageRules.h"

#include "platform/PageSite.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>

using tw::PageSite;

namespace localpages {

namespace {

using Info = QWebEngineUrlRequestInfo;

QUrl at(const QUrl& url, const QString& host, const QString& path)
{
    QUrl shown;
    shown.setScheme(QString::fromLatin1(kScheme));
    shown.setHost(host);
    shown.setPath(path);
    shown.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
    shown.setFragment(url.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return shown;
}

// The origin a page shown from the file has of its own: its site's, else
// the file's.
QString pageHost(const QString& resolvedFile)
{
    const QString site = PageSite::siteFolder(resolvedFile);
    return PageSite::scriptMayRead(resolvedFile, site) ? siteHost(site) : fileHost(resolvedFile);
}

// Requests whose answer the page's script reads, or that run as the page.
bool isRead(Info::ResourceType type)
{
    switch (type) {
    case Info::ResourceTypeXhr:
    case Info::ResourceTypePing:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypePluginResource:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypeUnknown:
        return true;
    default:
        return false;
    }
}

// True when the file is content of the kind the request asks for, as it
// must be to come from outside the page's site: a script request takes a
// script, a style sheet request a style sheet, and so on; a frame shows a
// page, picture or media file.
bool ofItsKind(const QString& file, Info::ResourceType type)
{
    using Kind = PageSite::Kind;
    const Kind kind = PageSite::kindOf(file);
    switch (type) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeObject:
        return PageSite::mayShowFromOutside(file);
    case Info::ResourceTypeScript:
        return kind == Kind::Script || kind == Kind::Module;
    case Info::ResourceTypeStylesheet:
        return kind == Kind::StyleSheet;
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFavicon:
        return kind == Kind::Picture;
    case Info::ResourceTypeFontResource:
        return kind == Kind::Font;
    case Info::ResourceTypeMedia:
        // A track's cues are text the page's script reads: one comes only
        // from the page's own site.
        return kind == Kind::Media;
    default:
        return false;
    }
}

// Where a page's request for the file is answered; empty when it is
// refused. Its own site's files are answered at its origin. From outside
// its site a page only shows web content of the kind it asks for, at an
// origin of the file's, where a request that reads across origins fails
// (the scheme allows no CORS): a frame at the file's own, anything else at its shown origin; a font, which
// the engine asks for in that mode, comes at the page's own origin, as its
// bytes never reach a script. A page that leaves for another takes that
// page's own origin.
QString answeringHost(const QString& file, Info::ResourceType type, const QUrl& initiator)
{
    if (pathHiddenFrom(file, initiator))
        return QString();
    const QString site = isScheme(initiator, kScheme) ? siteOf(initiator.host()) : QString();
    if (!site.isEmpty() && PageSite::scriptMayRead(file, site))
        return siteHost(site);
    const bool ownSite = !site.isEmpty() && PageSite::liesWithin(file, site);
    if ((!ownSite && !ofItsKind(file, type)) || isRead(type))
        return QString();
    if (type == Info::ResourceTypeMainFrame)
        return pageHost(file);
    if (type == Info::ResourceTypeFontResource && !site.isEmpty())
        return siteHost(site);
    if (type == Info::ResourceTypeSubFrame || type == Info::ResourceTypeObject)
        return fileHost(file);
    return shownHost(file);
}

LocalFileRelay*& installedRelay()
{
    static LocalFileRelay* relay = nullptr;
    return relay;
}

OutsideSiteListener& outsideSiteListener()
{
    static OutsideSiteListener listener;
    return listener;
}

// Files outside their site that pages of an origin were let have, as
// content of their kind; the engine may still refuse them for want of CORS,
// and only such a file can be told so. Bounded: a page that asks for more
// starts the list again.
constexpr qsizetype kPassedOutsideKept = 1024;

QHash<QString, QSet<QString>>& passedOutside()
{
    static QHash<QString, QSet<QString>> passed;
    return passed;
}

// Tells the listener when a site's page asks in vain for a file outside its
// site (never one hidden from it), and keeps what it was let have.
void noteOutsideSite(const QString& file, Info::ResourceType type, const QUrl& initiator, bool refused)
{
    const QString site = isScheme(initiator, kScheme) ? siteOf(initiator.host()) : QString();
    if (site.isEmpty() || PageSite::liesWithin(file, site) || pathHiddenFrom(file, initiator))
        return;
    const bool module = type == Info::ResourceTypeScript && PageSite::kindOf(file) == PageSite::Kind::Module;
    if ((refused || module) && outsideSiteListener())
        outsideSiteListener()(initiator, file);
    if (!refused) {
        QSet<QString>& passed = passedOutside()[initiator.host()];
        if (passed.size() >= kPassedOutsideKept)
            passed.clear();
        passed.insert(file);
    }
}

// The origins of frames that asked for media, each with the origins of the
// pages shown around them: a frame's media go with the last of those pages.
QHash<QString, QSet<QString>>& mediaFramedBy()
{
    static QHash<QString, QSet<QString>> framed;
    return framed;
}

void noteMediaFramed(const QUrl& initiator, const QUrl& page)
{
    if (isScheme(page, kScheme) && initiator.host() != page.host())
        mediaFramedBy()[initiator.host()].insert(page.host());
}

class LocalPageGuard final : public QWebEngineUrlRequestInterceptor {
public:
    LocalPageGuard(const LocalFileRelay* relay, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_relay(relay)
    {
    }

    void interceptRequest(Info& info) override
    {
        const QUrl url = info.requestUrl();
        // What the relay answers for the engine passes; any other address of
        // the relay's (one a style sheet resolved against its own) names a
        // file, and is judged as the page's request for it.
        if (m_relay->answers(url))
            return;
        const QString relayedFile = m_relay->fileNamedBy(url);
        const bool isFile = isScheme(url, "file") || !relayedFile.isEmpty();
        if (!isFile && !isScheme(url, kScheme))
            return;
        const auto type = info.resourceType();
        const QUrl initiator = info.initiator();
        const QString path = !relayedFile.isEmpty() ? QDir::cleanPath(relayedFile)
            : isFile                                ? QDir::cleanPath(url.toLocalFile())
                                                    : pathOf(url);
        // What the program showed (or its pages' history holds) it may show
        // again, whoever asks.
        if (type == Info::ResourceTypeMainFrame && !isFile && isOwnLoad(url.host(), path))
            return;
        // Only local pages reach local files. Any other navigation is a
        // page's, even when the frame that asked has no origin to tell (a
        // sandboxed one): judged as a page of no site.
        if ((!initiator.isEmpty() && !isScheme(initiator, kScheme))
            || (initiator.isEmpty() && type != Info::ResourceTypeMainFrame)) {
            info.block(true);
            return;
        }
        // A page never reaches file: itself: its file: addresses are judged
        // and answered as the scheme's. A navigation the program did not ask
        // for with no initiator told (a sandboxed frame's) is a page of no
        // site's: no dot-name anywhere on its path.
        const QString file = PageSite::resolved(path);
        const bool hiddenFromAnyPage = initiator.isEmpty() && PageSite::hiddenFrom(file, QStringLiteral("/"));
        const QString host =
            file.isEmpty() || hiddenFromAnyPage ? QString() : answeringHost(file, type, initiator);
        if (!file.isEmpty() && !hiddenFromAnyPage)
            noteOutsideSite(file, type, initiator, host.isEmpty());
        if (host.isEmpty()) {
            info.block(true);
            return;
        }
        // Where the page went, the history may take it back.
        if (type == Info::ResourceTypeMainFrame)
            noteOwnLoad(host, path);
        if (type == Info::ResourceTypeMedia)
            noteMediaFramed(initiator, info.firstPartyUrl());
        if (isFile || url.host() != host)
            info.redirect(at(url, host, path));
    }

private:
    const LocalFileRelay* m_relay;
};

} // namespace

void registerScheme()
{
    // No CORS: a request of another origin that would read the answer fails.
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void install(QWebEngineProfile* profile)
{
    auto* server = new LocalFileServer(profile);
    profile->installUrlSchemeHandler(kScheme, server);
    profile->setUrlRequestInterceptor(new LocalPageGuard(server->relay(), profile));
    installedRelay() = server->relay();
}

void setShownPages(const QList<QUrl>& addresses)
{
    static QSet<QString> shown;
    QSet<QString> now;
    for (const QUrl& address : addresses)
        if (isScheme(address, kScheme))
            now.insert(address.host());
    LocalFileRelay* relay = installedRelay();
    if (relay)
        for (const QString& gone : shown - now)
            relay->forgetMediaOf(gone);
    auto& framed = mediaFramedBy();
    for (auto frame = framed.begin(); frame != framed.end();) {
        if (frame->intersects(now)) {
            ++frame;
            continue;
        }
        if (relay && !now.contains(frame.key()))
            relay->forgetMediaOf(frame.key());
        frame = framed.erase(frame);
    }
    passedOutside().removeIf([&now, &framed](const auto& passed) {
        return !now.contains(passed.key()) && !framed.contains(passed.key());
    });
    shown = std::move(now);
}

QUrl shownUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return url;
    const QString path = QDir::cleanPath(url.toLocalFile());
    const QString file = PageSite::resolved(path);
    const QString host = file.isEmpty() ? fileHost(path) : pageHost(file);
    noteOwnLoad(host, path);
    return at(url, host, path);
}

void setOutsideSiteListener(OutsideSiteListener listener)
{
    outsideSiteListener() = std::move(listener);
}

QString refusedForCors(const QString& message)
{
    // "Access to script at '<address>' (redirected from ...) from origin
    // '<origin>' has been blocked by CORS policy: ..."
    if (!message.startsWith(QLatin1String("Access to ")) || !message.contains(QLatin1String("blocked by CORS policy")))
        return QString();
    const auto quoted = [&message](QLatin1String before) {
        const qsizetype start = message.indexOf(before);
        const qsizetype end = start < 0 ? -1 : message.indexOf(QLatin1Char('\''), start + before.size());
        return end < 0 ? QString() : message.mid(start + before.size(), end - start - before.size());
    };
    const QUrl address(quoted(QLatin1String(" at '")));
    const QUrl origin(quoted(QLatin1String(" from origin '")));
    if (!isScheme(address, kScheme) || !isScheme(origin, kScheme))
        return QString();
    // A page's script may write such a message itself: only a file its
    // origin was let have from outside its site is told.
    const QString file = PageSite::resolved(pathOf(address));
    const auto passed = passedOutside().constFind(origin.host());
    return passed != passedOutside().cend() && passed->contains(file) ? file : QString();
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
