#pragma once
// Documents and their files: the two routines every document byte passes
// through (loadFileIntoDocument, saveFileFromDocument), the open-file test,
// the open, reload, open-by-path, recent-file and close commands.
//
// A document remembers how its file was written (encoding, BOM, line
// ending), so that an unedited document saves back byte for byte, and
// what its file was when it last read or wrote it, so that a save never
// silently writes over another program's change. Saves keep the old or the
// new text whole at every moment (replaceFileContents): a failed save says
// why in one message and keeps the document dirty.
#include "platform/FileReplace.h"
#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <functional>
#include <sys/types.h>

class QFileDevice;

namespace tw {

class CommandDispatcher;
class DocumentWindow;

// The largest file that opens. At its peak an open takes three to five
// times the file in memory (the bytes read, a decoded copy when the file is
// not UTF-8, the editor's text and styles) and a save of a Windows-1252 or
// UTF-16 document three times more; 128 MiB keeps that near 1 GiB while
// staying far above any hand-written page. Larger files are refused with a
// message.
inline constexpr qint64 kMaxDocumentFileBytes = qint64(128) * 1024 * 1024;

// How a document's text goes back into its file.
struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool bom = false;
    friend bool operator==(const DocumentFormat&, const DocumentFormat&) = default;
};
// A new document's format is UTF-8 without a BOM (and LF line breaks).
DocumentFormat documentFormat(const DocumentWindow* window);
void setDocumentFormat(DocumentWindow* window, const DocumentFormat& format);

// A document made by an import carries a caption that no file of ours was
// read from: its first save over an existing file asks first.
void setImported(DocumentWindow* window, bool imported);
bool isImported(const DocumentWindow* window);

// Loads the file into the window's editor: `filename` becomes the path, the
// text, encoding, BOM and line ending those of the file, the undo history
// is cleared and the document is clean. A file that cannot be read (gone,
// a folder, not a plain file, no permission, over kMaxDocumentFileBytes)
// shows one message with the path and the reason and leaves the window as it
// was. An empty path only focuses the window. True when loaded.
bool loadFileIntoDocument(DocumentWindow* form, const QString& path);

// Writes the window's text to path in the document's own format; a
// symbolic link keeps pointing at its target, which gets the new text; an
// existing file keeps its owner, group, mode and hard links. When the file
// the document last read or wrote was changed or removed by another program
// since, the user is asked first (No writes nothing).
//   keepName false: the window's `filename` becomes path (after success).
//   clearDirty true: the document counts as saved afterwards.
//   quiet true: a folder that cannot take a new file (read-only or gone)
//   refuses without a message, and a text the format cannot take is
//   written as UTF-8 without asking (temporary copies).
// A text the format cannot hold, or whose bytes would read back as another
// text (Windows-1252 that starts as a UTF-16 BOM does or reads as UTF-8),
// asks whether to save as UTF-8 instead (Yes writes UTF-8 and, for a real
// save, makes it the document's format).
// Every failure shows one message with the path and the reason and answers
// false; the document's dirty flag is left alone.
bool saveFileFromDocument(DocumentWindow* window, const QString& path, bool keepName, bool clearDirty,
                          bool quiet);

// The step that puts the bytes into each file a save opens (the temporary
// file or copy, or the file itself); answers an empty text on success, else
// the reason. Tests replace it to make a write fail part-way (a full disk).
// An empty function restores the real one. Answers the step in use before.
using DocumentWriteStep = FileWriteStep;
DocumentWriteStep setDocumentWriteStep(DocumentWriteStep step);

// Writes the window's text, as a save would, into a new file at path with
// the permission bits mode (narrowed by the umask). The file is created
// exclusively: an entry already at path (a file or a link, even a dangling
// one) is neither opened, followed nor replaced, and the write fails. A
// write that fails part-way takes its file away again. quiet as for
// saveFileFromDocument. The window's name and dirty flag stay.
bool writeDocumentCopy(DocumentWindow* window, const QString& path, mode_t mode, bool quiet);

// True when a document window holds the file at path; that window comes to
// the front (becoming the active document) and the open-documents strip is
// refreshed.
bool isDocumentOpen(const QString& path);

// Makes the window the active document and gives it the focus.
void bringDocumentToFront(DocumentWindow* window);

// The question asked when a file to open is open already; true for Yes.
bool askReload(const QString& path);

// Loads the file again into the window that holds it (which comes to the
// front); on success it goes to the top of the recent files. True when
// reloaded.
bool reloadDocument(const QString& path);

// The folder of the active document's file; "" for none or an untitled one.
QString activeDocumentFolder();

// The open command: asks for a file through the common dialog, starting in
// lastFolder, and opens it.
void openDocument(const QString& pattern);

// Opens the file at path in a new window (the start-up file, a second
// start's file, the new-document dialog, the side bar). A file that is open
// already comes to the front with the reload question; a missing one gives
// "File `path` not found". True when the file was loaded (into a new
// window, or again after Yes to the reload question).
bool openFileByPath(const QString& path);

// Opens the file at path (absolute) in a new window named by its file name,
// as openFileByPath does, leaving the file dialogs' folder alone (the side
// bar's double-click).
bool openFileInNewWindow(const QString& path);

// Opens a copy that a cut-off save left, as openFileInNewWindow does, but
// not as one of the user's files: it does not enter the recent files.
bool openLeftSaveCopy(const QString& path);

// The recent-files command: opens entry n (1..10) of the recent files.
void openRecentFile(int n);

// Closes every document window in turn; a close that is cancelled (the save
// question answered Cancel, or a save that failed) stops there and leaves
// the rest open. True when every window closed.
bool closeAllDocs();

// Installs the bodies of the document-file commands (new blank, open, save,
// save as, save all, close, close all, recent files) into the dispatcher,
// and the document window's hooks for saving and for the save state.
void installDocumentCommands(CommandDispatcher& dispatcher);

class DocumentFilesNotifier : public QObject {
    Q_OBJECT
signals:
    // A save wrote a file, or a file dialog closed: the side bar refreshes
    // its HTML file list.
    void htmlFilesChanged();
    // The save-state display changed: the status-bar picture and its
    // tooltip, and the Save tool's check mark, show needsSaving.
    void saveStateChanged(bool needsSaving);
};
DocumentFilesNotifier* documentFilesNotifier();

} // namespace tw
