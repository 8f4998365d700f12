#include "tools/FormLoadSteps.h"

#include "platform/DialogSeam.h"

namespace tw {

void reportLoadStepFailure(const QString& label, int number, const QString& description)
{
    DialogSeam::message(QStringLiteral("Error in Form_Load '%1': %2 - %3").arg(label).arg(number).arg(description),
                        MsgButtons::Ok);
}

} // namespace tw
