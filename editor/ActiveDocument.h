#pragma once
// The operations through which commands, builders, completion and tool
// windows read and change the active document: the main window's active
// child window. Positions are 0-based, column first. With no document open
// they do nothing (and answer empty text).
#include "editor/Selection.h"
#include "editor/StatusKind.h"

#include <QString>
#include <functional>
#include <optional>

namespace tw {

class DocumentWindow;
class SourceView;

// The main window's active document window, or null.
DocumentWindow* activeDocument();
// Its editing control; null when no document is active.
SourceView* activeEditor();

// The active document's selection; an empty one at the start without a
// document.
Selection getSelection();
// The selected text ("" for none).
QString getSelText();
// Inserts at the caret or in place of the selection, in the document's line
// ending unless breaks says AsGiven, and gives the editor the focus. Answers the selection it replaced
// (the inserted text starts at its start). Does not mark the document
// changed.
Selection insertText(const QString& text, LineBreaks breaks = LineBreaks::Converted);
// A builder's or tool window's text: back to the source tab, the first
// "<!|!>" removed, inserted, marked changed and focused.
void insertHTML(const QString& text);
// Wraps the selection in the pair, their tags in the tag case (setTagCase),
// and selects the wrapped text again (an empty selection: the caret between the
// pair; an empty close: the selection is replaced by open, caret after it).
// Remembers the pair for the repeat command. Nothing happens for two empty
// texts or for "<>" and "</>", nor without a document: no selection comes
// back then; otherwise the new one.
std::optional<Selection> wrapTag(const QString& open, const QString& close);
// Sets the editor's change marker, then the save state is brought in line.
void markChanged();
// The focus back to the active document's editor when it shows its source;
// never fails.
void refocusEditor();
// A status message in the colours of its kind.
void showStatus(const QString& message, StatusKind kind);

// Remembers the last wrapped pair for the repeat command: the captions of
// the main window's labels lblOpenTag and lblCloseTag when it has them, and
// the follower below.
void setRepeatTag(const QString& open, const QString& close);
// Follows every remembered pair (the repeat tool's own text); an empty
// function follows none.
using RepeatTagFollower = std::function<void(const QString& open, const QString& close)>;
void setRepeatTagFollower(RepeatTagFollower follower);

} // namespace tw
