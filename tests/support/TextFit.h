#pragma once
// Whether a shown window lets every label, button, check box and tab show
// its whole text: wide and tall enough, not elided, inside the visible part
// of its parents and clear of its siblings.
#include <QStringList>

class QTreeWidget;
class QWidget;

namespace tw::test {

// One line per fault found ("frmAbout/cmdHelp: 60 wide, text needs 75").
// Widgets named in mayElide shorten their text on purpose.
QStringList textFitProblems(QWidget* window, const QStringList& mayElide = {});

// Shows the window, lets its layouts settle and answers textFitProblems.
QStringList shownTextFitProblems(QWidget* window, const QStringList& mayElide = {});

// Every cell of the list shows its whole text (and the first column its
// icon) inside the list's visible width, without scrolling sideways.
QStringList listFitProblems(const QTreeWidget* list);

// The width a window needs for the window manager to show its whole title:
// the title in a bold face of the application font beside the window icon
// and three title-bar buttons.
int titleNeeds(const QString& title);
// The window is at least as wide as its title needs.
QStringList titleFitProblems(const QWidget* window);

} // namespace tw::test
