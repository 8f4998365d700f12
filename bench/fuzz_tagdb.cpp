// libFuzzer target for the tag database's readers. The input is rows, one a
// line: the first byte picks the table, tab-separated fields follow ("\N"
// stands for NULL, missing fields are NULL). They are stored in a database
// built as the shipped one is, which the reader then opens. Checks:
// - the database opens, and every lookup runs (no error is left);
// - every stored row reads back, text as stored, in the promised order;
// - exact and prefix lookups find a row that matches (letter case ignored
//   for ASCII only, as the database compares), the first in order for a
//   prefix, and find one whenever a stored row matches;
// - what the tool windows make of the rows (characters, pick lists, colour
//   codes, row kinds) stays within what the row holds.
#include "model/TagDatabase.h"
#include "tools/FloatChars.h"
#include "tools/TagPalette.h"

#include "bench/fuzz/ScratchDatabase.h"

#include <QVariant>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tw;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

struct TableShape {
    const char* name;
    const char* columns;  // for INSERT
    int count;
};

const std::array<TableShape, 4> kTables = {{
    {"tblHTMLTags", "TagName, Description, \"Closing tag\"", 3},
    {"tblAttributes", "HTMLTag, Attribute, Equals, TypeCode, Description, TypeValue, \"default\"", 7},
    {"tblColors", "Name, Code", 2},
    {"tblCharacters", "Code, HTMLCode, Description", 3},
}};

// The schema of the shipped database (data/tagdb).
const std::initializer_list<const char*> kSchema = {
    "PRAGMA journal_mode = OFF",
    "PRAGMA synchronous = OFF",
    "CREATE TABLE tblHTMLTags (TagName TEXT COLLATE NOCASE, Description TEXT, \"Closing tag\" TEXT)",
    "CREATE UNIQUE INDEX idxTagName ON tblHTMLTags(TagName)",
    "CREATE TABLE tblAttributes (HTMLTag TEXT COLLATE NOCASE, Attribute TEXT COLLATE NOCASE, Equals TEXT, "
    "TypeCode INTEGER, Description TEXT, TypeValue TEXT, \"default\" INTEGER)",
    "CREATE UNIQUE INDEX idxTagAttribute ON tblAttributes(HTMLTag, Attribute)",
    "CREATE TABLE tblColors (Name TEXT COLLATE NOCASE, Code TEXT)",
    "CREATE INDEX idxColorName ON tblColors(Name)",
    "CREATE INDEX idxColorCode ON tblColors(Code COLLATE NOCASE)",
    "CREATE TABLE tblCharacters (Code INTEGER, HTMLCode TEXT, Description TEXT)",
    "CREATE INDEX idxCharacterCode ON tblCharacters(Code)",
};

QString g_path;

bool sameName(const QString& a, const QString& b) { return noCaseFolded(a) == noCaseFolded(b); }
bool startsWith(const QString& s, const QString& prefix) { return noCaseFolded(s).startsWith(noCaseFolded(prefix)); }
// NOCASE order as SQLite compares: the folded UTF-8 bytes.
bool before(const QString& a, const QString& b) { return noCaseFolded(a).toUtf8() < noCaseFolded(b).toUtf8(); }

// The first n characters, a surrogate pair never split (typed text is
// whole characters).
QString prefixOf(const QString& s, qsizetype n)
{
    if (n > 0 && n < s.size() && s[n - 1].isHighSurrogate())
        ++n;
    return s.left(n);
}

