/*
 * Styles the preview's HTML source for QScintilla by running the shared lexer core one line at a
 * time. styleText walks the lines from the one holding start; scanLine fetches each line's bytes,
 * feeds them to tw::lex::lexLine with the previous line's stored end state, styles each token by
 * its kind and the line ending as EndOfLine, then stores the new end state in the line's state
 * word. Every style uses the same black Courier New font.
 */
#include "LexClass.h"

#include "model/LexCore.h"

#include <Qsci/qsciscintilla.h>

LexClass::LexClass(QObject* parent)
    : QsciLexerCustom(parent)
{
}

QString LexClass::description(int style) const
{
    // Style numbers outside the named kinds, such as 4 and 5, get an empty description.
    switch (style) {
    case EndOfLine: return QStringLiteral("Default");
    case Text: return QStringLiteral("Text");
    case Tag: return QStringLiteral("Tag");
    case ServerScript: return QStringLiteral("Server script");
    case BangConstruct: return QStringLiteral("Comment or declaration");
    default: return QString();
    }
}

QColor LexClass::defaultColor(int style) const
{
    Q_UNUSED(style);
    return QColor(Qt::black);
}

QFont LexClass::defaultFont(int style) const
{
    Q_UNUSED(style);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void LexClass::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    // Starts at the line holding start, since each line is scanned from the end state the line
    // before left.
    int line = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    const int lineCount = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    // A changed end state changes the lines below: go on until one stays.
    for (; line < lineCount; ++line) {
        const bool changed = scanLine(line);
        if (line >= lastLine && !changed)
            break;
    }
}

bool LexClass::scanLine(int line)
{
    QsciScintilla* ed = editor();
    const long lineStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const long nextStart = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
    // One extra byte for the terminating zero that SCI_GETTEXTRANGE writes; truncate then drops
    // it.
    QByteArray bytes(int(lineEnd - lineStart) + 1, '\0');
    if (lineEnd > lineStart)
        ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, lineStart, lineEnd, bytes.data());
    bytes.truncate(int(lineEnd - lineStart));

    int state = line > 0 ? int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1))) : 0;
    startStyling(int(lineStart));
    state = tw::lex::lexLine(bytes.constData(), bytes.size(), state,
                             [this](const tw::lex::Token& t) { setStyling(int(t.length), t.kind); });
    // The line-end characters between lineEnd and the next line's start get the EndOfLine style.
    if (nextStart > lineEnd)
        setStyling(int(nextStart - lineEnd), EndOfLine);

    const int stored = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(state));
    // true tells styleText that the lines below may need scanning again.
    return stored != state;
}
