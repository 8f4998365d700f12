#include "editor/EditingCommands.h"

#include "editor/ActiveDocument.h"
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
void onEditor(CommandDispatcher& dispatcher, int group, void (*act)(SourceView&))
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
    onEditor(dispatcher, Delete, [](SourceView& view) { view.SendScintilla(QsciScintillaBase::SCI_CLEAR); });
    onEditor(dispatcher, Indent, [](SourceView& view) { view.indentLines(true); });
    onEditor(dispatcher, Outdent, [](SourceView& view) { view.indentLines(false); });
    dispatcher.setBody(UpperCase, [](const QString&) { replaceSelectionCase(true); });
    dispatcher.setBody(LowerCase, [](const QString&) { replaceSelectionCase(false); });
    dispatcher.setBody(CopyAppend, [](const QString&) { copyAppend(); });
}

} // namespace tw
