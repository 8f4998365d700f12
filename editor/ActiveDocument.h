#pragma once
// The operations through which commands, builders, completion and tool
// windows read and change the active document: the main window's active
// child window. Positions are 0-based, column first. With no document open
// they do nothing (and answer empty text).
#include "editor/StatusKind.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace tw {

class DocumentWindow;
class SourceView;

// The selection record, filled by getSelection() and read right after it:
// start never after end; an empty selection is the caret twice.
inline std::int32_t selStartCol = 0;
inline std::int32_t selStartLine = 0;
inline std::int32_t selEndCol = 0;
inline std::int32_t selEndLine = 0;

// The main window's active document window, or null.
DocumentWindow* activeDocument();
// Its editing control; null when no document is active.
SourceView* activeEditor();

// Fills the selection record from the active document.
void getSelection();
// The selected text ("" for none); fills the record.
QString getSelText();
// Inserts at the caret or in place of the selection, in the document's line
// ending, and gives the editor the focus. The record keeps the selection as
// it was before. Does not mark the document changed.
void insertText(const QString& text);
// A builder's or tool window's text: back to the source tab, the first
// "<!|!>" removed, inserted, marked changed and focused.
void insertHTML(const QString& text);
// Wraps the selection in the pair, both written wholly in the tag case, and
// selects the wrapped text again (an empty selection: the caret between the
// pair; an empty close: the selection is replaced by open, caret after it).
// Remembers the pair for the repeat command. Nothing happens for two empty
// texts or for "<>" and "</>". The record holds the new selection.
void wrapTag(const QString& open, const QString& close);
// The editor's change marker := "1", then the save state is brought in line.
void markChanged();
// The focus back to the active document's editor when it shows its source;
// never fails.
void refocusEditor();
// A status message in the colours of its kind.
void showStatus(const QString& message, StatusKind kind);

// Remembers the last wrapped pair for the repeat command: the captions of
// the main window's labels lblOpenTag and lblCloseTag when it has them, and
// the hook below.
void setRepeatTag(const QString& open, const QString& close);
// Follows every remembered pair (the repeat tool's own text).
inline std::function<void(const QString& open, const QString& close)> repeatTagChanged;

} // namespace tw
