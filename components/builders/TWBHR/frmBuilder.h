#pragma once
// The horizontal-rule builder's dialog: alignment, size, width, colour and
// the no-shade switch of one rule.
#include "components/common/BuilderDialog.h"

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLineEdit;

class frmBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmBuilder();

    // Builds the tag from the fields.
    void go();

    // Grey stands for no colour: a rule of this colour gets no colour attribute.
    static constexpr int kNoColour = 0x00808080;

private:
    void buildControls();
    void chooseColour();
    void toDoc();
    void quick();
    void preview();

    QComboBox* comAlign = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    ColourSwatch* lblCOL = nullptr;
    QCheckBox* chkNoshade = nullptr;
};
