#pragma once
// A dialog that stays centred on its owner while it is open. A window
// manager may give the owner its frame and place only after the dialog was
// first put, or place the dialog itself; the dialog follows the owner until
// it closes.
#include "platform/Export.h"

class QWidget;

namespace tw {

// Centres `dialog` on its parent window now, when it is shown, and whenever
// the owner moves or changes size while the dialog is shown.
TW_PLATFORM_EXPORT void keepCentredOnOwner(QWidget* dialog);

} // namespace tw
