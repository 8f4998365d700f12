#include "editor/DialogResult.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/TextCodec.h"

namespace tw {

void insertDialogResult(const QString& text)
{
    insertText(text);
    markChanged();
}

void replaceSelectionWithResult(const QString& text)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    const Selection replaced = insertText(text);
    markChanged();

    // The new text starts where the replaced selection started. Its end is found from the text as the document now
    // holds it, so a result of several lines is selected exactly, not to
    // the end of whatever line it ends on.
    SourceView* view = w->txtTextNew;
    const QString inserted = TextCodec::convertLineEndings(text, view->lineEnding());
    const QString lineBreak = TextCodec::lineEndingString(view->lineEnding());
    const qsizetype breaks = inserted.count(lineBreak);
    int endCol = 0;
    int endLine = replaced.startLine;
    if (breaks == 0) {
        endCol = int(replaced.startColumn + inserted.size());
    } else {
        endLine = int(replaced.startLine + breaks);
        endCol = int(inserted.size() - (inserted.lastIndexOf(lineBreak) + lineBreak.size()));
    }
    view->moveCaret(endCol, endLine);
    view->setSel(replaced.startColumn, replaced.startLine, endCol, endLine);
}

} // namespace tw
