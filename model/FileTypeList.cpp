#include "model/FileTypeList.h"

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

} // namespace tw
