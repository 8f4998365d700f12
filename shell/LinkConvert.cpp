#include "shell/LinkConvert.h"

#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/TagCase.h"
#include "platform/FileLink.h"
#include "platform/PathUtils.h"

#include <QFileInfo>

namespace tw {

namespace {

// The path relative to the HTML folder, or the path itself when it lies
// outside. Letter case counts: on this system "Web" and "web" are two folders.
QString relativeToFolder(const QString& path, const QString& folder)
{
    if (path.startsWith(folder))
        return path.mid(folder.size());
    // The same folder named another way (a symbolic link, "..", a doubled
    // "/"): compare the canonical folders, keeping the file's own name.
    const QString canonicalFolder = longPathName(folder);
    const QFileInfo file(path);
    const QString canonicalParent = longPathName(file.absolutePath());
    if (canonicalFolder.isEmpty() || canonicalParent.isEmpty() || file.fileName().isEmpty())
        return path;
    const QString inside = addslash(canonicalFolder);
    const QString canonicalPath = addslash(canonicalParent) + file.fileName();
    return canonicalPath.startsWith(inside) ? canonicalPath.mid(inside.size()) : path;
}

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

QString pathToLink(QString& path)
{
    const Options& o = optionsStore().options();
    QString link = path;
    if (o.convertMode == 2)
        link = relativeToFolder(link, workFolders().htmlFolder);
    if (o.convertMode == 1)
        link = parsePath(link, QStringLiteral("BE"));
    if (o.convertSlash)
        slashPath(link);
    // A blank, "#", "%" or a non-ASCII letter in a file name would otherwise
    // break the link or change what it points at.
    link = fileLinkFromPath(link);
    if (o.addFile)
        link.prepend(tagCase(QStringLiteral("file://")));
    path = link;
    return link;
}

QString slashPath(QString& text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

QString pathFolder(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

QString pathFileName(const QString& path)
{
    return path.mid(lastSeparator(path) + 1);
}

} // namespace tw
