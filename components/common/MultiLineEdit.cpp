#include "components/common/MultiLineEdit.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace tw {

namespace {
// The text with every line break as "\n", as the box holds it (a paragraph
// separator in the text becomes a break of the box).
QString withNewlines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
} // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // A text box's Tab moves on to the next control.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString MultiLineEdit::detectLineEnding(const QString& text, const QString& fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (text.at(i) == QLatin1Char('\r'))
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? QStringLiteral("\r\n")
                                                                               : QStringLiteral("\r");
    }
    return fallback;
}

void MultiLineEdit::setText(const QString& text)
{
    m_given = text;
    m_ending = detectLineEnding(text);
    setPlainText(text);
}

QString MultiLineEdit::text() const
{
    // The raw text keeps what toPlainText() would change (no-break spaces);
    // paragraph separators are the box's line breaks. A line separator is a
    // character of the text given (typed breaks are paragraphs, see keyPressEvent).
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (raw == withNewlines(m_given))
        return m_given;
    if (m_ending != QLatin1String("\n"))
        raw.replace(QLatin1Char('\n'), m_ending);
    return raw;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter would insert a line separator, which is no line break of the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_selectAllOnFocus)
        selectAll();
}

} // namespace tw
