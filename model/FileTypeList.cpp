/*
 * Builds the side bar's HTML file pattern and the file dialogs' filter from the type entries, and
 * tells XML documents by suffix or by an XML-named entry. It also holds the run's single list and
 * work folders, and chooses where file dialogs start.
 */
#include "model/FileTypeList.h"

#include "platform/AppPaths.h"
#include "platform/PathUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace tw {

// Example: "Web (*.htm;*.html)|*.htm;*.html" and "All (*.*)|*.*" give "*.htm;*.html"; the second
// entry is dropped because it holds "*.*".
void FileTypeList::setEntries(const QStringList& entries)
{
    m_entries = entries;
    QString pattern;
    for (const QString& entry : std::as_const(m_entries)) {
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        // A ";" is added after each kept part, so parts join without checks; the last one is
        // chopped below.
        const QString withEnd = (bar < 0 ? entry : entry.mid(bar + 1)) + QLatin1Char(';');
        if (!withEnd.contains(QLatin1String("*.*")))
            pattern += withEnd;
    }
    if (pattern.endsWith(QLatin1Char(';')))
        pattern.chop(1);
    m_htmlFilePattern = pattern;
}

bool FileTypeList::namesXml(const QString& fileName) const
{
    const QString name = QFileInfo(fileName).fileName();
    // Fixed suffixes are checked first; only when none matches are the list's entries searched.
    static constexpr std::array<QLatin1StringView, 5> kXml{QLatin1StringView(".xml"), QLatin1StringView(".xsl"),
                                                           QLatin1StringView(".xslt"), QLatin1StringView(".rss"),
                                                           QLatin1StringView(".svg")};
    for (QLatin1StringView suffix : kXml) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    // The description must hold XML as a whole word, letter case aside: "XML Style Sheet"
    // qualifies, "XMLDoc" does not.
    static const QRegularExpression xmlWord(QStringLiteral("\\bXML\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& entry : m_entries) {
        const qsizetype bar = entry.indexOf(QLatin1Char('|'));
        // An entry without "|" has no description, so it can never name XML and is skipped.
        if (bar < 0 || !xmlWord.match(QStringView(entry).first(bar)).hasMatch())
            continue;
        for (const QString& pattern : entry.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString glob = pattern.trimmed();
            // Catch-all globs are skipped, otherwise every file name would count as XML.
            if (glob.isEmpty() || glob == QLatin1String("*.*") || glob == QLatin1String("*"))
                continue;
            // The glob is matched against the bare file name taken above, never the folder part.
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(glob),
                                        QRegularExpression::CaseInsensitiveOption);
            if (re.match(name).hasMatch())
                return true;
        }
    }
    return false;
}

// Every entry, the last included, is followed by "|", so two entries give "A|a|B|b|".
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

// A stored folder that exists is used as it is. A stored path that is not a folder, even a missing
// file, still counts when its parent folder exists.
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
    // documentFolder may be unset, which gives an empty text that the loop below skips.
    const QString document = folders.documentFolder ? folders.documentFolder() : QString();
    // The document folder is tried before the HTML folder. Relative or missing folders are
    // skipped, and cleanPath removes "." and ".." parts before the slash is added.
    for (const QString& folder : {document, folders.htmlFolder})
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return addslash(QDir::cleanPath(folder));
    return AppPaths::homePath();
}

} // namespace tw
