#pragma once
// Local files are shown through a scheme of the program's own, never as
// file: pages. A file's address there is "twpage://<host>/<its path>", the
// host standing for the file's site folder when a page of that site may read
// it (so every page and readable file of one site shares an origin, and a
// frame set of one site scripts its frames), else for the file alone. What a
// page's script may read is then what the engine lets one origin read of
// another: its own site's files, and of the web what CORS allows. Pictures,
// style sheets, scripts, fonts, frames and media from anywhere still show.
#include <QUrl>

class QWebEngineProfile;

namespace localpages {

// Registers the scheme; before the engine starts.
void registerScheme();
// Serves the scheme in the profile and guards every request of its pages.
void install(QWebEngineProfile* profile);

// The address a file is shown at (other addresses as they are).
QUrl shownUrl(const QUrl& url);
// The file an address of the scheme shows (other addresses as they are).
QUrl fileUrl(const QUrl& url);

} // namespace localpages
