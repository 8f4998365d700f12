#pragma once
// Alt and a menu title's letter opens that menu, also while a control of the
// same window (a side-bar button, a document's tab) underlines the same
// letter. Left alone, Qt hands such a key to each owner in turn, so every
// other press would open nothing and the next keys would go to the page.
class QMainWindow;

namespace tw {

// Gives the window's menu titles the first claim on their Alt+letter keys
// for as long as the window lives.
void keepMenuMnemonicsFirst(QMainWindow* window);

} // namespace tw
