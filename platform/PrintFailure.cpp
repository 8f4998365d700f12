#include "platform/PrintFailure.h"

#include "platform/DialogSeam.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tw {

QString printerProblem(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // What Qt falls back to when it has no printer to offer.
        if (printer.outputFileName().isEmpty())
            return QPrinterInfo::availablePrinterNames().isEmpty()
                       ? QStringLiteral("No printer is set up on this computer.\r\n\r\n"
                                        "Choose \"Print to File (PDF)\" in the print dialog, or add a printer "
                                        "in the system settings.")
                       : QStringLiteral("No printer was chosen.");
        return QString();
    }
    if (QPrinterInfo::printerInfo(printer.printerName()).isNull())
        return QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName());
    return QString();
}

QString refusedJob(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("The file \"%1\" could not be written.").arg(printer.outputFileName());
    return QStringLiteral("The printer \"%1\" did not accept the job.").arg(printer.printerName());
}

void reportPrintFailure(const QString& reason)
{
    DialogSeam::message(QStringLiteral("Printing failed.\r\n\r\n") + reason, MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace tw
