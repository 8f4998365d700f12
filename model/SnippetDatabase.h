#pragma once
// The snippet database Custom.db: groups (tblCustomType) and the custom text
// items of each group (tblCustom), read by the toolbox's Custom tab and
// changed by the snippet editor.
//
// Every object has a connection of its own. A missing file, a folder, a file
// that is not a database or lacks a table or column is an error at open();
// nothing here ever creates the file. Values reach SQL as bound parameters;
// the items of a group come in Custom_ID order. A Null text reads as "".
#include "model/Export.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tw {

struct SnippetGroup {
    QString typeId; // Type_ID as decimal text
    QString name;   // Custom_Type
};

struct SnippetText {
    QString description; // Custom_Desc
    QString begin;       // Custom_Begin
    QString end;         // Custom_End
    bool operator==(const SnippetText&) const = default;
};

struct SnippetItem {
    QString id; // Custom_ID as decimal text
    SnippetText text;
};

// One row of a group rewritten by a move: the id keeps its place, the texts
// are those now at that place.
struct SnippetRow {
    qint64 id = 0;
    SnippetText text;
};

// Why the last operation failed: the database engine's result code (or 14,
// "cannot open", for a file that is missing or not a file) and a reason
// that names the file.
struct SnippetError {
    int number = 0;
    QString description;
};

class TW_MODEL_EXPORT SnippetDatabase {
public:
    // The outcome of a change to one existing row (or a move's rows).
    enum class Outcome {
        Done,
        Missing, // the row is not there (any more): nothing was written
        Failed,  // the database refused: nothing was written (see error())
    };

    // `owner` names the connection ("tab", "editor", ...); each object adds
    // a number of its own, so two objects never share a connection.
    explicit SnippetDatabase(const QString& owner);
    ~SnippetDatabase();
    SnippetDatabase(const SnippetDatabase&) = delete;
    SnippetDatabase& operator=(const SnippetDatabase&) = delete;

    // The per-user Custom.db, seeded from the program folder on first use.
    static QString userPath();

    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;
    QString connectionName() const;
    // The last failure; number 0 after a successful call.
    SnippetError error() const;

    // All groups by name; nullopt when they could not be read.
    std::optional<std::vector<SnippetGroup>> groups();
    // The items of one group in Custom_ID order; nullopt on failure.
    std::optional<std::vector<SnippetItem>> items(qint64 group);

    // A new row; its new id, or nullopt on failure.
    std::optional<qint64> addGroup(const QString& name);
    std::optional<qint64> addItem(qint64 group, const SnippetText& text);

    // The item's texts (its group stays); the row must exist.
    Outcome replaceItem(qint64 id, const SnippetText& text);
    Outcome deleteItem(qint64 id);
    // The group's row only: its items stay in tblCustom.
    Outcome deleteGroup(qint64 typeId);
    // After a move: every row gets the group's number and the texts given
    // for it, in one transaction. When one of the rows is missing or a write
    // is refused, nothing is changed.
    Outcome rewriteGroup(qint64 group, const std::vector<SnippetRow>& rows);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tw
