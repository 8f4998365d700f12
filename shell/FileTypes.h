#pragma once
// The file-type list: which kinds of files the file dialogs offer and the
// side bar lists. Each entry of globals().fileTypes is one text, a
// description, "|", then ";"-separated wildcard patterns
// ("Web Documents (*.htm;*.html)|*.htm;*.html"); an entry without "|" is
// all patterns. The list is kept in filetypes.dat, one entry per line.
#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tw {

inline constexpr QLatin1StringView kFileTypesFileName{"filetypes.dat"};
inline constexpr QLatin1StringView kFileTypesMissingMessage{
    "That the filetypes.dat file was not found!, Using defaults"};

// The eighteen built-in entries, in order (also the options dialog's Default).
QStringList defaultFileTypes();

// The per-user filetypes.dat, seeded from the program folder's copy the
// first time it is asked for.
QString fileTypesPath();

enum class FileTypesStatus {
    Loaded,
    Missing,  // no normal file at the path
    Damaged,  // unreadable, no entry with any text, over 1 MiB, or a line
              // holding a control character other than tab
};

// The entries of a file's text: lines end at CR LF, CR or LF; an empty line
// is an empty entry; a line break at the very end adds no entry.
QStringList splitFileTypeLines(QStringView text);

// Fills globals().fileTypes from the file at path (and rebuilds
// htmlFilePattern). Anything but Loaded leaves the default list in place.
FileTypesStatus loadFileTypes(const QString& path);

// Start-up: loads fileTypesPath(); a missing or damaged file shows
// kFileTypesMissingMessage and the defaults stand. The file is not written.
void loadStartupFileTypes();

// Writes globals().fileTypes to the per-user filetypes.dat (each entry and
// CR LF, in the encoding the list was read in, Windows-1252 for the
// defaults, UTF-8 when that encoding cannot hold an entry) as one atomic
// replace. Then rebuilds htmlFilePattern, resets filterIndex to 1 and
// emits fileTypesSaved, whether or not the write succeeded (the list in
// memory is the new one either way). On failure answers false and, when
// asked, the path and the reason in errorText.
bool saveFileTypes(QString* errorText = nullptr);

// The file dialogs' filter: every entry followed by "|", in list order.
// Also rebuilds globals().htmlFilePattern: the patterns of every entry that
// holds no "*.*", joined by ";", duplicates kept.
QString fileTypesFilter();

class FileTypesNotifier : public QObject {
    Q_OBJECT
signals:
    // The list was saved: the side bar resets its HTML file list to
    // globals().htmlFilePattern.
    void fileTypesSaved();
};

FileTypesNotifier* fileTypesNotifier();

} // namespace tw
