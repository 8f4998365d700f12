/*
 * Installs the bodies of the markup and clipboard commands on a CommandDispatcher, each keyed by
 * an integer group. Most groups hand a fixed opening and closing string to wrapTag; a few build
 * their pair at run time or wrap several times. Paste, Cut and Copy instead call the matching
 * SourceView member on whichever editor is active when the command runs. These commands have
 * bodies only once installMarkupCommands has run on the dispatcher.
 */
#include "editor/MarkupCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"
#include "shell/Startup.h"
#include "shell/MainWindow.h"
#include "shell/TagCase.h"

#include <QLabel>
#include <utility>

namespace tw {

namespace {
// Each value is the group number that setBody keys a body by. The numbering has gaps, and this
// file installs nothing for the missing numbers.
enum Group {
    RepeatLastTag = 1,
    Bold = 14,
    AspTag = 15,
    Nbsp = 16,
    Italics = 17,
    Center = 18,
    CloseHtml = 19,
    OpenHtml = 20,
    Paragraph = 21,
    LineBreak = 22,
    HorizontalRule = 23,
    Comment = 24,
    Paste = 31,
    Cut = 32,
    Copy = 33,
    ToolTable = 116,
    Table = 117,
    TableRow = 118,
    TableCell = 119,
};

// Returns the text of the main window's QLabel with this object name. It returns an empty string
// when there is no shell, no main window or no such label.
QString labelText(const char* name)
{
    Shell* shell = Shell::instance();
    if (!shell || !shell->mainWindow())
        return QString();
    auto* label = shell->mainWindow()->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// The pair is moved into the lambda, so every run wraps with the same strings. The command's
// string argument is ignored.
void wrapWith(CommandDispatcher& dispatcher, int group, QString open, QString close)
{
    dispatcher.setBody(group, [open = std::move(open), close = std::move(close)](const QString&) {
        wrapTag(open, close);
    });
}

// The active editor is looked up on each run, not at install time. When no editor is active, the
// command does nothing.
void onEditor(CommandDispatcher& dispatcher, int group, void (SourceView::*operation)())
{
    dispatcher.setBody(group, [operation](const QString&) {
        if (SourceView* view = activeEditor())
            (view->*operation)();
    });
}
} // namespace

void installMarkupCommands(CommandDispatcher& dispatcher)
{
    // The repeat command's pair is whatever the last wrap left in the labels;
    // their start captions form a pair that wrapTag ignores.
    dispatcher.setBody(RepeatLastTag, [](const QString&) { wrapTag(labelText("lblOpenTag"), labelText("lblCloseTag")); });
    wrapWith(dispatcher, Bold, QStringLiteral("<b>"), QStringLiteral("</b>"));
    wrapWith(dispatcher, AspTag, QStringLiteral("<% "), QStringLiteral(" %>"));
    // Unlike the fixed tags here, this entity passes through tagCase. It has no closing part.
    dispatcher.setBody(Nbsp, [](const QString&) { wrapTag(tagCase(QStringLiteral("&nbsp;")), QString()); });
    wrapWith(dispatcher, Italics, QStringLiteral("<i>"), QStringLiteral("</i>"));
    wrapWith(dispatcher, Center, QStringLiteral("<center>"), QStringLiteral("</center>"));
    wrapWith(dispatcher, CloseHtml, QStringLiteral("</"), QStringLiteral(">"));
    dispatcher.setBody(OpenHtml, [](const QString&) {
        wrapTag(QStringLiteral("<"), QStringLiteral(">"));
        // Completion records the tag now being typed.
        if (DocumentWindow* w = activeDocument()) {
            w->goStartRec();
            w->FHTMLTAG = QStringLiteral("<");
        }
    });
    wrapWith(dispatcher, Paragraph, QStringLiteral("<p>"), QStringLiteral("</p>"));
    // An empty closing string gives a lone tag, as for the horizontal rule below.
    wrapWith(dispatcher, LineBreak, QStringLiteral("<br>"), QString());
    wrapWith(dispatcher, HorizontalRule, QStringLiteral("<hr>"), QString());
    wrapWith(dispatcher, Comment, QStringLiteral("<!-- "), QStringLiteral(" -->"));
    // Three wraps run in turn: table, then row, then cell. What each one wraps depends on what
    // wrapTag leaves selected.
    dispatcher.setBody(ToolTable, [](const QString&) {
        wrapTag(QStringLiteral("<table>"), QStringLiteral("</table>"));
        wrapTag(QStringLiteral("<tr>"), QStringLiteral("</tr>"));
        wrapTag(QStringLiteral("<td>"), QStringLiteral("</td>"));
    });
    wrapWith(dispatcher, Table, QStringLiteral("<table>"), QStringLiteral("</table>"));
    wrapWith(dispatcher, TableRow, QStringLiteral("<tr>"), QStringLiteral("</tr>"));
    wrapWith(dispatcher, TableCell, QStringLiteral("<td>"), QStringLiteral("</td>"));

    onEditor(dispatcher, Paste, &SourceView::paste);
    onEditor(dispatcher, Cut, &SourceView::cut);
    onEditor(dispatcher, Copy, &SourceView::copy);
}

} // namespace tw
