#pragma once
// The first page shown in a window makes Qt change the kind of the window's
// native surface for the browser engine: it destroys the native window and
// makes a new one, which comes back un-maximised and with no window above it.
// This carries the state, the normal placement and the floating tool windows
// (which stay above it) over to the new native window.
class QWidget;

namespace tw {

void keepStateAcrossNewSurfaces(QWidget* window);

} // namespace tw
