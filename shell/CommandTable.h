#pragma once
// The program's command table: 121 alias groups in dispatch order, with
// their refocus and active-document rules. Bodies start as placeholders
// that say the command is not built yet; the owners of the operations
// install the real ones with CommandDispatcher::setBody.
#include "shell/CommandDispatcher.h"
#include "shell/CommandNames.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace tw {

// Every group in the order of its number, each body a placeholder.
std::vector<CommandGroup> commandTable();

// The placeholder body: records the group and shows a status text.
void commandNotAvailable(Cmd group, const QString& command);
// The groups that reached a placeholder, oldest first.
QList<Cmd> unavailableCommands();
void clearUnavailableCommands();
// Where the placeholder's status text goes (empty: nowhere).
std::function<void(const QString&)>& commandNotAvailableStatus();

// The number a numbered tool carries: the two characters from the 1-based
// position in the command as received, read as a leading decimal number
// (0 when they do not start with a digit).
int commandNumberAt(const QString& command, int position);
// "TOOLBAR|COLOURDROP" & n: n from position 19.
int colourDropNumber(const QString& command);
// "TOOLBAR|RECENT" & n: n from position 15.
int recentFileNumber(const QString& command);

} // namespace tw
