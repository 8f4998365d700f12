#pragma once
// The HTML lexer: plain text, tags, "<%" ... "%>" server-script blocks and
// "<!" constructs, with a small state word carried from the end of one line
// to the next so that every line can be scanned on its own.
//
// The core (namespace tw::lex, model/LexCore.h) is a set of plain functions
// over characters; LexClass applies it to the bytes of a QScintilla document.
#include "model/LexCore.h"
#include "model/Options.h"

#include <Qsci/qscilexercustom.h>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

namespace tw {

namespace lex {

// Convenience forms for tests: the tokens of one line, EndOfLine included.
QList<Token> lineTokens(QByteArrayView line, int& state);
QList<Token> lineTokens(QStringView line, int& state);

} // namespace lex

class SourceView;

// The lexer attached to an editing control's document. Styles only what
// the control asks for (the lines up to the visible end) and keeps each
// line's end state in the line's data word 0. When the control asks for
// many lines above the ones on screen (a jump to the end), those lines get
// their end states only and their colours once they are shown.
class LexClass : public QsciLexerCustom {
    Q_OBJECT

public:
    explicit LexClass(QObject* parent = nullptr);
    ~LexClass() override;

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    void setEditor(QsciScintilla* editor) override;
    void styleText(int start, int end) override;

    // The colour of each kind as the options hold them (0x00BBGGRR).
    static QColor colourOf(Colour colour);

    // The control replaced its whole text without telling the lexer line by
    // line: nothing styled before is kept.
    void documentReplaced() { m_validEnd = 0; m_dirtyEnd = 0; }

    // Colours the lines from first to last (those about to be shown) that
    // were skipped; lines the control has not asked for yet are left to it.
    void colourLines(int first, int last);

    // Counts the lines scanned since the lexer was attached (benchmarks and
    // tests see how far a change spread).
    qint64 linesScanned() const { return m_linesScanned; }

private:
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line,
                    int foldNow, int foldPrev, int token, int annotationLines);
    int stateBefore(int line) const;

    // The control as ours: line states go to its line slots. Attached to
    // any other control the lexer styles nothing.
    SourceView* m_view = nullptr;

    // Styles and line states are known to be right before this byte
    // position, except inside text changed since (before m_dirtyEnd).
    qint64 m_validEnd = 0;
    qint64 m_dirtyEnd = 0;
    qint64 m_linesScanned = 0;
    // The default colours come from the options as they last changed.
    Options m_options;
};

} // namespace tw
