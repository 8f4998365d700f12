// Build-time tool: turns the tag database's TSV sources into tarnsrc.db.
//
//   maketagdb <folder with the .tsv files> <output .db>
//
// The database is written to a temporary file beside the output and renamed
// over it only when complete, so a failed or interrupted build never leaves
// a half-written database for the program to open.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Decides how a TSV field is bound: Integer fields must parse as whole numbers.
enum class ColumnKind { Text, Integer };

// name is both the TSV header text and the quoted column in the INSERT. declaration is pasted into
// CREATE TABLE unchanged.
struct Column {
    const char* name;
    ColumnKind kind;
    const char* declaration; // column definition in CREATE TABLE
};

// file is looked up in the source folder. The index statements run only after every row of the
// table is in.
struct Table {
    const char* name;
    const char* file;
    std::vector<Column> columns;
    std::vector<const char*> indexes;
};

// Tables are loaded in this order. Each file's header must list the column names exactly, in this
// order, separated by tabs.
const std::vector<Table>& tables()
{
    static const std::vector<Table> all = {
        {"tblHTMLTags", "tags.tsv",
         {{"TagName", ColumnKind::Text, "TagName TEXT COLLATE NOCASE"},
          {"Description", ColumnKind::Text, "Description TEXT"},
          {"Closing tag", ColumnKind::Text, "\"Closing tag\" TEXT"}},
         {"CREATE UNIQUE INDEX idxTagName ON tblHTMLTags(TagName)"}},
        {"tblAttributes", "attributes.tsv",
         {{"HTMLTag", ColumnKind::Text, "HTMLTag TEXT COLLATE NOCASE"},
          {"Attribute", ColumnKind::Text, "Attribute TEXT COLLATE NOCASE"},
          {"Equals", ColumnKind::Text, "Equals TEXT"},
          {"TypeCode", ColumnKind::Integer, "TypeCode INTEGER"},
          {"Description", ColumnKind::Text, "Description TEXT"},
          {"TypeValue", ColumnKind::Text, "TypeValue TEXT"},
          {"default", ColumnKind::Integer, "\"default\" INTEGER"}},
         {"CREATE UNIQUE INDEX idxTagAttribute ON tblAttributes(HTMLTag, Attribute)"}},
        {"tblColors", "colors.tsv",
         {{"Name", ColumnKind::Text, "Name TEXT COLLATE NOCASE"},
          {"Code", ColumnKind::Text, "Code TEXT"}},
         {"CREATE INDEX idxColorName ON tblColors(Name)",
          "CREATE INDEX idxColorCode ON tblColors(Code COLLATE NOCASE)"}},
        {"tblCharacters", "characters.tsv",
         {{"Code", ColumnKind::Integer, "Code INTEGER"},
          {"HTMLCode", ColumnKind::Text, "HTMLCode TEXT"},
          {"Description", ColumnKind::Text, "Description TEXT"}},
         {"CREATE INDEX idxCharacterCode ON tblCharacters(Code)"}},
    };
    return all;
}

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString quoted(const char* identifier)
{
    // Quoting lets names with spaces or SQL words be used as columns, for example "Closing tag"
    // and "default".
    return QLatin1Char('"') + QString::fromUtf8(identifier) + QLatin1Char('"');
}

