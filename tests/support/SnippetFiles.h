#pragma once
// Snippet database files for tests: made from the committed schema, changed
// behind the program's back by a connection of the test's own.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tw::test {

// A new Custom.db at path holding the two tables and nothing else.
void makeSnippetFile(const QString& path);
// Runs the statements on the file through a connection of its own.
void runSql(const QString& path, const QStringList& statements);
// The first column of every row the query answers, as text.
QStringList sqlColumn(const QString& path, const QString& query);

// Puts a group with its items (description, begin, end each) into the file;
// answers the group's Type_ID.
qint64 addSnippetGroup(const QString& path, const QString& name, const QList<QStringList>& items = {});

} // namespace tw::test
