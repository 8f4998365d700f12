#pragma once
// The anchor chooser's dialog: the named anchors of the document in document
// order, and the name that "&OK" hands back with "#" in front.
#include "components/common/BuilderDialog.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmChooseAnchor : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmChooseAnchor();

    // The names of the text's "<a name=...>" tags, in document order.
    static QStringList scanAnchors(const QString& text);
    // The text less one double quote at its start and one at its end.
    static QString stripQuotes(QString text);
    // "#" in front unless the text already begins with one.
    static QString addhash(const QString& text);

private:
    void load();
    void ok();

    QListWidget* List1 = nullptr;
    QLabel* lblNoAnchors = nullptr;
    QLineEdit* txtAnchor = nullptr;
    QPushButton* Command1 = nullptr;
};
