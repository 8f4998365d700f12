#pragma once
// The modal tool windows by name ("frmConfigBrowsers", "frmBrowser",
// "frmModifyCustom", "frmFileNameCase", ...). Each window's code registers
// the function that shows it; commands show them by name, so a command
// whose window is not built yet can say so instead of failing.
#include "shell/CommandNames.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tw {

// Shows the window modally over owner (null: no owner) and returns when it
// has closed.
using ToolDialogShow = std::function<void(QWidget* owner)>;

// Registers (or replaces) the window of that name; an empty function
// removes it.
void registerToolDialog(const QString& name, ToolDialogShow show);
bool isToolDialogRegistered(const QString& name);
QStringList registeredToolDialogs();

// Shows the named window modally; false, showing nothing, when no window of
// that name is registered.
bool showToolDialog(const QString& name, QWidget* owner = nullptr);
// The same for a command of the group: a window not built yet is reported
// as the command's missing target.
bool toolDialogFor(const char* name, Cmd group, const QString& command);

// Registers the tool windows the program has.
void registerProgramToolDialogs();

} // namespace tw
