#pragma once
// The document window's "&Preview" tab. Choosing it writes the document's
// current text into a preview copy on disk and shows that copy in the tab's
// browser ("WebBrowser2"); going back to "&Edit", or closing the window,
// deletes the copy.
//
// A copy is named "TW4" + the document number + "_tmpe.html" and lies beside
// the document's file, or for a document without one in a private folder of
// its own that holds nothing else (a page's script may read what lies beside
// it). Only the active document's preview page runs: leaving the tab
// or the document ends it. The program deletes and overwrites only copies that it wrote itself,
// in this run or an earlier one, and that nobody has replaced since: any
// other file of that name is left alone, and the preview is refused.
#include "shell/PreviewCopies.h"

#include <QString>

namespace tw {

class BrowserView;
class DocumentWindow;
class MainWindow;

// Where the window's preview copy lies: beside the document's file when the
// caption is an absolute path, else in the document's own folder below
// untitledPreviewFolder() (empty when it cannot be made private to the user).
QString previewCopyPath(const DocumentWindow* window);

// The "file://" address of the last copy shown; the internal browser shows
// the same address.
QString& browserURL();

// The preview tab's steps: writes the copy with writePreviewCopy (the
// window keeps its name, caption and dirty flag) and starts loading it in
// the tab's browser. On failure the user is told ("Could not save Preview!")
// and the window goes back to its source tab. True when the load started.
bool showDocumentPreview(DocumentWindow* window);

// Writing a copy (see replaceOwnCopy). The copy is made anew, exclusively,
// with the permission bits of the document's file (0600 for a document
// without one), so a private document never gets a readable copy.
CopyWrite writePreviewCopy(DocumentWindow* window, const QString& path, bool quiet);

// Deletes the window's preview copy when this run wrote it and it is still
// as written; anything else is left alone. Never fails.
void deletePreviewCopy(DocumentWindow* window);

// The browser of the window's preview tab; null before its first preview.
BrowserView* previewBrowser(const DocumentWindow* window);

// Connects the preview tab of every document window of the main window, now
// and later, and has each window delete its copy when it unloads; the copies
// still on disk go when the main window does.
void installPreviewTab(MainWindow* main);

} // namespace tw
