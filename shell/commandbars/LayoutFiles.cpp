#include "shell/commandbars/LayoutFiles.h"

#include "platform/AppPaths.h"
#include "platform/BackupCopy.h"
#include "platform/DialogSeam.h"
#include "platform/LeftWrites.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/DesignedLayout.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tw {

QString customLayoutPath()
{
    return AppPaths::userDataPath() + QStringLiteral("CustomToolbar.tbr");
}

QString defaultLayoutPath()
{
    return AppPaths::userDataPath() + QStringLiteral("Default.tbr");
}

QString damagedLayoutBackupPath()
{
    return backupPathOf(customLayoutPath());
}

namespace {
// Writes the layout to path; empty on success, else the message for it.
QString layoutNotSaved(CommandBarControl& bars, const QString& path)
{
    QString error;
    if (bars.saveLayout(path, &error))
        return {};
    return QStringLiteral("The file '%1' could not be saved!\r\n\r\n%2").arg(path, error);
}

// Set while the user's layout file must not be written this run: it would
// be replaced, and no copy of it could be kept.
bool g_storedLayoutHeld = false;
// What the last load did to the user's layout file, in the user's words.
QString g_storedLayoutNote;

// How the layout version the settings name stands to this program's.
enum class LayoutVersion { None, Older, This, Newer };

// Dotted numbers are a version, compared by their numbers (missing parts are
// 0: "1.1.204.0" and "01.1.204" are ours); "FirstRun", what the settings
// held before any layout was written, is older than any. Other text is no
// version at all.
LayoutVersion layoutVersionOf(const QString& text)
{
    if (text == QLatin1String("FirstRun"))
        return LayoutVersion::Older;
    const QStringList ours = QString::fromLatin1(kToolbarLayoutVersion).split(QLatin1Char('.'));
    const QStringList theirs = text.split(QLatin1Char('.'));
    for (const QString& part : theirs)
        if (part.isEmpty() || part.size() > 9
            || !std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return LayoutVersion::None;
    for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const int part = i < theirs.size() ? theirs[i].toInt() : 0;
        const int mine = i < ours.size() ? ours[i].toInt() : 0;
        if (part != mine)
            return part > mine ? LayoutVersion::Newer : LayoutVersion::Older;
    }
    return LayoutVersion::This;
}

// Why the user's layout file gives way, as the note tells it.
enum class GivesWay { Damaged, OtherVersion, Newer };

// The user's layout file stays at hand, as the bytes just read, before
// anything writes over it. False when no copy could be kept. loaded: what
// reads of it is the layout. A kept copy is told of a damaged file and of a
// newer program's layout; a layout of an older version gives way as a
// matter of course.
bool keepStoredLayout(const QByteArray& bytes, bool loaded, const QString& why, GivesWay cause = GivesWay::Damaged)
{
    const QString failed = keepBackupCopy(customLayoutPath(), bytes);
    qWarning("%s %s; %s", qPrintable(customLayoutPath()), qPrintable(why),
             failed.isEmpty() ? qPrintable(QStringLiteral("kept as ") + damagedLayoutBackupPath())
                              : qPrintable(QStringLiteral("no copy could be kept: ") + failed));
    // Told as a damaged settings file is.
    const QString used = loaded ? QStringLiteral("the parts of it that could not be read are left out")
                                : QStringLiteral("the designed layout is used");
    const QString state = cause == GivesWay::Damaged        ? QStringLiteral("is damaged")
                          : cause == GivesWay::OtherVersion ? QStringLiteral("is for another layout version")
                                                            : QStringLiteral("is from a newer version of the "
                                                                             "program and does not read here");
    if (failed.isEmpty()) {
        if (cause != GivesWay::OtherVersion)
            g_storedLayoutNote = QStringLiteral("The toolbar layout file '%1' %2: %3.\r\n\r\n"
                                                "The %4 is kept as '%5'.")
                                     .arg(customLayoutPath(), state, used,
                                          cause == GivesWay::Damaged ? QStringLiteral("damaged file")
                                                                     : QStringLiteral("file"),
                                          damagedLayoutBackupPath());
    } else {
        g_storedLayoutNote = QStringLiteral("The toolbar layout file '%1' %2, and no copy of it could be "
                                            "kept (%3).\r\n\r\nThe file is left as it is: %4, and the layout is not "
                                            "saved in this run.")
                                 .arg(customLayoutPath(), state, failed, used);
    }
    return failed.isEmpty();
}
} // namespace

QString storedLayoutNote()
{
    return g_storedLayoutNote;
}

void expectLayoutVersion(const QString& app)
{
    Settings::expectKey(app, keys::secSettings, keys::toolbarVersion, [](const QString& value, bool openEnded) {
        // Cut at the end of a file, any version may have lost digits: ours
        // cut to "1.1.20", a newer one's "1.1.305" to "1.1.30", and either
        // would read as an older one. Only ours, read whole, stands there.
        if (openEnded)
            return layoutVersionOf(value) == LayoutVersion::This;
        return layoutVersionOf(value) != LayoutVersion::None;
    });
}

