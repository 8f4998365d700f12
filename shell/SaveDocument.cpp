/*
 * Carries out Save, Save As and Save All for document windows and keeps the main window's
 * save-state picture in line with the active document's dirty flag. Untitled windows go through
 * saveDocumentAs, which loops on the file dialog and a replace question. Titled windows go through
 * saveTitled, which writes to the caption's path and may post a green "Saved!" notice. That notice
 * lives in one static record of window and text, so a failed save or updateSaveState can withdraw
 * it only while the status bar still shows it. The picture is kept as a dynamic property of the
 * main window, and every change emits saveStateChanged.
 */
#include "shell/SaveDocument.h"

#include "components/common/ComDlgClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "platform/DialogSeam.h"
#include "platform/FileReplace.h"
#include "shell/DocumentFiles.h"
#include "shell/FileTypes.h"
#include "model/FileTypeList.h"
#include "shell/MainWindow.h"
#include "platform/PathUtils.h"
#include "shell/RecentFiles.h"
#include "shell/Startup.h"

#include <QFileInfo>
#include <QPointer>

namespace tw {

namespace {

// The picture is stored as an int; an unset property reads back as 0, which is
// SaveStatePicture::None.
constexpr const char* kPictureProperty = "twSaveStatePicture";

// For an untitled caption, saveDocumentAs proposes the last folder rather than splitting the
// caption into a folder and a name.
bool untitledCaption(const QString& caption)
{
    return caption.isEmpty() || caption.startsWith(QLatin1String("Untitled"));
}

// The green message of the last successful Save and the document it names.
// It stands only while that document is shown and unchanged, and until a
// later save fails.
struct SavedNotice {
    QPointer<DocumentWindow> window;
    QString text;
};

SavedNotice& savedNotice()
{
    // There is one notice for the whole program, built on first use.
    static SavedNotice notice;
    return notice;
}

void withdrawSavedNotice()
{
    SavedNotice& notice = savedNotice();
    MainWindow* main = shellMainWindow();
    // A newer message of anyone else stays.
    if (!notice.text.isEmpty() && main && main->statusText() == notice.text)
        showStatus(QString(), StatusKind::Plain);
    // The record is reset even when the status bar shows something else, so later comparisons see
    // no window.
    notice = {};
}

int replaceQuestion(const QString& name)
{
    // No is the default button, so pressing Enter does not replace the file.
    return DialogSeam::message(QStringLiteral("Do you want to replace the existing `%1`?").arg(name),
                               MsgButtons::YesNoCancel, MsgIcon::Warning, QString(), nullptr, MsgDefault::No);
}

// Writes a titled document to its caption's path. An imported document
// asks before it replaces an existing file: No asks for another name.
SaveResult saveTitled(DocumentWindow* window, bool showSaved)
{
    const QString caption = window->caption();
    // Only imported documents are asked; a titled document that was not imported overwrites its
    // file silently.
    if (isImported(window) && QFileInfo(caption).exists()) {
        const int answer = replaceQuestion(fileTitle(caption));
        // No turns into Save As with the same caption, proposing its folder and name.
        if (answer == MsgNo)
            return saveDocumentAs(window, caption);
        // Cancel, or the question closed without an answer, stops before anything is written.
        if (answer != MsgYes)
            return SaveResult::Cancelled;
    }
    if (!saveFileFromDocument(window, caption, false, true, false))
        return SaveResult::Failed;
    addRecentFile(caption);
    if (showSaved) {
        // The window is recorded so that updateSaveState withdraws the notice once another
        // document is active or this one changes.
        savedNotice() = {window, caption + QStringLiteral(" Saved!")};
        showStatus(savedNotice().text, StatusKind::Green);
    }
    return SaveResult::Saved;
}

void setPicture(MainWindow* main, SaveStatePicture picture)
{
    // The property is set before the signal, so a slot that reads saveStatePicture already sees
    // the new value.
    main->setProperty(kPictureProperty, int(picture));
    emit documentFilesNotifier()->saveStateChanged(picture == SaveStatePicture::NeedsSaving);
}

} // namespace

SaveResult saveDocument(DocumentWindow* window)
{
    if (!window)
        window = activeDocument();
    if (!window)
        return SaveResult::Failed;
    const SaveResult saved =
        window->isUntitled() ? saveDocumentAs(window, window->caption()) : saveTitled(window, true);
    // Cancelled and Failed both remove an earlier "Saved!", so it cannot stand beside a save that
    // did not happen.
    if (saved != SaveResult::Saved)
        withdrawSavedNotice();
    // This runs whatever the result, and updateSaveState then reflects the dirty flag as the write
    // left it.
    emit documentFilesNotifier()->htmlFilesChanged();
    updateSaveState();
    return saved;
}

SaveResult saveDocumentAs()
{
    DocumentWindow* window = activeDocument();
    return window ? saveDocumentAs(window, window->caption()) : SaveResult::Failed;
}

SaveResult saveDocumentAs(DocumentWindow* window, const QString& caption)
{
    // The dialog and the question run nested event loops in which the window can close; the guard
    // then turns null.
    QPointer<DocumentWindow> guard(window);
    MainWindow* main = shellMainWindow();
    Shell* shell = Shell::instance();
    QObject* dialog = shell ? shell->comDialog() : nullptr;
    if (!window || !main)
        return SaveResult::Failed;
    if (!dialog) {
        DialogSeam::message(client::cannotOpenMessage(comdlg::kFileName), MsgButtons::Ok);
        // A missing dialog object counts as Cancelled, as SaveResult documents.
        return SaveResult::Cancelled;
    }
    QString folder;
    QString name;
    if (!untitledCaption(caption)) {
        // Example: for "/home/a/page.htm" the last slash is at 7, giving folder "/home/a/" and
        // name "page.htm"; with no slash, -1 gives an empty folder and the whole caption as name.
        const qsizetype slash = caption.lastIndexOf(QLatin1Char('/'));
        folder = caption.left(slash + 1);
        name = caption.mid(slash + 1);
    } else {
        folder = dialogStartFolder(workFolders().lastFolder);
        name = caption;
    }

    QString path;
    // Each pass reopens the dialog with the same proposed folder and name; only the filter index
    // carries the last choice.
    for (;;) {
        const auto choice = comdlg::fileSave(dialog, QStringLiteral("Save Document As ?"), name, fileTypesFilter(),
                                             folder, qlonglong(main->winId()), kFileDialogFlags, fileTypeList().filterIndex());
        if (!choice)
            return SaveResult::Cancelled;
        // The folder and filter are remembered even when the replace question later cancels.
        workFolders().lastFolder = choice->fileFolder;
        fileTypeList().setFilterIndex(choice->filterIndex);
        path = choice->filePath;
        const QFileInfo chosen(path);
        // Nothing to replace, or nothing a save may replace (the write says why).
        if ((!chosen.exists() && !chosen.isSymLink()) || !specialFileReason(path).isEmpty())
            break;
        const int answer = replaceQuestion(choice->fileName);
        if (answer == MsgYes)
            break;
        if (answer != MsgNo)
            return SaveResult::Cancelled;
    }
    if (!guard)
        return SaveResult::Failed;

    // The window takes the new name only once the file is written.
    const bool saved = saveFileFromDocument(window, path, false, true, false);
    // The guard is checked again after the write, before the window is touched.
    if (saved && guard) {
        window->setCaption(path);
        addRecentFile(path);
        updateSaveState();
    }
    emit documentFilesNotifier()->htmlFilesChanged();
    main->startResortdocs();
    return saved ? SaveResult::Saved : SaveResult::Failed;
}

bool saveAllDocuments()
{
    bool all = true;
    const QList<DocumentWindow*> windows = documentWindows();
    // Each element becomes a QPointer, so a window closed during an earlier dialog is seen as null
    // and skipped.
    for (const QPointer<DocumentWindow> window : windows) {
        if (!window || !window->isLoaded())
            continue;
        bringDocumentToFront(window);
        const SaveResult saved =
            window->isUntitled() ? saveDocumentAs(window, window->caption()) : saveTitled(window, false);
        // A single failure or cancel makes the result false, but the remaining windows are still
        // saved.
        all = all && saved == SaveResult::Saved;
    }
    updateSaveState();
    return all;
}

SaveStatePicture saveStatePicture()
{
    MainWindow* main = shellMainWindow();
    return main ? SaveStatePicture(main->property(kPictureProperty).toInt()) : SaveStatePicture::None;
}

void updateSaveState()
{
    MainWindow* main = shellMainWindow();
    DocumentWindow* window = activeDocument();
    if (!main || !window)
        return;
    // The notice is withdrawn when the active window is not the one it names (including when that
    // window is gone), or when the document has become dirty.
    if (savedNotice().window != window || window->dirty)
        withdrawSavedNotice();
    const SaveStatePicture shown = saveStatePicture();
    if (window->dirty) {
        if (shown != SaveStatePicture::NeedsSaving) {
            setPicture(main, SaveStatePicture::NeedsSaving);
            main->resortdocs_Timer();
        }
        main->resortdocs_Timer();
    } else if (shown != SaveStatePicture::Saved) {
        setPicture(main, SaveStatePicture::Saved);
        main->resortdocs_Timer();
    }
}

bool anyDocumentDirty()
{
    const QList<DocumentWindow*> windows = documentWindows();
    // This stops at the first dirty window; with no windows it returns false.
    return std::any_of(windows.begin(), windows.end(), [](const DocumentWindow* w) { return w->dirty; });
}

} // namespace tw
