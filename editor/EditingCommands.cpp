#include "editor/EditingCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tw {

namespace {
enum Group {
    Delete = 28,
    Indent = 29,
    Outdent = 30,
    UpperCase = 64,
    LowerCase = 65,
    CopyAppend = 66,
};

// The keystrokes act on the active editor itself: a posted key event would
// reach whatever holds the focus when it is processed, which may be the
// command bar that sent the command.
void keystroke(CommandDispatcher& dispatcher, int group, int scintillaCommand)
{
    dispatcher.setBody(group, [scintillaCommand](const QString&) {
        if (DocumentWindow* w = activeDocument())
            w->txtTextNew->SendScintilla(scintillaCommand);
    });
}

void replaceSelectionCase(bool upper)
{
    const QString selected = getSelText();
    if (selected.isEmpty())
        return;
    insertText(upper ? selected.toUpper() : selected.toLower());
}

void copyAppend()
{
    const QString selected = getSelText();
    if (selected.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(clipboard->text() + selected);
}
} // namespace

void installEditingCommands(CommandDispatcher& dispatcher)
{
    keystroke(dispatcher, Delete, QsciScintillaBase::SCI_CLEAR);
    dispatcher.setBody(Indent, [](const QString&) {
        if (DocumentWindow* w = activeDocument())
            w->txtTextNew->indentLines(true);
    });
    dispatcher.setBody(Outdent, [](const QString&) {
        if (DocumentWindow* w = activeDocument())
            w->txtTextNew->indentLines(false);
    });
    dispatcher.setBody(UpperCase, [](const QString&) { replaceSelectionCase(true); });
    dispatcher.setBody(LowerCase, [](const QString&) { replaceSelectionCase(false); });
    dispatcher.setBody(CopyAppend, [](const QString&) { copyAppend(); });
}

} // namespace tw
