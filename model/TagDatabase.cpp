/*
 * Gives read-only lookups into the tag database over a Qt SQLite connection of its own. open()
 * refuses any path RegularFile does not accept as a regular file, opens it read-only, then
 * validate() checks the four tables and prepares every statement once, in Statement order; an
 * empty statement list is what marks the object closed. Each lookup goes through Impl::run(),
 * which binds the values, steps the rows into a converter, finishes the statement for reuse and
 * sets or clears the error text. first() stops at one row and all() collects them all, so a
 * failure reads as nullopt or an empty list.
 */
#include "model/TagDatabase.h"

#include "platform/RegularFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <atomic>

namespace tw {

namespace {

// Brackets, not double quotes: SQLite reads an unknown "name" as a text
// literal, which would hide a missing column.
const char* const kTagColumns = "SELECT TagName, Description, [Closing tag] FROM tblHTMLTags ";
// Brackets for the same reason as above; "default" is also an SQL keyword and could not stand
// bare.
const char* const kAttributeColumns =
    "SELECT Attribute, Equals, TypeCode, Description, TypeValue, [default] FROM tblAttributes ";

// Prefix tests compare the leading characters instead of using LIKE, so the
// typed text never acts as a pattern. Names are stored with COLLATE NOCASE;
// substr() loses the column's collation, hence the explicit one. The range
// test on TagName lets the index find the start of the matching block.
const char* const kSql[] = {
    /* TagExact */ "WHERE TagName = ? LIMIT 1",
    /* TagPrefix */ "WHERE TagName >= ? AND substr(TagName, 1, length(?)) = ? COLLATE NOCASE "
                    "ORDER BY TagName LIMIT 1",
    /* TagsAll */ "ORDER BY TagName",
    /* AttrsTable */ "WHERE HTMLTag = ? ORDER BY rowid",
    /* AttrsByName */ "WHERE HTMLTag = ? ORDER BY Attribute, rowid",
    /* AttrExact */ "WHERE HTMLTag = ? AND Attribute = ? ORDER BY rowid LIMIT 1",
    /* AttrPrefix */ "WHERE HTMLTag = ? AND substr(Attribute, 1, length(?)) = ? COLLATE NOCASE "
                     "ORDER BY rowid LIMIT 1",
    /* ColorsAll */ "SELECT Name, Code FROM tblColors ORDER BY Name",
    /* ColorByCode */ "SELECT Name, Code FROM tblColors WHERE Code = ? COLLATE NOCASE ORDER BY Name LIMIT 1",
    /* CharactersAll */ "SELECT Code, HTMLCode, Description FROM tblCharacters ORDER BY Code",
};

// Must list kSql's entries in the same order, with the tag statements first, then the attribute
// statements, then the complete ones, because statementText() picks the column prefix by these
// ranges.
enum Statement {
    TagExact,
    TagPrefix,
    TagsAll,
    AttrsTable,
    AttrsByName,
    AttrExact,
    AttrPrefix,
    ColorsAll,
    ColorByCode,
    CharactersAll,
    // Number of statements prepared by validate() and the size of Impl::statements once open.
    StatementCount
};

// Example: AttrExact gives "SELECT Attribute, ... FROM tblAttributes WHERE HTMLTag = ? AND
// Attribute = ? ORDER BY rowid LIMIT 1"; the column prefixes end with a space for this join.
QString statementText(int s)
{
    QString sql = QString::fromUtf8(kSql[s]);
    if (s <= TagsAll)
        return QString::fromUtf8(kTagColumns) + sql;
    if (s <= AttrPrefix)
        return QString::fromUtf8(kAttributeColumns) + sql;
    return sql;
}

// Keeps NULL apart from an empty text, which becomes a present but empty string.
std::optional<QString> optionalText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

TagRecord tagFrom(const QSqlQuery& q)
{
    return {q.value(0).toString(), optionalText(q.value(1)), optionalText(q.value(2))};
}

// Column indexes follow the order of kAttributeColumns.
AttributeRecord attributeFrom(const QSqlQuery& q)
{
    AttributeRecord r;
    r.attribute = q.value(0).toString();
    r.equals = optionalText(q.value(1));
    if (!q.value(2).isNull())
        r.typeCode = q.value(2).toDouble();
    r.description = optionalText(q.value(3));
    r.typeValue = optionalText(q.value(4));
    // NULL and zero give false; any other numeric value, such as -1, gives true.
    r.isDefault = !q.value(5).isNull() && q.value(5).toDouble() != 0;
    return r;
}

ColorRecord colorFrom(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString()};
}

CharacterRecord characterFrom(const QSqlQuery& q)
{
    CharacterRecord r;
    // A NULL code stays nullopt instead of becoming 0.
    if (!q.value(0).isNull())
        r.code = q.value(0).toInt();
    r.htmlCode = optionalText(q.value(1));
    r.description = optionalText(q.value(2));
    return r;
}

// Separate from the snippet counter; names come out as "tw.tagdb.1", "tw.tagdb.2", and so on.
std::atomic<quint64> connectionCounter{0};

} // namespace

