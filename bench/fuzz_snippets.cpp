// libFuzzer target for the snippet database. The input is rows, one a line:
// an even first byte makes a group (Type_ID, Custom_Type), an odd one an item
// (Custom_ID, Custom_Type, Custom_Desc, Custom_Begin, Custom_End); fields
// are tab-separated, "\N" or a missing field is NULL, ids and group numbers
// are stored as numbers. Checks:
// - every group reads, in name order, its id as stored;
// - a group's items are the rows of that group, in id order, texts as
//   stored (NULL as "");
// - a move written back (the texts in reverse order) reads back so, and
//   moving them back gives the first texts again;
// - an added item reads back last with its texts; deleting it twice finds
//   it only once; replacing an item's texts reads back.
#include "model/SnippetDatabase.h"

#include "bench/fuzz/ScratchDatabase.h"

#include <QVariant>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

using namespace tw;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QString g_path;

// A number field: NULL when absent or not a number.
QVariant number(const std::optional<QString>& f)
{
    bool ok = false;
    const qint64 n = f ? f->toLongLong(&ok) : 0;
    return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant textOrNull(const std::optional<QString>& f)
{
    return f ? QVariant(*f) : QVariant(QMetaType(QMetaType::QString));
}

struct StoredItem {
    qint64 id;
    qint64 group;
    SnippetText text;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // The schema of the shipped database (data/custom).
    g_path = makeScratchDatabase(
        QStringLiteral("Custom.db"),
        {"PRAGMA synchronous = OFF",
         "CREATE TABLE tblCustomType (Type_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
         "Custom_Type TEXT NOT NULL COLLATE NOCASE)",
         "CREATE TABLE tblCustom (Custom_ID INTEGER PRIMARY KEY AUTOINCREMENT, Custom_Type INTEGER NOT NULL, "
         "Custom_Desc TEXT, Custom_Begin TEXT, Custom_End TEXT)",
         "CREATE INDEX idxCustomGroup ON tblCustom (Custom_Type)"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString input = storableText(data, size);

    std::map<qint64, QString> groups;
    std::vector<StoredItem> items;
    {
        QSqlDatabase db = QSqlDatabase::database(kFuzzWriter);
        QSqlQuery q(db);
        runSql(q, QStringLiteral("BEGIN"));
        runSql(q, QStringLiteral("DELETE FROM tblCustomType"));
        runSql(q, QStringLiteral("DELETE FROM tblCustom"));
        runSql(q, QStringLiteral("DELETE FROM sqlite_sequence"));
        for (const QString& line : input.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (line.at(0).unicode() % 2 == 0) {
                check(q.prepare(QStringLiteral("INSERT INTO tblCustomType (Type_ID, Custom_Type) VALUES (?, ?)")));
                q.bindValue(0, number(field(fields, 0)));
                q.bindValue(1, textOrNull(field(fields, 1)));
                if (q.exec())
                    groups[q.lastInsertId().toLongLong()] = field(fields, 1).value_or(QString());
            } else {
                const QVariant group = number(field(fields, 1));
                check(q.prepare(QStringLiteral("INSERT INTO tblCustom (Custom_ID, Custom_Type, Custom_Desc, "
                                               "Custom_Begin, Custom_End) VALUES (?, ?, ?, ?, ?)")));
                q.bindValue(0, number(field(fields, 0)));
                q.bindValue(1, group);
                for (int i = 2; i < 5; ++i)
                    q.bindValue(i, textOrNull(field(fields, i)));
                if (q.exec())
                    items.push_back({q.lastInsertId().toLongLong(), group.toLongLong(),
                                     {field(fields, 2).value_or(QString()), field(fields, 3).value_or(QString()),
                                      field(fields, 4).value_or(QString())}});
            }
        }
        q.finish();
        runSql(q, QStringLiteral("COMMIT"));
    }
    std::sort(items.begin(), items.end(), [](const StoredItem& a, const StoredItem& b) { return a.id < b.id; });

    SnippetDatabase db(QStringLiteral("fuzz"));
    check(db.open(g_path) && db.error().number == 0);

    const std::optional<std::vector<SnippetGroup>> read = db.groups();
    check(read && read->size() == groups.size());
    for (size_t i = 0; i < read->size(); ++i) {
        const SnippetGroup& g = (*read)[i];
        bool ok = false;
        const qint64 id = g.typeId.toLongLong(&ok);
        check(ok && QString::number(id) == g.typeId && groups.count(id) && groups[id] == g.name);
        if (i > 0)
            check(noCaseFolded((*read)[i - 1].name).toUtf8() <= noCaseFolded(g.name).toUtf8());
    }

    // Ids are never given twice: the next one is above every one given yet.
    qint64 highest = items.empty() ? 0 : items.back().id;
    // Every group number an item names, whether or not the group is stored.
    std::map<qint64, std::vector<StoredItem>> byGroup;
    for (const StoredItem& item : items)
        byGroup[item.group].push_back(item);
    for (const auto& [group, expected] : byGroup) {
        const auto first = db.items(group);
        check(first && first->size() == expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            check((*first)[i].id == QString::number(expected[i].id) && (*first)[i].text == expected[i].text);

        std::vector<SnippetRow> moved;
        for (size_t i = 0; i < expected.size(); ++i)
            moved.push_back({expected[i].id, expected[expected.size() - 1 - i].text});
        check(db.rewriteGroup(group, moved) == SnippetDatabase::Outcome::Done);
        const auto after = db.items(group);
        check(after && after->size() == expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            check((*after)[i].text == moved[i].text);
        std::vector<SnippetRow> back;
        for (const StoredItem& item : expected)
            back.push_back({item.id, item.text});
        check(db.rewriteGroup(group, back) == SnippetDatabase::Outcome::Done);
        const auto again = db.items(group);
        check(again && again->size() == expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            check((*again)[i].text == expected[i].text);

        const SnippetText added = expected.front().text;
        const std::optional<qint64> id = db.addItem(group, added);
        if (highest == LLONG_MAX) {
            check(!id && db.error().number != 0); // no id left to give
        } else {
            check(id && *id > highest);
            highest = *id;
            const auto withNew = db.items(group);
            check(withNew && withNew->size() == expected.size() + 1 && withNew->back().id == QString::number(*id)
                  && withNew->back().text == added);
            const SnippetText changed{added.end, added.description, added.begin};
            check(db.replaceItem(*id, changed) == SnippetDatabase::Outcome::Done);
            check(db.items(group)->back().text == changed);
            check(db.deleteItem(*id) == SnippetDatabase::Outcome::Done);
            check(db.deleteItem(*id) == SnippetDatabase::Outcome::Missing);
        }
        check(db.error().number == 0 || !id);
    }
    return 0;
}
