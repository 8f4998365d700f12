#pragma once
// The link builder's dialog: a destination typed or fetched from the URL
// builder, the stored URLs, the document's anchors or a file, with a target,
// a name and the link text.
#include "components/common/BuilderDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
namespace tw {
class MultiLineEdit;
}

class frmLinkBuilder : public tw::BuilderDialog {
    Q_OBJECT
public:
    frmLinkBuilder();

    // This library's start folder and extra file types for "Link File".
    static QString& curfilepath();
    static QString& myFILETYPES();
    // The library's work text: the link last composed.
    static QString& workHtml();

    // Composes the link from the fields into the work text.
    void go();

    // The credit block, its link taken from `makerSite` when that is a web address.
    static QString creditBlock(const QString& makerSite, const QString& date);

private:
    void updateInternalNote();
    void takeDestination(const std::optional<QString>& url);
    void storedUrl();
    void browse();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QComboBox* Combo1 = nullptr;
    tw::MultiLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
};
