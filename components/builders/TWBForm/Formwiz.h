#pragma once
// The form builder's dialog: the FORM element's setup, one element at a time
// composed from the fields of its kind, and the elements added so far.
#include "components/common/BuilderDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class Formwiz : public tw::BuilderDialog {
    Q_OBJECT
public:
    Formwiz();

    // The library's work text: the element after process, the form after gofoit.
    static QString& workHtml();
    // The number of OPTION lines a "Rows" text asks for, within 0..32766.
    static int optionCount(const QString& rows);

    // The current element's HTML into the work text.
    Q_INVOKABLE void process();
    // The whole form from the setup fields and the added elements into the work text.
    Q_INVOKABLE void gofoit();
    // Empties the current element's fields.
    Q_INVOKABLE void clear();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSetupPage(QWidget* page);
    void buildElementPage(QWidget* page);
    void buildContentsPage(QWidget* page);
    void selectKind(int kind);
    void addElement();
    void quick();

    int elementKind = 1;
    QTabWidget* vsIndexTab1 = nullptr;
    QLineEdit* txtFormName = nullptr;
    QLineEdit* Text7 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* Combo4 = nullptr;

    QLabel* Label9 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* chkCheckStatus = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QList<QPushButton*> kindButtons; // by kind, from 1

    QListWidget* List1 = nullptr;
    QTableWidget* Grid1 = nullptr;
    int m_columnWidths[11] = {};
};
