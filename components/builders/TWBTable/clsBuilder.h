#pragma once
// The table builder's creatable class: the builder contract over frmBuilder.
#include "components/common/BuilderBase.h"
#include "components/common/BuilderDialog.h"
#include "frmBuilder.h"

class clsBuilder : public tw::BuilderBase {
    Q_OBJECT
public:
    using tw::BuilderBase::BuilderBase;

protected:
    std::unique_ptr<tw::BuilderDialog> createDialog() override { return std::make_unique<frmBuilder>(); }
};
