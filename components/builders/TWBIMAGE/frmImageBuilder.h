#pragma once
// The image builder's dialog: the image's address, alternative text and
// layout, the picture shown, and the tag it makes.
#include "components/common/BuilderDialog.h"

#include <QFrame>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// The picture display: a bordered area the picture is stretched over.
class PictureBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QImage picture READ picture)
public:
    explicit PictureBox(QWidget* parent = nullptr);
    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    void clear() { setPicture(QImage()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

class frmImageBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmImageBuilder();

    // This library's settings entry and picture folder.
    static QString& settingsEntry();
    static QString& pictureFolder();

    // Builds the tag from the fields into the library's work text.
    void go();

private:
    void buildControls();
    void load();
    void refreshPicture();
    void chooseFile(QLineEdit* box);
    void buildUrl(QLineEdit* box);
    void storedUrl(QLineEdit* box);
    void savePictureFolder();

    QTabWidget* vsIndexTab1 = nullptr;
    QLineEdit* Text1 = nullptr; // LOWSRC
    QLineEdit* Text2 = nullptr; // HREF
    QLineEdit* Text3 = nullptr; // ALT
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr; // SRC
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    PictureBox* Image3 = nullptr;
};
