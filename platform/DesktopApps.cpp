/*
 * Finds the desktop's own choice of web browser and builds the command that shows a local file in
 * it, following the freedesktop.org desktop-entry and MIME-applications rules. browserCommand
 * walks two MIME types; associatedIds gathers desktop ids from the mimeapps.list files that
 * mimeappsFiles lists in priority order; desktopFile turns an id into an entry file; and
 * commandFor turns that entry's Exec line into a program and its arguments, with the file filled
 * in. start() then runs the result. Every file is read whole through readGroups, capped at one
 * megabyte.
 */
#include "platform/DesktopApps.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"
#include "platform/StartProgram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <utility>
#include <vector>

namespace tw {

namespace {

// Desktop entries and mimeapps.list are a few kilobytes.
constexpr qint64 kMaxDesktopFileBytes = 1024 * 1024;

using KeyValue = std::pair<QString, QString>;

// The groups of a desktop-entry style file ("[Group]" then "Key=Value"
// lines), in file order. Comments and malformed lines are skipped.
std::vector<std::pair<QString, std::vector<KeyValue>>> readGroups(const QString& path)
{
    // A file that RegularFile::read refuses gives no groups, so it adds no choices.
    std::vector<std::pair<QString, std::vector<KeyValue>>> groups;
    const std::optional<QByteArray> bytes = RegularFile::read(path, kMaxDesktopFileBytes);
    if (!bytes)
        return groups;
    const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            groups.emplace_back(trimmed.mid(1, trimmed.size() - 2), std::vector<KeyValue>{});
            continue;
        }
        // The split is at the first '=', so "Exec=a=b" gives key Exec and value "a=b"; lines
        // before any group header, or starting with '=', are dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || groups.empty())
            continue;
        groups.back().second.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return groups;
}

// Every group of that name is searched in file order and the first matching key wins, so a
// repeated group or key keeps its first value.
QString valueOf(const std::vector<std::pair<QString, std::vector<KeyValue>>>& groups, const QString& group,
                const QString& key)
{
    for (const auto& g : groups) {
        if (g.first != group)
            continue;
        for (const KeyValue& e : g.second)
            if (e.first == key)
                return e.second;
    }
    return QString();
}

// The string escapes of a desktop-entry value: \s \n \t \r \\.
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // Unknown escapes keep both characters, so "a\qb" stays as it is while "a\sb" becomes "a
        // b"; a lone trailing backslash is kept too.
        default: out += c; out += n; break;
        }
    }
    return out;
}

