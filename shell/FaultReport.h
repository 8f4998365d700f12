#pragma once
// The one way a trapped fault is reported: fill the record, show the fault
// dialog modally. There is no log file.
#include "editor/FaultRecord.h"

#include <QString>

namespace tw {

// The program-wide record, overwritten by each report.
FaultReportRecord& FaultReport();

// Shows the fault dialog `frmError` modally for the current record.
void showFaultDialog();

// Makes `report` the current record and shows the dialog.
void reportFault(const FaultReportRecord& report);

// The shortcut for a component that cannot be created: Command takes the
// location text too, Serious is "Recoverable Fault"; then the dialog.
void goFaultReport(const QString& type, int number, const QString& module, const QString& location,
                   const QString& notes);

// The report as the dialog copies it to the clipboard.
QString faultReportText(const FaultReportRecord& report, const QString& versionText, const QString& dateText);

} // namespace tw
