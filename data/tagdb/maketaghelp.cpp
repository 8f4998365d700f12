// Build-time tool: one help page per tag of the tag database, from the same
// TSV sources as tarnsrc.db.
//
//   maketaghelp <folder with the .tsv files> <folder of the shipped pages> <output help folder>
//
// Each page is named after its tag in lower case ("table.htm"), as the
// check-tag dialog asks for it, and is written like the shipped pages: UTF-8,
// CR LF line ends, the title on a line of its own before the body, so the
// help viewer's Index and Search read it. A tag whose page name is taken by
// a shipped page stops the build. Pages whose text is unchanged are not
// rewritten.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// main catches what is thrown here, prints it and returns 1. Pages already written before the
// failure stay in place.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The rows of a TSV table below its header, each checked against it. "\N"
// stands for no value and reads as empty text.
std::vector<QStringList> readTable(const QString& path, const QStringList& header)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    std::vector<QStringList> rows;
    bool headerSeen = false;
    int lineNo = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        ++lineNo;
        // Strips CR as well as LF, so files with CR LF line ends read the same.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        if (!headerSeen) {
            // The first kept line must equal header exactly, and it is not returned as a row.
            if (fields != header)
                fail(QStringLiteral("%1:%2: header should be \"%3\"").arg(path).arg(lineNo).arg(header.join('\t')));
            headerSeen = true;
            continue;
        }
        if (fields.size() != header.size())
            fail(QStringLiteral("%1:%2: %3 fields, expected %4").arg(path).arg(lineNo).arg(fields.size()).arg(header.size()));
        // Values that were "\N" become empty, so page() shows its wording for no description and
        // no closing tag.
        for (QString& f : fields) {
            if (f == QLatin1String("\\N"))
                f.clear();
        }
        rows.push_back(fields);
    }
    // A file with only a header, or only comments, stops the build.
    if (rows.empty())
        fail(QStringLiteral("%1 holds no rows").arg(path));
    return rows;
}

QString esc(const QString& text)
{
    // Escapes &, <, > and the double quote, so that database text cannot form markup.
    return text.toHtmlEscaped();
}

// One attributes.tsv row as a help page needs it: column 1 as name, column 4 as description and
// column 5 as values.
struct Attribute {
    QString name;
    QString description;
    QString values;
};

// Lines are joined with CR LF, and the title is on a line of its own. For tag "td" the title reads
// "TD Tag" and the heading shows <td>.
QString page(const QString& tag, const QString& description, const QString& closing,
             const std::vector<Attribute>& attributes)
{
    QStringList l;
    l << "<!DOCTYPE html>"
      << "<html>"
      << "<head>"
      << "<meta charset=\"utf-8\">"
      << "<title>" + esc(tag.toUpper()) + " Tag</title>"
      << "<link rel=\"stylesheet\" href=\"help.css\">"
      << "<style>table.attributes { border-collapse: collapse; } "
         "table.attributes th, table.attributes td { border: 1px solid #c0c0c0; padding: 2px 6px; "
         "text-align: left; vertical-align: top; }</style>"
      << "</head>"
      << "<body>"
      << "<h1>The <code>&lt;" + esc(tag) + "&gt;</code> tag</h1>";
    l << "<p>" + (description.isEmpty() ? QStringLiteral("No description is available.") : esc(description)) + "</p>";
    if (closing.isEmpty())
        l << "<p>It has no closing tag.</p>";
    else
        l << "<p>Closing tag: <code>&lt;" + esc(closing) + "&gt;</code></p>";
    l << "<h2>Attributes</h2>";
    if (attributes.empty()) {
        l << "<p>The tag database lists no attributes for this tag.</p>";
    } else {
        l << "<table class=\"attributes\">"
          << "<tr><th>Attribute</th><th>Value</th><th>Description</th></tr>";
        for (const Attribute& a : attributes) {
            QString values = a.values;
            // A value list such as "a|b|c" is shown as "a | b | c".
            values.replace(QLatin1Char('|'), QStringLiteral(" | "));
            l << "<tr><td><code>" + esc(a.name) + "</code></td><td>" + esc(values) + "</td><td>"
                    + esc(a.description) + "</td></tr>";
        }
        l << "</table>";
    }
    l << "<p>The <a href=\"190.htm\">Check Tag</a> dialog checks a tag of your document against these "
         "attributes; the <a href=\"130.htm\">Tags tab</a> inserts them.</p>"
      << "<p class=\"nav\"><a href=\"155.htm\">HTML Reference Library</a> | <a href=\"contents.htm\">Contents</a> | "
         "<a href=\"default.htm\">Help home</a> | <a href=\"helpsearch.htm\">Search</a></p>"
      << "</body>"
      << "</html>";
    // The page also ends with a CR LF after </html>.
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A page whose bytes are unchanged keeps its file untouched. Otherwise QSaveFile writes to a
// temporary file and replaces the page only on commit.
void writeIfChanged(const QString& path, const QByteArray& bytes)
{
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
            return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Returns the number of tags handled, counting pages left unchanged. main ignores it.
int run(const QString& sourceDir, const QString& shippedDir, const QString& outDir)
{
    const auto tags = readTable(QDir(sourceDir).filePath(QStringLiteral("tags.tsv")),
                                {"TagName", "Description", "Closing tag"});
    const auto attributeRows = readTable(QDir(sourceDir).filePath(QStringLiteral("attributes.tsv")),
                                         {"HTMLTag", "Attribute", "Equals", "TypeCode", "Description", "TypeValue",
                                          "default"});
    QMap<QString, std::vector<Attribute>> byTag;
    for (const QStringList& r : attributeRows)
        byTag[r[0].toLower()].push_back({r[1], r[4], r[5]});

    if (!QDir().mkpath(outDir))
        fail(QStringLiteral("cannot make %1").arg(outDir));
    const QStringList shipped = QDir(shippedDir).entryList(QDir::Files);
    int written = 0;
    for (const QStringList& t : tags) {
        const QString tag = t[0];
        const QString name = tag.toLower() + QStringLiteral(".htm");
        // An empty name, a "/", or a leading dot would make a name that points outside outDir, or
        // a dot file.
        if (tag.isEmpty() || tag.contains(QLatin1Char('/')) || tag.startsWith(QLatin1Char('.')))
            fail(QStringLiteral("tag \"%1\" cannot name a help page").arg(tag));
        for (const QString& s : shipped) {
            // Compares names case-insensitively: a shipped "Table.htm" clashes with tag "TABLE".
            if (s.compare(name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("tag \"%1\": the shipped page %2 has its name").arg(tag, s));
        }
        auto attributes = byTag.value(tag.toLower());
        // A stable sort keeps the file order for attribute names that differ only in letter case.
        std::stable_sort(attributes.begin(), attributes.end(), [](const Attribute& a, const Attribute& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        // A tag listed twice writes the same page twice, and its later row wins.
        writeIfChanged(QDir(outDir).filePath(name), page(tag, t[1], t[2], attributes).toUtf8());
        ++written;
    }
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: maketaghelp <tsv folder> <shipped help folder> <output help folder>\n");
        return 2;
    }
    try {
        // Exactly three arguments are needed, otherwise 2 is returned. A failure partway through
        // returns 1.
        run(args[1], args[2], args[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "maketaghelp: %s\n", e.what());
        return 1;
    }
    return 0;
}
