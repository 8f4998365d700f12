#include "shell/DocumentFiles.h"

#include "components/common/ComDlgClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/FileReplace.h"
#include "platform/OpenFiles.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/FileTypes.h"
#include "shell/LeftCopyOffer.h"
#include "model/FileTypeList.h"
#include "shell/MainWindow.h"
#include "platform/PathUtils.h"
#include "platform/RegularFile.h"
#include "platform/SystemErrorText.h"
#include "shell/RecentFiles.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(tw::FileStamp)

namespace tw {

namespace {

// Command groups whose bodies live here.

constexpr const char* kEncodingProperty = "twFileEncoding";
constexpr const char* kBomProperty = "twFileBom";
constexpr const char* kImportedProperty = "twImported";
// The file the document last read or wrote (links followed) and its stamp
// then.
constexpr const char* kStampPathProperty = "twStampPath";
constexpr const char* kStampProperty = "twStamp";

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
// A larger file is read in pieces of this size, straight into the editor
// while it stays UTF-8, so its whole bytes are never held beside the
// editor's copy.
constexpr qint64 kReadChunk = qint64(4) * 1024 * 1024;

void showOpenFailure(const QString& path, const QString& reason)
{
    DialogSeam::message(QStringLiteral("The file '%1' could not be opened!\r\n\r\n%2").arg(path, reason),
                        MsgButtons::Ok);
}

void showSaveFailure(const QString& path, const QString& reason)
{
    // A page may hold every other descriptor: the box's fonts and window
    // need a few to be drawn at all.
    withReservedDescriptors([&] {
        DialogSeam::message(QStringLiteral("The file '%1' could not be saved!\r\n\r\n%2").arg(path, reason),
                            MsgButtons::Ok);
    });
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16");
    case TextEncoding::Windows1252: break;
    }
    return QStringLiteral("Windows-1252");
}

// The file a save writes: a symbolic link's target (followed through
// further links), else the path itself.
QString writeTarget(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// What the document's file was when the document last read or wrote it.
void recordFileStamp(DocumentWindow* window, const QString& path, const std::optional<FileStamp>& stamp)
{
    window->setProperty(kStampPathProperty, stamp ? writeTarget(path) : QString());
    window->setProperty(kStampProperty, stamp ? QVariant::fromValue(*stamp) : QVariant());
}

// A refused write that left the file's text as it was still moved its change
// time: where the record was of the file just before, it follows, so the next
// save does not take the program's own refusal for another program's change.
void followUntouchedFile(DocumentWindow* window, const QString& target, const std::optional<FileStamp>& before,
                         const std::optional<FileStamp>& now)
{
    const QVariant recorded = window->property(kStampProperty);
    if (before && now && recorded.isValid() && window->property(kStampPathProperty).toString() == target
        && recorded.value<FileStamp>() == *before)
        window->setProperty(kStampProperty, QVariant::fromValue(*now));
}

// Before writing over the document's own file: when another program changed
// or removed it since, the user decides. True to write.
bool replaceChangedFileAllowed(const DocumentWindow* window, const QString& target, const QString& path)
{
    const QVariant recorded = window->property(kStampProperty);
    if (!recorded.isValid() || window->property(kStampPathProperty).toString() != target)
        return true;
    const std::optional<FileStamp> now = fileStamp(target);
    if (now && *now == recorded.value<FileStamp>())
        return true;
    const QString question =
        now ? QStringLiteral("The file '%1' has been changed by another program since it was opened or last "
                             "saved.\r\n\r\nDo you want to replace it with this document and lose those changes?")
            : QStringLiteral("The file '%1' has been deleted or moved by another program since it was opened or "
                             "last saved.\r\n\r\nDo you want to save this document there again?");
    // Enter keeps the other program's change; a file that went loses nothing.
    return DialogSeam::message(question.arg(path), MsgButtons::YesNo, MsgIcon::Warning, QString(), nullptr,
                               now ? MsgDefault::No : MsgDefault::First)
        == MsgYes;
}

// ---- Reading ---------------------------------------------------------------

// A file's text as read, ready to go into an editor.
struct FileText {
    QByteArray bytes;
    // When the file is UTF-8: where its text starts (after the BOM); the
    // bytes then go into the editor as they are. -1: the text is `decoded`.
    qsizetype utf8Start = -1;
    QString decoded;
    DocumentFormat format;
    LineEnding lineEnding = LineEnding::Lf;
    // The file as it was opened.
    std::optional<FileStamp> stamp;
    // A large file whose first piece (`bytes`) is UTF-8: the rest is still
    // to be read from here, and may yet turn out not to be UTF-8.
    std::unique_ptr<QFile> rest;
};

// Where the last character of a piece of UTF-8 begins when the piece ends
// inside it (those bytes wait for the next piece); the piece's end
// otherwise.
qsizetype completeUtf8End(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = n - 1; k >= 0 && k >= n - 4; --k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return k + need > n ? k : n;
    }
    return n;
}

QString tooLargeReason()
{
    return QStringLiteral("It is larger than the %1 MB a document can hold.").arg(kMaxDocumentFileBytes / (1024 * 1024));
}

// The rest of an open file from where it stands, if a document can hold it
// (the file may have grown since it was measured); false with the reason.
bool readRest(QFile& file, QByteArray& bytes, QString* reason)
{
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    if (bytes.size() > kMaxDocumentFileBytes) {
        *reason = tooLargeReason();
        return false;
    }
    return true;
}

// The line break a UTF-8 text starts with: the break characters are ASCII,
// so the codec's rule is applied to the first one or two bytes of it.
LineEnding firstLineEnding(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            const QByteArrayView brk = utf8.sliced(i, std::min<qsizetype>(2, utf8.size() - i));
            return TextCodec::detectLineEnding(QString::fromLatin1(brk.data(), brk.size()));
        }
    }
    return LineEnding::Lf;
}