QString envOr(const char* name, const QString& fallback)
{
    // An empty variable counts as unset, as the XDG base-directory rules ask.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList envList(const char* name, const QString& fallback)
{
    QStringList out;
    // Empty parts of the ':' list are skipped and each folder is cleaned, so "/usr/share/:/opt//x"
    // gives /usr/share and /opt/x.
    for (const QString& part : envOr(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out.append(QDir::cleanPath(part));
    return out;
}

QString configHome()
{
    return AppPaths::xdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString dataHome()
{
    return AppPaths::xdgBaseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QStringList desktopNames()
{
    QStringList names;
    // Lower-cased, so an XDG_CURRENT_DESKTOP of "GNOME:Unity" leads to gnome-mimeapps.list and
    // unity-mimeapps.list.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names.append(name.toLower());
    return names;
}

bool isExecutable(const QString& program)
{
    // A name with a slash is a path and must be an executable file; a bare name counts when it is
    // found on PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QString resolvedProgram(const QString& program)
{
    // The canonical path has symbolic links resolved, so two names for one binary compare equal; a
    // path that does not exist falls back to its cleaned absolute form.
    const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return QString();
    const QString canonical = QFileInfo(found).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(found).absoluteFilePath()) : canonical;
}

} // namespace

QStringList DesktopApps::mimeappsFiles()
{
    QStringList folders;
    // Priority order: user config, system config, user data, system data; in each folder the
    // desktop-specific lists come before the plain one.
    folders.append(configHome());
    folders.append(envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")));
    folders.append(dataHome() + QStringLiteral("/applications"));
    for (const QString& dir : envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders.append(dir + QStringLiteral("/applications"));

    const QStringList desktops = desktopNames();
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            files.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    }
    // A duplicate loses its later copies, so each file keeps its highest place.
    files.removeDuplicates();
    return files;
}

QStringList DesktopApps::applicationFolders()
{
    QStringList folders{dataHome() + QStringLiteral("/applications")};
    for (const QString& dir : envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        folders.append(dir + QStringLiteral("/applications"));
    folders.removeDuplicates();
    return folders;
}

QStringList DesktopApps::associatedIds(const QString& mimeType)
{
    const QStringList files = mimeappsFiles();
    std::vector<std::vector<std::pair<QString, std::vector<KeyValue>>>> lists;
    for (const QString& file : files)
        lists.push_back(readGroups(file));

    QStringList ids;
    // Every file's Default Applications come before any file's Added Associations, and an id keeps
    // the first place it was seen.
    for (const QString group : {QStringLiteral("Default Applications"), QStringLiteral("Added Associations")}) {
        for (const auto& groups : lists) {
            for (const QString& id : valueOf(groups, group, mimeType).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString trimmed = id.trimmed();
                if (!trimmed.isEmpty() && !ids.contains(trimmed))
                    ids.append(trimmed);
            }
        }
    }
    return ids;
}

QString DesktopApps::desktopFile(const QString& desktopId)
{
    // An id with a slash is refused, so an id cannot name a path outside the application folders.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')) || !desktopId.endsWith(QLatin1String(".desktop")))
        return QString();
    // The first entry with that id decides, even when it is hidden: a user's
    // hidden copy masks the system's one.
    QString found;
    for (const QString& folder : applicationFolders()) {
        const QString direct = folder + QLatin1Char('/') + desktopId;
        if (QFileInfo(direct).isFile()) {
            found = direct;
            break;
        }
        // Only an id with '-' can name an entry in a subfolder: "a-b.desktop" matches a/b.desktop,
        // with each dash standing for a folder separator.
        if (!desktopId.contains(QLatin1Char('-')) || !QFileInfo(folder).isDir())
            continue;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (id == desktopId) {
                found = path;
                break;
            }
        }
        if (!found.isEmpty())
            break;
    }
    if (found.isEmpty())
        return QString();

    const auto groups = readGroups(found);
    const QString group = QStringLiteral("Desktop Entry");
    // A hidden entry ends the search with no result instead of falling through to a later folder.
    if (valueOf(groups, group, QStringLiteral("Hidden")) == QLatin1String("true"))
        return QString();
    const QString tryExec = unescapeValue(valueOf(groups, group, QStringLiteral("TryExec")));
    // TryExec names a program that must exist; when it does not, the entry counts as not
    // installed.
    if (!tryExec.isEmpty() && !isExecutable(tryExec))
        return QString();
    return found;
}

std::optional<QStringList> DesktopApps::splitExec(const QString& exec)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()
                       && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current += exec.at(++i);
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        // A quote may open in the middle of a word and joins what came before: a"b c" gives the
        // single argument "ab c".
        if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('\\') && i + 1 < exec.size())
            current += exec.at(++i);
        else
            current += c;
    }
    // An unclosed quote, or an Exec with no words, gives no command.
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.append(current);
    if (args.isEmpty())
        return std::nullopt;
    return args;
}

std::optional<DesktopCommand> DesktopApps::commandFor(const QString& desktopFile, const QString& localFile)
{
    const auto groups = readGroups(desktopFile);
    const QString group = QStringLiteral("Desktop Entry");
    const QString type = valueOf(groups, group, QStringLiteral("Type"));
    // An entry without a Type is taken as an application; any other Type, such as Link, is
    // refused.
    if (!type.isEmpty() && type != QLatin1String("Application"))
        return std::nullopt;
    // Desktop-entry escapes are undone first, and the result is then split by the quoting rules.
    const std::optional<QStringList> parts = splitExec(unescapeValue(valueOf(groups, group, QStringLiteral("Exec"))));
    if (!parts)
        return std::nullopt;

    const QString path = QFileInfo(localFile).absoluteFilePath();
    const QString url = fileUrl(localFile);
    // The program itself takes no field codes but "%%".
    QString program = parts->first();
    // "%%" is parked as a control character so the check below sees only real field codes:
    // "run%%x" becomes "run%x", while "run%u" refuses the whole entry.
    program.replace(QStringLiteral("%%"), QStringLiteral("\x01"));
    if (program.contains(QLatin1Char('%')))
        return std::nullopt;
    program.replace(QLatin1Char('\x01'), QLatin1Char('%'));

    bool fileCode = false;
    QStringList args{program};
    for (const QString& part : parts->mid(1)) {
        QString out;
        bool hadCode = false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c != QLatin1Char('%') || i + 1 >= part.size()) {
                out += c;
                continue;
            }
            const QChar code = part.at(++i);
            hadCode = true;
            switch (code.unicode()) {
            // %f, %F, %u and %U all take the single file; the list forms get a list of one.
            case 'f': case 'F': out += path; fileCode = true; break;
            case 'u': case 'U': out += url; fileCode = true; break;
            case '%': out += QLatin1Char('%'); break;
            default: break; // %i, %c, %k and the deprecated codes: not ours to give
            }
        }
        // An argument made only of dropped codes, such as "%i", disappears instead of leaving an
        // empty argument.
        if (hadCode && out.isEmpty())
            continue;
        args.append(out);
    }
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    // An Exec line with no file code gets the URL as its last argument, so the file is still
    // handed over.
    if (!fileCode)
        args.append(url);

    DesktopCommand command;
    command.desktopFile = desktopFile;
    command.desktopId = QFileInfo(desktopFile).fileName();
    command.program = args.takeFirst();
    command.arguments = args;
    return command;
}

std::optional<DesktopCommand> DesktopApps::browserCommand(const QString& localFile, const QStringList& skipIds,
                                                          const QStringList& skipPrograms)
{
    QStringList skipped;
    for (const QString& program : skipPrograms) {
        const QString resolved = resolvedProgram(program);
        if (!resolved.isEmpty())
            skipped.append(resolved);
    }
    // HTML handlers are tried before handlers of http addresses; within each type, the order from
    // associatedIds holds.
    for (const QString mime : {QStringLiteral("text/html"), QStringLiteral("x-scheme-handler/http")}) {
        for (const QString& id : associatedIds(mime)) {
            if (skipIds.contains(id))
                continue;
            const QString file = desktopFile(id);
            if (file.isEmpty())
                continue;
            std::optional<DesktopCommand> command = commandFor(file, localFile);
            if (!command)
                continue;
            // The id that was asked for replaces the file name, and the two differ for an entry
            // found in a subfolder.
            command->desktopId = id;
            // Programs to skip are compared by resolved path, so skipping "/usr/bin/viewer" also
            // skips an entry whose Exec names "viewer" when PATH finds that same file or a link to
            // it.
            if (!skipped.isEmpty() && skipped.contains(resolvedProgram(command->program)))
                continue;
            return command;
        }
    }
    return std::nullopt;
}

QString DesktopApps::fileUrl(const QString& localFile)
{
    return QUrl::fromLocalFile(QFileInfo(localFile).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

bool DesktopApps::start(const DesktopCommand& command)
{
    if (command.program.isEmpty())
        return false;
    return startProgram(command.program, command.arguments);
}

} // namespace tw
