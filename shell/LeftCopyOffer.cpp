#include "shell/LeftCopyOffer.h"

#include "platform/DialogSeam.h"
#include "platform/SaveCopies.h"
#include "shell/DocumentFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace tw {

namespace {

// Size and time, so that copies and the file can be told apart.
QString sizeAndTime(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("%1 bytes, written %2")
        .arg(info.size())
        .arg(info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

void offerLeftSaveCopies(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return;
    removeLeftSaveCopies(target);
    const QStringList copies = leftSaveCopies(target);
    for (qsizetype n = 0; n < copies.size(); ++n) {
        const QString& copy = copies[n];
        const QString which = copies.size() > 1 ? QStringLiteral("copy %1 of %2: ").arg(n + 1).arg(copies.size())
                                                : QString();
        const QString question =
            QStringLiteral("A save of the file '%1' was interrupted. The text it was saving is kept in '%2' (%3%4), "
                           "which differs from the file (%5).\r\n\r\n"
                           "The file itself may hold only part of that save. Do you want to open the copy beside "
                           "the document, to compare the two? No keeps it for later.")
                .arg(path, copy, which, sizeAndTime(copy), sizeAndTime(target));
        if (DialogSeam::message(question, MsgButtons::YesNo, MsgIcon::Warning) == MsgYes)
            openLeftSaveCopy(copy);
    }
}

} // namespace tw
