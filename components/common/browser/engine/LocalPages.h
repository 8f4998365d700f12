#pragma once
// Local files are shown through a scheme of the program's own, never as
// file: pages, and a page's requests never reach file: themselves. A file's
// address there is "twpage://<host>/<its path>", the host standing for the
// site folder of the page (so a site's pages and the files they read share
// an origin, and a frame set of one site scripts its frames), else for the
// file alone (LocalPageHosts). The guard of requests judges each by the page
// that asks; the server answers a file only at an origin it belongs to. A
// page's script reads its own site's files and of the web what CORS allows;
// from outside its site it only shows web content.
#include <QList>
#include <QUrl>

#include <functional>

class QWebEngineProfile;

namespace localpages {

// Registers the scheme; before the engine starts.
void registerScheme();
// Serves the scheme in the profile and guards every request of its pages.
void install(QWebEngineProfile* profile);

// The address a file is shown at (other addresses as they are); the
// program's own loads go through here, and only they (and the history their
// pages make) pass as the program's.
QUrl shownUrl(const QUrl& url);
// The file an address of the scheme shows (other addresses as they are).
QUrl fileUrl(const QUrl& url);

// The addresses of the pages shown, as the engine has them, whenever one
// changes or goes: what was kept for the pages of an origin no longer shown
// (their media, and those of the frames they showed) goes.
void setShownPages(const QList<QUrl>& addresses);

// Told of each request of a site's page (the page's origin) for a file
// outside its site that the page cannot use: refused, or a module, which
// the engine takes from no other origin.
using OutsideSiteListener = std::function<void(const QUrl& pageOrigin, const QString& file)>;
void setOutsideSiteListener(OutsideSiteListener listener);

// The file a message of the engine's says it kept from a page for want of
// CORS (a module script, a `crossorigin` medium or picture asked for from
// outside the page's site, which the guard let through as of its kind);
// empty for any other message.
QString refusedForCors(const QString& message);

} // namespace localpages
