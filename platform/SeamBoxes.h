#pragma once
// The seam's message and input boxes, made wide enough for the window
// manager to show their whole title: a box sized to a short text alone
// gets its title cut down to a few letters in the title bar.
#include "platform/DialogSeam.h"
#include "platform/Export.h"

#include <memory>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace tw {

// The width a top-level window needs for its whole title: the text in the
// title bar's bold font beside the window icon and the title bar's buttons.
TW_PLATFORM_EXPORT int titleBarWidth(const QString& title);

TW_PLATFORM_EXPORT std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                                               const QString& title, QWidget* parent,
                                                               MsgDefault byEnter = MsgDefault::First);
TW_PLATFORM_EXPORT std::unique_ptr<QInputDialog> makeInputBox(const QString& prompt, const QString& title,
                                                              const QString& defaultText, QWidget* parent);

} // namespace tw
