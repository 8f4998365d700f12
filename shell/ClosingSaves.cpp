/*
 * Collects, while the main window closes, one sentence per file that could not be written, and
 * shows them all in a single warning. saveLayout and saveStores only append to m_unsaved; tell
 * shows the list and empties it, so it comes after both.
 */
#include "shell/ClosingSaves.h"

#include "platform/DialogSeam.h"
#include "platform/ReplaceRefusal.h"
#include "platform/Settings.h"
#include "shell/FileTypes.h"
#include "shell/commandbars/LayoutFiles.h"

namespace tw {

void ClosingSaves::saveLayout(CommandBarControl& bars)
{
    QString reason;
    // Only a failed save that gave a reason is reported. A refusal from replaceRefusal for the
    // layout path, when there is one, replaces that reason.
    if (saveLayoutAtClose(bars, &reason) || reason.isEmpty())
        return;
    if (const QString refusal = replaceRefusal(customLayoutPath()); !refusal.isEmpty())
        reason = refusal;
    m_unsaved << QStringLiteral("The toolbar layout file '%1' could not be saved (%2): the layout of this run is "
                                "lost.").arg(customLayoutPath(), reason);
}

void ClosingSaves::saveStores(const QString& app)
{
    // A settings failure is skipped when Settings::toldUnsaved says the user was already told
    // about it.
    if (const QString reason = Settings::syncFailure(app); !reason.isEmpty() && !Settings::toldUnsaved(app))
        m_unsaved << QStringLiteral("The settings file '%1' could not be saved (%2): the settings changed in this "
                                    "run are lost.").arg(Settings::filePath(app), reason);
    if (const QString reason = saveUnsavedFileTypes(); !reason.isEmpty())
        m_unsaved << QStringLiteral("The file-type list '%1' could not be saved (%2): the file types changed in "
                                    "this run are lost.").arg(fileTypesSavePath(), reason);
}

void ClosingSaves::tell()
{
    if (m_unsaved.isEmpty())
        return;
    // Entries are separated by blank lines. The list is cleared before the message, so a second
    // tell shows nothing.
    const QString text = m_unsaved.join(QStringLiteral("\r\n\r\n"));
    m_unsaved.clear();
    DialogSeam::message(text, MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace tw
