#pragma once
// Small stateless helpers on paths, files and texts shared by the shell,
// the editor and the tool windows. Paths use "/" as the separator.
#include "platform/Export.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

namespace tw {

// The path followed by "/" unless it already ends with one ("" gives "/").
TW_PLATFORM_EXPORT QString addslash(const QString& path);

// Two paths name the same file when these keys are equal: the canonical
// path, or for a file that is gone its canonical folder and its name.
TW_PLATFORM_EXPORT QString sameFileKey(const QString& path);

// True when the path names a normal file: not a folder, not a device, pipe
// or socket, and not hidden (a name starting with "."). When the last part
// holds the wildcards "*" or "?", true when any normal file of that folder
// matches it (case-sensitive).
TW_PLATFORM_EXPORT bool fileFound(const QString& path);

// False for the empty text and for a path ending with "/"; else fileFound.
TW_PLATFORM_EXPORT bool FileExists(const QString& path);

// The URL shellOpen hands to the desktop for a target: a web address
// ("scheme:..." or "www....") as it stands, anything else as a local file
// (relative paths against the current folder).
TW_PLATFORM_EXPORT QUrl shellOpenUrl(const QString& target);

// Opens a file with its registered program, or a web address in the
// browser, through the desktop's opener (xdg-open). Failures are not
// reported. An empty target does nothing.
TW_PLATFORM_EXPORT void shellOpen(const QString& target);

// Replaces the call that hands shellOpen's URL to the desktop (tests record
// the URL instead of opening anything). An empty function restores the
// desktop's opener. Answers the one in use before.
using UrlOpener = std::function<void(const QUrl&)>;
TW_PLATFORM_EXPORT UrlOpener setUrlOpener(UrlOpener opener);

// The part of the path after its last "/"; the whole text when it has none.
TW_PLATFORM_EXPORT QString fileTitle(const QVariant& path);

// Occurrences of pattern in text, overlapping ones included ("aa" occurs
// twice in "aaa"), compared case-sensitively. An empty pattern gives 0.
TW_PLATFORM_EXPORT qsizetype countOf(const QString& text, const QString& pattern);

// "" for a null or invalid value (a database field without a value), else
// the value as text.
TW_PLATFORM_EXPORT QString nullToEmpty(const QVariant& value);

// One part of a path, chosen by code:
//   "1" "DV"                   drive (always empty: there are no drive letters)
//   "2" "DR"  / "-2" "-DR"     folder, from the first "/" to the last / without it
//   "3" "DD"  / "-3" "-DD"     drive and folder / without the last "/"
//   "4" "BA"                   base: the name up to its first "."
//   "5" "EX"  / "-5" "-EX"     extension from the name's first "." / without it
//   "6" "BE"                   base and extension (the name)
//   "7" "DB"                   drive, folder and base (the path without its extension)
// Any other code (compared exactly) gives "". A path ending with "/" has no
// name, base or extension.
TW_PLATFORM_EXPORT QString parsePath(const QString& path, const QVariant& code);

// Why the folder's entries cannot be listed (no permission to read it, gone,
// no folder), as the system says it; empty when they can. A folder that
// only lets its entries be entered, not read, holds files all the same.
TW_PLATFORM_EXPORT QString folderListingFailure(const QString& folder);

// The canonical form of an absolute path (links resolved), or "" when the
// path does not exist or is relative.
TW_PLATFORM_EXPORT QString longPathName(const QString& path);

} // namespace tw
