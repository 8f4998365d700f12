// Freeing the program's command keys from the editing control.
#include "editor/SourceView.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QKeySequence>

#include <array>

namespace tw {

namespace {

// Every key sequence of the designed menus and toolbars: the editor must
// not claim any of them, or the command never reaches the dispatcher.
const std::array kDesignedShortcuts = {
    "Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A",
    "Ctrl+F", "F3", "Shift+F3", "Ctrl+H", "Ctrl+G", "Ctrl+B", "Ctrl+I", "Ctrl+L", "Ctrl+E", "Ctrl+D",
    "Ctrl+T", "F1", "Ctrl+F1", "F2", "F5", "Ctrl+Shift+F5", "F8", "Ctrl+Shift+F2", "Ctrl+F2",
    "Ctrl+Shift+Y", "F4", "F6", "F7", "Ctrl+Q", "Ctrl+5", "Ctrl+U", "Ctrl+F3", "Ctrl+F4", "Ctrl+F5",
    "Ctrl+F6", "Ctrl+F7", "Ctrl+F8", "Ctrl+F9", "Ctrl+F11", "Shift+F2", "Shift+F4", "Ctrl+Shift+H",
    "Ctrl+Shift+S",
};

} // namespace

void SourceView::removeDesignedShortcuts()
{
    QList<int> keys;
    for (const char* text : kDesignedShortcuts) {
        const QKeySequence seq(QString::fromLatin1(text));
        keys.append(seq[0].toCombined());
    }
    for (QsciCommand* cmd : standardCommands()->commands()) {
        if (keys.contains(cmd->key()))
            cmd->setKey(0);
        if (keys.contains(cmd->alternateKey()))
            cmd->setAlternateKey(0);
    }
}

} // namespace tw
