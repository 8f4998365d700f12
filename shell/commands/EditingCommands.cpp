#include "shell/commands/EditingCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tw {

namespace {
// The keystrokes act on the active editor itself: a posted key event would
// reach whatever holds the focus when it is processed, which may be the
// command bar that sent the command.
void onEditor(CommandDispatcher& dispatcher, Cmd group, void (*act)(SourceView&))
{
    dispatcher.setBody(group, [act](const QString&) {
        if (SourceView* view = activeEditor())
            act(*view);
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
    onEditor(dispatcher, Cmd::Delete, [](SourceView& view) { view.SendScintilla(QsciScintillaBase::SCI_CLEAR); });
    onEditor(dispatcher, Cmd::Indent, [](SourceView& view) { view.indentLines(true); });
    onEditor(dispatcher, Cmd::Outdent, [](SourceView& view) { view.indentLines(false); });
    dispatcher.setBody(Cmd::UpperCase, [](const QString&) { replaceSelectionCase(true); });
    dispatcher.setBody(Cmd::LowerCase, [](const QString&) { replaceSelectionCase(false); });
    dispatcher.setBody(Cmd::CopyAppend, [](const QString&) { copyAppend(); });
}

} // namespace tw
