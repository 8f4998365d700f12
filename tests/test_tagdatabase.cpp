// The tag database: the content the build ships, and the reader's lookups,
// letter case, literal prefixes, hostile names and failures to open.
#include "model/TagDatabase.h"
#include "tests/support/TestEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using tw::TagDatabase;

namespace {

// The path is the macro's text joined directly to the file name, so any separator between folder
// and file has to come from the macro itself; tests that read this file open it through
// TagDatabase and expect it to be the database the build ships.
const QString kBuiltDatabase = QStringLiteral(TW_PROGRAM_DIR "tarnsrc.db");

// Value kinds whose attribute rows must carry a text-row code; "color" is tested before this list
// is consulted in shippedAttributesAreConsistent, so its entry here never decides a row, and
// "path|url" and "yes|no" count as kinds rather than pick lists despite their bars.
const QStringList kTypeWords = {"string", "number", "url", "color", "id", "path|url",
                                "yes|no", "text", "classname", "script_code", "date"};
// TypeCodes the tag palette shows as a plain value box.
const QList<int> kTextRowCodes = {1, 11, 14, 16, 18, 20, 23, 25, 29, 31, 32, 33, 35,
                                  36, 39, 40, 41, 42, 47, 49, 50, 51, 52, 53, 99};

// Runs the statements on a new SQLite file through a writable connection of
// its own, then releases it.
void makeDatabase(const QString& path, const QStringList& statements)
{
    // The connection name is built from the file path, so building two different fixture files
    // never reuses one registered connection.
    const QString name = QStringLiteral("fixture-") + path;
    {
        // The handle lives only inside this block because Qt expects every QSqlDatabase copy to be
        // gone before removeDatabase is called on its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        for (const QString& sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
        // Finishing the query and closing the connection before the block ends lets the file be
        // released, so a reader can later open it on its own connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Names carry COLLATE NOCASE, so SQLite compares and orders them ignoring ASCII letter case;
// "Closing tag" and "default" are quoted because one has a space and the other is an SQL keyword;
// tblCharacters has no case rule.
const QStringList kSchema = {
    "CREATE TABLE tblHTMLTags(TagName TEXT COLLATE NOCASE, Description TEXT, \"Closing tag\" TEXT)",
    "CREATE TABLE tblAttributes(HTMLTag TEXT COLLATE NOCASE, Attribute TEXT COLLATE NOCASE, Equals TEXT, "
    "TypeCode INTEGER, Description TEXT, TypeValue TEXT, \"default\" INTEGER)",
    "CREATE TABLE tblColors(Name TEXT COLLATE NOCASE, Code TEXT)",
    "CREATE TABLE tblCharacters(Code INTEGER, HTMLCode TEXT, Description TEXT)",
};

// Names in mixed case and with pattern characters; attributes stored out of
// name order, so table order and name order differ.
const QStringList kFixtureRows = {
    "INSERT INTO tblHTMLTags VALUES ('TABLE', 'Table', '/TABLE'), ('br', NULL, NULL), "
    "('Tbody', 'Body rows', '/tbody'), ('t%x', 'percent', '/t%x'), ('t_y', 'underscore', '/t_y'), "
    "('o''k', 'apostrophe', '/o''k'), ('[x', 'bracket', '/[x')",
    "INSERT INTO tblAttributes VALUES "
    "('TABLE', 'width', '=', 11, 'Width', 'number', 0), "
    "('TABLE', 'Border', '=', 11, 'Border width', 'number', 1), "
    "('TABLE', 'bgcolor', '=\"', 15, 'Background', 'color', 0), "
    "('TABLE', 'align', NULL, NULL, NULL, NULL, NULL), "
    "('TABLE', 'b%c', '=\"', 2, 'pattern', 'x|y', 0), "
    "('Tbody', 'valign', '=\"', 2, 'Vertical', 'top|bottom', 0)",
    "INSERT INTO tblColors VALUES ('Red', 'FF0000'), ('Cyan', '00FFFF'), ('aqua', '00ffff')",
    "INSERT INTO tblCharacters VALUES (169, '&copy', 'Copyright sign'), (945, NULL, 'alpha'), "
    "(38, '&amp', NULL), (NULL, '&x', NULL)",
};

// An unreadable or missing file hashes to an empty array, so two checks of a path that stays
// missing still compare equal.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Keeps the reader's order, so the tests can check sorting on the returned names.
QStringList tagNames(const std::vector<tw::TagRecord>& tags)
{
    QStringList names;
    for (const auto& t : tags)
        names << t.tagName;
    return names;
}

QStringList attributeNames(const std::vector<tw::AttributeRecord>& attributes)
{
    QStringList names;
    for (const auto& a : attributes)
        names << a.attribute;
    return names;
}

// Strict less-than for std::is_sorted, which accepts equal neighbours such as two names differing
// only in case.
bool caseInsensitiveLess(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

// Each private slot is run by QTest as one test; initTestCase runs once before the rest, so every
// fixture test reads the file it builds, while the shipped-database tests need only
// kBuiltDatabase.
class TestTagDatabase : public QObject {
    Q_OBJECT

    tw::test::TestEnv env;
    QString fixturePath;

private slots:
    void initTestCase()
    {
        // The root is joined directly to the file name, as in openFailures.
        fixturePath = env.root() + QStringLiteral("fixture.db");
        // Schema first, then rows, because the inserts need the tables to exist.
        makeDatabase(fixturePath, kSchema + kFixtureRows);
    }

    // --- the shipped database ---

    void shippedTags_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("closing"); // empty: Null
        QTest::newRow("table") << "table" << "/table";
        QTest::newRow("p") << "p" << "/p";
        QTest::newRow("br") << "br" << "";
        QTest::newRow("img") << "img" << "";
        QTest::newRow("isindex") << "isindex" << "";
        QTest::newRow("marquee") << "marquee" << "/marquee";
        QTest::newRow("bgsound") << "bgsound" << "";
        QTest::newRow("embed") << "embed" << "";
        QTest::newRow("nobr") << "nobr" << "/nobr";
        QTest::newRow("video") << "video" << "/video";
        QTest::newRow("upper case lookup") << "FRAMESET" << "/frameset";
    }
    // Looks each name up with an exact lookup; the stored name must equal the lowered query, so
    // the "FRAMESET" row checks both that case is ignored and that the stored spelling is lower
    // case.
    void shippedTags()
    {
        QFETCH(QString, name);
        QFETCH(QString, closing);
        TagDatabase db;
        QVERIFY2(db.open(kBuiltDatabase), qPrintable(db.errorString()));
        const auto tag = db.findTag(name);
        QVERIFY(tag);
        QCOMPARE(tag->tagName, name.toLower()); // stored in lower case
        QVERIFY(tag->description && !tag->description->isEmpty());
        // An empty expected value in the data table means the closing tag must be Null, not an
        // empty string.
        if (closing.isEmpty())
            QVERIFY(!tag->closingTag.has_value());
        else
            QCOMPARE(tag->closingTag.value(), closing);
    }

    void shippedTagList()
    {
        TagDatabase db;
        QVERIFY(db.open(kBuiltDatabase));
        const QStringList names = tagNames(db.tags());
        const QStringList html4 = QStringLiteral(
            "a abbr acronym address applet area b base basefont bdo big blockquote body br button caption "
            "center cite code col colgroup dd del dfn dir div dl dt em fieldset font form frame frameset "
            "h1 h2 h3 h4 h5 h6 head hr html i iframe img input ins isindex kbd label legend li link map menu "
            "meta noframes noscript object ol optgroup option p param pre q s samp script select small span "
            "strike strong style sub sup table tbody td textarea tfoot th thead title tr tt u ul var")
                                      .split(QLatin1Char(' '));
        // Only presence is checked, so extra tags in the shipped list don't fail the test.
        for (const QString& tag : html4)
            QVERIFY2(names.contains(tag), qPrintable(tag));
        QVERIFY(std::is_sorted(names.begin(), names.end(), caseInsensitiveLess));
        // An empty prefix matches every name and yields the first tag in name order.
        QCOMPARE(db.findFirstTag(QString())->tagName, names.first());
        QCOMPARE(db.findFirstTag(QStringLiteral("TA"))->tagName, QStringLiteral("table"));
        // "h" returns h1 because '1' sorts before any letter, ahead of head, hr and html.
        QCOMPARE(db.findFirstTag(QStringLiteral("h"))->tagName, QStringLiteral("h1"));
    }

    // Every attribute row must make sense to the pick list and the palette:
    // a kind of value, a row kind that fits it, an "equals" text exactly when
    // the attribute takes a value.
    void shippedAttributesAreConsistent()
    {
        TagDatabase db;
        QVERIFY(db.open(kBuiltDatabase));
        int rows = 0;
        for (const auto& tag : db.tags()) {
            int defaults = 0;
            for (const auto& a : db.attributes(tag.tagName)) {
                const QString where = tag.tagName + QLatin1Char('/') + a.attribute;
                ++rows;
                QVERIFY2(a.description && !a.description->isEmpty(), qPrintable(where));
                // Both must be present, since the checks below branch on the kind and the code.
                QVERIFY2(a.typeValue && a.typeCode, qPrintable(where));
                // typeCode is compared as a double elsewhere, so it is truncated to int for the
                // list lookups.
                const int code = int(*a.typeCode);
                // Three cases: color must use code 15; a kind from kTypeWords must use a text-row
                // code; anything else must be a bar-separated pick list, such as "top|bottom",
                // whose code is neither 15 nor a text-row code.
                if (*a.typeValue == QLatin1String("color"))
                    QVERIFY2(code == 15, qPrintable(where));
                else if (kTypeWords.contains(*a.typeValue))
                    QVERIFY2(kTextRowCodes.contains(code), qPrintable(where));
                else
                    QVERIFY2(a.typeValue->contains(QLatin1Char('|')) && code != 15 && !kTextRowCodes.contains(code),
                             qPrintable(where));
                // Only "yes|no" attributes are written without a value, so only they may lack an
                // equals text; nowrap on td is such a row.
                QVERIFY2(a.equals.has_value() == (*a.typeValue != QLatin1String("yes|no")), qPrintable(where));
                defaults += a.isDefault ? 1 : 0;
            }
            // A tag may have no default attribute, but never two.
            QVERIFY2(defaults <= 1, qPrintable(tag.tagName));
        }
        // Guards against a nearly empty table passing every per-row check.
        QVERIFY(rows > 500);
        // A text area's default text is its content: it has no VALUE to offer.
        QVERIFY(!db.findAttribute(QStringLiteral("textarea"), QStringLiteral("value")));
    }

    void shippedAttributes()
    {
        TagDatabase db;
        QVERIFY(db.open(kBuiltDatabase));
        // The tag is given in upper case and the shipped names are lower case, so this also checks
        // the case rule for attribute lists.
        const auto table = db.attributes(QStringLiteral("TABLE"), TagDatabase::AttributeOrder::ByName);
        const QStringList names = attributeNames(table);
        QVERIFY(names.contains(QStringLiteral("border")));
        QVERIFY(std::is_sorted(names.begin(), names.end(), caseInsensitiveLess));
        // typeCode is held as a floating value, hence the comparison with 15.0.
        QCOMPARE(db.findAttribute(QStringLiteral("table"), QStringLiteral("bgcolor"))->typeCode, 15.0);
        QVERIFY(db.findAttribute(QStringLiteral("table"), QStringLiteral("border"))->isDefault);
        QVERIFY(db.findAttribute(QStringLiteral("td"), QStringLiteral("nowrap"))->typeValue == QStringLiteral("yes|no"));
        QVERIFY(!db.findAttribute(QStringLiteral("td"), QStringLiteral("nowrap"))->equals);
        // A quoted value and an unquoted one, as the palette writes them.
        QCOMPARE(db.findAttribute(QStringLiteral("font"), QStringLiteral("face"))->equals.value(), QStringLiteral("=\""));
        QCOMPARE(db.findAttribute(QStringLiteral("font"), QStringLiteral("size"))->equals.value(), QStringLiteral("="));
        QCOMPARE(db.findAttribute(QStringLiteral("img"), QStringLiteral("align"))->typeValue.value(),
                 QStringLiteral("top|middle|bottom|left|right"));
        QVERIFY(db.findAttribute(QStringLiteral("marquee"), QStringLiteral("scrollamount")));
        QVERIFY(db.findAttribute(QStringLiteral("bgsound"), QStringLiteral("loop")));
        QVERIFY(!db.findAttribute(QStringLiteral("br"), QStringLiteral("border")));
    }

    void shippedColors()
    {
        TagDatabase db;
        QVERIFY(db.open(kBuiltDatabase));
        const auto colors = db.colors();
        // The count pins the shipped table; every code must then be six upper-case hex digits.
        QCOMPARE(colors.size(), size_t(147));
        QStringList names;
        for (const auto& c : colors) {
            names << c.name;
            QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{6}$")).match(c.code).hasMatch(), qPrintable(c.code));
        }
        QVERIFY(std::is_sorted(names.begin(), names.end(), caseInsensitiveLess));
        // The code is matched ignoring letter case, so "ff0000" finds the stored upper-case code.
        QCOMPARE(db.findColorByCode(QStringLiteral("ff0000"))->name, QStringLiteral("red"));
        // When two names share a code, the one first in name order is returned: aqua sorts before
        // cyan.
        QCOMPARE(db.findColorByCode(QStringLiteral("00FFFF"))->name, QStringLiteral("aqua")); // before cyan
        QCOMPARE(db.findColorByCode(QStringLiteral("808080"))->name, QStringLiteral("gray")); // before grey
        QVERIFY(!db.findColorByCode(QStringLiteral("123456")));
    }

    void shippedCharacters()
    {
        TagDatabase db;
        QVERIFY(db.open(kBuiltDatabase));
        const auto chars = db.characters();
        // Codes must rise strictly, so none repeats and none is Null, and each entity text starts
        // with '&' and has no closing ';'.
        QCOMPARE(chars.size(), size_t(252));
        QHash<QString, int> codes;
        int previous = -1;
        for (const auto& c : chars) {
            QVERIFY(c.code && c.htmlCode && c.description);
            QVERIFY(*c.code > previous);
            previous = *c.code;
            QVERIFY(c.htmlCode->startsWith(QLatin1Char('&')) && !c.htmlCode->endsWith(QLatin1Char(';')));
            codes.insert(*c.htmlCode, *c.code);
        }
        QCOMPARE(codes.value(QStringLiteral("&copy")), 169);
        QCOMPARE(codes.value(QStringLiteral("&amp")), 38);
        QCOMPARE(codes.value(QStringLiteral("&euro")), 128); // Windows-1252 byte, not U+20AC
        QCOMPARE(codes.value(QStringLiteral("&mdash")), 151);
        QCOMPARE(codes.value(QStringLiteral("&alpha")), 945); // no Windows-1252 byte
    }

    // --- reader semantics, on a fixture whose rows show the difference ---

    void tagLookups_data()
    {
        // Chooses between findFirstTag and findTag for the same text.
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no match
        QTest::newRow("exact, other case") << false << "table" << "TABLE";
        QTest::newRow("exact, mixed case") << false << "TbOdY" << "Tbody";
        QTest::newRow("exact is not prefix") << false << "tab" << "";
        // The exact lookup takes '%' literally, so "t%" misses t%x.
        QTest::newRow("exact % is literal") << false << "t%" << "";
        QTest::newRow("exact with apostrophe") << false << "O'K" << "o'k";
        // Four names start with t; in name order '%' (t%x) sorts before '_' (t_y) and both before
        // letters, so t%x comes first.
        QTest::newRow("prefix, first in name order") << true << "t" << "t%x";
        QTest::newRow("prefix, other case") << true << "TA" << "TABLE";
        // Taken as a pattern, "T_" would also match TABLE and Tbody and return t%x first;
        // returning t_y shows the underscore is matched literally.
        QTest::newRow("prefix _ is literal") << true << "T_" << "t_y";
        QTest::newRow("prefix % is literal") << true << "t%" << "t%x";
        QTest::newRow("prefix % alone") << true << "%" << "";
        QTest::newRow("prefix _ alone") << true << "_" << "";
        QTest::newRow("prefix [") << true << "[" << "[x";
        QTest::newRow("prefix apostrophe") << true << "o'" << "o'k";
        // '[' sorts before every letter under both SQLite's and Qt's case rules, so "[x" heads the
        // fixture's name order.
        QTest::newRow("prefix empty gives first") << true << "" << "[x";
        QTest::newRow("prefix whole name") << true << "tbody" << "Tbody";
        QTest::newRow("prefix longer than name") << true << "tbodyx" << "";
    }
    void tagLookups()
    {
        QFETCH(bool, prefix);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TagDatabase db;
        QVERIFY(db.open(fixturePath));
        const auto tag = prefix ? db.findFirstTag(text) : db.findTag(text);
        // A miss is not an error: errorString stays empty whether or not a tag is found.
        QVERIFY(db.errorString().isEmpty());
        if (expected.isEmpty())
            QVERIFY(!tag);
        else
            QCOMPARE(tag.value().tagName, expected);
    }

    // Null columns in the fixture must come back as empty optionals, never as empty strings or
    // zero.
    void nullFieldsStayNull()
    {
        TagDatabase db;
        QVERIFY(db.open(fixturePath));
        const auto br = db.findTag(QStringLiteral("BR"));
        QVERIFY(br && !br->description && !br->closingTag);
        QCOMPARE(db.findTag(QStringLiteral("table"))->closingTag.value(), QStringLiteral("/TABLE"));

        const auto align = db.findAttribute(QStringLiteral("table"), QStringLiteral("ALIGN"));
        QVERIFY(align);
        QVERIFY(!align->equals && !align->typeCode && !align->description && !align->typeValue);
        QVERIFY(!align->isDefault);

        // Rows come in code order, with SQLite placing Null before 38, 169 and 945; so the row at
        // index 1 is &amp with its Null description, and the one at index 3 is 945 with a Null
        // entity text.
        const auto chars = db.characters();
        QCOMPARE(chars.size(), size_t(4));
        QVERIFY(!chars[0].code); // Null sorts first
        QCOMPARE(chars[1].code.value(), 38);
        QVERIFY(!chars[1].description);
        QVERIFY(!chars[3].htmlCode);
    }

    void attributeLookups()
    {
        TagDatabase db;
        QVERIFY(db.open(fixturePath));
        // Without an order argument the attributes come in table order, as inserted; by name they
        // sort ignoring case, with '%' before 'g'.
        QCOMPARE(attributeNames(db.attributes(QStringLiteral("table"))),
                 QStringList({"width", "Border", "bgcolor", "align", "b%c"}));
        QCOMPARE(attributeNames(db.attributes(QStringLiteral("Table"), TagDatabase::AttributeOrder::ByName)),
                 QStringList({"align", "b%c", "bgcolor", "Border", "width"}));
        // The tag name must match whole; "tab" is not a prefix lookup here.
        QVERIFY(db.attributes(QStringLiteral("tab")).empty());

        const auto border = db.findAttribute(QStringLiteral("TABLE"), QStringLiteral("border"));
        QVERIFY(border && border->isDefault && border->equals == QStringLiteral("="));
        QCOMPARE(border->typeCode.value(), 11.0);
        // Attributes are looked up only under the given tag, so Tbody's list gives no border.
        QVERIFY(!db.findAttribute(QStringLiteral("tbody"), QStringLiteral("border"))); // another tag's
        QVERIFY(!db.findAttribute(QStringLiteral("table"), QStringLiteral("bord")));

        // First in table order, not in name order (b%c and bgcolor sort first).
        QCOMPARE(db.findFirstAttribute(QStringLiteral("table"), QStringLiteral("B"))->attribute, QStringLiteral("Border"));
        // "b%" finds only b%c because '%' is literal; as a pattern it would also match Border,
        // which comes first in table order.
        QCOMPARE(db.findFirstAttribute(QStringLiteral("table"), QStringLiteral("b%"))->attribute, QStringLiteral("b%c"));
        // An empty prefix gives the first attribute in table order, width.
        QCOMPARE(db.findFirstAttribute(QStringLiteral("table"), QString())->attribute, QStringLiteral("width"));
        QVERIFY(!db.findFirstAttribute(QStringLiteral("table"), QStringLiteral("%")));
        // No attribute starts with a literal "b_", though as a pattern it would match three.
        QVERIFY(!db.findFirstAttribute(QStringLiteral("table"), QStringLiteral("b_")));
        QVERIFY(db.errorString().isEmpty());
    }

    void colorLookups()
    {
        TagDatabase db;
        QVERIFY(db.open(fixturePath));
        QStringList names;
        for (const auto& c : db.colors())
            names << c.name;
        // Sorted ignoring case: aqua, Cyan, Red.
        QCOMPARE(names, QStringList({"aqua", "Cyan", "Red"}));
        // Both Cyan and aqua have this code in some letter case; aqua wins as the earlier name.
        QCOMPARE(db.findColorByCode(QStringLiteral("00FFFF"))->name, QStringLiteral("aqua"));
        // The stored code comes back in its stored case, not the case of the query.
        QCOMPARE(db.findColorByCode(QStringLiteral("ff0000"))->code, QStringLiteral("FF0000"));
        // The underscore is literal, so it doesn't stand for the last F.
        QVERIFY(!db.findColorByCode(QStringLiteral("00FFF_")));
        QVERIFY(!db.findColorByCode(QStringLiteral("%")));
    }

    // Typed or document text reaches every lookup: nothing may turn it into
    // SQL, a pattern, or an error.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "'";
        QTest::newRow("percent") << "%";
        QTest::newRow("underscore") << "_";
        QTest::newRow("bracket") << "[";
        QTest::newRow("double quote") << "\"";
        QTest::newRow("star") << "*";
        QTest::newRow("injection") << "x' OR '1'='1";
        QTest::newRow("statement") << "'; DROP TABLE tblHTMLTags; --";
        // As LIKE patterns, "a%" would match a and abbr, and "t_ble" would match table; every
        // lookup must still find nothing.
        QTest::newRow("pattern that would match a") << "a%";
        QTest::newRow("pattern that would match table") << "t_ble";
        QTest::newRow("10000 characters") << QString(10000, QLatin1Char('a'));
        // A leading NUL must not cut the text short, which would leave an empty prefix that
        // matches every tag.
        QTest::newRow("nul character") << QString(QChar(0)) + QStringLiteral("a");
    }
    void hostileNames()
    {
        QFETCH(QString, text);
        // Hashing before and after shows that no input changed the shipped file.
        const QByteArray before = fileHash(kBuiltDatabase);
        {
            TagDatabase db;
            QVERIFY(db.open(kBuiltDatabase));
            QVERIFY(!db.findTag(text));
            QVERIFY(!db.findFirstTag(text));
            QVERIFY(db.attributes(text).empty());
            QVERIFY(!db.findAttribute(QStringLiteral("table"), text));
            QVERIFY(!db.findFirstAttribute(QStringLiteral("table"), text));
            QVERIFY(!db.findAttribute(text, text));
            QVERIFY(!db.findColorByCode(text));
            QVERIFY2(db.errorString().isEmpty(), qPrintable(db.errorString()));
            // After every hostile input the same connection must still list tags and find table.
            QVERIFY(!db.tags().empty()); // still readable
            QVERIFY(db.findTag(QStringLiteral("table")));
        }
        QCOMPARE(fileHash(kBuiltDatabase), before);
    }

    // --- failures to open ---

    void openFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "missing.db";
        QTest::newRow("missing folder") << "nofolder/tarnsrc.db";
        // Each case names a file that setup in openFailures makes, leaves missing or gives a
        // broken form.
        QTest::newRow("folder") << "afolder";
        QTest::newRow("empty file") << "empty.db";
        QTest::newRow("random bytes") << "random.db";
        QTest::newRow("text file") << "text.db";
        QTest::newRow("table missing") << "notable.db";
        QTest::newRow("column missing") << "nocolumn.db";
    }
    void openFailures()
    {
        QFETCH(QString, file);
        const QString path = env.root() + file;
        if (file == QLatin1String("afolder")) {
            QDir().mkpath(path);
        } else if (file == QLatin1String("empty.db")) {
            env.writeFile(file, QByteArray());
        } else if (file == QLatin1String("random.db")) {
            // The generator is seeded, so every run writes the same 8192 bytes; fillRange counts
            // 32-bit words, hence 8192 / 4 = 2048.
            QByteArray bytes(8192, '\0');
            QRandomGenerator gen(1234);
            gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            env.writeFile(file, bytes);
        } else if (file == QLatin1String("text.db")) {
            env.writeFile(file, QByteArray("TagName\tDescription\ntable\tTable\n"));
        } else if (file == QLatin1String("notable.db")) {
            // The first three statements create every table except tblCharacters.
            makeDatabase(path, kSchema.mid(0, 3)); // no tblCharacters
        } else if (file == QLatin1String("nocolumn.db")) {
            QStringList schema = kSchema;
            // tblHTMLTags without its "Closing tag" column, while the other tables stay whole.
            schema[0] = QStringLiteral("CREATE TABLE tblHTMLTags(TagName TEXT, Description TEXT)");
            makeDatabase(path, schema);
        }
        // Taken after setup, so the missing cases record false and the made cases record true.
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = fileHash(path);

        TagDatabase db;
        QVERIFY(!db.open(path));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.errorString().isEmpty());
        // The message must name the path, so a user can tell which file failed.
        QVERIFY2(db.errorString().contains(path), qPrintable(db.errorString()));
        // Never creates a file, never changes one.
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(fileHash(path), before);
        // A journal file would show that SQLite had been given a writable connection.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));

        // After a failed open, lookups give nothing and the error text stays set rather than being
        // cleared by the calls.
        QVERIFY(!db.findTag(QStringLiteral("table")));
        QVERIFY(db.tags().empty());
        QVERIFY(!db.errorString().isEmpty()); // "not open"
    }

