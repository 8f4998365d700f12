#pragma once
// The marquee builder's dialog: the scrolling text, its alignment, behaviour,
// loop, direction, step, delay, size, spacing and two optional colours.
#include "components/common/BuilderDialog.h"

class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class frmMarquee : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmMarquee();

    // Builds the element from the fields.
    void go();

private:
    void buildControls();
    void load();
    void chooseColour(ColourSwatch* shape);
    void toDoc();
    void preview();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    ColourSwatch* Shape1 = nullptr;
    ColourSwatch* Shape2 = nullptr;
};
