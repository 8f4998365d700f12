#pragma once
// Text dragged onto a tool window from anywhere else (a document, another
// program) is copied, never moved: where it came from keeps it.
class QWidget;

namespace tw {

// Every drop target inside `window`, now and later, answers a drag from
// outside the window with a copy when the drag allows one.
void copyForeignDrops(QWidget* window);

} // namespace tw
