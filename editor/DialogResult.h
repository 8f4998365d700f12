#pragma once
// The two ways a small modal dialog's result goes into the active document.
#include "editor/Selection.h"

#include <QString>

namespace tw {

// The text at the caret (or over the selection), then marked changed.
void insertDialogResult(const QString& text);
// The text over the selection (or at the caret), marked changed, and the
// inserted text selected, caret at its end.
void replaceSelectionWithResult(const QString& text, LineBreaks breaks = LineBreaks::Converted);

} // namespace tw
