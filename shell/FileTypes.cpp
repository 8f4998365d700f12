#include "shell/FileTypes.h"

#include "model/FileTypeList.h"
#include "platform/AppPaths.h"
#include "platform/BackupCopy.h"
#include "platform/DialogSeam.h"
#include "platform/FolderSync.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceRefusal.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QSaveFile>

namespace tw {

namespace {

// A file-type list is a few hundred bytes; anything this large is not one.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// How the list was last read, so that saving writes it back the same way.
TextEncoding g_encoding = TextEncoding::Windows1252;
bool g_bom = false;

// A list that could not be read, or a damaged one whose copy could not be
// kept: never written over this run, with why (what refused the read, or
// the copy).
QString g_heldPath;
QString g_heldReason;
bool g_heldUnreadable = false;
// Where the last damaged list read was kept.
QString g_keptCopy;
// The list of the run did not reach its file: a save failed since it was
// last read or written.
bool g_unsaved = false;

bool isDamagingCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

bool looksDamaged(const QStringList& entries)
{
    bool anyText = false;
    for (const QString& entry : entries) {
        for (QChar c : entry) {
            if (isDamagingCharacter(c))
                return true;
        }
        anyText = anyText || !entry.isEmpty();
    }
    return !anyText;
}

void useDefaults()
{
    fileTypeList().setEntries(defaultFileTypes());
    g_encoding = TextEncoding::Windows1252;
    g_bom = false;
}

} // namespace

QStringList defaultFileTypes()
{
    return {
        QStringLiteral("Default (*.htm;*.html)|*.htm;*.html"),
        QStringLiteral("Web Documents (*.htm;*.html)|*.htm;*.html"),
        QStringLiteral("Secure HTML (*.shtml)|*.shtml"),
        QStringLiteral("PC HTML (*.htm)|*.htm"),
        QStringLiteral("UNIX HTML (*.html)|*.html"),
        QStringLiteral("Mini HTML (*.h)|*.h"),
        QStringLiteral("HTML+ (*.xbm)|*.xbm"),
        QStringLiteral("Style Sheet (*.css)|*.css"),
        QStringLiteral("ASP (*.asp)|*.asp"),
        QStringLiteral("PHP (*.php)|*.php"),
        QStringLiteral("XML (*.xml)|*.xml"),
        QStringLiteral("XML Style Sheet (*.xsl)|*.xsl"),
        QStringLiteral("Document Definition Table (*.dtd)|*.dtd"),
        QStringLiteral("Text Document (*.txt)|*.txt"),
        QStringLiteral("Template Document (*.tpl)|*.tpl"),
        QStringLiteral("Tarnwick Document (*.tarn)|*.tarn"),
        QStringLiteral("Backup File (*.bak)|*.bak"),
        QStringLiteral("All Files (*.*)|*.*"),
    };
}

QString fileTypesPath()
{
    return AppPaths::userDataFile(kFileTypesFileName);
}

QStringList splitFileTypeLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start).toString();
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start).toString();
    return lines;
}

FileTypesRead readFileTypes(QByteArrayView bytes)
{
    FileTypesRead read;
    if (bytes.size() > kMaxFileSize)
        return read;
    // What the options dialog writes when the user removed every file type.
    if (bytes.isEmpty()) {
        read.status = FileTypesStatus::Loaded;
        return read;
    }
    const DecodedText decoded = TextCodec::decode(bytes);
    QStringList entries = splitFileTypeLines(decoded.text);
    if (looksDamaged(entries))
        return read;
    read.status = FileTypesStatus::Loaded;
    read.entries = std::move(entries);
    read.encoding = decoded.encoding;
    read.bom = decoded.bom;
    return read;
}

