#pragma once
// The style builder's dialog: the whole document to edit.
#include "components/common/WholeTextDialog.h"

class frmStyle : public tw::WholeTextDialog {
    Q_OBJECT
public:
    frmStyle()
        : WholeTextDialog(QStringLiteral("frmStyle"), QStringLiteral("Style Builder"), QStringLiteral("Style Builder"),
                          315)
    {
    }
};