bool loadOrRebuildLayout(CommandBarControl& bars, const QString& app, QSize screenPixels)
{
    bool loaded = false;
    bool copied = false; // a copy was asked for
    bool kept = false;
    g_storedLayoutNote.clear();
    // What killed writes of the layout files left beside them.
    for (const QString& file : {customLayoutPath(), damagedLayoutBackupPath(), defaultLayoutPath()})
        removeLeftWrites(file);
    // The settings name the layout version the user's file was written for;
    // an older version has the layout rebuilt. A newer program's layout is
    // kept when it reads cleanly here, and so is its version. Where the
    // settings file was found damaged, and the version with it may be lost,
    // or names no version at all (which makes it damaged), the file decides
    // by its own format version: a damaged settings file must not cost the
    // user's layout. What reads of a damaged file is kept; one that is no
    // layout of this version gives way to the designed layout, the file
    // first kept as it was read.
    const QString version = Settings::get(app, keys::secSettings, keys::toolbarVersion, QStringLiteral("FirstRun"));
    const LayoutVersion order = layoutVersionOf(version);
    const bool fileDecides = order != LayoutVersion::Older || Settings::foundDamaged(app);
    // A FIFO, a device or a file far too large is no layout, and is not
    // ours to replace: told, and left as it is, as such a settings file is.
    FileRefusal refusal = FileRefusal::None;
    QString reason;
    const std::optional<QByteArray> stored =
        RegularFile::read(customLayoutPath(), kMaxDataFileBytes, &refusal, &reason);
    // A link that loops or leads nowhere is the user's, not a missing file.
    if (!stored && refusal == FileRefusal::Missing)
        reason = unresolvedEntryReason(customLayoutPath());
    const bool unreadable = !stored && (refusal != FileRefusal::Missing || !reason.isEmpty());
    if (unreadable) {
        qWarning("%s cannot be read: %s", qPrintable(customLayoutPath()), qPrintable(refusalText(refusal, reason)));
        g_storedLayoutNote = QStringLiteral("The toolbar layout file '%1' cannot be read (%2).\r\n\r\nIt is left as "
                                            "it is: the designed layout is used, and the layout is not saved in this "
                                            "run.")
                                 .arg(customLayoutPath(), refusalText(refusal, reason));
    } else if (stored && !fileDecides) {
        copied = true;
        const QString why = QStringLiteral("is for another layout version (the settings say \"%1\")").arg(version);
        kept = keepStoredLayout(*stored, false, why, GivesWay::OtherVersion);
    } else if (stored) {
        const QByteArray designed = order == LayoutVersion::Newer ? bars.layoutText() : QByteArray();
        QString refused;
        QStringList damage;
        loaded = bars.setLayoutText(*stored, &refused, &damage);
        if (!loaded)
            damage = QStringList{refused};
        copied = !damage.isEmpty();
        if (copied && order == LayoutVersion::Newer) {
            // Only what reads cleanly stands for a newer program's layout.
            if (loaded)
                bars.setLayoutText(designed);
            loaded = false;
            const QString why = QStringLiteral("is for a newer layout version (the settings say \"%1\"; %2)")
                                    .arg(version, damage.join(QLatin1String("; ")));
            kept = keepStoredLayout(*stored, false, why, GivesWay::Newer);
        } else if (copied) {
            kept = keepStoredLayout(*stored, loaded, QStringLiteral("is damaged (%1)").arg(damage.join(QLatin1String("; "))));
        }
    }
    // Without its copy the file stays as it is, for this run.
    g_storedLayoutHeld = unreadable || (copied && !kept);
    if (!loaded) {
        // The window normally holds the designed layout from its creation on,
        // with the tool states already set for no open document.
        if (bars.toolCount() == 0)
            buildDesignedLayout(bars);
        if (!screenPixels.isValid()) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            screenPixels = screen ? screen->geometry().size() : QSize(1024, 768);
        }
        if (CommandBand* toolbox = bars.band(QStringLiteral("Toolbox"))) {
            toolbox->setWidth(3800);
            toolbox->setHeight(5200);
            toolbox->setLeft(pixelsToTwips(screenPixels.width()) - toolbox->width() - 500);
            toolbox->setTop(pixelsToTwips(screenPixels.height()) - toolbox->height() - 1000);
        }
        if (CommandBand* sideBar = bars.band(QStringLiteral("SideBar")))
            sideBar->setWidth(3000);
        bars.recalcLayout();
        bars.flowToolbars();
        // Set before anything can be told: a file written meanwhile holds it.
        Settings::set(app, keys::secSettings, keys::toolbarVersion, QString::fromLatin1(kToolbarLayoutVersion));
        QString failed;
        if (!g_storedLayoutHeld)
            failed = layoutNotSaved(bars, customLayoutPath());
        const QString defaultFailed = layoutNotSaved(bars, defaultLayoutPath());
        if (failed.isEmpty())
            failed = defaultFailed;
        // A full disk or the file size limit: said once, as a failed save says it.
        if (!failed.isEmpty())
            DialogSeam::message(failed, MsgButtons::Ok);
    } else if (order == LayoutVersion::Older || order == LayoutVersion::None) {
        // The file read as a layout of this version: the settings say so
        // again, for the next start. Ours or a newer version stays as
        // written.
        Settings::set(app, keys::secSettings, keys::toolbarVersion, QString::fromLatin1(kToolbarLayoutVersion));
    }
    bars.recalcLayout();
    bars.refresh();
    return loaded;
}

bool saveLayoutAtClose(CommandBarControl& bars, QString* reason)
{
    bars.setBandVisible(QStringLiteral("Toolbox"), false);
    bars.setToolChecked(QStringLiteral("mnusave"), false);
    bars.setToolChecked(QStringLiteral("mnusaveall"), false);
    const bool saved = !g_storedLayoutHeld && bars.saveLayout(customLayoutPath(), reason);
    bars.setBandVisible(QStringLiteral("SideBar"), false);
    bars.setToolChecked(QStringLiteral("mnuFloatingToolBox"), false);
    bars.setToolChecked(QStringLiteral("drpfullSideBar"), false);
    bars.recalcLayout();
    QCoreApplication::processEvents();
    return saved;
}

} // namespace tw