// `streamed`: a large UTF-8 file may go into the editor piece by piece. A
// failure partway then leaves the editor empty, so only a window without
// text of its own takes a file that way; a reload reads the file whole
// first and keeps its text when that fails.
std::optional<FileText> readFileText(const QString& path, QString* reason, bool streamed = true)
{
    // A pipe, socket or device would block or never end.
    OpenedFile opened = RegularFile::open(path, kMaxDocumentFileBytes);
    switch (opened.refusal) {
    case FileRefusal::None:
        break;
    case FileRefusal::Missing:
        *reason = QStringLiteral("It does not exist.");
        return std::nullopt;
    case FileRefusal::Folder:
        *reason = QStringLiteral("It is a folder, not a file.");
        return std::nullopt;
    case FileRefusal::NotPlain:
        *reason = QStringLiteral("It is not a plain file.");
        return std::nullopt;
    case FileRefusal::TooLarge:
        *reason = tooLargeReason();
        return std::nullopt;
    case FileRefusal::Unreadable:
        *reason = opened.reason;
        return std::nullopt;
    }
    std::unique_ptr<QFile> file = std::move(opened.file);
    FileText result;
    result.stamp = fileStamp(file->handle());
    if (streamed && opened.size > kReadChunk) {
        // The first piece tells whether the file starts as UTF-8 (a UTF-16
        // BOM never is); if so the rest is read into the editor.
        result.bytes = file->read(kReadChunk);
        if (file->error() != QFileDevice::NoError) {
            *reason = file->errorString();
            return std::nullopt;
        }
        const QByteArrayView head(result.bytes);
        const qsizetype skip = head.startsWith(kUtf8Bom) ? kUtf8Bom.size() : 0;
        const qsizetype end = completeUtf8End(head);
        if (end > skip && TextCodec::isValidUtf8(head.sliced(skip, end - skip))) {
            result.utf8Start = skip;
            result.format = {TextEncoding::Utf8, skip > 0};
            result.rest = std::move(file);
            return result;
        }
        // Read again whole, into one buffer of the file's size.
        result.bytes = QByteArray();
        if (!file->seek(0)) {
            *reason = file->errorString();
            return std::nullopt;
        }
    }
    if (!readRest(*file, result.bytes, reason))
        return std::nullopt;

    // Valid UTF-8 (after a BOM, if any) goes into the editor without being
    // decoded; anything else is decoded by the codec.
    const QByteArrayView bytes(result.bytes);
    if (bytes.startsWith(kUtf8Bom) && TextCodec::isValidUtf8(bytes.sliced(kUtf8Bom.size()))) {
        result.utf8Start = kUtf8Bom.size();
        result.format = {TextEncoding::Utf8, true};
    } else if (TextCodec::isValidUtf8(bytes)) {
        result.utf8Start = 0;
        result.format = {TextEncoding::Utf8, false};
    }
    if (result.utf8Start >= 0) {
        result.lineEnding = firstLineEnding(bytes.sliced(result.utf8Start));
        return result;
    }
    DecodedText decoded = TextCodec::decode(bytes);
    result.bytes = QByteArray();
    result.decoded = std::move(decoded.text);
    result.format = {decoded.encoding, decoded.bom};
    result.lineEnding = decoded.lineEnding;
    return result;
}

