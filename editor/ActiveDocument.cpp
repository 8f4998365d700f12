#include "editor/ActiveDocument.h"

#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "platform/TextCodec.h"
#include "model/Options.h"
#include "model/TagCase.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>
#include <utility>

namespace tw {

namespace {
RepeatTagFollower& repeatTagFollower()
{
    static RepeatTagFollower follower;
    return follower;
}

bool showsSource(const DocumentWindow* w)
{
    return w->doc->currentIndex() == DocumentWindow::SourceTab;
}

// After text went in, the keys go back to the document at its caret, also
// from a tool window that floats as a window of its own.
void giveKeysTo(SourceView* view)
{
    view->activateWindow();
    view->setFocus();
}

// Lets timers and paints run without taking user input into the middle of
// an operation that a key or click may have started.
void letPendingRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Where the caret ends after typing text that starts at (column, line).
TextPos endOfText(const QString& text, LineEnding ending, int column, int line)
{
    const QString breakText = TextCodec::lineEndingString(ending);
    const qsizetype breaks = text.count(breakText);
    if (breaks == 0)
        return {int(column + text.size()), line};
    const qsizetype lastLineStart = text.lastIndexOf(breakText) + breakText.size();
    return {int(text.size() - lastLineStart), int(line + breaks)};
}
} // namespace

DocumentWindow* activeDocument()
{
    QMdiArea* area = editorHost().documentArea();
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->activeSubWindow();
    if (!sub)
        sub = area->currentSubWindow();
    auto* w = qobject_cast<DocumentWindow*>(sub);
    return (w && w->isLoaded()) ? w : nullptr;
}

SourceView* activeEditor()
{
    DocumentWindow* w = activeDocument();
    return w ? w->txtTextNew : nullptr;
}

Selection getSelection()
{
    DocumentWindow* w = activeDocument();
    return w ? w->txtTextNew->selection() : Selection{};
}

QString getSelText()
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return QString();
    const Selection s = w->txtTextNew->selection();
    if (s.empty())
        return QString();
    return w->txtTextNew->copyRange(s.startColumn, s.startLine, s.endColumn, s.endLine);
}

Selection insertText(const QString& text, LineBreaks breaks)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return Selection{};
    const Selection s = w->txtTextNew->selection();
    w->txtTextNew->insertOverwrite(s.startColumn, s.startLine, s.endColumn, s.endLine, text, breaks);
    giveKeysTo(w->txtTextNew);
    return s;
}

void insertHTML(const QString& text)
{
    QPointer<DocumentWindow> w = activeDocument();
    if (!w)
        return;
    if (w->doc->currentIndex() == DocumentWindow::PreviewTab) {
        w->doc->setCurrentIndex(DocumentWindow::SourceTab);
        letPendingRun();
        if (!w || w != activeDocument())
            return;
    }
    QString html = text;
    const qsizetype marker = html.indexOf(QLatin1String("<!|!>"));
    if (marker >= 0)
        html.remove(marker, 5);
    insertText(html);
    markChanged();
    if (showsSource(w))
        giveKeysTo(w->txtTextNew);
}

std::optional<Selection> wrapTag(const QString& open, const QString& close)
{
    if (open.isEmpty() && close.isEmpty())
        return std::nullopt;
    // The labels' captions before anything was wrapped.
    if (open == QLatin1String("<>") && close == QLatin1String("</>"))
        return std::nullopt;
    QPointer<DocumentWindow> w = activeDocument();
    if (!w)
        return std::nullopt;
    SourceView* view = w->txtTextNew;

    setRepeatTag(open, close);

    const Selection before = view->selection();
    const QString sel = before.empty()
        ? QString()
        : view->copyRange(before.startColumn, before.startLine, before.endColumn, before.endLine);
    const bool multiLine = before.endLine > before.startLine;
    qsizetype n = sel.size();

    // The pair's tags in the tag case; its words, entities and quoted values
    // as written. Breaks in the document's own ending, so that the positions
    // below hold.
    const bool upper = optionsStore().capitalTags();
    const QString openText = TextCodec::convertLineEndings(withTagCase(open, upper), view->lineEnding());
    const QString closeText = TextCodec::convertLineEndings(withTagCase(close, upper), view->lineEnding());

    QString replacement;
    if (closeText.isEmpty()) {
        replacement = openText;
        n = 0;
    } else {
        replacement = openText + sel + closeText;
    }
    view->insertOverwrite(before.startColumn, before.startLine, before.endColumn, before.endLine, replacement);

    // The wrapped text starts right after the open tag. On one line it ends
    // n columns later; over several lines its last line did not move
    // sideways, only down by the breaks the open tag may hold.
    const TextPos start = endOfText(openText, view->lineEnding(), before.startColumn, before.startLine);
    const int openBreaks = start.line - before.startLine;
    Selection after{start.column, start.line, before.endColumn, before.endLine};
    if (n == 0) {
        after.endColumn = after.startColumn;
        after.endLine = after.startLine;
    } else if (!multiLine) {
        after.endColumn = int(after.startColumn + n);
        after.endLine = after.startLine;
    } else {
        after.endLine += openBreaks;
    }

    view->moveCaret(after.endColumn, after.endLine);
    w->setSel(after.startColumn, after.startLine, after.endColumn, after.endLine);

    markChanged();
    if (showsSource(w))
        giveKeysTo(view);
    letPendingRun();
    return after;
}

void markChanged()
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return;
    w->txtTextNew->setTag(true);
    if (documentHooks().updateSaveState)
        documentHooks().updateSaveState();
}

void refocusEditor()
{
    try {
        if (openDocCount() <= 0)
            return;
        DocumentWindow* w = activeDocument();
        if (!w || !showsSource(w))
            return;
        w->txtTextNew->setFocus();
        w->update();
    } catch (...) {
        // Called after almost every command, with or without a document.
    }
}

void showStatus(const QString& message, StatusKind kind)
{
    editorHost().showStatus(message, kind);
}

void setRepeatTag(const QString& open, const QString& close)
{
    editorHost().showRepeatTag(open, close);
    if (const RepeatTagFollower& follower = repeatTagFollower())
        follower(open, close);
}

void setRepeatTagFollower(RepeatTagFollower follower)
{
    repeatTagFollower() = std::move(follower);
}

} // namespace tw
