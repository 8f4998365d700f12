#pragma once
// Writing an edited tag back into the document: what the user left alone
// keeps its very text (quotes, order, the blanks and line breaks before it);
// only what changed is written anew.
#include "model/Export.h"
#include "model/TagReader.h"

#include <optional>
#include <vector>

namespace tw {

struct TagEdit {
    // A new name for the tag; none keeps the name as written.
    std::optional<QString> name;
    // One entry per attribute of the tag (tokens 1 on): none keeps it as
    // written, an empty text removes it (with the blanks before it; one blank
    // stays between its neighbours), any other text takes its place.
    std::vector<std::optional<QString>> attributes;
    // Written after the last attribute, each after a blank, before the "/"
    // of a closing "/>".
    QStringList added;
};

// The tag read by parseTag, edited. With nothing edited it is tag.text.
TW_MODEL_EXPORT QString rewriteTag(const ParsedTag& tag, const TagEdit& edit);

} // namespace tw
