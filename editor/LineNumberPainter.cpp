#include "editor/LineNumberPainter.h"

#include "editor/SourceView.h"
#include "model/Options.h"

#include <QFontMetrics>

#include <algorithm>

namespace tw {

namespace {

int digitsOf(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

DrawClass::DrawClass(SourceView* view) : QObject(view), m_view(view)
{
    // One painter a view: the view deletes only the one it holds.
    delete view->m_painter;
    view->m_painter = this;
    connect(view, &QsciScintilla::linesChanged, this, &DrawClass::refresh);
    refresh();
}

DrawClass::~DrawClass()
{
    if (m_view->m_painter == this)
        m_view->m_painter = nullptr;
}

QString DrawClass::numberText(int lineIndex)
{
    return QString::number(qint64(lineIndex) + 1);
}

void DrawClass::refresh()
{
    const bool shown = optionsStore().options().showLineNumbers && m_view->marginWidth() > SourceView::MarginWidth::Gap;
    int pixels;
    if (shown) {
        // At least three digits, so the margin does not jump while a short
        // document grows.
        const int digits = std::max(3, digitsOf(m_view->numLines()));
        m_digits = digits;
        const QFontMetrics metrics(m_view->editorFont());
        pixels = 2 + metrics.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 6;
        m_view->SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, 0UL, long(QsciScintillaBase::SC_MARGIN_NUMBER));
    } else {
        m_digits = 0;
        pixels = std::max(0, int(m_view->marginWidth())) * 4;
        // The page's own background, not the desktop's button colour.
        m_view->SendScintilla(QsciScintillaBase::SCI_SETMARGINTYPEN, 0UL, long(QsciScintillaBase::SC_MARGIN_COLOUR));
        m_view->SendScintilla(QsciScintillaBase::SCI_SETMARGINMASKN, 0UL, 0L);
    }
    m_shown = shown;
    m_pixels = pixels;
    m_view->QsciScintilla::setMarginWidth(0, pixels);
}

} // namespace tw
