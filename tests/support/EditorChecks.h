#pragma once
// Reading an editor's state back in tests.
#include "editor/SourceView.h"

namespace tw::test {

struct Range {
    int startCol, startLine, endCol, endLine;
    friend bool operator==(const Range&, const Range&) = default;
};

// The selection as the control reports it (start column, line, end column, line).
inline Range selectionOf(const SourceView* view)
{
    Range r{};
    view->getSel(r.startCol, r.startLine, r.endCol, r.endLine);
    return r;
}

} // namespace tw::test