using Row = std::vector<std::optional<QString>>;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    g_path = makeScratchDatabase(QStringLiteral("tarnsrc.db"), kSchema);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString input = storableText(data, size);

    // Store the rows; a row the unique indexes refuse is not stored.
    std::array<std::vector<Row>, 4> stored;
    {
        QSqlDatabase db = QSqlDatabase::database(kFuzzWriter);
        QSqlQuery q(db);
        runSql(q, "BEGIN");
        for (const auto& t : kTables)
            check(q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.name))));
        for (const QString& line : input.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            const int table = int(line.at(0).unicode() % 4);
            const TableShape& shape = kTables[size_t(table)];
            QStringList marks;
            for (int i = 0; i < shape.count; ++i)
                marks << QStringLiteral("?");
            check(q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(shape.name), QLatin1String(shape.columns), marks.join(u','))));
            Row row;
            for (int i = 0; i < shape.count; ++i) {
                row.push_back(field(fields, i));
                q.bindValue(i, row.back() ? QVariant(*row.back()) : QVariant(QMetaType(QMetaType::QString)));
            }
            if (q.exec())
                stored[size_t(table)].push_back(row);
        }
        q.finish();
        runSql(q, "COMMIT");
    }
    const auto& tagRows = stored[0];
    const auto& attributeRows = stored[1];
    const auto& colourRows = stored[2];
    const auto& characterRows = stored[3];

    TagDatabase db;
    check(db.open(g_path) && db.errorString().isEmpty());

    // Tags: all of them, in name order, as stored.
    const std::vector<TagRecord> tags = db.tags();
    check(db.errorString().isEmpty() && tags.size() == tagRows.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0)
            check(!before(tags[i].tagName, tags[i - 1].tagName));
        const auto row = std::find_if(tagRows.begin(), tagRows.end(), [&](const Row& r) {
            return r[0].value_or(QString()) == tags[i].tagName && r[1] == tags[i].description
                   && r[2] == tags[i].closingTag;
        });
        check(row != tagRows.end());
    }
    for (const Row& r : tagRows) {
        if (!r[0])
            continue;
        const QString& name = *r[0];
        const std::optional<TagRecord> exact = db.findTag(name);
        check(exact && sameName(exact->tagName, name));
        for (qsizetype n : {qsizetype(0), qsizetype(1), name.size() / 2, name.size()}) {
            const QString prefix = prefixOf(name, n);
            const std::optional<TagRecord> first = db.findFirstTag(prefix);
            check(first && startsWith(first->tagName, prefix) && !before(name, first->tagName));
        }
        // Attributes of a stored tag, in both orders.
        const std::vector<AttributeRecord> table = db.attributes(name);
        const std::vector<AttributeRecord> byName = db.attributes(name, TagDatabase::AttributeOrder::ByName);
        const auto owned = std::count_if(attributeRows.begin(), attributeRows.end(),
                                         [&](const Row& a) { return a[0] && sameName(*a[0], name); });
        check(table.size() == size_t(owned) && byName.size() == table.size());
        for (size_t i = 1; i < byName.size(); ++i)
            check(!before(byName[i].attribute, byName[i - 1].attribute));
        for (const AttributeRecord& a : table) {
            // A NULL name reads as "" and is found by no name.
            if (!a.attribute.isEmpty()) {
                const std::optional<AttributeRecord> found = db.findAttribute(name, a.attribute);
                check(found && sameName(found->attribute, a.attribute));
                const std::optional<AttributeRecord> firstA = db.findFirstAttribute(name, prefixOf(a.attribute, 1));
                check(firstA && startsWith(firstA->attribute, prefixOf(a.attribute, 1)));
            }

            const RowKind kind = rowKindOf(a.typeCode);
            check(kind == RowKind::Text || kind == RowKind::Colour || kind == RowKind::PickList);
            QString choices = a.typeValue.value_or(QString());
            const QString original = choices;
            const QStringList items = pickListItems(choices);
            check(choices.endsWith(u'|') && choices.startsWith(original) && choices.size() <= original.size() + 1);
            check(items.join(u'|') + u'|' == choices);
        }
    }
    check(db.errorString().isEmpty());

    // Attributes stored under tags that are not stored still read by tag.
    for (const Row& a : attributeRows) {
        if (!a[0] || !a[1])
            continue;
        const std::optional<AttributeRecord> found = db.findAttribute(*a[0], *a[1]);
        check(found && sameName(found->attribute, *a[1]));
    }

    // Colours: all of them in name order; a lookup by code finds one.
    const std::vector<ColorRecord> colours = db.colors();
    check(colours.size() == colourRows.size());
    for (size_t i = 1; i < colours.size(); ++i)
        check(!before(colours[i].name, colours[i - 1].name));
    for (const Row& r : colourRows) {
        if (!r[1])
            continue;
        const std::optional<ColorRecord> found = db.findColorByCode(*r[1]);
        check(found && sameName(found->code, *r[1]) && !before(r[0].value_or(QString()), found->name));
    }
    for (const ColorRecord& c : colours) {
        QString code = c.code;
        const Colour value = colourFromHex(code);
        check(value <= 0xFFFFFF && code.size() <= c.code.size());
    }

    // Characters: all of them, each entry a character (or nothing) and the
    // stored texts.
    const std::vector<CharacterRecord> characters = db.characters();
    check(characters.size() == characterRows.size());
    for (const CharacterRecord& r : characters) {
        const QString character = frmFloatChars::characterOf(r.code);
        check(character.size() <= 2);
        for (QChar c : character)
            check(c.category() != QChar::Other_Control);
        const QString entry = frmFloatChars::entryText(r);
        check(entry.startsWith(QLatin1Char(' ') + character + QLatin1Char('\t')));
        check(entry.endsWith(r.description.value_or(QString())));
    }
    check(db.errorString().isEmpty());
    return 0;
}
