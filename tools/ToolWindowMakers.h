#pragma once
// The program's hosted tool windows, made by name ("frmFloatTags",
// "frmFloatChars", "frmFloatColour", "frmFloatCustom", "frmSideBar").
#include <QString>

class QWidget;

namespace tw {

// Makes the tool window of that name as a child of `parent`; null for a
// name whose window is not built (the host then shows a placeholder).
QWidget* makeToolWindow(const QString& name, QWidget* parent);

} // namespace tw
