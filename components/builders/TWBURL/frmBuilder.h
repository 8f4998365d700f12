#pragma once
// The URL builder's dialog: a scheme and the parts of an address, composed
// afresh into the URL field after every change.
#include "components/common/BuilderDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmBuilder();

    // Rebuilds the URL field from the scheme and the fields.
    void lab();

private:
    void chooseLocalAnchor();

    QListWidget* List1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command3 = nullptr;
    bool m_composing = false;
};
