#pragma once
// A selection in a document, as the editing commands read it.

namespace tw {

// Start never after end; an empty selection is the caret twice. Positions
// are 0-based, column first.
struct Selection {
    int startColumn = 0;
    int startLine = 0;
    int endColumn = 0;
    int endLine = 0;
    bool empty() const { return startColumn == endColumn && startLine == endLine; }
    friend bool operator==(const Selection&, const Selection&) = default;
};

// How inserted text's line breaks go into a document: in the document's
// line ending, or as given (text the document held, such as a tag given
// back, keeps its bytes).
enum class LineBreaks { Converted, AsGiven };

} // namespace tw
