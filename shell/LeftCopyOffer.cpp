#include "shell/LeftCopyOffer.h"

#include "platform/DialogSeam.h"
#include "platform/SaveCopies.h"
#include "shell/DocumentFiles.h"

#include <QFileInfo>

namespace tw {

void offerLeftSaveCopies(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return;
    removeLeftSaveCopies(target);
    for (const QString& copy : leftSaveCopies(target)) {
        const QString question =
            QStringLiteral("A save of the file '%1' was interrupted. The text it was saving is kept in '%2', "
                           "which differs from the file.\r\n\r\n"
                           "Do you want to open that copy beside the document? No keeps it for later.")
                .arg(path, copy);
        if (DialogSeam::message(question, MsgButtons::YesNo, MsgIcon::Warning) == MsgYes)
            openFileInNewWindow(copy);
    }
}

} // namespace tw
