#pragma once
// Letter case of HTML tags in texts handed to the documents.
#include "model/Export.h"
#include "model/TagReader.h"

#include <QString>

namespace tw {

// Puts the names in every tag (the tag's name and its attributes' names)
// into upper or lower case, the tags being those TagWalk meets. Attribute
// values, quoted or not, server code ("<?...?>", "<%...%>") wherever it
// stands, comments, declarations ("<!DOCTYPE ...>"), CDATA sections, the
// text of scripts, style sheets, textareas and the other elements that hold
// text (TextContent.h) when kind is HTML, and all text outside tags stay as
// they are. Changes `text` and answers it.
TW_MODEL_EXPORT QString setTagCase(QString& text, bool upper, MarkupKind kind = MarkupKind::Html);
// The same without touching the argument.
TW_MODEL_EXPORT QString withTagCase(const QString& text, bool upper, MarkupKind kind = MarkupKind::Html);

// The whole text in upper case when upper is set, else in lower case.
TW_MODEL_EXPORT QString tagCase(const QString& text, bool upper);
// The same in the tag case of the moment (OptionsStore::capitalTags).
TW_MODEL_EXPORT QString tagCase(const QString& text);

} // namespace tw
