#pragma once
// Where the documents are in their life: all closing with the program, one
// closing, one being made. Set by the main window's close and the document
// windows, read by them and by the lexer, which styles nothing while
// everything closes.
#include "model/Export.h"

namespace tw {

struct RunState {
    bool shuttingDown = false;
    bool closingDocument = false;
    bool closeCancelled = false;  // a document refused to close
    bool creatingDoc = false;
};

TW_MODEL_EXPORT RunState& runState();

} // namespace tw
