// The snippet database: the file the build ships and its per-user copy, the
// reads and writes the Custom tab and the snippet editor make, and files
// that are missing, broken, read-only, locked or changed meanwhile.
#include "model/SnippetDatabase.h"
#include "platform/AppPaths.h"
#include "tests/support/SnippetFiles.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

using tw::SnippetDatabase;
using tw::SnippetRow;
using tw::SnippetText;
using Outcome = tw::SnippetDatabase::Outcome;

namespace {

const QString kShipped = QStringLiteral(TW_PROGRAM_DIR "Custom.db");

QStringList descriptions(SnippetDatabase& db, qint64 group)
{
    QStringList out;
    // Held here: a loop straight over the optional's value would outlive it.
    const auto items = db.items(group);
    for (const tw::SnippetItem& item : items.value())
        out << item.text.description;
    return out;
}

} // namespace

class TestSnippetDatabase : public QObject {
    Q_OBJECT
    tw::test::TestEnv env;
    int serial = 0;

    QString freshFile(bool withTables = true)
    {
        const QString path = env.root() + QStringLiteral("snip%1/Custom.db").arg(++serial);
        QDir().mkpath(env.root() + QStringLiteral("snip%1").arg(serial));
        if (withTables)
            tw::test::makeSnippetFile(path);
        return path;
    }

private slots:
    // The shipped file: groups by name, items in id order, texts that still
    // work in either letter case. The program uses a per-user copy made on
    // first use; the shipped file stays as it is after changes to the copy.
    void shippedFileIsSeededToTheUserOnce()
    {
        QVERIFY(QFile::exists(kShipped));
        const QByteArray shippedBytes = tw::test::bytesOf(kShipped);
        const QString user = SnippetDatabase::userPath();
        QCOMPARE(user, tw::AppPaths::userDataPath() + QStringLiteral("Custom.db"));
        QCOMPARE(tw::test::bytesOf(user), shippedBytes);

        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY2(db.open(user), qPrintable(db.error().description));
        const auto groups = db.groups().value();
        QVERIFY(groups.size() >= 3);
        QStringList names;
        for (const auto& g : groups)
            names << g.name;
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        for (const auto& g : groups) {
            const auto items = db.items(g.typeId.toLongLong()).value();
            QVERIFY2(!items.empty(), qPrintable(g.name));
            for (size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    QVERIFY(items[i - 1].id.toLongLong() < items[i].id.toLongLong());
                QVERIFY(!items[i].text.begin.isEmpty());
            }
        }

        QVERIFY(db.addGroup(QStringLiteral("Mine")).has_value());
        db.close();
        // Asked again, the user's copy is kept, never seeded over.
        QCOMPARE(SnippetDatabase::userPath(), user);
        QVERIFY(tw::test::sqlColumn(user, "SELECT Custom_Type FROM tblCustomType").contains("Mine"));
        QCOMPARE(tw::test::bytesOf(kShipped), shippedBytes);
    }