// Puts a large file's first piece and the rest of it into the editor as
// long as it is UTF-8. False with an empty reason when some piece is not
// UTF-8 (the file is then to be decoded whole); false with the reason when
// reading fails. The editor is left loaded either way.
bool streamUtf8(SourceView* editor, FileText& file, QString* reason)
{
    QFile& in = *file.rest;
    QByteArray buffer = std::move(file.bytes);
    editor->beginUtf8Load(in.size() - file.utf8Start);
    qsizetype start = file.utf8Start;
    qint64 total = buffer.size();
    bool ok = true;
    for (bool checked = true;; checked = false) {
        // The first piece was checked when the file was opened.
        const QByteArrayView piece = QByteArrayView(buffer).sliced(start);
        const qsizetype end = completeUtf8End(piece);
        if (!checked && !TextCodec::isValidUtf8(piece.first(end))) {
            ok = false;
            break;
        }
        editor->appendUtf8(piece.first(end));
        // An incomplete character waits at the front for the next piece.
        const qsizetype carry = piece.size() - end;
        std::memmove(buffer.data(), piece.data() + end, size_t(carry));
        buffer.resize(carry + kReadChunk);
        const qint64 got = in.read(buffer.data() + carry, kReadChunk);
        if (got < 0) {
            *reason = in.errorString();
            ok = false;
            break;
        }
        buffer.resize(carry + got);
        start = 0;
        total += got;
        if (total > kMaxDocumentFileBytes) {
            *reason = tooLargeReason();
            ok = false;
            break;
        }
        if (got == 0) {
            // A character cut off by the end of the file is no UTF-8.
            ok = carry == 0;
            break;
        }
    }
    editor->endUtf8Load();
    return ok;
}

// The line break the editor's text starts with, by the same rule as
// firstLineEnding().
LineEnding editorLineEnding(SourceView* editor)
{
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) < 2)
        return LineEnding::Lf;
    const long at = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0UL);
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long n = std::min(2L, length - at);
    const auto* p = reinterpret_cast<const char*>(
        editor->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(at), n));
    return firstLineEnding(QByteArrayView(p, n));
}

// Puts a file's text into the window: its format, a clean document with
// no undo history. False, with the reason, when the rest of a large file
// could not be read: the document is then left empty.
bool putIntoDocument(DocumentWindow* window, const QString& path, FileText&& file, QString* reason)
{
    BusyScope busy;
    SourceView* editor = window->txtTextNew;
    // Putting the text in is no edit: with the flag already set, the
    // window's change handler lets it pass without showing "needs saving".
    window->dirty = true;
    bool loaded = false;
    if (file.rest) {
        if (streamUtf8(editor, file, reason)) {
            file.lineEnding = editorLineEnding(editor);
            loaded = true;
        } else if (reason->isEmpty() && file.rest->seek(0)) {
            // Not UTF-8 after all: decoded whole, as any other file.
            QByteArray bytes;
            if (readRest(*file.rest, bytes, reason)) {
                DecodedText decoded = TextCodec::decode(bytes);
                bytes = QByteArray();
                file.decoded = std::move(decoded.text);
                file.format = {decoded.encoding, decoded.bom};
                file.lineEnding = decoded.lineEnding;
                file.utf8Start = -1;
            }
        } else if (reason->isEmpty()) {
            *reason = file.rest->errorString();
        }
        file.rest.reset();
        if (!reason->isEmpty()) {
            editor->setUtf8TextClearingUndo({});
            window->dirty = false;
            return false;
        }
    }
    const DocumentFormat format = file.format;
    const LineEnding lineEnding = file.lineEnding;
    window->filename = path;
    recordFileStamp(window, path, file.stamp);
    if (!loaded) {
        if (file.utf8Start < 0) {
            // The decoded text goes before the editor takes its copy.
            file.bytes = file.decoded.toUtf8();
            file.decoded = QString();
            file.utf8Start = 0;
        }
        editor->setUtf8TextClearingUndo(QByteArrayView(file.bytes).sliced(file.utf8Start));
    }
    file = FileText{};
    editor->setLineEnding(lineEnding);
    editor->setReadOnly(false);
    editor->setTag(false);
    setDocumentFormat(window, format);
    setImported(window, false);
    window->dirty = false;
    return true;
}

