/*
 * SQLite helpers for tests of snippet files. Each call opens its own named connection through
 * withConnection, does its work and removes the connection, so none stays open between calls. Any
 * failed open or statement ends the run.
 */
#include "tests/support/SnippetFiles.h"

#include "tests/support/TestEnv.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tw::test {

namespace {

template<typename Fn>
void withConnection(const QString& path, Fn fn)
{
    // The path is part of the name, so connections to different files get different names.
    const QString name = QStringLiteral("test-snippets-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));
        fn(db);
        db.close();
    }
    // The inner scope has already destroyed the database handle, which removeDatabase needs so the
    // connection is no longer in use.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void runSql(const QString& path, const QStringList& statements)
{
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& sql : statements) {
            if (!q.exec(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
    });
}

QStringList sqlColumn(const QString& path, const QString& query)
{
    QStringList values;
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(query))
            qFatal("%s: %s", qPrintable(query), qPrintable(q.lastError().text()));
        // Only the first column is read; NULL becomes the text <null> so it stays apart from an
        // empty string.
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    });
    return values;
}

void makeSnippetFile(const QString& path)
{
    QStringList statements;
    for (const QString& line : QString::fromUtf8(bytesOf(QStringLiteral(TW_SOURCE_DIR "data/custom/schema.sql")))
                                   .split(QLatin1Char('\n'))) {
        // Each remaining line runs as one statement, so the schema script must keep every
        // statement on a single line.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("--")))
            statements << line;
    }
    runSql(path, statements);
}

qint64 addSnippetGroup(const QString& path, const QString& name, const QList<QStringList>& items)
{
    qint64 id = 0;
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO tblCustomType (Custom_Type) VALUES (?)"));
        q.addBindValue(name);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        id = q.lastInsertId().toLongLong();
        // The group row is inserted before the transaction begins; only the item rows are batched.
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO tblCustom (Custom_Type, Custom_Desc, Custom_Begin, Custom_End) "
                                 "VALUES (?, ?, ?, ?)"));
        for (const QStringList& item : items) {
            q.bindValue(0, id);
            // A short item binds empty strings for its missing fields, since QStringList::value
            // returns a default QString; extra fields are ignored.
            for (int i = 0; i < 3; ++i)
                q.bindValue(i + 1, item.value(i));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        q.finish();
        db.commit();
    });
    return id;
}

} // namespace tw::test
