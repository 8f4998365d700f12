#include "model/FileTypeList.h"

#include "platform/AppPaths.h"
#include "platform/PathUtils.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

void FileTypeList::setEntries(const QStringList& entries)
{
    m_entries = entries;
    QString pattern;
    for (const QString& entry : std::as_const(m_entries)) {
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        const QString withEnd = (bar < 0 ? entry : entry.mid(bar + 1)) + QLatin1Char(';');
        if (!withEnd.contains(QLatin1String("*.*")))
            pattern += withEnd;
    }
    if (pattern.endsWith(QLatin1Char(';')))
        pattern.chop(1);
    m_htmlFilePattern = pattern;
}

QString FileTypeList::filter() const
{
    QString filter;
    for (const QString& entry : m_entries)
        filter += entry + QLatin1Char('|');
    return filter;
}

FileTypeList& fileTypeList()
{
    static FileTypeList list;
    return list;
}

WorkFolders& workFolders()
{
    static WorkFolders folders;
    return folders;
}

QString dialogStartFolder(const QString& stored)
{
    if (!stored.isEmpty()) {
        const QFileInfo info(stored);
        if (info.isDir())
            return addslash(stored);
        if (info.absoluteDir().exists())
            return addslash(info.absolutePath());
    }
    const WorkFolders& folders = workFolders();
    const QString document = folders.documentFolder ? folders.documentFolder() : QString();
    for (const QString& folder : {document, folders.htmlFolder})
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return addslash(QDir::cleanPath(folder));
    return AppPaths::homePath();
}

} // namespace tw
