#pragma once
// The snippet editor "frmModifyCustom" ("Modify Custom Text"): adds,
// replaces, deletes and reorders the snippets of a group, adds and deletes
// groups. The only window that changes the snippet database.
#include "platform/ChoiceList.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>

#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tw {

class SnippetDatabase;

// The text the editor puts into its begin box when it opens; set by the
// Custom tab, kept after the editor closes.
QString& newCustomText();

// A multi-line box that hands back its text with the line endings it was
// given or typed with: a given text keeps its own ending ("\r\n", "\n" or
// "\r"), and line breaks typed into it take that ending ("\n" when the text
// given had none).
class SnippetTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SnippetTextBox(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    QString m_given;
    QString m_ending = QStringLiteral("\n");
    bool m_edited = false;
};

class ModifyCustomDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModifyCustomDialog(QWidget* parent = nullptr);
    ~ModifyCustomDialog() override;

    QGroupBox* frmCustom = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLabel* lblBegin = nullptr;
    SnippetTextBox* txtBegin = nullptr;
    QLabel* lblEnd = nullptr;
    SnippetTextBox* txtEnd = nullptr;
    QPushButton* cmdAddTag = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdDelete = nullptr;
    ChoiceList* lstCustom = nullptr;
    QToolButton* Command4 = nullptr; // move up
    QToolButton* Command5 = nullptr; // move down
    QComboBox* comGroups = nullptr;
    QPushButton* cmdNewGroup = nullptr;
    QPushButton* cmdDeleteGroup = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    // Parallel to lstCustom: begin texts, end texts, Custom_ID texts.
    QStringList lstTagLeft;
    QStringList lstTagRight;
    QStringList lstID;
    // Parallel to comGroups: Type_ID texts.
    QStringList lstGroupsIndex;

    // Opens the file afresh and fills the group list, choosing the first
    // group. False when the file could not be opened or read.
    bool goTypes();
    // Enables or disables the editing buttons and the three boxes.
    void GomyTypesVis(bool mybol);
    // Fills the item lists with the items of group myID.
    Q_INVOKABLE void GoAttribs(qint64 myID);

    void addItem();
    void replaceItem();
    void clearBoxes();
    void deleteItem();
    void newGroup();
    void deleteGroup();
    void moveItem(int step); // -1 up, +1 down

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 chosenGroup() const;
    void chooseGroup(int index);
    void groupChosen(int index);
    void itemChosen(int row);
    void selectQuietly(int row);
    void reportFailure();
    void reportMissing();
    // After a refused write: the lists again from the file, the same group
    // and item chosen, the boxes as the user left them.
    void reloadKeepingBoxes();

    std::unique_ptr<SnippetDatabase> m_db;
    bool myIsLoading = false;
    bool myIsMoving = false;
    int myIndex = 0;
    qint64 myID = -1;
};

// Shows the editor modally over owner (null: centred on the screen).
void showModifyCustom(QWidget* owner = nullptr);

} // namespace tw
