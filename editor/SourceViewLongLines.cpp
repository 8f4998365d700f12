// Keeping lines of megabytes responsive: a caret that stops blinking on
// them, and typing that lays such a line out once.
#include "editor/SourceView.h"

#include "editor/LexClass.h"

#include <QKeyEvent>

namespace tw {

namespace {

using UL = unsigned long;

// Lines from this length on get typed characters the one-layout way.
constexpr long kLongLine = 16 * 1024;
// From this length on a line's caret rests: below it a blink costs less
// than a tenth of a millisecond.
constexpr long kRestingCaretLine = 64 * 1024;

} // namespace

void SourceView::wakeCaret()
{
    if (m_restingCaretPeriod > 0) {
        SendScintilla(SCI_SETCARETPERIOD, UL(m_restingCaretPeriod));
        m_restingCaretPeriod = 0;
    }
    m_caretRest.start();
}

void SourceView::restCaret()
{
    const long period = SendScintilla(SCI_GETCARETPERIOD);
    if (period <= 0)
        return;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, UL(SendScintilla(SCI_GETCURRENTPOS)));
    if (SendScintilla(SCI_GETLINEENDPOSITION, UL(line)) - SendScintilla(SCI_POSITIONFROMLINE, UL(line))
        < kRestingCaretLine)
        return;
    // A period of 0 shows the caret steadily.
    m_restingCaretPeriod = period;
    SendScintilla(SCI_SETCARETPERIOD, 0UL);
}

// The control lays out a line whole (every character measured through Qt)
// to place the caret after a typed character, while the character still
// has no colour; the colour it then gets at the next paint has it lay the
// line out again. On a line of megabytes each layout takes seconds. Here the
// character goes in without the caret, the line is coloured, and only then
// does the caret move: one layout, which the paint reuses.
bool SourceView::typeOnLongLine(const QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.isEmpty() || !lexClass() || isReadOnly()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    for (QChar c : typed)
        if (!c.isPrint() && !c.isSurrogate())
            return false;
    if (SendScintilla(SCI_GETSELECTIONS) != 1 || !SendScintilla(SCI_GETSELECTIONEMPTY) || SendScintilla(SCI_GETOVERTYPE))
        return false;
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, UL(pos));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, UL(line));
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, UL(line));
    if (lineEnd - lineStart < kLongLine)
        return false;
    const QByteArray bytes = typed.toUtf8();
    SendScintilla(SCI_INSERTTEXT, UL(pos), bytes.constData());
    settleChange();
    SendScintilla(SCI_COLOURISE, UL(lineStart), lineEnd + long(bytes.size()));
    SendScintilla(SCI_GOTOPOS, UL(pos + bytes.size()));
    return true;
}

} // namespace tw
