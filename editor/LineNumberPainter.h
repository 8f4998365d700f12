#pragma once
// The line numbers in the left margin of an editing control.
//
// The numbers are QScintilla's own number margin: it paints only the
// visible lines, in grey, over the margin's background, and shows every
// number whole. This object decides when the margin shows numbers (the
// line-number option on and the control's marginWidth() above 1) and how
// wide it is: wide enough for the number of the last line, growing and
// shrinking with the line count.
#include <QObject>
#include <QString>

namespace tw {

class SourceView;

class DrawClass : public QObject {
    Q_OBJECT

public:
    // Attaches to the control (which owns it from then on, in place of any
    // painter it had) and lays out its margin at once.
    explicit DrawClass(SourceView* view);
    ~DrawClass() override;

    // The text shown for a 0-based line index: the whole 1-based number.
    static QString numberText(int lineIndex);
    // Whether numbers are shown now, and the margin's width in pixels.
    bool numbersShown() const { return m_shown; }
    int marginPixels() const { return m_pixels; }

    // Lays the margin out again (options applied, font or line count
    // changed).
    void refresh();

private:
    SourceView* m_view;
    bool m_shown = false;
    int m_pixels = -1;
    int m_digits = 0;
};

} // namespace tw
