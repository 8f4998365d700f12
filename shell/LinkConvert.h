#pragma once
// Turning file paths into link text for the documents, and splitting paths.
#include <QString>

namespace tw {

// The link text for a file path under the link options of the moment
// (optionsStore().options(): convertMode, convertSlash, addFile; workFolders().htmlFolder):
//   mode 2: a path that begins with htmlFolder loses that beginning (letter
//           case counts; a folder reached through a link still counts as the
//           same folder);
//   mode 1: the file name alone;
//   any other mode: the whole path.
// Then "\" becomes "/" when convertSlash is set, the text is percent-encoded
// ("/" kept), and "file://" in the tag case of the moment goes in front when
// addFile is set. `path` is changed to the same text.
QString pathToLink(QString& path);

// Every "\" replaced by "/"; `text` is changed too.
QString slashPath(QString& text);

// The path up to and including its last "/" or "\"; "" when it has none.
QString pathFolder(const QString& path);
// The part after the last "/" or "\"; the whole path when it has none.
QString pathFileName(const QString& path);

} // namespace tw
