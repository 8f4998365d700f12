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

#include <QString>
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

// The state of the tokenizer at a place inside such text, as a place's
// TagAnchor::relies carries it (kTextState bits; 0 outside every tag):
// which element's text it is and, in a script, whether it is in script
// data, its escaped ("<!--") or double-escaped ("<!--<script>") part.
// The text state that follows tag; 0 when it starts no text.
TW_MODEL_EXPORT quint16 textStateAfter(QStringView text, const TagSpan& tag);
// The lower-case name of the element whose text a state is in.
TW_MODEL_EXPORT QString textStateElement(quint16 state);

// Reads such text from a place whose state is known, as textContentEnd
// does, and finds places on the way where a reading may take it up again:
// places no mark straddles (no "<" of an end tag, "<!--" or "<script"
// before it that what follows could finish, no "-" that a ">" after it
// would make "-->", not inside server code).
class TW_MODEL_EXPORT TextContentReader {
public:
    TextContentReader(QStringView text, TagReader& reader, quint16 state, qsizetype from);
    // Reads on from where it stands. Returns where the text ends (the "<"
    // of the end tag, or the end of text; ended() then holds), or first a
    // place p with placeFrom <= p < placesBefore (ended() does not hold;
    // state() is the state there).
    qsizetype readOn(qsizetype placeFrom = 0, qsizetype placesBefore = 0);
    bool ended() const { return m_ended; }
    quint16 state() const;

private:
    bool quietAt(qsizetype at) const;
    qsizetype readScript(qsizetype placeFrom, qsizetype placesBefore);
    qsizetype readRaw(qsizetype placeFrom, qsizetype placesBefore);

    QStringView m_text;
    TagReader& m_reader;
    quint16 m_state;
    qsizetype m_at;
    // The last "<" read as the start of a mark, and "-" just before m_at
    // as far as "-->" needs them.
    qsizetype m_lastLt;
    int m_dashes = 0;
    bool m_ended = false;
};

} // namespace tw
