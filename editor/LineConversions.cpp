#include "editor/LineConversions.h"

#include "editor/ActiveDocument.h"
#include "editor/DialogResult.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tw {

namespace {

using UL = unsigned long;

void tell(const QString& text)
{
    DialogSeam::message(text, MsgButtons::Ok);
}

QString lineBreakOf(const SourceView* view)
{
    return TextCodec::lineEndingString(view ? view->lineEnding() : LineEnding::Lf);
}

// The text a conversion works on: the whole document or the selection.
QString conversionSource(SourceView* view, bool wholeDocument)
{
    return wholeDocument ? view->text() : getSelText();
}

// Puts a conversion's result back: the whole document as one undo step with
// the caret at the start, or the selection replaced.
void putBack(SourceView* view, bool wholeDocument, const QString& result)
{
    if (wholeDocument) {
        view->setTextAsOneStep(result);
        view->moveCaret(0, 0);
    } else {
        insertText(result);
    }
}

// Replaces every byte `from` between the byte positions with `to` as one
// change (one undo step) of the smallest range that holds them, and answers
// the count. Both must be ASCII other than a line break: in UTF-8 an ASCII
// byte is always a whole character, and the lines stay the same lines. The control is changed once, not once per hit: each change
// costs it a walk from the start of the text, so a change per hit would
// grow with the square of the document. Markers stay on their lines.
long replaceByteInRange(SourceView* view, long start, long end, char from, char to)
{
    if (end <= start)
        return 0;
    const char* bytes =
        reinterpret_cast<const char*>(view->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, UL(start), end - start));
    const char* first = static_cast<const char*>(std::memchr(bytes, from, size_t(end - start)));
    if (!first)
        return 0;
    const char* last = static_cast<const char*>(memrchr(bytes, from, size_t(end - start)));
    QByteArray span(first, last - first + 1);
    long count = 0;
    for (char& c : span) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    const long spanStart = start + long(first - bytes);
    view->replaceLinesInPlace(spanStart, spanStart + span.size(), span);
    return count;
}

} // namespace

// ---- Text work ------------------------------------------------------------

QString sortedLines(QStringView text, bool ascending, QStringView lineBreak)
{
    std::vector<QStringView> lines;
    if (lineBreak.isEmpty()) {
        lines.push_back(text);
    } else {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(lineBreak, from);
            if (at < 0) {
                lines.push_back(text.mid(from));
                break;
            }
            lines.push_back(text.mid(from, at - from));
            from = at + lineBreak.size();
        }
    }
    // Equal lines keep their order in both directions.
    if (ascending)
        std::stable_sort(lines.begin(), lines.end(),
                         [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    else
        std::stable_sort(lines.begin(), lines.end(),
                         [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseSensitive) > 0; });

    QString out;
    out.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += lineBreak;
        out += lines[i];
    }
    return out;
}

QString stripTags(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    bool inside = false;
    for (const QChar c : text) {
        if (c == u'<')
            inside = true;
        if (!inside)
            *o++ = c;
        if (c == u'>')
            inside = false;
    }
    out.truncate(o - out.constData());
    return out;
}

QString dropLineBreaks(QStringView text, qsizetype* breaks)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype count = 0;
    const qsizetype n = text.size();
    const QChar* p = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == u'\r') {
            ++count;
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            ++count;
        } else {
            *o++ = c;
        }
    }
    out.truncate(o - out.constData());
    if (breaks)
        *breaks = count;
    return out;
}

QString breakAfterTags(QStringView text, QStringView lineBreak, qsizetype* count)
{
    const qsizetype closes = text.count(u'>');
    QString out;
    out.reserve(text.size() + closes * lineBreak.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(u'>', from);
        if (at < 0)
            break;
        out += text.mid(from, at + 1 - from);
        out += lineBreak;
        from = at + 1;
    }
    out += text.mid(from);
    if (count)
        *count = closes;
    return out;
}

// ---- Commands -------------------------------------------------------------

std::optional<QString> sortLines(const QString& text, bool ascending)
{
    if (text.isEmpty()) {
        tell(QStringLiteral("You have not selected any lines"));
        return std::nullopt;
    }
    const QString lineBreak = lineBreakOf(activeEditor());
    if (!text.contains(lineBreak)) {
        tell(QStringLiteral("You must select more than one line"));
        return std::nullopt;
    }
    BusyScope busy;
    return sortedLines(text, ascending, lineBreak);
}

void sortSelection(bool ascending)
{
    const std::optional<QString> sorted = sortLines(getSelText(), ascending);
    if (!sorted)
        return;
    BusyScope busy;
    replaceSelectionWithResult(*sorted);
}

void deleteLine()
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    const int n = view->numLines();
    const int y = view->caretY();
    if (n != y + 1)
        view->deleteRange(0, y, 0, y + 1);
    else
        view->deleteRange(0, y, view->lineLength(y), y);
    view->setFocus();
}

void convertSlashes(bool wholeDocument)
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    long count = 0;
    {
        BusyScope busy;
        long from = 0;
        long to = long(view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        if (!wholeDocument) {
            // The control's own selection, start before end; empty means
            // nothing to do.
            from = long(view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
            to = long(view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
        }
        count = replaceByteInRange(view, from, to, '\\', '/');
    }
    if (count > 0)
        tell(QStringLiteral("Replaced ") + QString::number(count) + QStringLiteral(" instances of '\\' with '/'"));
    else
        tell(QStringLiteral("No instances of '\\' found"));
}

void removeTags(bool wholeDocument)
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    BusyScope busy;
    putBack(view, wholeDocument, stripTags(conversionSource(view, wholeDocument)));
}

void removeCRs(bool wholeDocument)
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    qsizetype breaks = 0;
    {
        BusyScope busy;
        putBack(view, wholeDocument, dropLineBreaks(conversionSource(view, wholeDocument), &breaks));
    }
    if (breaks > 0)
        tell(QStringLiteral("Replaced ") + QString::number(breaks) + QStringLiteral(" character returns"));
    else
        tell(QStringLiteral("No character returns found"));
}

void addCRs(bool wholeDocument)
{
    SourceView* view = activeEditor();
    if (!view)
        return;
    qsizetype added = 0;
    {
        BusyScope busy;
        putBack(view, wholeDocument, breakAfterTags(conversionSource(view, wholeDocument), lineBreakOf(view), &added));
    }
    if (added > 0)
        tell(QStringLiteral("Added ") + QString::number(added) + QStringLiteral(" character returns"));
    else
        tell(QStringLiteral("No character returns added"));
}

} // namespace tw
