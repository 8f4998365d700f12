#pragma once
// For fuzz targets of database readers. makeScratchDatabase: the database
// file a target fills from its input and the reader under test then opens,
// on tmpfs where there is one, created with the given statements, written
// through the connection kFuzzWriter; call once, from LLVMFuzzerInitialize;
// answers the file's path.
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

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

// The input as text the tables can hold: UTF-8 without NUL (the shipped
// tables hold none), U+FFFE or U+FFFF (SQLite hands those back as U+FFFD).
inline QString storableText(const std::uint8_t* data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    text.remove(QChar(0));
    text.remove(QChar(0xFFFE));
    text.remove(QChar(0xFFFF));
    return text;
}

// A statement that must succeed.
inline void runSql(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        std::abort();
    q.finish();
}

// Field i of an input row split into its kind and fields; "\N" is NULL.
inline std::optional<QString> field(const QStringList& fields, int i)
{
    if (i + 1 >= fields.size() || fields[i + 1] == QLatin1String("\\N"))
        return std::nullopt;
    return fields[i + 1];
}

// SQLite's NOCASE: ASCII letters only; its order compares the folded UTF-8
// bytes.
inline QString noCaseFolded(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}
