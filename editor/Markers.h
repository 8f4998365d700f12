#pragma once
// Markers, find next and previous, and go to line on the active document.
// Markers are the editing control's own; the program keeps no list of them.

namespace tw {

// Sets a marker on the caret's line, or removes the one that is there.
void toggleMarker();
// Removes every marker of the document.
void clearMarkers();
// Moves the caret to the next or previous marked line, wrapping round;
// nothing without markers.
enum class MarkerDirection { Next, Previous };
void gotoMarker(MarkerDirection direction);
// Selects the next occurrence of the selection (which becomes the window's
// lastselect) or, with nothing selected, of lastselect; wraps to the start
// of the document. Letter case is ignored.
void findNextSel();
// The same backward, wrapping to the end of the document.
void findPrevSel();
// Asks for a line number (counted from 1) and puts the caret at the start
// of that line. An empty or cancelled answer, 0 or an answer that is not a
// whole number do nothing; a line beyond the document means its last line,
// a negative one its first.
void goGotoLine();

} // namespace tw
