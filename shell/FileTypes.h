#pragma once
// Reading and writing the file-type list (model/FileTypeList.h), kept in
// filetypes.dat, one entry per line.
#include "model/FileTypeList.h"
#include "platform/TextCodec.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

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
    Damaged,  // no entry with any text, over 1 MiB, or a line holding a
              // control character other than tab
    Unreadable, // there, but no file that can be read: a folder, a special
                // file, one far too large or not readable
};

// The entries of a file's text: lines end at CR LF, CR or LF; an empty line
// is an empty entry; a line break at the very end adds no entry.
QStringList splitFileTypeLines(QStringView text);

// What a file's bytes hold: Loaded with the entries and the encoding they
// were read in, or Damaged with no entries. No bytes is the empty list.
struct FileTypesRead {
    FileTypesStatus status = FileTypesStatus::Damaged;
    QStringList entries;
    TextEncoding encoding = TextEncoding::Windows1252;
    bool bom = false;
};
FileTypesRead readFileTypes(QByteArrayView bytes);

// The bytes the list is saved as: each entry and CR LF, in the given
// encoding, else in UTF-8 without a BOM, else with one (encoding and bom
// then say so), the first that reads back as the same entries; nullopt when
// none does.
std::optional<QByteArray> fileTypesBytes(const QStringList& entries, TextEncoding& encoding, bool& bom);

// Fills fileTypeList() from the file at path. Anything but Loaded leaves the default list in place.
// A damaged file is first kept as "<name>.bak"; where it cannot be, and for
// an unreadable one, the file is held: saveFileTypes() does not write over it
// this run.
FileTypesStatus loadFileTypes(const QString& path);

// Start-up: loads fileTypesPath(); the defaults stand unless it loads. A
// missing file shows kFileTypesMissingMessage; for a damaged one the answer
// tells the user where it is kept, or that it is held, and for an unreadable
// one why (for start-up to say with any other damage it found). The file is
// not written.
QString loadStartupFileTypes();

// Writes fileTypeList() to the per-user filetypes.dat (each entry and
// CR LF, in the encoding the list was read in, Windows-1252 for the
// defaults, UTF-8 when that encoding cannot hold an entry or its bytes would
// read as another list) as one atomic
// replace (refused while the file is held). Then resets the filter index to 1 and emits
// FileTypeList::changed, whether or not the write succeeded (the list in
// memory is the new one either way). On failure answers false and, when
// asked, the path and the reason in errorText.
bool saveFileTypes(QString* errorText = nullptr);

// Where saveFileTypes() writes: the per-user filetypes.dat.
QString fileTypesSavePath();

// At the main window's close: writes the list again when a save of it
// failed since it was read (a held file aside, which start-up told of);
// empty when it was written or nothing was to be written, else why not.
QString saveUnsavedFileTypes();

// The file dialogs' filter: fileTypeList().filter().
QString fileTypesFilter();

} // namespace tw
