#pragma once
// The frame-set builder's dialog: a title, a strip of twelve layout pictures
// and up to five frame rows (URL, name, scrolling), written as a whole new
// document.
#include "components/common/BuilderDialog.h"

#include "FrameLayouts.h"

#include <QFrame>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// One layout's picture; a click chooses the layout.
class LayoutPicture : public QFrame {
    Q_OBJECT
public:
    LayoutPicture(int layout, QWidget* parent);

signals:
    void clicked(int layout);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_layout;
    QImage m_picture;
};

class frmFrame : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmFrame();

    // Rebuilds the library's document from the chosen layout and the fields.
    void buildFramesetHtml();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct FrameRow {
        QLabel* label = nullptr;
        QComboBox* url = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* scrolling = nullptr;
        QPushButton* urlButton = nullptr;
        QPushButton* fileButton = nullptr;
    };

    void buildControls();
    void load();
    void chooseLayout(int layout);
    void buildUrl(int row);
    void chooseFile(int row);

    QLineEdit* Text1 = nullptr;
    std::array<LayoutPicture*, frames::kLayouts> pictures{};
    std::array<FrameRow, frames::kRows> rows{};
};
