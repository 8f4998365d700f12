#pragma once
// The template builder's dialog: the whole document to edit. It has no program
// folder, so its help page is the one beside the library.
#include "components/common/ComponentLibraryBase.h"
#include "components/common/WholeTextDialog.h"

class frmBuilder : public tw::WholeTextDialog {
    Q_OBJECT
public:
    frmBuilder()
        : WholeTextDialog(QStringLiteral("frmBuilder"), QStringLiteral("Template"), QStringLiteral("My Test Builder"),
                          0, tw::ComponentLibraryBase::libraryFolder() + QStringLiteral("help/default.htm"))
    {
    }
};
