#pragma once
// A multi-line text box that keeps line endings. Qt's editors turn every
// line break into a paragraph break and hand back "\n"; this box hands back
// the text it was given, endings and all, while it is unedited, and after an
// edit writes every line break with the ending of the text it was given
// (CR LF when it was given none, as typed line breaks come out of a text box).
#include <QPlainTextEdit>

namespace tw {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

    // The ending written for line breaks: that of the text last given, else CR LF.
    QString lineEnding() const { return m_ending; }
    // When the box gets the focus, all its text is selected.
    void setSelectAllOnFocus(bool on) { m_selectAllOnFocus = on; }

    // The first line ending in `text` ("\r\n", "\n" or "\r"), or `fallback` when it has none.
    static QString detectLineEnding(const QString& text, const QString& fallback = QStringLiteral("\r\n"));

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_given;
    QString m_ending = QStringLiteral("\r\n");
    bool m_selectAllOnFocus = false;
};

} // namespace tw
