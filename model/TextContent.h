#pragma once
// The elements whose content a browser reads as text, not markup: a
// script (with the tokenizer's script states), style, xmp, iframe,
// noembed and noframes (raw text), textarea and title (text with
// character references), and everything after plaintext. "<b>" in a
// script's string or a textarea is what the page runs or shows. noscript
// is read as markup. Every reader of a page's tags (the walk, the tag
// under the caret, the typing reading) skips such content this one way.
#include "model/Export.h"
#include "model/TagReader.h"

#include <QStringView>

#include <optional>

namespace tw {

// Whether an element of this name (a start tag's, as written) holds text.
TW_MODEL_EXPORT bool holdsText(QStringView name);

// Where the text that follows tag (a start tag a reading from a place
// outside every tag met, read by reader) ends: at the "<" of the element's
// end tag, or at the end of text when nothing ends it. None when the tag
// starts no text: an end tag, a tag nothing closes, other elements.
//
// An end tag is "</" and the name, in any case, followed by a blank, "/",
// ">" or the end of text (what is typed next can only finish that tag).
// In a script, after "<!--" a "<script" followed by a blank, "/" or ">"
// starts a part in which "</script" does not end the script but the part;
// "-->" leaves both. Server code ("<?...?>", "<%...%>") in the text is one
// opaque unit: an end tag it prints ends nothing.
TW_MODEL_EXPORT std::optional<qsizetype> textContentEnd(QStringView text, const TagSpan& tag, TagReader& reader);

} // namespace tw
