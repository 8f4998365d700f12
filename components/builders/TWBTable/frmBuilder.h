#pragma once
// The table builder's dialog: a grid with one cell per table cell, the table's
// size, border and background, and the contents of the selected cell.
#include "components/common/BuilderDialog.h"
#include "components/common/ColourSwatch.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace tw {
class MultiLineEdit;
}

class frmBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmBuilder();

    // Builds the table text from the grid and the boxes.
    void go();
    // Paints the current cell, and only it, in the selection colours.
    void goSelect();

    // Upper limits of the three counts (the arrow buttons and hand-edited settings).
    static constexpr int kMaxRows = 999;
    static constexpr int kMaxColumns = 99;
    static constexpr int kMaxBorder = 99;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void load();
    void refreshGrid();
    void gridClick(bool moveFocus);
    void contentsChanged();
    void step(QLineEdit* box, int delta, int min, int max);
    void delRow();
    void delCol();
    void addBorder();
    void delBorder();
    void chooseColour();
    void quick();
    void toDoc();
    void preview();
    QString cellText(int row, int column) const;

    bool bolLoading = true;
    int lastCol = 0;
    int lastRow = 0;
    bool m_inCode = false;

    QTableWidget* grid = nullptr;
    QLineEdit* txtRows = nullptr;
    QLineEdit* txtColumns = nullptr;
    QLineEdit* txtBorder = nullptr;
    QCheckBox* chkBackground = nullptr;
    QCheckBox* chkBorder = nullptr;
    ColourSwatch* Shape1 = nullptr;
    tw::MultiLineEdit* txtContents = nullptr;
};
