#pragma once
// A save cut off while it wrote its file in place leaves the whole text it
// was writing in a copy beside the file (platform/SaveCopies.h). Opening that
// file tells the user of such a copy and offers to open it.
#include <QString>

namespace tw {

// After the file at path was opened: copies that earlier saves left and
// that hold its very bytes go quietly (or stay quietly, where they cannot
// go); for each other one the user is told its size and time and the
// file's, and asked whether to open it beside the document (Yes, as no
// recent file) or keep it for later (No).
void offerLeftSaveCopies(const QString& path);

} // namespace tw
