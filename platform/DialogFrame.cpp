/*
 * Builds the window flags for the program's dialogs and applies them. A fixed dialog also gets its
 * size fixed through its layout.
 */
#include "platform/DialogFrame.h"

#include <QLayout>
#include <QWidget>

namespace tw {

Qt::WindowFlags dialogFrameFlags(DialogBorder border)
{
    // The customize hint keeps Qt from adding the boxes a plain window has.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (border == DialogBorder::Fixed)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

void setDialogFrame(QWidget* dialog, DialogBorder border)
{
    // Flags are set only when they differ, because setWindowFlags hides a shown widget even when
    // given the flags it already has.
    if (dialog->windowFlags() != dialogFrameFlags(border))
        dialog->setWindowFlags(dialogFrameFlags(border));
    // Equal minimum and maximum sizes mean the size is already fixed. Otherwise the layout fixes
    // the dialog at its size hint; a dialog without a layout is left resizable.
    if (border == DialogBorder::Fixed && dialog->minimumSize() != dialog->maximumSize()) {
        if (QLayout* layout = dialog->layout())
            layout->setSizeConstraint(QLayout::SetFixedSize);
    }
}

} // namespace tw
