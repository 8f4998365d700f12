#pragma once
// The result code of a builder: what its caller is to do with the result text.

namespace tw {

enum BuilderReturnType {
    ReturnNothing = 0,  // nothing (every dialog starts here; Cancel and the close box leave it)
    ReturnAllText = 1,  // the whole edited text
    ReturnInsert = 2,   // a fragment to insert at the caret
    ReturnDocument = 3, // a whole document (from the colour picker: a colour)
};

} // namespace tw
