#pragma once
// The background-sound builder's dialog: a sound file and a loop count.
#include "components/common/BuilderDialog.h"

class QComboBox;
class QLineEdit;

class frmSound : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmSound();

    // Builds the tag from the two fields.
    void go();

    // Handed to the file dialog as it stands, ";;" and the second "*.wma" included.
    static const QString kSoundFilter;

private:
    void buildControls();
    void chooseFile();
    void toDoc();
    void preview();

    QLineEdit* Text1 = nullptr;
    QComboBox* Combo1 = nullptr;
};
