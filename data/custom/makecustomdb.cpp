// Build-time tool: turns the committed snippets into Custom.db.
//
//   makecustomdb <schema.sql> <snippets.json> <output .db>
//
// The database is written beside the output and renamed over it only when
// complete, so an interrupted build never leaves a half-written file.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <stdexcept>

namespace {

// Every failure is thrown and caught in main, which removes the partial file, prints the message
// and returns 1.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void exec(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        fail(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
    // Releases the statement so that it is not left active on the connection.
    query.finish();
}

// Reads a field that must be present and must be a JSON string. A missing or non-text value stops
// the build, and the message names the place and the key.
QString field(const QJsonObject& o, const char* name, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString())
        fail(QStringLiteral("%1: \"%2\" must be a text").arg(where, QLatin1String(name)));
    return v.toString();
}

void fill(QSqlDatabase& db, const QString& schemaPath, const QString& snippetsPath)
{
    QSqlQuery query(db);
    // One statement per ";"-ended line; "--" lines are comments.
    for (const QString& line : QString::fromUtf8(readAll(schemaPath)).split(QLatin1Char('\n'))) {
        const QString sql = line.trimmed();
        // Each schema statement must fit on one line, because lines are run one by one. Trimming
        // lets indented "--" lines count as comments.
        if (!sql.isEmpty() && !sql.startsWith(QLatin1String("--")))
            exec(query, sql);
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(readAll(snippetsPath), &parseError);
    // A parse error gives a null document. A top-level array parses, but doc.object() is then
    // empty, so the check below rejects it as holding no groups.
    if (doc.isNull())
        fail(QStringLiteral("%1: %2").arg(snippetsPath, parseError.errorString()));
    const QJsonArray groups = doc.object().value(QLatin1String("groups")).toArray();
    if (groups.isEmpty())
        fail(QStringLiteral("%1 holds no groups").arg(snippetsPath));

    QSqlQuery addGroup(db);
    QSqlQuery addItem(db);
    // Both inserts are prepared once and then rebound for every row.
    if (!addGroup.prepare(QStringLiteral("INSERT INTO tblCustomType (Custom_Type) VALUES (?)"))
        || !addItem.prepare(QStringLiteral(
            "INSERT INTO tblCustom (Custom_Type, Custom_Desc, Custom_Begin, Custom_End) VALUES (?, ?, ?, ?)")))
        fail(db.lastError().text());
    for (const QJsonValue& g : groups) {
        const QJsonObject group = g.toObject();
        const QString name = field(group, "name", snippetsPath);
        addGroup.bindValue(0, name);
        if (!addGroup.exec())
            fail(addGroup.lastError().text());
        // Each group's own row id becomes the Custom_Type of every item that follows it.
        const qlonglong typeId = addGroup.lastInsertId().toLongLong();
        // A group with no "items" array still gets its type row, but adds no items.
        for (const QJsonValue& i : group.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = i.toObject();
            // Error messages name the group, for example "snippets.json (Links)".
            const QString where = snippetsPath + QStringLiteral(" (") + name + QLatin1Char(')');
            addItem.bindValue(0, typeId);
            addItem.bindValue(1, field(item, "description", where));
            addItem.bindValue(2, field(item, "begin", where));
            addItem.bindValue(3, field(item, "end", where));
            if (!addItem.exec())
                fail(addItem.lastError().text());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so exactly three arguments are needed. Wrong usage returns 2,
    // while a failure returns 1.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: makecustomdb <schema.sql> <snippets.json> <output.db>\n");
        return 2;
    }
    const QString outPath = QFileInfo(args[3]).absoluteFilePath();
    const QString tempPath = outPath + QStringLiteral(".part");
    // Removes a ".part" file left by an earlier run, which would otherwise be opened and added to.
    QFile::remove(tempPath);
    const QString connection = QStringLiteral("makecustomdb");
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(tempPath);
            if (!db.open())
                fail(QStringLiteral("cannot create %1: %2").arg(tempPath, db.lastError().text()));
            if (!db.transaction())
                fail(db.lastError().text());
            // On any failure in fill, the transaction is rolled back and the database closed. The
            // rethrow lets the outer catch delete the temporary file.
            try {
                fill(db, args[1], args[2]);
            } catch (...) {
                db.rollback();
                db.close();
                throw;
            }
            if (!db.commit())
                fail(QStringLiteral("commit failed: %1").arg(db.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        // QFile::rename does not replace an existing file, so the old output is removed first.
        QFile::remove(outPath);
        if (!QFile::rename(tempPath, outPath))
            fail(QStringLiteral("cannot rename %1 to %2").arg(tempPath, outPath));
    } catch (const std::exception& e) {
        // Errors thrown inside the block have already destroyed db during unwinding, so the
        // connection can be removed here.
        QSqlDatabase::removeDatabase(connection);
        QFile::remove(tempPath);
        std::fprintf(stderr, "makecustomdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