// ---- Writing ---------------------------------------------------------------

DocumentWriteStep& writeStep()
{
    static DocumentWriteStep step = writeAllBytes;
    return step;
}

// The bytes of a document's file: a BOM and the text as the editor holds it
// (UTF-8, not copied), or the text encoded by the codec.
struct EncodedText {
    QByteArray encoded;
    QByteArrayView bom;
    QByteArrayView editorText;
};

// Why a format cannot take a document's text.
enum class EncodeFault {
    None,
    Unencodable,   // a character the encoding cannot hold
    ReadsBackOther // the bytes would be read back as another text
};

// The document's text in its file format. UTF-8 is written from the
// editor's own buffer once the codec has checked it; other formats are
// encoded. No value when the format cannot hold the text or its bytes would
// not read back as this text (fault says which). The view stays valid until
// the editor's text changes.
std::optional<EncodedText> encodeDocument(const DocumentWindow* window, const DocumentFormat& format,
                                          EncodeFault* fault = nullptr)
{
    const auto refuse = [fault](EncodeFault why) {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    SourceView* editor = window->txtTextNew;
    if (format.encoding == TextEncoding::Utf8) {
        const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const long pointer = editor->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER);
        const auto* p = reinterpret_cast<const char*>(pointer);
        const QByteArrayView raw(p, p ? length : 0);
        if (raw.size() == length && TextCodec::isValidUtf8(raw)) {
            // Valid UTF-8 reads back as itself, except a leading U+FEFF
            // written without a BOM: it would be taken for one.
            if (!format.bom && raw.startsWith(kUtf8Bom))
                return refuse(EncodeFault::ReadsBackOther);
            EncodedText text;
            if (format.bom)
                text.bom = kUtf8Bom;
            text.editorText = raw;
            return text;
        }
    }
    const QString text = editor->text();
    std::optional<QByteArray> bytes = TextCodec::encode(text, format.encoding, format.bom);
    if (!bytes)
        return refuse(EncodeFault::Unencodable);
    // Windows-1252 bytes may start as a UTF-16 BOM does or be valid UTF-8.
    if (TextCodec::decode(*bytes).text != text)
        return refuse(EncodeFault::ReadsBackOther);
    return EncodedText{std::move(*bytes), {}, {}};
}

// How a file is opened: as one of the user's own files, or as a copy a
// cut-off save left, which is no file to come back to (not a recent file)
// and has no such copies of its own.
enum class OpenAs { UsersFile, LeftSaveCopy };

// Opens the file at path in a new window named name and captioned caption,
// or asks the reload question when it is open already.
bool openInNewWindow(const QString& path, QString name, const QString& caption, OpenAs as = OpenAs::UsersFile)
{
    if (isDocumentOpen(path)) {
        if (askReload(path))
            return reloadDocument(path);
        return false;
    }
    // The file is read before a window is made: a file that cannot be read
    // leaves no empty window behind.
    QString reason;
    std::optional<FileText> file = readFileText(path, &reason);
    if (!file) {
        showOpenFailure(path, reason);
        return false;
    }
    DocumentWindow* window = newDocumentWindow(name, caption);
    if (!window)
        return false; // at the limit: the message is shown, nothing else changes
    if (!putIntoDocument(window, path, std::move(*file), &reason)) {
        // The rest of a large file failed: no empty window stays behind.
        window->close();
        showOpenFailure(path, reason);
        return false;
    }
    updateSaveState();
    if (as == OpenAs::UsersFile)
        addRecentFile(path);
    if (MainWindow* main = shellMainWindow())
        main->startResortdocs();
    if (as == OpenAs::UsersFile)
        offerLeftSaveCopies(path);
    return true;
}

QObject* commonDialog()
{
    Shell* shell = Shell::instance();
    QObject* dialog = shell ? shell->comDialog() : nullptr;
    if (!dialog)
        DialogSeam::message(client::cannotOpenMessage(comdlg::kFileName), MsgButtons::Ok);
    return dialog;
}

