#pragma once
// The first page shown in a window makes Qt change the kind of the window's
// native surface for the browser engine: it destroys the native window and
// makes a new one, which comes back un-maximised. This carries the state and
// the normal placement over to the new native window.
class QWidget;

namespace tw {

void keepStateAcrossNewSurfaces(QWidget* window);

} // namespace tw
