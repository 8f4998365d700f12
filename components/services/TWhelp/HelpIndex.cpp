/*
 * Builds the Index and Search listings of a help folder by reading its pages from disk. pageFiles
 * names the candidate pages, readLines decodes each page into lines, and returnTitle picks the
 * page's title. findFile keeps pages whose title contains a keyword and sorts them;
 * findFileDetails keeps pages with a line holding a word, counting those lines. Both skip any page
 * whose title is empty or only spaces.
 */
#include "HelpIndex.h"

#include "platform/TextCodec.h"
#include "platform/RegularFile.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace helpindex {

QStringList pageFiles(const QString& folder)
{
    // An empty folder lists ".", but paths are still folder plus name, so they come back as bare
    // names. The folder must carry its own trailing "/", as in "help/" plus "a.htm".
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList names = dir.entryList({QStringLiteral("*.htm*")},
                                            QDir::Files | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(folder + name);
    return paths;
}

QStringList readLines(const QString& path)
{
    // When the file cannot be read within the size limit, the page yields no lines and therefore
    // no title.
    const std::optional<QByteArray> bytes = tw::RegularFile::read(path, tw::kMaxDataFileBytes);
    if (!bytes)
        return {};
    const QString text = tw::TextCodec::decode(*bytes).text;
    // "\r\n" is tried before "\r", so CR LF counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString returnTitle(const QStringList& lines)
{
    static const QString open = QStringLiteral("<title");
    static const QString close = QStringLiteral("</title");
    QString title;
    for (const QString& line : lines) {
        const qsizetype b = line.indexOf(open, 0, Qt::CaseSensitive);
        if (b >= 0) {
            const qsizetype gt = line.indexOf(QLatin1Char('>'), b);
            const qsizetype end = line.indexOf(close, b, Qt::CaseSensitive);
            // A title must stand on one line; a line without its end gives none.
            title = (gt >= 0 && end > gt) ? line.mid(gt + 1, end - gt - 1) : QString();
            // A title line skips the "<body" test, so a body tag on that same line does not stop
            // the search.
            continue;
        }
        if (line.contains(QStringLiteral("<body"), Qt::CaseSensitive))
            break;
    }
    return title;
}

int returnIfTextMatched(const QStringList& lines, const QString& word)
{
    int count = 0;
    for (const QString& line : lines) {
        if (word.isEmpty() ? !line.isEmpty() : line.contains(word, Qt::CaseInsensitive))
            ++count;
    }
    return count;
}

QString trimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QList<Entry> findFile(const QString& folder, const QString& keyword)
{
    QList<Entry> found;
    for (const QString& path : pageFiles(folder)) {
        const QString title = returnTitle(readLines(path));
        // The title is trimmed only for this test; the entry keeps it as the page writes it.
        if (trimSpaces(title).isEmpty())
            continue;
        if (!keyword.isEmpty() && !title.contains(keyword, Qt::CaseInsensitive))
            continue;
        found.append({title, path, 0});
    }
    // The collator follows the current locale. Joining title and path with "|" orders equal titles
    // by their path.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(), [&collator](const Entry& a, const Entry& b) {
        return collator.compare(a.title + QLatin1Char('|') + a.path, b.title + QLatin1Char('|') + b.path) < 0;
    });
    return found;
}

QList<Entry> findFileDetails(const QString& folder, const QString& word)
{
    QList<Entry> found;
    for (const QString& path : pageFiles(folder)) {
        const QStringList lines = readLines(path);
        const QString title = returnTitle(lines);
        if (trimSpaces(title).isEmpty())
            continue;
        // With an empty word, any page with a title and at least one non-empty line is listed.
        const int count = returnIfTextMatched(lines, word);
        if (count > 0)
            found.append({title, path, count});
    }
    return found;
}

} // namespace helpindex
