#pragma once
// Enter in a dialog's field presses the dialog's default button on every
// desktop. Where the desktop's theme lets Enter press buttons (GNOME's),
// Qt's group box takes the Enter a field inside it passed on, as if the box
// had a check box to press, and the dialog never sees the key.
#include "platform/Export.h"

namespace tw {

// From now on Enter goes past a group box without a check box to the
// window around it, as it does on other desktops. Later calls do nothing.
TW_PLATFORM_EXPORT void passEnterPastGroupBoxes();

} // namespace tw
