#pragma once
// Alt and a menu title's letter opens that menu, also while a control of the
// same window (a side-bar button, a document's tab) underlines the same
// letter. Left alone, Qt hands such a key to each owner in turn, so every
// other press would open nothing and the next keys would go to the page.
class QMainWindow;
class QShortcutEvent;
class QWidget;

namespace tw {

// For a key that several owners of the window claim: opens the menu whose
// title has that letter. True when it did; the event is then taken.
bool openMenuByMnemonic(QMainWindow* window, QWidget* receiver, const QShortcutEvent& event);

} // namespace tw
