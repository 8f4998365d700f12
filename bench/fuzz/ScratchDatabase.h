#pragma once
// The database file a fuzz target fills from its input and the reader under
// test then opens: on tmpfs where there is one, created with the given
// statements, written through the connection kFuzzWriter. Call once, from
// LLVMFuzzerInitialize; answers the file's path.
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdlib>
#include <initializer_list>
#include <memory>

inline const QString kFuzzWriter = QStringLiteral("fuzz.writer");

inline QString makeScratchDatabase(const QString& fileName, std::initializer_list<const char*> schema)
{
    static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tw-fuzz-XXXXXX") : QString());
    const QString path = dir->filePath(fileName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kFuzzWriter);
    db.setDatabaseName(path);
    if (!db.open())
        std::abort();
    QSqlQuery q(db);
    for (const char* sql : schema)
        if (!q.exec(QString::fromLatin1(sql)))
            std::abort();
    return path;
}
