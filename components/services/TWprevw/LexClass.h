#pragma once
// The HTML lexer of the preview's source view: plain text, tags, server
// script blocks ("<%" ... "%>") and "<!" constructs, each a style of its own
// numbered as the token kinds. A tag, script block or "<!" construct can run
// over several lines: each line's end state is kept in the line's state word,
// so one line can be scanned on its own from the state the line before left.
// The scanning is the editor's lexer core; this one always scans (the main
// program's lexer pauses while it closes).
#include <Qsci/qscilexercustom.h>

class LexClass : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Kind { EndOfLine = 0, Text = 1, Tag = 2, ServerScript = 3, BangConstruct = 6 };

    explicit LexClass(QObject* parent = nullptr);

    const char* language() const override { return "HTML"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

private:
    // Styles one line; true when its stored end state changed.
    bool scanLine(int line);
};