FileTypesStatus loadFileTypes(const QString& path)
{
    if (g_heldPath == path)
        g_heldPath.clear();
    g_keptCopy.clear();
    g_unsaved = false;
    // Read within the bound of the program's files, not the list's: a
    // damaged list too large to be one is still kept for the user, from the
    // bytes read here. Anything else in its place (a folder, a special file)
    // is neither read nor kept, and never written over this run.
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDataFileBytes, &refusal, &reason);
    if (!bytes && (refusal == FileRefusal::Missing || !QFileInfo::exists(path))) {
        useDefaults();
        return FileTypesStatus::Missing;
    }
    if (!bytes) {
        g_heldPath = path;
        g_heldReason = refusalText(refusal, reason);
        g_heldUnreadable = true;
        useDefaults();
        return FileTypesStatus::Unreadable;
    }
    const FileTypesRead read = readFileTypes(*bytes);
    if (read.status != FileTypesStatus::Loaded) {
        if (const QString failed = keepBackupCopy(path, *bytes); !failed.isEmpty()) {
            g_heldPath = path;
            g_heldReason = failed;
            g_heldUnreadable = false;
        } else {
            g_keptCopy = backupPathOf(path);
        }
        useDefaults();
        return FileTypesStatus::Damaged;
    }
    fileTypeList().setEntries(read.entries);
    g_encoding = read.encoding;
    g_bom = read.bom;
    return FileTypesStatus::Loaded;
}

QString loadStartupFileTypes()
{
    const QString path = fileTypesPath();
    switch (loadFileTypes(path)) {
    case FileTypesStatus::Loaded:
        return {};
    case FileTypesStatus::Missing:
        DialogSeam::message(QString(kFileTypesMissingMessage), MsgButtons::Ok);
        return {};
    case FileTypesStatus::Unreadable:
        return QStringLiteral("The file-type list '%1' cannot be read (%2): the default file types are used and "
                              "are not saved in this run.")
            .arg(path, g_heldReason);
    case FileTypesStatus::Damaged:
        break;
    }
    if (g_heldPath == path)
        return QStringLiteral("The file-type list '%1' is damaged, and no copy of it could be kept (%2).\r\n\r\n"
                              "The file is left as it is: the default file types are used and are not saved in "
                              "this run.")
            .arg(path, g_heldReason);
    QString note = QStringLiteral("The file-type list '%1' is damaged: the default file types are used.").arg(path);
    if (!g_keptCopy.isEmpty())
        note += QStringLiteral("\r\n\r\nThe damaged file is kept as '%1'.").arg(g_keptCopy);
    return note;
}

std::optional<QByteArray> fileTypesBytes(const QStringList& entries, TextEncoding& encoding, bool& bom)
{
    QString text;
    for (const QString& entry : entries)
        text += entry + QStringLiteral("\r\n");

    // Line breaks made CR LF change the clues the reader guesses the
    // encoding from (a UTF-16 mark needs an even length).
    return TextCodec::encodeReadingBack(text, encoding, bom);
}

QString fileTypesSavePath()
{
    return AppPaths::userDataPath() + kFileTypesFileName;
}

namespace {
// Writes the run's list to path; empty on success, else why not.
QString writeFileTypes(const QString& path)
{
    const std::optional<QByteArray> bytes = fileTypesBytes(fileTypeList().entries(), g_encoding, g_bom);
    QString error;
    if (g_heldPath == path && g_heldUnreadable) {
        error = QStringLiteral("the file cannot be read (%1); it is left as it is in this run").arg(g_heldReason);
    } else if (g_heldPath == path) {
        error = QStringLiteral("the file is damaged, and no copy of it could be kept (%1); it is left as it is "
                               "in this run").arg(g_heldReason);
    } else if (!bytes) {
        error = QStringLiteral("the list holds text that cannot be written");
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
            error = replaceRefusal(path);
            if (error.isEmpty())
                error = file.errorString();
        } else {
            syncFolderOf(path);
        }
    }
    // A held file was said to be left as it is at start.
    g_unsaved = !error.isEmpty() && g_heldPath != path;
    return error;
}
} // namespace

bool saveFileTypes(QString* errorText)
{
    const QString path = fileTypesSavePath();
    const QString error = writeFileTypes(path);

    FileTypeList& list = fileTypeList();
    list.setFilterIndex(1);
    emit list.changed();

    if (error.isEmpty())
        return true;
    if (errorText)
        *errorText = path + QStringLiteral(": ") + error;
    return false;
}

QString saveUnsavedFileTypes()
{
    return g_unsaved ? writeFileTypes(fileTypesSavePath()) : QString();
}

QString fileTypesFilter()
{
    return fileTypeList().filter();
}

} // namespace tw
