#pragma once
// The toolbox's Characters tab: the character references of the tag
// database, one line each (the character, its code, its reference and its
// description); "To &Doc", a double-click or a drag puts the chosen
// reference into the active document.
#include "model/TagDatabase.h"

#include <QListWidget>
#include <QWidget>

class QMimeData;
class QPushButton;

namespace tw {

class TabStopDelegate;

// The list of references; each line's data holds what goes into the
// document and the code as text, beside the line shown.
class CharacterList : public QListWidget {
public:
    enum Role { Reference = Qt::UserRole, CodeText };

    explicit CharacterList(QWidget* parent = nullptr);
    // The chosen line's reference; empty when no line is chosen.
    QString chosenReference() const;
    // What a drag of the chosen line carries: its reference as plain text.
    QMimeData* dragData() const;
    // Sets the tab stops for the lines the list holds and its font.
    void fitColumns();

protected:
    void changeEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TabStopDelegate* m_columns;
};

class frmFloatChars : public QWidget {
public:
    explicit frmFloatChars(QWidget* parent = nullptr);

    // A line of the list: a blank, the character, its code, its reference
    // with ";" and its description, separated by tabs.
    static QString entryText(const CharacterRecord& record);
    // The character shown for a code: Windows-1252 up to 255, the code point
    // above; none for a missing code, a control character or no character.
    static QString characterOf(std::optional<int> code);

    CharacterList* List2 = nullptr;
    QPushButton* Command5 = nullptr; // "To &Doc"
    QPushButton* cmdHelp2 = nullptr; // "&Help"

private:
    void load();
    void toDoc();

    TagDatabase m_db;
    bool myIsLoading = false;
};

QWidget* makeFloatChars(QWidget* parent);

} // namespace tw
