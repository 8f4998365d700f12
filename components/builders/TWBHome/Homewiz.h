/*
 * Declares the home-page wizard as a tw::BuilderDialog subclass. Private helpers make the group
 * boxes, info panels, buttons, address rows and check boxes that buildStage1 to buildStage6 lay
 * out. The member pointers keep the widgets that the later steps read and write.
 */
#pragma once
// The home-page wizard: six stages, one shown at a time, from the choice of a
// template to the contact details; "&FINISHED" fills the template.
#include "components/common/BuilderDialog.h"
#include "platform/ChoiceList.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
namespace tw {
class MultiLineEdit;
}

// Its constructor takes no arguments, so the builder library can make one with
// std::make_unique<Homewiz>() whenever the host asks for the dialog.
class Homewiz : public tw::BuilderDialog {
    Q_OBJECT
public:
    Homewiz();

    // The form's own public procedure; nothing calls it.
    void title() {}

private:
    QGroupBox* addStage(const QString& frameName, int number);
    QWidget* addInfo(QWidget* stage, const QString& name, const QString& text);
    QPushButton* stageButton(QWidget* stage, const QString& name, const QString& text, bool greyed = false);
    QWidget* buttonRow(QWidget* stage, const QList<QPushButton*>& left, const QList<QPushButton*>& right);
    QLineEdit* addressRow(QWidget* stage, class QGridLayout* grid, int row, const QString& box, const QString& stored,
                          const QString& url, const QString& file);
    QCheckBox* checkBox(QWidget* stage, const QString& name, const QString& text);
    void buildStage1();
    void buildStage2();
    void buildStage3();
    void buildStage4();
    void buildStage5();
    void buildStage6();
    void load();
    void showStage(int stage);
    void listTemplates();
    void readTemplateHeader();
    void nextFromStage1();
    void finished();
    void buildUrl(QLineEdit* box);
    void storedUrl(QLineEdit* box);
    void chooseFile(QLineEdit* box);

    QStackedWidget* m_stages = nullptr;
    QList<QGroupBox*> m_stageFrames;
    QString m_listFolder;
    tw::ChoiceList* File1 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QPushButton* Command26 = nullptr;
    // The fourteen line edits and seven check boxes start out null. Each stays null until a stage
    // builder creates it, and the array sizes bound the indices those builders may use.
    QLineEdit* Text[14] = {};
    tw::MultiLineEdit* Text5 = nullptr;
    QCheckBox* Check[7] = {};
};
