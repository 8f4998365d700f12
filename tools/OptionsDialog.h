#pragma once
// `frmOptions` ("Options"): the options record, the editor colours, the
// image-size setting and the file-type list, with Apply, OK and Cancel.
#include "model/Colour.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tw {

struct ColorRecord;

// What the dialog asks of the program's file-type list.
struct OptionsFileTypes {
    // The built-in list that "&Default" restores.
    std::function<QStringList()> defaults;
    // Writes the program's list (already replaced) to filetypes.dat; false
    // with the path and the reason on failure.
    std::function<bool(QString* error)> save;
};

// One item of the colour combos: its text and its value.
struct ColourItem {
    QString text;
    Colour value = 0;
};

// The seventeen fixed items, then one per row of the tag database's colour
// table (name with only its first letter upper case, the value of its
// RRGGBB code).
std::vector<ColourItem> colourItems(const std::vector<ColorRecord>& table);
// The item a combo shows selected for a colour: a fixed item other than
// "Black" that equals it, else the last table item that equals it, else -1.
int matchingColourItem(const std::vector<ColourItem>& items, Colour colour);

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(OptionsFileTypes fileTypes, QWidget* parent = nullptr);

    // Copies the controls into the options, the settings and the file-type
    // list, and fits every open document's undo grouping and margin.
    void apply();
    // The colour row i holds (0 Text, 1 Tag, 2 Code, 3 Markers, 4 Comment).
    Colour heldColour(int row) const { return m_held[size_t(row)]; }

    QTabWidget* vsIndexTab1 = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    // Page "&Editor"
    QCheckBox* Autot = nullptr;
    QCheckBox* autoclose = nullptr;
    QCheckBox* chkAutoCheck = nullptr;
    QCheckBox* Captags = nullptr;
    QCheckBox* shsidbarbox = nullptr;
    QGroupBox* fraUndo = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QCheckBox* chkShowLineNumbers = nullptr;
    QCheckBox* chkHW = nullptr;
    QGroupBox* fraColours = nullptr;
    std::array<QComboBox*, 5> ImageCombo1{};
    QPushButton* cmdDefaultColours = nullptr;

    // Page "&HTML"
    QGroupBox* fraToolbox = nullptr;
    QCheckBox* chkShowDescription = nullptr;
    QCheckBox* chkCloseToolbox = nullptr;
    QGroupBox* fraConversion = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QCheckBox* Converslsh = nullptr;
    QCheckBox* addfil = nullptr;

    // Page "&File Types"
    QListWidget* listFileTypes = nullptr;
    QPushButton* cmdAddFileType = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdDefaultSettings = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

private:
    QWidget* buildEditorPage();
    QWidget* buildHtmlPage();
    QWidget* buildFileTypesPage();
    void load();
    void fillColours();
    void changed() const;
    void pickColour(int row, int index);
    void setColoursToDefault();
    void ok();

    void addFileType();
    void editFileType();
    void removeFileType();
    void defaultFileTypes();
    void moveFileType(int step);

    OptionsFileTypes m_fileTypes;
    std::array<Colour, 5> m_held{};
    bool m_tagsChanged = false;
};

// Shows the dialog modally through the dialog seam over owner.
void showOptionsDialog(QWidget* owner, const OptionsFileTypes& fileTypes);

} // namespace tw
