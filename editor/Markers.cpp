#include "editor/Markers.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace tw {

namespace {

// Takes the selection as the window's search text when there is one, and
// answers the text to search for ("" for none).
QString searchText(DocumentWindow* w, const Selection& s)
{
    if (!s.empty())
        w->lastselect = w->txtTextNew->copyRange(s.startColumn, s.startLine, s.endColumn, s.endLine);
    return w->lastselect;
}

void selectHit(DocumentWindow* w, const TextPos& hit, const QString& text)
{
    const int end = int(hit.column + text.size());
    w->setSel(hit.column, hit.line, end, hit.line);
    w->txtTextNew->moveCaret(end, hit.line);
    w->setSel(hit.column, hit.line, end, hit.line);
    w->txtTextNew->showCaretLineInContext();
}

// The document to search, its selection and the text to look for in it.
// With nothing to look for, the control repeats its own last search and
// null comes back.
DocumentWindow* searchTarget(QString& text, Selection& selection)
{
    DocumentWindow* w = activeDocument();
    if (!w)
        return nullptr;
    selection = w->txtTextNew->selection();
    text = searchText(w, selection);
    if (text.isEmpty()) {
        w->txtTextNew->findNext();
        return nullptr;
    }
    return w;
}

} // namespace

void toggleMarker()
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    view->executeCommand(SourceView::MarkerCommand::Toggle);
    view->setFocus();
}

void clearMarkers()
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    if (view->numBookmarks() != 0)
        view->executeCommand(SourceView::MarkerCommand::Clear);
    view->setFocus();
}

void gotoMarker(MarkerDirection direction)
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    if (view->numBookmarks() != 0)
        view->executeCommand(direction == MarkerDirection::Next ? SourceView::MarkerCommand::Next
                                                                : SourceView::MarkerCommand::Previous);
    view->setFocus();
}

void findNextSel()
{
    QString text;
    Selection s;
    DocumentWindow* w = searchTarget(text, s);
    if (!w)
        return;
    SourceView* view = w->txtTextNew;
    // One column on from the selection's start, so that the selection
    // itself is not found again.
    const int column = std::min(s.startColumn + 1, view->lineLength(s.startLine));
    std::optional<TextPos> hit = view->find(text, column, s.startLine, false);
    if (!hit)
        hit = view->find(text, 0, 0, false);
    if (hit)
        selectHit(w, *hit, text);
}

void findPrevSel()
{
    QString text;
    Selection s;
    DocumentWindow* w = searchTarget(text, s);
    if (!w)
        return;
    SourceView* view = w->txtTextNew;
    // One place before the selection's start, so that the selection itself
    // is not found again; at a line's start that place is the end of the
    // line before. At the very start of the document only the search from
    // the end remains.
    std::optional<TextPos> hit;
    if (s.startColumn > 0)
        hit = view->find(text, s.startColumn - 1, s.startLine, true);
    else if (s.startLine > 0)
        hit = view->find(text, view->lineLength(s.startLine - 1), s.startLine - 1, true);
    if (!hit) {
        const int last = view->numLines() - 1;
        hit = view->find(text, view->lineLength(last), last, true);
    }
    if (hit)
        selectHit(w, *hit, text);
}

void goGotoLine()
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    const std::optional<QString> answer =
        DialogSeam::input(QStringLiteral("Line Number ?"), QStringLiteral("Goto Line Number"), QString());
    if (!answer || answer->isEmpty())
        return;
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const QRegularExpressionMatch m = wholeNumber.match(*answer);
    if (!m.hasMatch())
        return;
    const bool negative = m.captured(1) == QLatin1String("-");
    bool ok = false;
    const qint64 magnitude = m.captured(2).toLongLong(&ok);
    if (ok && magnitude == 0)
        return;
    // Digits beyond a 64-bit number still name a line past either end.
    const qint64 n = !ok ? (negative ? -1 : std::numeric_limits<qint64>::max()) : (negative ? -magnitude : magnitude);
    const qint64 line = std::clamp<qint64>(n - 1, 0, std::max(0, view->numLines() - 1));
    view->moveCaret(0, int(line));
    view->showCaretLineInContext();
}

} // namespace tw