    // --- the connection ---

    void notWritableThroughReader()
    {
        const QString copy = env.root() + QStringLiteral("copy.db");
        // QFile::copy fails when the target already exists, so any earlier copy is removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(kBuiltDatabase, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner); // writable file, read-only reader
        const QByteArray before = fileHash(copy);

        TagDatabase db;
        QVERIFY(db.open(copy));
        // Passing false fetches the reader's registered connection without opening it again.
        QSqlDatabase conn = QSqlDatabase::database(db.connectionName(), false);
        QVERIFY(conn.isOpen());
        {
            QSqlQuery q(conn);
            // Each write must fail through the reader's own connection, even though the file's
            // permissions allow writing.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO tblColors VALUES ('x', '000000')")));
            QVERIFY(!q.exec(QStringLiteral("DELETE FROM tblHTMLTags")));
            QVERIFY(!q.exec(QStringLiteral("CREATE TABLE t(x)")));
        }
        // Dropping this handle before close lets the reader release its connection without a copy
        // still holding it.
        conn = QSqlDatabase();
        // The failed writes left the connection usable, and the count matches the shipped table.
        QCOMPARE(db.colors().size(), size_t(147));
        db.close();
        QCOMPARE(fileHash(copy), before);
    }

    void connectionsAreIndependent()
    {
        TagDatabase first;
        TagDatabase second;
        QVERIFY(first.open(kBuiltDatabase));
        QVERIFY(second.open(fixturePath));
        // Distinct names keep the two readers' files apart: the fixture stores "TABLE" and the
        // shipped file "table".
        QVERIFY(first.connectionName() != second.connectionName());
        QCOMPARE(second.findTag(QStringLiteral("table"))->tagName, QStringLiteral("TABLE"));
        QCOMPARE(first.findTag(QStringLiteral("table"))->tagName, QStringLiteral("table"));

        const QString oldName = first.connectionName();
        QVERIFY(first.open(fixturePath)); // reopening releases the old connection
        // Reopening removes the old name from Qt's connection registry, not just the open state.
        QVERIFY(!QSqlDatabase::contains(oldName));
        second.close();
        QVERIFY(!second.isOpen());
        // Closing the second reader leaves the first one, now on the fixture, readable.
        QCOMPARE(first.findTag(QStringLiteral("br"))->tagName, QStringLiteral("br"));
    }
};

TW_TEST_MAIN(TestTagDatabase)
#include "test_tagdatabase.moc"