// Owns the connection and the statements prepared on it; the statements refer to the connection
// and must be cleared before it is removed.
struct TagDatabase::Impl {
    QString path;
    QString connection;
    QString error;
    QSqlDatabase db;
    std::vector<std::unique_ptr<QSqlQuery>> statements;

    // A connection that opened but failed validation has no statements and so counts as closed.
    bool isOpen() const { return !statements.empty(); }

    void fail(const QString& message) { error = message; }

    // Runs a prepared statement with its values and hands each row to
    // `row`; false (with the reason in `error`) when it could not run.
    template<typename RowFn>
    bool run(Statement s, std::initializer_list<QString> values, RowFn&& row)
    {
        if (!isOpen()) {
            fail(QStringLiteral("The tag database is not open."));
            return false;
        }
        // Indexed by Statement, which validate() guarantees by pushing statements in enum order.
        QSqlQuery& q = *statements[s];
        int i = 0;
        // A null QString would bind as SQL NULL and match nothing; the empty
        // text is a real (empty) name or prefix.
        for (const QString& v : values)
            q.bindValue(i++, v.isNull() ? QString(QLatin1String("")) : v);
        if (!q.exec()) {
            fail(QStringLiteral("The tag database %1 could not be read: %2").arg(path, q.lastError().text()));
            // Releases the failed statement so the same prepared query can run again.
            q.finish();
            return false;
        }
        while (q.next()) {
            // A row callback returning false stops stepping, which is how first() reads a single
            // row.
            if (!row(q))
                break;
        }
        // Resets the statement so the next lookup can rebind and rerun it.
        q.finish();
        // Cleared whenever the statement ran, so a lookup that found nothing leaves errorString()
        // empty.
        error.clear();
        return true;
    }

    template<typename Record, typename Convert>
    std::optional<Record> first(Statement s, std::initializer_list<QString> values, Convert convert)
    {
        // Stays nullopt both when no row matched and when run() failed; errorString() tells them
        // apart.
        std::optional<Record> found;
        run(s, values, [&](const QSqlQuery& q) {
            found = convert(q);
            return false;
        });
        return found;
    }

    template<typename Record, typename Convert>
    std::vector<Record> all(Statement s, std::initializer_list<QString> values, Convert convert)
    {
        // Empty on failure as well as on no rows.
        std::vector<Record> rows;
        run(s, values, [&](const QSqlQuery& q) {
            rows.push_back(convert(q));
            return true;
        });
        return rows;
    }

    bool validate()
    {
        QSqlQuery q(db);
        // Table names are compared lowercased, since SQLite matches table names without regard to
        // case.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            fail(QStringLiteral("The file %1 is not a readable tag database: %2").arg(path, q.lastError().text()));
            return false;
        }
        QStringList present;
        while (q.next())
            present << q.value(0).toString().toLower();
        q.finish();
        for (const char* table : {"tblHTMLTags", "tblAttributes", "tblColors", "tblCharacters"}) {
            if (!present.contains(QString::fromLatin1(table).toLower())) {
                fail(QStringLiteral("The tag database %1 has no table %2.").arg(path, QString::fromLatin1(table)));
                return false;
            }
        }
        // Preparing every statement also checks the columns each one reads.
        for (int s = 0; s < StatementCount; ++s) {
            auto query = std::make_unique<QSqlQuery>(db);
            query->setForwardOnly(true);
            if (!query->prepare(statementText(s))) {
                fail(QStringLiteral("The tag database %1 does not have the expected columns: %2")
                         .arg(path, query->lastError().text()));
                statements.clear();
                return false;
            }
            statements.push_back(std::move(query));
        }
        return true;
    }

    void close()
    {
        // Statements go first, before the connection they were prepared on is closed and removed.
        statements.clear();
        if (!connection.isEmpty()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            connection.clear();
        }
    }
};