// The window's bytes for a write to path in format: its own, or UTF-8 when
// that cannot hold the text or would not read back as it, and the user
// agrees (quiet: without asking); format then becomes UTF-8. No value when
// refused, failed (the user is told) or the window went during the question.
std::optional<EncodedText> encodeForWrite(const QPointer<DocumentWindow>& window, const QString& path, bool quiet,
                                          DocumentFormat& format)
{
    EncodeFault fault = EncodeFault::None;
    std::optional<EncodedText> bytes = encodeDocument(window, format, &fault);
    if (bytes)
        return bytes;
    // A UTF-8 document stays UTF-8 (a leading U+FEFF then takes a BOM):
    // there is nothing to ask.
    if (!quiet && format.encoding != TextEncoding::Utf8) {
        const QString problem = fault == EncodeFault::Unencodable
                                    ? QStringLiteral("The file '%1' holds characters that %2 cannot store.")
                                    : QStringLiteral("The file '%1' would not read back as the same text if saved as %2.");
        const int answer = DialogSeam::message(
            problem.arg(path, encodingName(format.encoding)) +
                QStringLiteral("\r\n\r\nDo you want to save it as UTF-8 instead?"),
            MsgButtons::YesNo, MsgIcon::Question);
        if (answer != MsgYes || !window)
            return std::nullopt;
    }
    for (const DocumentFormat utf8 : {DocumentFormat{TextEncoding::Utf8, false}, DocumentFormat{TextEncoding::Utf8, true}}) {
        bytes = encodeDocument(window, utf8);
        if (bytes) {
            format = utf8;
            return bytes;
        }
    }
    showSaveFailure(path, QStringLiteral("The text cannot be written as UTF-8."));
    return std::nullopt;
}

// The encoded text in the order it goes into the file.
QList<QByteArrayView> pieces(const EncodedText& bytes)
{
    return {bytes.encoded, bytes.bom, bytes.editorText};
}

} // namespace

// ---- Format ------------------------------------------------------------------

DocumentFormat documentFormat(const DocumentWindow* window)
{
    DocumentFormat format;
    if (!window)
        return format;
    const QVariant encoding = window->property(kEncodingProperty);
    if (encoding.isValid())
        format.encoding = TextEncoding(encoding.toInt());
    format.bom = window->property(kBomProperty).toBool();
    return format;
}

void setDocumentFormat(DocumentWindow* window, const DocumentFormat& format)
{
    if (!window)
        return;
    window->setProperty(kEncodingProperty, int(format.encoding));
    window->setProperty(kBomProperty, format.bom);
}

void setImported(DocumentWindow* window, bool imported)
{
    if (window)
        window->setProperty(kImportedProperty, imported);
}

bool isImported(const DocumentWindow* window)
{
    return window && window->property(kImportedProperty).toBool();
}

// ---- The two roads -------------------------------------------------------------

bool loadFileIntoDocument(DocumentWindow* form, const QString& path)
{
    if (!form)
        return false;
    if (path.isEmpty()) {
        if (form->isEnabled())
            form->setFocus();
        return false;
    }
    QString reason;
    std::optional<FileText> file = readFileText(path, &reason, form->txtTextNew->length() == 0);
    if (!file) {
        showOpenFailure(path, reason);
        return false;
    }
    if (!putIntoDocument(form, path, std::move(*file), &reason)) {
        showOpenFailure(path, reason);
        updateSaveState();
        return false;
    }
    updateSaveState();
    return true;
}

