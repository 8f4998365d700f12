#pragma once
// Printing that cannot happen says so. Qt's printer quietly turns into a PDF
// writer without a file when no printer is set up, and its painter then
// refuses the job with nothing but a console line.
#include "platform/Export.h"
#include <QString>

class QPrinter;

namespace tw {

// Why the printer cannot take a job; empty when it can.
TW_PLATFORM_EXPORT QString printerProblem(const QPrinter& printer);
// Why a printer that refused to start a job did so.
TW_PLATFORM_EXPORT QString refusedJob(const QPrinter& printer);
// Tells the user, through the dialog seam, that printing failed and why.
TW_PLATFORM_EXPORT void reportPrintFailure(const QString& reason);

} // namespace tw
