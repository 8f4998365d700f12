/*
 * Tracks a character range of a SourceView, starting from its selection, by listening to the
 * view's before-change notices and shifting the range when text goes in or out ahead of it. A
 * change reaching into the range, or a replaced text, ends the following once and emits touched;
 * for notices its argument is the view's typing() state at that moment. reseat() takes the current
 * selection and starts following again, while select() and selected() apply the range to the
 * selection or compare it.
 */
#include "editor/FollowedSpan.h"

#include "editor/SourceView.h"

#include <Qsci/qsciscintillabase.h>

namespace tw {

namespace {
using Sci = QsciScintillaBase;
} // namespace

// Parented to the view, so the span is destroyed with it.
FollowedSpan::FollowedSpan(SourceView* view)
    : QObject(view)
    , m_view(view)
{
    reseat();
    connect(view, &QsciScintillaBase::SCN_MODIFIED, this, &FollowedSpan::onModified);
    connect(view, &SourceView::textReplaced, this, [this] { touch(false); });
}

void FollowedSpan::reseat()
{
    m_start = m_view->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    m_end = m_view->SendScintilla(Sci::SCI_GETSELECTIONEND);
    m_following = true;
}

void FollowedSpan::select() const
{
    m_view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(m_start), m_end);
}

bool FollowedSpan::selected() const
{
    return m_view->SendScintilla(Sci::SCI_GETSELECTIONSTART) == m_start &&
           m_view->SendScintilla(Sci::SCI_GETSELECTIONEND) == m_end;
}

void FollowedSpan::onModified(int position, int type, const char*, int length, int, int, int, int, int, int)
{
    // The view asks for the notices before each change; they come with the
    // change's place while the text is still as it was.
    if (!m_following || length <= 0)
        return;
    const long at = position;
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        // Example: for a span 10..20, inserting 5 characters at 10 moves it to 15..25, while an
        // insert at 12 touches it.
        if (at <= m_start) {
            m_start += length;
            m_end += length;
        } else if (at < m_end) {
            touch(m_view->typing());
        }
    } else if (type & Sci::SC_MOD_BEFOREDELETE) {
        // Example: deleting 3 characters at 5 moves 10..20 to 7..17; a deletion that overlaps the
        // span touches it instead.
        if (at + length <= m_start) {
            m_start -= length;
            m_end -= length;
        } else if (at < m_end) {
            touch(m_view->typing());
        }
    }
}

void FollowedSpan::touch(bool typed)
{
    // Emits at most once until the next reseat.
    if (!m_following)
        return;
    m_following = false;
    emit touched(typed);
}

} // namespace tw
