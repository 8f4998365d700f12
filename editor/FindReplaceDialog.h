#pragma once
// The editor's own find and replace dialog: one modeless window with a find
// mode and a replace mode. It acts on whichever editor its target answers
// when a button is pressed (the active document's), so it stays useful while
// the user moves between documents. Its searches become the editor's last
// search, which the editor's findNext() repeats. Messages go through the
// dialog seam.
#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tw {

class SourceView;

class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    enum Mode { Find, Replace };

    // target: the editor to act on, asked at every operation (null: none).
    explicit FindReplaceDialog(std::function<SourceView*()> target, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // Switches to the mode and fills "Find what:" with the target's
    // selection when it lies on one line, else with the last searched text;
    // "Selection only" starts checked when the selection spans lines.
    void prepare(Mode mode);

    // The buttons' operations.
    // Selects the next match in the chosen direction, around the document's
    // end; a text found nowhere is reported. False when nothing was found or
    // there is nothing to search for.
    bool findNext();
    // Replaces the selection when it is a match, then finds the next one
    // (downwards). Answers whether something was replaced.
    bool replace();
    // Replaces every match in the document, or in the selection when
    // "Selection only" is checked, as one undo step, and reports the count.
    int replaceAll();

    // The text the last operation searched for ("" before any).
    QString lastSearched() const { return m_lastSearched; }

    QLabel* findLabel = nullptr;
    QLineEdit* findEdit = nullptr;
    QLabel* replaceLabel = nullptr;
    QLineEdit* replaceEdit = nullptr;
    QCheckBox* wholeWordCheck = nullptr;
    QCheckBox* matchCaseCheck = nullptr;
    QGroupBox* directionBox = nullptr;
    QRadioButton* upOption = nullptr;
    QRadioButton* downOption = nullptr;
    QCheckBox* selectionOnlyCheck = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    SourceView* targetView() const;
    void remember();
    void notFound(const QString& text);
    void textEdited();

    std::function<SourceView*()> m_target;
    Mode m_mode = Find;
    QString m_lastSearched;
};

// Shows the dialog in the mode, over the main window, for the active
// document; nothing happens with no document open.
void showFindReplaceDialog(FindReplaceDialog::Mode mode);
// The dialog once shown (it stays for later use), or null.
FindReplaceDialog* findReplaceDialog();

} // namespace tw
