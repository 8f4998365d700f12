/*
 * Reads and changes the snippet database through one Qt SQLite connection per object, named from
 * the owner and a process-wide counter. open() checks the path with RegularFile, opens it as a
 * read-write URI that cannot create the file, and proves both tables and their columns with
 * zero-row queries; a failed open leaves no connection behind. Every later call first asks
 * Impl::ready(), runs its SQL through Impl::exec() with positional bound values, and ends by
 * setting the shared error through fail() or clearing it with ok(). rewriteGroup() applies a
 * group's rows in one transaction and rolls back on the first failure or missing row.
 */
#include "model/SnippetDatabase.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <atomic>

namespace tw {

namespace {

constexpr int kCannotOpen = 14; // the engine's "unable to open database file"
// Stands in for a failure whose native code is absent, unparsable or zero.
constexpr int kGeneric = 1;

const char* const kGroups = "SELECT Type_ID, Custom_Type FROM tblCustomType ORDER BY Custom_Type";
const char* const kItems =
    "SELECT Custom_ID, Custom_Desc, Custom_Begin, Custom_End, Custom_Type FROM tblCustom "
    "WHERE Custom_Type = ? ORDER BY Custom_ID";
// open() runs this and kCheckGroups before it reports success; the column lists name everything
// the reads and writes below use.
const char* const kCheckItems = "SELECT Custom_ID, Custom_Type, Custom_Desc, Custom_Begin, Custom_End FROM tblCustom LIMIT 0";
const char* const kCheckGroups = "SELECT Type_ID, Custom_Type FROM tblCustomType LIMIT 0";

// Shared by every object, so each open() takes a fresh number even when two objects share an owner
// name.
std::atomic<quint64> snippetConnectionCounter{0};

// A NULL column gives a non-null empty string, so callers never see a null QString from a read.
QString text(const QVariant& v)
{
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

// A null QString binds as SQL NULL; the boxes' empty text is stored as "".
QVariant bound(const QString& s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

// The driver's native code arrives as text; "" or "0" both become kGeneric, so a failure never
// reports number 0, which error() reserves for success. Example: "5" gives 5.
int numberOf(const QSqlError& e)
{
    bool ok = false;
    const int n = e.nativeErrorCode().toInt(&ok);
    return ok && n != 0 ? n : kGeneric;
}

// Prefers the engine's own message and falls back to the full error text when the driver gave
// none.
QString reasonOf(const QSqlError& e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

} // namespace

// Holds the connection state and the last failure; every public call ends by either fail() or
// ok(), so error() describes the most recent call.
struct SnippetDatabase::Impl {
    QString owner;
    QString path;
    QString connection;
    QSqlDatabase db;
    SnippetError error;

    void fail(int number, const QString& description) { error = {number, description}; }
    void fail(const QSqlError& e, const char* what)
    {
        // Example: "The snippet database /home/u/Custom.db could not be read: <engine message>".
        fail(numberOf(e), QStringLiteral("The snippet database %1 %2: %3").arg(path, QLatin1String(what), reasonOf(e)));
    }
    void ok() { error = {}; }

    // Guards every query: a closed or never-opened connection reports kCannotOpen instead of
    // running SQL on an invalid handle.
    bool ready()
    {
        if (db.isOpen())
            return true;
        fail(kCannotOpen, QStringLiteral("The snippet database %1 is not open.").arg(path));
        return false;
    }

    // Runs `sql` with its values; false (with the reason) when it did not run.
    bool exec(QSqlQuery& q, const char* sql, const QVariantList& values, const char* what)
    {
        // Rows are only stepped through once, so the driver need not cache them.
        q.setForwardOnly(true);
        if (!q.prepare(QString::fromLatin1(sql))) {
            fail(q.lastError(), what);
            return false;
        }
        // Position i matches the i-th "?" in the statement, so callers list values in placeholder
        // order.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            fail(q.lastError(), what);
            return false;
        }
        return true;
    }

    // One statement changing at most one existing row.
    Outcome changeRow(const char* sql, const QVariantList& values)
    {
        if (!ready())
            return Outcome::Failed;
        QSqlQuery q(db);
        if (!exec(q, sql, values, "could not be changed"))
            return Outcome::Failed;
        ok();
        // The statement ran, so the error is cleared even when its WHERE matched nothing. Example:
        // deleteItem(42) with no row 42 gives Missing and error number 0.
        return q.numRowsAffected() > 0 ? Outcome::Done : Outcome::Missing;
    }

    std::optional<qint64> insert(const char* sql, const QVariantList& values)
    {
        if (!ready())
            return std::nullopt;
        QSqlQuery q(db);
        if (!exec(q, sql, values, "could not be changed"))
            return std::nullopt;
        ok();
        // The id SQLite assigned to the new row.
        return q.lastInsertId().toLongLong();
    }

    void close()
    {
        // Nothing to do when open() never added a connection.
        if (connection.isEmpty())
            return;
        // The handle copy is dropped before removeDatabase(), which Qt needs when no QSqlDatabase
        // still refers to the connection.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        connection.clear();
    }
};

// The connection is only named and created by open().
SnippetDatabase::SnippetDatabase(const QString& owner)
    : d(std::make_unique<Impl>())
{
    d->owner = owner;
}

// Removes this object's connection from Qt's registry so its name is not left behind.
SnippetDatabase::~SnippetDatabase()
{
    d->close();
}

QString SnippetDatabase::userPath()
{
    return AppPaths::userDataFile(QStringLiteral("Custom.db"));
}

// Always starts from a closed state with a cleared error, so a failed reopen never leaves the
// previous file connected.
bool SnippetDatabase::open(const QString& path)
{
    d->close();
    d->path = path;
    d->ok();

    // A FIFO in its place would hold the engine for good.
    const FileRefusal refusal = RegularFile::open(path, kMaxDatabaseFileBytes).refusal;
    if (refusal == FileRefusal::Missing) {
        d->fail(kCannotOpen, QStringLiteral("The snippet database %1 does not exist.").arg(path));
        return false;
    }
    // One that cannot be read is the engine's to report.
    if (refusal != FileRefusal::None && refusal != FileRefusal::Unreadable) {
        d->fail(kCannotOpen, QStringLiteral("The snippet database %1 is not a file.").arg(path));
        return false;
    }

    // Example: owner "tab" and the counter's fourth increment give "tw.snippets.tab.4".
    d->connection = QStringLiteral("tw.snippets.%1.%2").arg(d->owner).arg(++snippetConnectionCounter);
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
    // "mode=rw": a file removed since the test above is an error, never a
    // new empty database. A lock held elsewhere is waited for a moment only.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    d->db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // QSQLITE_OPEN_URI makes the driver honour the "mode=rw" query; the busy timeout is 1000 ms.
    d->db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
    bool opened = d->db.open();
    if (!opened) {
        d->fail(d->db.lastError(), "could not be opened");
    } else {
        // Reading no rows still checks the file, both tables and every column.
        QSqlQuery q(d->db);
        // The second check runs only when the first passed; both share one query object.
        opened = d->exec(q, kCheckGroups, {}, "could not be opened") && d->exec(q, kCheckItems, {}, "could not be opened");
    }
    if (!opened) {
        // The reason is kept across close(), so error() still explains the failed open.
        const SnippetError why = d->error;
        d->close();
        d->error = why;
        return false;
    }
    return true;
}

void SnippetDatabase::close()
{
    d->close();
}

// After a failed open close() has reset the handle, so this reads false.
bool SnippetDatabase::isOpen() const
{
    return d->db.isOpen();
}

QString SnippetDatabase::path() const
{
    return d->path;
}

QString SnippetDatabase::connectionName() const
{
    return d->connection;
}

SnippetError SnippetDatabase::error() const
{
    return d->error;
}

// An empty table gives an empty list, not nullopt; nullopt always comes with error() set.
std::optional<std::vector<SnippetGroup>> SnippetDatabase::groups()
{
    if (!d->ready())
        return std::nullopt;
    QSqlQuery q(d->db);
    if (!d->exec(q, kGroups, {}, "could not be read"))
        return std::nullopt;
    std::vector<SnippetGroup> rows;
    while (q.next())
        rows.push_back({text(q.value(0)), text(q.value(1))});
    // A failure while stepping rows stops next() like the end of the result does; only lastError()
    // tells them apart.
    if (q.lastError().isValid()) {
        d->fail(q.lastError(), "could not be read");
        return std::nullopt;
    }
    d->ok();
    return rows;
}

// Rows come in Custom_ID order as kItems sorts them.
std::optional<std::vector<SnippetItem>> SnippetDatabase::items(qint64 group)
{
    if (!d->ready())
        return std::nullopt;
    QSqlQuery q(d->db);
    if (!d->exec(q, kItems, {group}, "could not be read"))
        return std::nullopt;
    std::vector<SnippetItem> rows;
    while (q.next())
        rows.push_back({text(q.value(0)), {text(q.value(1)), text(q.value(2)), text(q.value(3))}});
    if (q.lastError().isValid()) {
        d->fail(q.lastError(), "could not be read");
        return std::nullopt;
    }
    d->ok();
    return rows;
}

// A null name is stored as "" through bound().
std::optional<qint64> SnippetDatabase::addGroup(const QString& name)
{
    return d->insert("INSERT INTO tblCustomType (Custom_Type) VALUES (?)", {bound(name)});
}

std::optional<qint64> SnippetDatabase::addItem(qint64 group, const SnippetText& t)
{
    return d->insert("INSERT INTO tblCustom (Custom_Type, Custom_Desc, Custom_Begin, Custom_End) VALUES (?, ?, ?, ?)",
                     {group, bound(t.description), bound(t.begin), bound(t.end)});
}

// Custom_Type is not part of the update, so the item stays in its group.
SnippetDatabase::Outcome SnippetDatabase::replaceItem(qint64 id, const SnippetText& t)
{
    return d->changeRow("UPDATE tblCustom SET Custom_Desc = ?, Custom_Begin = ?, Custom_End = ? WHERE Custom_ID = ?",
                        {bound(t.description), bound(t.begin), bound(t.end), id});
}

SnippetDatabase::Outcome SnippetDatabase::deleteItem(qint64 id)
{
    return d->changeRow("DELETE FROM tblCustom WHERE Custom_ID = ?", {id});
}

SnippetDatabase::Outcome SnippetDatabase::deleteGroup(qint64 typeId)
{
    return d->changeRow("DELETE FROM tblCustomType WHERE Type_ID = ?", {typeId});
}

// An empty rows list still commits and returns Done without writing anything.
SnippetDatabase::Outcome SnippetDatabase::rewriteGroup(qint64 group, const std::vector<SnippetRow>& rows)
{
    if (!d->ready())
        return Outcome::Failed;
    if (!d->db.transaction()) {
        d->fail(d->db.lastError(), "could not be changed");
        return Outcome::Failed;
    }
    // Rolls back and returns the given outcome while keeping the failure's reason in error().
    auto rollBack = [this](Outcome outcome) {
        const SnippetError why = d->error;
        d->db.rollback();
        d->error = why;
        return outcome;
    };

    // What the group's rows hold now: a row that already holds what it is
    // given is left alone, so a move writes only the rows it changes.
    QHash<qint64, SnippetText> stored;
    {
        // The read query lives only inside this block, so it is gone before the writes begin.
        QSqlQuery q(d->db);
        if (!d->exec(q, kItems, {group}, "could not be changed"))
            return rollBack(Outcome::Failed);
        while (q.next())
            stored.insert(q.value(0).toLongLong(), {text(q.value(1)), text(q.value(2)), text(q.value(3))});
    }

    QSqlQuery update(d->db);
    update.setForwardOnly(true);
    if (!update.prepare(QStringLiteral(
            "UPDATE tblCustom SET Custom_Type = ?, Custom_Desc = ?, Custom_Begin = ?, Custom_End = ? WHERE Custom_ID = ?"))) {
        d->fail(update.lastError(), "could not be changed");
        return rollBack(Outcome::Failed);
    }
    // Rows whose id is not among the group's current rows are always written, which moves them
    // into this group.
    for (const SnippetRow& row : rows) {
        const auto it = stored.constFind(row.id);
        // Compares all three texts. Example: stored {5: A, 6: B} and given {5: A, 6: C} writes
        // only row 6.
        if (it != stored.cend() && it.value() == row.text)
            continue;
        update.bindValue(0, group);
        update.bindValue(1, bound(row.text.description));
        update.bindValue(2, bound(row.text.begin));
        update.bindValue(3, bound(row.text.end));
        update.bindValue(4, row.id);
        if (!update.exec()) {
            d->fail(update.lastError(), "could not be changed");
            return rollBack(Outcome::Failed);
        }
        // An update that matched no row means the id is gone; everything written so far is rolled
        // back.
        if (update.numRowsAffected() < 1) {
            d->fail(kGeneric, QStringLiteral("The snippet database %1 no longer holds the item %2.").arg(d->path).arg(row.id));
            return rollBack(Outcome::Missing);
        }
    }
    // Releases the prepared update so no statement is still active on the connection at commit.
    update.finish();
    if (!d->db.commit()) {
        d->fail(d->db.lastError(), "could not be changed");
        return rollBack(Outcome::Failed);
    }
    d->ok();
    // Reached only after a successful commit.
    return Outcome::Done;
}

} // namespace tw
