#pragma once
// Commands that rework the active document's text line by line or
// character by character: sort the selected lines, delete the caret's line,
// turn backslashes into slashes, strip tags, remove line breaks and break
// the line after every ">". "Line break" is always the document's own.
#include "platform/TextCodec.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace tw {

// ---- Text work, without a document (also what the benchmarks time) ----

// The lines of text, cut at every lineBreak (a final break leaves a last,
// empty line), stably sorted by UTF-16 code units ("Z" before "a"),
// ascending or descending, and joined by lineBreak.
QString sortedLines(QStringView text, bool ascending, QStringView lineBreak);
// Drops every "<" and what follows it up to and including the next ">";
// a ">" outside a tag stays.
QString stripTags(QStringView text);
// Drops every CR and LF; *breaks counts the line breaks removed (a CR LF
// pair once, a lone CR or LF once each).
QString dropLineBreaks(QStringView text, qsizetype* breaks);
// Copies the text with lineBreak after every ">"; *count counts the ">".
QString breakAfterTags(QStringView text, QStringView lineBreak, qsizetype* count);

// ---- Commands on the active document ----

// The given text (the selection) sorted; nothing after telling the user
// that no or only one line was given. The lines are cut at the active
// document's line break (LF without one).
std::optional<QString> sortLines(const QString& text, bool ascending);
// The sort commands: the selection sorted and put back, still selected.
void sortSelection(bool ascending);
// Deletes the caret's line with its break; the last line loses only its
// text.
void deleteLine();
// The next four work on the whole document (true) or on the selection.
// The whole document changes as one undo step.
void convertSlashes(bool wholeDocument);
void removeTags(bool wholeDocument);
void removeCRs(bool wholeDocument);
void addCRs(bool wholeDocument);

} // namespace tw
