#pragma once
// The commands that work on the tag under the caret and on the case of all
// tags: the tag parser, selecting, editing, matching and checking a tag, and
// the two all-tags case commands. Also the tag table held in memory for the
// lookups made on every keystroke.
#include "model/TagDatabase.h"
#include "model/TagReader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tw {

// parseTag (TagReader.h) on the active document's selected text.
ParsedTag parseTag(bool dropQuotes);

// Makes the active document's selection one whole tag; true when it is one
// afterwards. Otherwise, with report, "You are not within a Tag!".
bool selectCurrentTag(bool report);
// EDITTAG: the tag under the caret goes to the toolbox's tag palette.
void goEditTag();
// MATCHTAG: selects from the tag under the caret to its matching tag.
void goMatchTag();
// UPPERCASETAGS / LOWERCASETAGS: every tag of the active document in one
// case, as one undo step; may make that case the one for the future.
void tagsToUpper();
void tagsToLower();
// CHECKTAG: the check-tag dialog for the tag around the caret.
void goCheckTag();

// A lookup's answer: whether the tag table has the entry, and its
// description or the text that says it is not there.
struct TagLookup {
    bool found = false;
    QString text;
};
// The tag's description; the not-found text when the tag table lacks it.
TagLookup findTagInfo(const QString& tagName);
// The attribute's description for the tag ("Description not available"
// when it has none); the not-found text when the tag lacks it.
TagLookup findAttribInfo(const QString& attribute, const QString& tagName);

// The toolbox's tag palette, once it exists: selects the tag "<NAME>" in its
// list (true) or answers false when the list lacks it; switches to its Tags
// tab. None set (an empty function): the tag table decides whether the tag
// is known.
using EditTagInPalette = std::function<bool(const QString& listText)>;
void setEditTagInPalette(EditTagInPalette edit);
// Set by the edit-tag command: the toolbox shows a tag for editing. A tag
// case change for the future is OptionsStore::tagCaseChanged.
bool editTagMode();
void setEditTagMode(bool on);
// The tag the last edit-tag command parsed (values with their quotes); it
// stays until the next one.
const ParsedTag& editedTag();

// The tag table read once from the shell's tag database, in name order
// (names as stored). Empty without a database.
const std::vector<TagRecord>& tagTable();
// Exact, case-insensitive; null when not there.
const TagRecord* findTagInTable(const QString& name);
// The first tag in name order that begins with the prefix (literal,
// case-insensitive); an empty prefix gives the first tag.
const TagRecord* findFirstTagInTable(const QString& prefix);
// Forgets the held table (a test that swaps the database).
void resetTagTable();

} // namespace tw
