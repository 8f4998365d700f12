#pragma once
// The desktop's default programs, read the freedesktop way: the
// mimeapps.list files name a desktop entry for a MIME type, the entry's Exec
// line says how to start it. Nothing here runs a shell or an xdg tool.
#include "platform/Export.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tw {

// A program and its arguments, ready for startProgram (StartProgram.h).
struct TW_PLATFORM_EXPORT DesktopCommand {
    QString desktopId;   // "firefox.desktop"
    QString desktopFile; // the entry's full path
    QString program;
    QStringList arguments;
};

class TW_PLATFORM_EXPORT DesktopApps {
public:
    // The mimeapps.list files in the order they are consulted:
    // $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications,
    // $XDG_DATA_DIRS/applications; in each folder the current desktop's own
    // list ("gnome-mimeapps.list") comes before the common one.
    static QStringList mimeappsFiles();
    // The applications folders where desktop entries are looked up, most
    // important first: $XDG_DATA_HOME/applications, then $XDG_DATA_DIRS.
    static QStringList applicationFolders();

    // The desktop ids associated with the MIME type, most preferred first:
    // every [Default Applications] entry of every list, then every
    // [Added Associations] entry; each id once.
    static QStringList associatedIds(const QString& mimeType);

    // The file of an installed desktop entry ("kde-foo.desktop" may also lie
    // in a "kde" subfolder), or "" when none is installed or it is hidden.
    static QString desktopFile(const QString& desktopId);

    // Splits an Exec value (its desktop-entry string escapes already
    // undone) into arguments by the Exec quoting rules. No value for an
    // unterminated quote or an empty line.
    static std::optional<QStringList> splitExec(const QString& exec);

    // The command of the desktop entry at desktopFile for one local file:
    // %f and %F become the path, %u and %U its file URL, %% a "%", every
    // other field code goes; without a file field code the URL is added at
    // the end. No value when the entry has no usable Exec line or is not an
    // application.
    static std::optional<DesktopCommand> commandFor(const QString& desktopFile, const QString& localFile);

    // The program that shows local HTML files: the handler of text/html,
    // else of x-scheme-handler/http, skipping the ids in skipIds (the
    // program's own entry) and the entries that would start one of the
    // programs in skipPrograms (paths). No value when none is installed.
    static std::optional<DesktopCommand> browserCommand(const QString& localFile,
                                                        const QStringList& skipIds = {},
                                                        const QStringList& skipPrograms = {});

    // The "file://" address of a local file, percent-encoded.
    static QString fileUrl(const QString& localFile);

    // Starts the command detached, without a shell (startProgram). False
    // when it could not be started.
    static bool start(const DesktopCommand& command);
};

} // namespace tw
