#pragma once
// The list table of a rich-text file and what it says of each list
// paragraph's number or bullet. Writers put that text in a "{\listtext}"
// group for readers without lists, but not always whole: AbiWord leaves
// the numbers out, some levels share one bullet where the table gives each
// its own, and a symbol font's bullet may stand without its font.
#include "RtfCodePages.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace tw::rtf {

class ListTable {
public:
    // The "\listtable" and "\listoverridetable" groups (either may be empty);
    // `fonts` says which fonts of the font table are symbol fonts.
    void read(QStringView lists, QStringView overrides, const QHash<int, SymbolFont>& fonts);
    bool isEmpty() const { return m_lists.isEmpty(); }

    // The text with each "{\listtext}" group that lacks what the table
    // gives filled from the table.
    QString withListText(const QString& text) const;

private:
    struct Level {
        int format = 0;      // "\levelnfc": 0 decimal, 1-4 roman and letters, 23 bullet
        int start = 1;
        QString text;        // the characters, a level's number as a code below 9
        bool symbolFont = false;
        bool isBullet() const;
    };
    struct ListText {
        qsizetype open = 0;   // the group's "{"
        qsizetype end = 0;    // after its "}"
        int list = -1;        // the list's id, -1 for none in the table
        int level = 0;
        QString look;         // its item's character words, "\\b\\fs24"
    };

    const Level* level(int list, int index) const;
    QList<ListText> listTexts(QStringView text) const;

    QHash<int, QList<Level>> m_lists;   // by "\listid"
    QHash<int, int> m_overrides;        // "\lsN" to its "\listid"
};

} // namespace tw::rtf
