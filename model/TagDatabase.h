#pragma once
// Read-only access to the tag database tarnsrc.db: tags with their closing
// tags, the attributes of each tag, named colours and character references.
//
// Every object has a connection of its own, opened read-only: a missing file
// is an error and is never created. Names compare without regard to letter
// case; prefix lookups take the typed text literally ("%", "_", "'" and "["
// match themselves). A lookup that finds nothing answers std::nullopt, which
// is not an error: errorString() stays empty.
#include "model/Export.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tw {

struct TagRecord {
    QString tagName;
    std::optional<QString> description;
    std::optional<QString> closingTag; // "/" + name; nullopt for a tag that has none
};

struct AttributeRecord {
    QString attribute;
    std::optional<QString> equals;      // text written after the name, e.g. =" ; nullopt for a bare attribute
    std::optional<double> typeCode;     // kind of row in the tag palette
    std::optional<QString> description;
    std::optional<QString> typeValue;   // type word, or the values of a pick list separated by "|"
    bool isDefault = false;             // pre-selected in the attribute pick list
};

struct ColorRecord {
    QString name;
    QString code; // six hexadecimal digits RRGGBB
};

struct CharacterRecord {
    std::optional<int> code;            // Windows-1252 byte, or the Unicode code point above that range
    std::optional<QString> htmlCode;    // the reference without its ";", e.g. "&amp"
    std::optional<QString> description;
};

class TW_MODEL_EXPORT TagDatabase {
public:
    enum class AttributeOrder {
        Table,  // the order the table holds them in
        ByName, // ascending attribute name
    };

    TagDatabase();
    ~TagDatabase();
    TagDatabase(const TagDatabase&) = delete;
    TagDatabase& operator=(const TagDatabase&) = delete;

    // Opens the database file read-only. False when the file is missing,
    // unreadable, not a database or lacks one of the four tables; the reason
    // is in errorString().
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;
    QString connectionName() const;
    // Why open() failed, or why the last lookup could not be run; empty after
    // a successful call.
    QString errorString() const;

    std::optional<TagRecord> findTag(const QString& name) const;
    // The first tag in name order whose name begins with the prefix; an
    // empty prefix gives the first tag.
    std::optional<TagRecord> findFirstTag(const QString& prefix) const;
    std::vector<TagRecord> tags() const; // in name order

    std::vector<AttributeRecord> attributes(const QString& tag,
                                            AttributeOrder order = AttributeOrder::Table) const;
    std::optional<AttributeRecord> findAttribute(const QString& tag, const QString& attribute) const;
    // The first of the tag's attributes, in table order, that begins with the prefix.
    std::optional<AttributeRecord> findFirstAttribute(const QString& tag, const QString& prefix) const;

    std::vector<ColorRecord> colors() const; // in name order
    // The first colour in name order with these six digits (any letter case).
    std::optional<ColorRecord> findColorByCode(const QString& code) const;

    std::vector<CharacterRecord> characters() const; // in code order

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tw