    // Every write with texts that would break SQL built from text, a large
    // text, two groups of one name; what is read back is what was given, the
    // new item last, its group the new group's id.
    void writesStoreTextsAsGiven()
    {
        const QString path = freshFile();
        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY(db.open(path));
        QVERIFY(db.groups().value().empty());
        QVERIFY(db.items(-1).value().empty());

        const QStringList hostile = {"it's", "say \"hi\"", "100%", "a_b", "x; DROP TABLE tblCustom; --", "--",
                                     "line1\r\nline2\nline3", ""};
        const qint64 g1 = db.addGroup(QStringLiteral("Same")).value();
        const qint64 g2 = db.addGroup(QStringLiteral("Same")).value();
        QVERIFY(g2 > g1);
        QList<qint64> ids;
        for (const QString& t : hostile)
            ids << db.addItem(g2, {t, t + QStringLiteral("<"), QStringLiteral(">") + t}).value();
        const QString big(10 * 1024 * 1024, QLatin1Char('x'));
        ids << db.addItem(g2, {QStringLiteral("big"), big, big}).value();
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));

        QCOMPARE(db.groups().value().size(), size_t(2));
        QVERIFY(db.items(g1).value().empty());
        const auto items = db.items(g2).value();
        QCOMPARE(items.size(), size_t(hostile.size() + 1));
        for (int i = 0; i < hostile.size(); ++i) {
            QCOMPARE(items[i].id, QString::number(ids[i]));
            QCOMPARE(items[i].text, (SnippetText{hostile[i], hostile[i] + "<", ">" + hostile[i]}));
        }
        QCOMPARE(items.back().text.begin.size(), big.size());
        QCOMPARE(tw::test::sqlColumn(path, QStringLiteral("SELECT DISTINCT Custom_Type FROM tblCustom")),
                 QStringList{QString::number(g2)});

        // Replace keeps the group; delete removes the one row.
        QCOMPARE(db.replaceItem(ids[0], {"new", "<b>", "</b>"}), Outcome::Done);
        QCOMPARE(db.items(g2).value().front().text, (SnippetText{"new", "<b>", "</b>"}));
        QCOMPARE(db.deleteItem(ids[1]), Outcome::Done);
        QCOMPARE(db.items(g2).value().size(), size_t(hostile.size()));

        // A group's deletion leaves its items where they were.
        QCOMPARE(db.deleteGroup(g2), Outcome::Done);
        QCOMPARE(db.groups().value().size(), size_t(1));
        QCOMPARE(db.items(g2).value().size(), size_t(hostile.size()));
    }

    // A hand-edited file may hold NULL anywhere: read as "".
    void nullColumnsReadAsEmpty()
    {
        const QString path = freshFile(false);
        tw::test::runSql(path, {"CREATE TABLE tblCustomType (Type_ID INTEGER PRIMARY KEY, Custom_Type TEXT)",
                                "CREATE TABLE tblCustom (Custom_ID INTEGER PRIMARY KEY, Custom_Type INTEGER, "
                                "Custom_Desc TEXT, Custom_Begin TEXT, Custom_End TEXT)",
                                "INSERT INTO tblCustomType VALUES (4, NULL)",
                                "INSERT INTO tblCustom VALUES (9, 4, NULL, NULL, NULL)"});
        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY(db.open(path));
        const auto groups = db.groups().value();
        QCOMPARE(groups.size(), size_t(1));
        QCOMPARE(groups[0].typeId, QString("4"));
        QVERIFY(!groups[0].name.isNull() && groups[0].name.isEmpty());
        const auto items = db.items(4).value();
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items[0].id, QString("9"));
        QCOMPARE(items[0].text, SnippetText{});
    }

    // A move rewrites the group in one transaction: the ids keep their
    // places, the texts follow the list. A row removed meanwhile leaves the
    // whole group as it was.
    void rewriteGroupIsAllOrNothing()
    {
        const QString path = freshFile();
        const qint64 g = tw::test::addSnippetGroup(path, "G", {{"A", "a", "/a"}, {"B", "b", "/b"}, {"C", "c", "/c"}});
        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY(db.open(path));
        auto items = db.items(g).value();
        const qint64 id0 = items[0].id.toLongLong(), id1 = items[1].id.toLongLong(), id2 = items[2].id.toLongLong();

        QCOMPARE(db.rewriteGroup(g, {{id0, {"B", "b", "/b"}}, {id1, {"A", "a", "/a"}}, {id2, {"C", "c", "/c"}}}),
                 Outcome::Done);
        QCOMPARE(descriptions(db, g), (QStringList{"B", "A", "C"}));
        QCOMPARE(db.items(g).value()[0].id, QString::number(id0));

        // Unchanged texts: nothing moves.
        QCOMPARE(db.rewriteGroup(g, {{id0, {"B", "b", "/b"}}, {id1, {"A", "a", "/a"}}, {id2, {"C", "c", "/c"}}}),
                 Outcome::Done);
        QCOMPARE(descriptions(db, g), (QStringList{"B", "A", "C"}));

        // Another program removed the middle row: the first row is not
        // written either, so no text is lost or doubled.
        tw::test::runSql(path, {QStringLiteral("DELETE FROM tblCustom WHERE Custom_ID = %1").arg(id1)});
        QCOMPARE(db.rewriteGroup(g, {{id0, {"C", "c", "/c"}}, {id1, {"B", "b", "/b"}}, {id2, {"A", "a", "/a"}}}),
                 Outcome::Missing);
        QVERIFY(db.error().description.contains(path));
        QCOMPARE(descriptions(db, g), (QStringList{"B", "C"}));
        QCOMPARE(db.replaceItem(id1, {"x", "x", "x"}), Outcome::Missing);
        QCOMPARE(db.deleteItem(id1), Outcome::Missing);
        QCOMPARE(db.deleteGroup(g + 100), Outcome::Missing);
        QCOMPARE(tw::test::sqlColumn(path, "SELECT COUNT(*) FROM tblCustom"), QStringList{"2"});
    }

    void badFilesAreErrorsAndNeverCreated_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("no item table") << "notable";
        QTest::newRow("column missing") << "nocolumn";
        QTest::newRow("unreadable") << "unreadable";
    }

    void badFilesAreErrorsAndNeverCreated()
    {
        QFETCH(QString, kind);
        const QString path = freshFile(false);
        if (kind == "folder")
            QDir().mkpath(path);
        else if (kind == "garbage")
            tw::test::writeBytes(path, QByteArray(4096, 'z'));
        else if (kind == "empty")
            tw::test::writeBytes(path, QByteArray());
        else if (kind == "notable")
            tw::test::runSql(path, {"CREATE TABLE tblCustomType (Type_ID INTEGER PRIMARY KEY, Custom_Type TEXT)"});
        else if (kind == "nocolumn")
            tw::test::runSql(path, {"CREATE TABLE tblCustomType (Type_ID INTEGER PRIMARY KEY, Custom_Type TEXT)",
                                    "CREATE TABLE tblCustom (Custom_ID INTEGER PRIMARY KEY, Custom_Type INTEGER, "
                                    "Custom_Desc TEXT, Custom_Begin TEXT)"});
        else if (kind == "unreadable") {
            tw::test::makeSnippetFile(path);
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            if (geteuid() == 0)
                QSKIP("root reads every file");
        }
        const QByteArray before = tw::test::bytesOf(path);

        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY(!db.open(path));
        QVERIFY(!db.isOpen());
        QVERIFY(db.error().number != 0);
        QVERIFY2(db.error().description.contains(path), qPrintable(db.error().description));
        QVERIFY(!db.groups().has_value());
        QVERIFY(!db.addGroup("x").has_value());
        QCOMPARE(tw::test::bytesOf(path), before);
        if (kind == "missing")
            QVERIFY(!QFile::exists(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Refused writes: a read-only file, a lock held by another connection.
    // The reason names the file; nothing is changed.
    void refusedWritesChangeNothing()
    {
        const QString path = freshFile();
        const qint64 g = tw::test::addSnippetGroup(path, "G", {{"A", "a", "/a"}, {"B", "b", "/b"}});
        SnippetDatabase db(QStringLiteral("test"));
        QVERIFY(db.open(path));
        const auto items = db.items(g).value();
        const qint64 id0 = items[0].id.toLongLong(), id1 = items[1].id.toLongLong();

        // Another connection holds the write lock.
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            QVERIFY(!db.addItem(g, {"C", "c", "/c"}).has_value());
            QVERIFY2(db.error().description.contains(path), qPrintable(db.error().description));
            QCOMPARE(db.rewriteGroup(g, {{id0, {"B", "b", "/b"}}, {id1, {"A", "a", "/a"}}}), Outcome::Failed);
            QVERIFY(q.exec("ROLLBACK"));
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase("locker");
        QCOMPARE(descriptions(db, g), (QStringList{"A", "B"}));
        db.close();

        if (geteuid() != 0) {
            QFile::setPermissions(path, QFileDevice::ReadOwner);
            QVERIFY(db.open(path));
            QVERIFY(!db.addGroup("x").has_value());
            QVERIFY(db.error().number != 0);
            QCOMPARE(db.replaceItem(id0, {"z", "z", "z"}), Outcome::Failed);
            QCOMPARE(db.rewriteGroup(g, {{id0, {"B", "b", "/b"}}, {id1, {"A", "a", "/a"}}}), Outcome::Failed);
            QCOMPARE(descriptions(db, g), (QStringList{"A", "B"}));
            db.close();
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    // Each object has its own connection, so the tab's and the editor's can
    // be open at once and closing one leaves the other working.
    void connectionsAreSeparate()
    {
        const QString path = freshFile();
        tw::test::addSnippetGroup(path, "G");
        SnippetDatabase a(QStringLiteral("tab")), b(QStringLiteral("tab"));
        QVERIFY(a.open(path));
        QVERIFY(b.open(path));
        QVERIFY(a.connectionName() != b.connectionName());
        b.close();
        QCOMPARE(a.groups().value().size(), size_t(1));
    }
};

TW_TEST_MAIN(TestSnippetDatabase)
#include "test_snippetdatabase.moc"