TagDatabase::TagDatabase()
    : d(std::make_unique<Impl>())
{
}

TagDatabase::~TagDatabase()
{
    d->close();
}

// Unlike the snippet database, any refusal other than None is an error here, an unreadable file
// included.
bool TagDatabase::open(const QString& path)
{
    d->close();
    d->path = path;
    d->error.clear();

    // SQLite would create a missing file; the tag database must exist. It
    // would also wait for good opening a FIFO put in its place.
    const FileRefusal refusal = RegularFile::open(path, kMaxDatabaseFileBytes).refusal;
    if (refusal == FileRefusal::Missing) {
        d->fail(QStringLiteral("The tag database %1 does not exist.").arg(path));
        return false;
    }
    if (refusal != FileRefusal::None) {
        d->fail(QStringLiteral("The tag database %1 is not a readable file.").arg(path));
        return false;
    }

    d->connection = QStringLiteral("tw.tagdb.%1").arg(++connectionCounter);
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
    d->db.setDatabaseName(path);
    // Read-only, so no query through this object can change the file.
    d->db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!d->db.open()) {
        d->fail(QStringLiteral("The tag database %1 could not be opened: %2").arg(path, d->db.lastError().text()));
        // The message is kept across close(), so errorString() still explains the failed open.
        const QString message = d->error;
        d->close();
        d->error = message;
        return false;
    }
    if (!d->validate()) {
        const QString message = d->error;
        d->close();
        d->error = message;
        return false;
    }
    return true;
}

// Also clears the error, so a closed object reports no reason.
void TagDatabase::close()
{
    d->close();
    d->error.clear();
}

bool TagDatabase::isOpen() const
{
    return d->isOpen();
}

QString TagDatabase::path() const
{
    return d->path;
}

QString TagDatabase::connectionName() const
{
    return d->connection;
}

QString TagDatabase::errorString() const
{
    return d->error;
}

// Equality follows the column's NOCASE collation, so "TABLE" finds "table".
std::optional<TagRecord> TagDatabase::findTag(const QString& name) const
{
    return d->first<TagRecord>(TagExact, {name}, tagFrom);
}

std::optional<TagRecord> TagDatabase::findFirstTag(const QString& prefix) const
{
    // The prefix fills all three placeholders of TagPrefix. Example "ta": TagName >= "ta" and its
    // first two characters equal "ta" in any case, the first such name winning; an empty prefix
    // matches every tag.
    return d->first<TagRecord>(TagPrefix, {prefix, prefix, prefix}, tagFrom);
}

std::vector<TagRecord> TagDatabase::tags() const
{
    return d->all<TagRecord>(TagsAll, {}, tagFrom);
}

std::vector<AttributeRecord> TagDatabase::attributes(const QString& tag, AttributeOrder order) const
{
    // The order only chooses which of two prepared statements runs; both bind the tag alone.
    return d->all<AttributeRecord>(order == AttributeOrder::ByName ? AttrsByName : AttrsTable, {tag},
                                   attributeFrom);
}

std::optional<AttributeRecord> TagDatabase::findAttribute(const QString& tag, const QString& attribute) const
{
    return d->first<AttributeRecord>(AttrExact, {tag, attribute}, attributeFrom);
}

std::optional<AttributeRecord> TagDatabase::findFirstAttribute(const QString& tag, const QString& prefix) const
{
    // AttrPrefix has no range test, so three values fill its placeholders: the tag, then the
    // prefix twice.
    return d->first<AttributeRecord>(AttrPrefix, {tag, prefix, prefix}, attributeFrom);
}

std::vector<ColorRecord> TagDatabase::colors() const
{
    return d->all<ColorRecord>(ColorsAll, {}, colorFrom);
}

std::optional<ColorRecord> TagDatabase::findColorByCode(const QString& code) const
{
    // Example: "ff0000" finds a colour stored as "FF0000"; with several names the first by name
    // wins.
    return d->first<ColorRecord>(ColorByCode, {code}, colorFrom);
}

std::vector<CharacterRecord> TagDatabase::characters() const
{
    // Rows with a NULL Code sort first under SQLite's ordering.
    return d->all<CharacterRecord>(CharactersAll, {}, characterFrom);
}

} // namespace tw
