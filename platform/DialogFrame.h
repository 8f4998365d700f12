#pragma once
// The frame of the program's dialogs: a title with its menu and a close box,
// never a minimise or maximise box. A fixed dialog also keeps one size, so a
// window manager offers neither resizing nor maximising; a sizable one can
// be resized by its border.
#include "platform/Export.h"

#include <Qt>

class QWidget;

namespace tw {

enum class DialogBorder { Fixed, Sizable };

TW_PLATFORM_EXPORT Qt::WindowFlags dialogFrameFlags(DialogBorder border);

// Gives the dialog those flags (keeping its visibility); a fixed dialog whose
// size is not yet fixed takes its layout's size and keeps it.
TW_PLATFORM_EXPORT void setDialogFrame(QWidget* dialog, DialogBorder border);

} // namespace tw
