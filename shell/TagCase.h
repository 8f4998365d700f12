#pragma once
// Letter case of HTML tags in texts handed to the documents.
#include <QString>

namespace tw {

// Puts every tag's content (between "<" and the next ">", or to the end of
// the text when there is none) into upper or lower case, leaving characters
// between double quotes and all text outside tags as they are. The quote
// state starts afresh in each tag. Changes `text` and answers it.
QString setTagCase(QString& text, bool upper);
// The same without touching the argument.
QString withTagCase(const QString& text, bool upper);

// The tag case of the moment: the whole text in upper case while
// capitalTags is set, else in lower case.
QString tagCase(const QString& text);

} // namespace tw
