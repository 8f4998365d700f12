#pragma once
// The two import commands: a rich-text file through the import component, or
// a plain-text file, each turned into a new HTML document captioned with the
// source's path and the extension ".htm", so that Save writes the page beside
// the source (asking first when a file is there already).
#include <QString>

namespace tw {

// The page around a converted fragment, lines ending in CR LF; the skeleton
// in the tag case of the moment, the base name and the fragment as given.
QString importedPage(const QString& baseName, const QString& fragment);

// A plain text as HTML: "&", "<" and ">" escaped, each TAB five "&nbsp;",
// each line followed by the line-break tag and CR LF. An empty text gives
// one line holding the tag alone.
QString textAsHtml(const QString& text);

// The commands: a file dialog, then the new document. A cancelled dialog, a
// source that cannot be read, a missing component and the open-document
// limit make nothing.
void importRTF();
void importText();

} // namespace tw
