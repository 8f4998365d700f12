/*
 * Formats the Form_Load error text and shows it in an OK message box through the dialog seam. fail
 * reports under whatever label step set last.
 */
#include "tools/FormLoadSteps.h"

#include "platform/DialogSeam.h"

namespace tw {

QString FormLoadSteps::message(const QString& label, int number, const QString& description)
{
    return QStringLiteral("Error in Form_Load '%1': %2 - %3").arg(label, QString::number(number), description);
}

void FormLoadSteps::fail(int number, const QString& description) const
{
    reportLoadStepFailure(m_label, number, description);
}

void reportLoadStepFailure(const QString& label, int number, const QString& description)
{
    DialogSeam::message(FormLoadSteps::message(label, number, description), MsgButtons::Ok);
}

} // namespace tw
