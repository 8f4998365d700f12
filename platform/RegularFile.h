#pragma once
// Reading a file whose path the user gave, or that sits where the user can put
// anything.
//
// Only a regular file of at most the caller's size is opened or read. A FIFO,
// socket or device is never read (a FIFO would block the program until
// something writes to it, a device may never end), and a file over the bound
// (a huge or sparse one) is refused before any byte of it is read. The kind is
// checked on the open descriptor itself, which is opened without blocking, so
// a file swapped for a FIFO between a check and the open cannot block either.
// Reading stops at the bound, should the file grow while it is read.
#include "platform/Export.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QFile;

namespace tw {

// The most that a file the program keeps or ships for itself (settings,
// layouts, records, help pages, templates) is taken to hold: such files are
// kilobytes, and anything this large is no such file.
inline constexpr qint64 kMaxDataFileBytes = qint64(16) * 1024 * 1024;
// The same for a database file; the engine reads only the pages it needs,
// so the bound only keeps out what is plainly no database of the program's.
inline constexpr qint64 kMaxDatabaseFileBytes = qint64(1024) * 1024 * 1024;

enum class FileRefusal {
    None,
    Missing,    // no such file (or a path through something that is no folder)
    Folder,     // a folder, not a file
    NotPlain,   // a FIFO, socket or device
    TooLarge,   // over the caller's bound
    Unreadable, // no permission, or a read error
};

struct TW_PLATFORM_EXPORT OpenedFile {
    // Open for reading at its start; null when refused.
    std::unique_ptr<QFile> file;
    qint64 size = 0;
    FileRefusal refusal = FileRefusal::None;
    // The system's reason for an unreadable file (empty otherwise).
    QString reason;

    OpenedFile();
    OpenedFile(OpenedFile&&) noexcept;
    OpenedFile& operator=(OpenedFile&&) noexcept;
    ~OpenedFile();
    explicit operator bool() const { return file != nullptr; }
};

class TW_PLATFORM_EXPORT RegularFile {
public:
    // Opens the file when it is a regular file of at most maxBytes.
    static OpenedFile open(const QString& path, qint64 maxBytes);
    // The same for an absolute, clean path with no symbolic link on it: no
    // name on the way is followed as a link, so the file opened is the one
    // the path names, whatever is swapped in while it is opened (a link
    // there is Missing).
    static OpenedFile openWithoutLinks(const QString& path, qint64 maxBytes);
    // The whole file when it is a regular file of at most maxBytes, and stays
    // within that bound while it is read; else why not, and for an unreadable
    // file the system's reason.
    static std::optional<QByteArray> read(const QString& path, qint64 maxBytes, FileRefusal* refusal = nullptr,
                                          QString* reason = nullptr);
    // The same for a file already opened (at its start): the bytes are held
    // in an array of the size it told, not of the bound.
    static std::optional<QByteArray> readOpened(OpenedFile& opened, qint64 maxBytes, FileRefusal* refusal = nullptr,
                                                QString* reason = nullptr);
    // Whether open() would take the file now (for a check before handing the
    // path to something that reads it by name).
    static bool isReadable(const QString& path, qint64 maxBytes);
};

// Why a file was refused, for a message that names it ("it is a folder"):
// the system's reason where it gave one.
TW_PLATFORM_EXPORT QString refusalText(FileRefusal refusal, const QString& systemReason = QString());

// Why path, which names an entry, leads to no file: a link that loops, or
// one that points at nothing (both read as missing). Such an entry is not
// missing, and a file written in its place would replace the user's link.
// Empty when the path resolves, or when nothing is there at all.
TW_PLATFORM_EXPORT QString unresolvedEntryReason(const QString& path);

} // namespace tw
