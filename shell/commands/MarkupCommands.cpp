#include "shell/commands/MarkupCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"
#include "shell/Startup.h"
#include "shell/MainWindow.h"

#include <QLabel>
#include <utility>

namespace tw {

namespace {
QString labelText(const char* name)
{
    Shell* shell = Shell::instance();
    if (!shell || !shell->mainWindow())
        return QString();
    auto* label = shell->mainWindow()->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

void wrapWith(CommandDispatcher& dispatcher, Cmd group, QString open, QString close)
{
    dispatcher.setBody(group, [open = std::move(open), close = std::move(close)](const QString&) {
        wrapTag(open, close);
    });
}

void onEditor(CommandDispatcher& dispatcher, Cmd group, void (SourceView::*operation)())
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
    dispatcher.setBody(Cmd::RepeatLastTag, [](const QString&) {
        wrapTag(labelText("lblOpenTag"), labelText("lblCloseTag"));
    });
    wrapWith(dispatcher, Cmd::Bold, QStringLiteral("<b>"), QStringLiteral("</b>"));
    wrapWith(dispatcher, Cmd::Asp, QStringLiteral("<% "), QStringLiteral(" %>"));
    // An entity's name is case-sensitive: "&NBSP;" is no space.
    dispatcher.setBody(Cmd::Nbsp, [](const QString&) { wrapTag(QStringLiteral("&nbsp;"), QString()); });
    wrapWith(dispatcher, Cmd::Italics, QStringLiteral("<i>"), QStringLiteral("</i>"));
    wrapWith(dispatcher, Cmd::Center, QStringLiteral("<center>"), QStringLiteral("</center>"));
    wrapWith(dispatcher, Cmd::CloseHtml, QStringLiteral("</"), QStringLiteral(">"));
    dispatcher.setBody(Cmd::OpenHtml, [](const QString&) {
        wrapTag(QStringLiteral("<"), QStringLiteral(">"));
        // Completion records the tag now being typed.
        if (DocumentWindow* w = activeDocument()) {
            w->goStartRec();
            w->FHTMLTAG = QStringLiteral("<");
        }
    });
    wrapWith(dispatcher, Cmd::Paragraph, QStringLiteral("<p>"), QStringLiteral("</p>"));
    wrapWith(dispatcher, Cmd::LineBreak, QStringLiteral("<br>"), QString());
    wrapWith(dispatcher, Cmd::HorizontalRule, QStringLiteral("<hr>"), QString());
    wrapWith(dispatcher, Cmd::Comment, QStringLiteral("<!-- "), QStringLiteral(" -->"));
    dispatcher.setBody(Cmd::ToolTable, [](const QString&) {
        wrapTag(QStringLiteral("<table>"), QStringLiteral("</table>"));
        wrapTag(QStringLiteral("<tr>"), QStringLiteral("</tr>"));
        wrapTag(QStringLiteral("<td>"), QStringLiteral("</td>"));
    });
    wrapWith(dispatcher, Cmd::Table, QStringLiteral("<table>"), QStringLiteral("</table>"));
    wrapWith(dispatcher, Cmd::TableRow, QStringLiteral("<tr>"), QStringLiteral("</tr>"));
    wrapWith(dispatcher, Cmd::TableCell, QStringLiteral("<td>"), QStringLiteral("</td>"));

    onEditor(dispatcher, Cmd::Paste, &SourceView::paste);
    onEditor(dispatcher, Cmd::Cut, &SourceView::cut);
    onEditor(dispatcher, Cmd::Copy, &SourceView::copy);
}

} // namespace tw
