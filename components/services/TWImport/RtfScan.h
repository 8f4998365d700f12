#pragma once
// Reading rich text by its characters: control words, their numbers and
// the extent of groups, shared by the converter and the list table.
#include <QChar>
#include <QStringView>

namespace tw::rtf {

bool isBrace(QChar c);
bool isDigit(QChar c);
bool isLetter(QChar c);
// 0-15, or -1 for a character that is no hexadecimal digit.
int hexValue(QChar c);

enum class Number { None, Ok, Overflow };

// An optional sign and decimal digits, nothing else; any length.
Number readNumber(QStringView s, int* value);

// The control word at `at` (a backslash) without its parameter; empty when
// none stands there.
QStringView controlWordAt(QStringView text, qsizetype at);

// At a backslash: the position after the control word that starts there
// (letters, then an optional number), or -1 when none does.
qsizetype controlWordEnd(QStringView text, qsizetype at);

// The position after the group opening at `open` (the text's end for an
// unclosed one). Escaped braces do not count, and "\binN" data is passed
// over whole.
qsizetype groupEnd(QStringView text, qsizetype open);

} // namespace tw::rtf