bool saveFileFromDocument(DocumentWindow* window, const QString& path, bool keepName, bool clearDirty,
                          bool quiet)
{
    if (!window || path.isEmpty())
        return false;
    QPointer<DocumentWindow> guard(window);
    const QString target = writeTarget(path);
    const QFileInfo targetInfo(target);
    const bool exists = targetInfo.exists();

    if (exists) {
        if (targetInfo.isDir()) {
            showSaveFailure(path, QStringLiteral("A folder of that name is in the way."));
            return false;
        }
        // A pipe, socket or device is never replaced by a plain file.
        if (const QString special = specialFileReason(target); !special.isEmpty()) {
            showSaveFailure(path, special);
            return false;
        }
        if (isReadOnlyEntry(target)) {
            DialogSeam::message(QStringLiteral("The file '%1' is Read Only!").arg(path), MsgButtons::Ok);
            return false;
        }
    } else {
        const QString folder = targetInfo.absolutePath();
        if (!QFileInfo(folder).isDir()) {
            if (!quiet)
                showSaveFailure(path, QStringLiteral("The folder '%1' does not exist.").arg(folder));
            return false;
        }
        if (isReadOnlyEntry(folder)) {
            if (!quiet)
                DialogSeam::message(QStringLiteral("The folder '%1' is Read Only!").arg(folder), MsgButtons::Ok);
            return false;
        }
    }

    if (!replaceChangedFileAllowed(window, target, path) || !guard)
        return false;

    DocumentFormat format = documentFormat(window);
    std::optional<EncodedText> bytes = encodeForWrite(guard, path, quiet, format);
    if (!bytes)
        return false;

    const std::optional<FileStamp> before = fileStamp(target);
    FileReplaceResult written;
    {
        BusyScope busy;
        written = replaceFileContents(target, pieces(*bytes), writeStep());
    }
    bytes.reset();
    if (!written.ok()) {
        if (guard)
            followUntouchedFile(window, target, before, written.stamp);
        QString reason = written.error;
        if (!written.keptCopy.isEmpty())
            reason += QStringLiteral("\r\n\r\nThe whole text is kept in '%1'.").arg(written.keptCopy);
        showSaveFailure(path, reason);
        return false;
    }

    if (!guard)
        return true;
    if (!keepName) {
        window->filename = path;
        recordFileStamp(window, path, written.stamp);
    }
    if (clearDirty) {
        window->txtTextNew->setTag(false);
        window->dirty = false;
        setDocumentFormat(window, format);
        setImported(window, false);
    }
    updateSaveState();
    return true;
}

DocumentWriteStep setDocumentWriteStep(DocumentWriteStep step)
{
    DocumentWriteStep before = writeStep();
    writeStep() = step ? std::move(step) : DocumentWriteStep(writeAllBytes);
    return before;
}

bool writeDocumentCopy(DocumentWindow* window, const QString& path, mode_t mode, bool quiet)
{
    if (!window || path.isEmpty())
        return false;
    QPointer<DocumentWindow> guard(window);
    DocumentFormat format = documentFormat(window);
    const std::optional<EncodedText> bytes = encodeForWrite(guard, path, quiet, format);
    if (!bytes)
        return false;

    BusyScope busy;
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL with O_CREAT never follows a link, dangling or not.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    if (fd < 0) {
        const int error = errno;
        const QString folder = QFileInfo(path).absolutePath();
        // A folder that cannot take the copy refuses quietly, as a save does.
        if (error == ENOENT || error == ENOTDIR) {
            if (!quiet)
                showSaveFailure(path, QStringLiteral("The folder '%1' does not exist.").arg(folder));
        } else if (error == EACCES || error == EROFS) {
            if (!quiet)
                DialogSeam::message(QStringLiteral("The folder '%1' is Read Only!").arg(folder), MsgButtons::Ok);
        } else if (error == EEXIST) {
            showSaveFailure(path, QStringLiteral("A file of that name is in the way."));
        } else {
            showSaveFailure(path, systemErrorText(error));
        }
        return false;
    }
    struct stat made {};
    ::fstat(fd, &made);
    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    const QString reason = writePieces(file, pieces(*bytes), writeStep());
    file.close();
    if (reason.isEmpty())
        return true;
    // Only the file made here goes, not one put in its place meanwhile.
    struct stat now {};
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == made.st_dev && now.st_ino == made.st_ino)
        ::unlink(name.constData());
    showSaveFailure(path, reason);
    return false;
}

// ---- Open documents --------------------------------------------------------------

bool isDocumentOpen(const QString& path)
{
    DocumentWindow* window = findOpenDocument(path);
    if (!window)
        return false;
    bringDocumentToFront(window);
    if (MainWindow* main = shellMainWindow())
        main->startResortdocs();
    return true;
}

void bringDocumentToFront(DocumentWindow* window)
{
    if (!window)
        return;
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
    window->focusDocument();
}

QString activeDocumentFolder()
{
    const DocumentWindow* window = activeDocument();
    const QString caption = window ? window->caption() : QString();
    return QDir::isAbsolutePath(caption) ? addslash(QFileInfo(caption).absolutePath()) : QString();
}

