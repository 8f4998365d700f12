#include "editor/DialogResult.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/LineMap.h"
#include "editor/SourceView.h"
#include "platform/TextCodec.h"

namespace tw {

void insertDialogResult(const QString& text)
{
    insertText(text);
    markChanged();
}

void replaceSelectionWithResult(const QString& text, LineBreaks breaks)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    const Selection replaced = insertText(text, breaks);
    markChanged();

    // The new text starts where the replaced selection started. Its end is found from the text as the document now
    // holds it, so a result of several lines is selected exactly, not to
    // the end of whatever line it ends on.
    SourceView* view = w->txtTextNew;
    const QString inserted =
        breaks == LineBreaks::AsGiven ? text : TextCodec::convertLineEndings(text, view->lineEnding());
    const LineMap lines(inserted);
    const TextPos end = lines.pos(inserted.size());
    const int endLine = replaced.startLine + end.line;
    const int endCol = end.line == 0 ? int(replaced.startColumn + end.column) : end.column;
    view->moveCaret(endCol, endLine);
    view->setSel(replaced.startColumn, replaced.startLine, endCol, endLine);
}

} // namespace tw
