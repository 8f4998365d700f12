#pragma once
// The value that the program's small modal dialogs hand back, and the two
// ways it goes into the active document.
// strReturn, the one program-wide result string: filled by the last modal
// dialog that ran (a cancelled one leaves its own cancel marker) and by the
// tag lookups.
#include <QLatin1StringView>
#include <QString>

namespace tw {

inline QString strReturn;

// Cancel markers of the date-and-time dialog (also the refused line sort)
// and of the anchor dialog.
inline constexpr QLatin1StringView kDateTimeCancel{"{}{CANCEL{}{"};
inline constexpr QLatin1StringView kAnchorCancel{"$*&$%883"};

// strReturn at the caret (or over the selection), then marked changed.
void insertDialogResult();
// strReturn over the selection (or at the caret), marked changed, and the
// inserted text selected, caret at its end.
void replaceSelectionWithResult();

} // namespace tw