bool askReload(const QString& path)
{
    const int answer = DialogSeam::message(QStringLiteral("Document `%1` is already open.\r\n\r\n"
                                                          "Do you want to re-load this file and lose changes ?")
                                               .arg(path),
                                           MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Reload?"), nullptr,
                                           MsgDefault::No);
    return answer == MsgYes;
}

bool reloadDocument(const QString& path)
{
    DocumentWindow* window = findOpenDocument(path);
    if (!window)
        return false;
    bringDocumentToFront(window);
    const QString caption = window->caption();
    if (!loadFileIntoDocument(window, caption))
        return false;
    addRecentFile(caption);
    if (MainWindow* main = shellMainWindow())
        main->startResortdocs();
    offerLeftSaveCopies(caption);
    return true;
}

void openDocument(const QString& pattern)
{
    Q_UNUSED(pattern); // the dialog filters by the file-type list
    MainWindow* main = shellMainWindow();
    QObject* dialog = commonDialog();
    if (!main || !dialog)
        return;
    const auto choice = comdlg::fileOpen(dialog, QStringLiteral("Open Document"), fileTypesFilter(),
                                         dialogStartFolder(workFolders().lastFolder), qlonglong(main->winId()), kFileDialogFlags,
                                         fileTypeList().filterIndex());
    if (!choice) {
        emit documentFilesNotifier()->htmlFilesChanged();
        return;
    }
    workFolders().lastFolder = choice->fileFolder;
    fileTypeList().setFilterIndex(choice->filterIndex);
    openInNewWindow(choice->filePath, choice->fileName, choice->filePath);
}

bool openFileByPath(const QString& path)
{
    workFolders().lastFolder = path;
    if (path.isEmpty())
        return false;
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(full)) {
        DialogSeam::message(QStringLiteral("File `%1` not found").arg(path), MsgButtons::Ok);
        return false;
    }
    return openInNewWindow(full, full, full);
}

bool openFileInNewWindow(const QString& path)
{
    return openInNewWindow(path, fileTitle(path), path);
}

bool openLeftSaveCopy(const QString& path)
{
    return openInNewWindow(path, fileTitle(path), path, OpenAs::LeftSaveCopy);
}

void openRecentFile(int n)
{
    const std::optional<RecentFile> entry = recentFileToOpen(n);
    if (!entry)
        return;
    openInNewWindow(entry->filePath, entry->fileName, entry->filePath);
}

bool closeAllDocs()
{
    const QPointer<MainWindow> main = shellMainWindow();
    const QList<DocumentWindow*> windows = documentWindows();
    for (const QPointer<DocumentWindow> window : windows) {
        if (!window || !window->isLoaded())
            continue;
        if (!window->close())
            return false;
        // The strip is rebuilt between closes, so it shows each document go
        // while the rest still ask their questions.
        QCoreApplication::processEvents();
        if (main) {
            main->startResortdocs();
            while (main && main->resortdocs()->isActive())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QCoreApplication::processEvents();
    }
    return true;
}

// ---- Commands ------------------------------------------------------------------

void installDocumentCommands(CommandDispatcher& dispatcher)
{
    dispatcher.setBody(Cmd::CloseAll, [](const QString&) { closeAllDocs(); });
    dispatcher.setBody(Cmd::NewBlank, [](const QString&) { newDocumentWindow(); });
    dispatcher.setBody(Cmd::Open, [](const QString&) { openDocument(QStringLiteral("*.asp")); });
    dispatcher.setBody(Cmd::Save, [](const QString&) { saveDocument(); });
    dispatcher.setBody(Cmd::SaveAll, [](const QString&) { saveAllDocuments(); });
    dispatcher.setBody(Cmd::SaveAs, [](const QString&) { saveDocumentAs(); });
    dispatcher.setBody(Cmd::Close, [](const QString&) {
        if (DocumentWindow* window = activeDocument())
            window->close();
    });
    dispatcher.setBody(Cmd::RecentFile, [](const QString& command) { openRecentFile(recentFileNumber(command)); });

    DocumentHooks& hooks = documentHooks();
    hooks.saveDocument = [](DocumentWindow* window) { return saveDocument(window) == SaveResult::Saved; };
    hooks.updateSaveState = [] { updateSaveState(); };
}

DocumentFilesNotifier* documentFilesNotifier()
{
    static DocumentFilesNotifier notifier;
    return &notifier;
}

} // namespace tw