void exec(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        fail(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
    query.finish(); // a statement left active would block the commit
}

// Builds the CREATE and INSERT statements from the column list. For tblColors these are CREATE
// TABLE tblColors (Name TEXT COLLATE NOCASE, Code TEXT) and INSERT INTO tblColors ("Name","Code")
// VALUES (?,?).
void loadTable(QSqlDatabase& db, const Table& table, const QString& sourceDir)
{
    QSqlQuery query(db);
    QStringList declarations;
    QStringList names;
    QStringList marks;
    for (const Column& c : table.columns) {
        declarations << QString::fromUtf8(c.declaration);
        names << quoted(c.name);
        marks << QStringLiteral("?");
    }
    exec(query, QStringLiteral("CREATE TABLE %1 (%2)")
                    .arg(QString::fromUtf8(table.name), declarations.join(QStringLiteral(", "))));

    const QString path = QDir(sourceDir).filePath(QString::fromUtf8(table.file));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));

    if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(QString::fromUtf8(table.name), names.join(QLatin1Char(',')),
                                marks.join(QLatin1Char(',')))))
        fail(query.lastError().text());

    bool headerSeen = false;
    int lineNo = 0;
    int rows = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        ++lineNo;
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        // Comment and blank lines are skipped, before the header as well. lineNo still counts
        // them, so messages point at the real line in the file.
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const auto where = QStringLiteral("%1:%2").arg(path).arg(lineNo);
        // The first kept line must be the exact header, and it is not inserted.
        if (!headerSeen) {
            QStringList expected;
            for (const Column& c : table.columns)
                expected << QString::fromUtf8(c.name);
            if (fields != expected)
                fail(QStringLiteral("%1: header should be \"%2\"").arg(where, expected.join(QLatin1Char('\t'))));
            headerSeen = true;
            continue;
        }
        // split keeps empty fields, so "a\t\tb" is three fields. Every row must have as many
        // fields as there are columns.
        if (fields.size() != int(table.columns.size()))
            fail(QStringLiteral("%1: %2 fields, expected %3").arg(where).arg(fields.size()).arg(table.columns.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const QString& f = fields[i];
            // "\N" binds a typed null: a QVariant built from just a metatype holds no value.
            if (f == QLatin1String("\\N")) {
                query.bindValue(i, QVariant(table.columns[i].kind == ColumnKind::Integer
                                                ? QMetaType(QMetaType::LongLong)
                                                : QMetaType(QMetaType::QString)));
            } else if (table.columns[i].kind == ColumnKind::Integer) {
                bool ok = false;
                const qlonglong n = f.toLongLong(&ok);
                // An empty Integer field fails here, because toLongLong does not accept empty
                // text.
                if (!ok)
                    fail(QStringLiteral("%1: \"%2\" is not a whole number").arg(where, f));
                query.bindValue(i, n);
            } else {
                query.bindValue(i, f);
            }
        }
        // The unique indexes are not built yet, so a duplicate key is caught only when its index
        // is created below.
        if (!query.exec())
            fail(QStringLiteral("%1: %2").arg(where, query.lastError().text()));
        ++rows;
    }
    // A file with only comments, or only a header, stops the build.
    if (!headerSeen || rows == 0)
        fail(QStringLiteral("%1 holds no rows").arg(path));

    for (const char* index : table.indexes)
        exec(query, QString::fromUtf8(index));
}

void build(const QString& sourceDir, const QString& tempPath)
{
    const QString connection = QStringLiteral("maketagdb");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(tempPath);
        if (!db.open())
            fail(QStringLiteral("cannot create %1: %2").arg(tempPath, db.lastError().text()));
        QSqlQuery query(db);
        // With the journal off, SQLite writes no journal file beside the temporary database.
        exec(query, QStringLiteral("PRAGMA journal_mode=OFF"));
        if (!db.transaction())
            fail(db.lastError().text());
        // The whole load is one transaction: if any table fails, it is rolled back and the error
        // rethrown to main.
        try {
            for (const Table& t : tables())
                loadTable(db, t, sourceDir);
        } catch (...) {
            db.rollback();
            db.close();
            throw;
        }
        if (!db.commit())
            fail(QStringLiteral("commit failed: %1").arg(db.lastError().text()));
        db.close();
    }
    // The connection can be removed only once db has gone out of scope at the end of the block
    // above.
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Expects the source folder and the output path after the program name. Wrong usage returns 2.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: maketagdb <source folder> <output.db>\n");
        return 2;
    }
    const QString sourceDir = args[1];
    const QString outPath = QFileInfo(args[2]).absoluteFilePath();
    // Creates the output folder if it is missing, so the temporary file can be made beside the
    // output.
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    // The process id keeps two builds at once from sharing one temporary file, for example
    // "tarnsrc.db.tmp4242".
    const QString tempPath = outPath + QStringLiteral(".tmp%1").arg(::getpid());
    QFile::remove(tempPath);

    try {
        build(sourceDir, tempPath);
        // rename(2) replaces the old database in one step.
        if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(outPath).constData()) != 0)
            fail(QStringLiteral("cannot rename %1 to %2").arg(tempPath, outPath));
    } catch (const std::exception& e) {
        // On any failure the temporary file is deleted, and an existing database at outPath is
        // left as it was.
        QFile::remove(tempPath);
        std::fprintf(stderr, "maketagdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
