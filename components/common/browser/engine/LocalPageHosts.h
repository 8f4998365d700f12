#pragma once
// The origins local files are shown at. A site folder's pages and the files
// they may read share the site's origin ("s" and a hash of the folder); any
// other file is shown at an origin of its own ("f" and a hash of its path),
// which no page shares. The sites in use are remembered, a bounded number of
// them, so that a page's requests are judged by its site folder; and so are
// the addresses the program itself loaded, which alone pass as its own.
#include <QString>
#include <QUrl>

namespace localpages {

// The origin of a file shown alone (a resolved path).
QString fileHost(const QString& resolvedFile);
// The origin at which a page of another origin shows the file as a
// picture, style sheet, script or media; its answer is relayed as another
// web origin's (LocalFileRelay), which the engine keeps from the page's
// script, as it does not keep this scheme's answers.
QString shownHost(const QString& resolvedFile);
// The origin of a site folder's pages, remembered as in use.
QString siteHost(const QString& siteFolder);
// The site folder a page's origin stands for; empty for a file's own origin
// or an origin not in use (its page is judged as no site's).
QString siteOf(const QString& host);

// The program asked to show the path at the host (or a page of it went
// there and the program may take it back to it through the history).
void noteOwnLoad(const QString& host, const QString& path);
bool isOwnLoad(const QString& host, const QString& path);

} // namespace localpages
