#pragma once
// Whether a shown window lets every label, button and check box show its
// whole text: wide and tall enough, not elided, inside the visible part of
// its parents and clear of its siblings.
#include <QStringList>

class QWidget;

namespace tw::test {

// One line per fault found ("frmAbout/cmdHelp: 60 wide, text needs 75").
// Widgets named in mayElide shorten their text on purpose.
QStringList textFitProblems(QWidget* window, const QStringList& mayElide = {});

// Shows the window, lets its layouts settle and answers textFitProblems.
QStringList shownTextFitProblems(QWidget* window, const QStringList& mayElide = {});

} // namespace tw::test
