#include "editor/DialogResult.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/TextCodec.h"

namespace tw {

void insertDialogResult()
{
    insertText(strReturn);
    markChanged();
}

void replaceSelectionWithResult()
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    insertText(strReturn);
    markChanged();

    // The record still holds the replaced selection; the new text starts
    // where it started. Its end is found from the text as the document now
    // holds it, so a result of several lines is selected exactly, not to
    // the end of whatever line it ends on.
    SourceView* view = w->txtTextNew;
    const QString inserted = TextCodec::convertLineEndings(strReturn, view->lineEnding());
    const QString lineBreak = TextCodec::lineEndingString(view->lineEnding());
    const qsizetype breaks = inserted.count(lineBreak);
    int endCol = 0;
    int endLine = selStartLine;
    if (breaks == 0) {
        endCol = int(selStartCol + inserted.size());
    } else {
        endLine = int(selStartLine + breaks);
        endCol = int(inserted.size() - (inserted.lastIndexOf(lineBreak) + lineBreak.size()));
    }
    view->moveCaret(endCol, endLine);
    view->setSel(selStartCol, selStartLine, endCol, endLine);
}

} // namespace tw
