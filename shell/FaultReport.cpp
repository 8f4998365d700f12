/*
 * Keeps one program-wide fault record, created on first use and kept for the process. reportFault
 * replaces the whole record and then shows the fault dialog modally, which reads the record when
 * it is built. goFaultReport gathers its separate fields into a record and passes it through
 * reportFault. faultReportText turns a record, a version text and a date text into the report as
 * CR LF-ended lines.
 */
#include "shell/FaultReport.h"

#include "platform/DialogSeam.h"
#include "shell/FaultDialog.h"
#include "model/ProgramFacts.h"

#include <QStringList>

namespace tw {

FaultReportRecord& FaultReport()
{
    // Built on the first call, so a report made early in start-up still has a record to fill.
    static FaultReportRecord record;
    return record;
}

void showFaultDialog()
{
    // No owner: a report may come before the main window exists.
    FaultDialog dialog;
    DialogSeam::exec(&dialog);
}

void goFaultReport(const QString& type, int number, const QString& module, const QString& location,
                   const QString& notes)
{
    // Built apart first: a caller may pass fields of the record itself.
    reportFault({.Number = number, .Type = type, .Location = location, .Command = location, .Notes = notes,
                 .Serious = QStringLiteral("Recoverable Fault"), .Module = module});
}

void reportFault(const FaultReportRecord& report)
{
    // Assigned before the dialog is built, because the dialog takes its fields from the record at
    // construction.
    FaultReport() = report;
    showFaultDialog();
}

QString faultReportText(const FaultReportRecord& report, const QString& versionText, const QString& dateText)
{
    // Sixty dashes open and close the report, and a thirty-dash rule splits the program lines from
    // the fault fields.
    const QString longRule(60, QLatin1Char('-'));
    const QStringList lines{
        longRule,
        programFacts().productTitle,
        QStringLiteral("Program Version : ") + versionText,
        QStringLiteral("Time And Date : ") + dateText,
        QString(30, QLatin1Char('-')),
        QStringLiteral("Error Number : ") + QString::number(report.Number),
        QStringLiteral("Error Type : ") + report.Type,
        QStringLiteral("Error Modual : ") + report.Module,
        QStringLiteral("Error Location : ") + report.Location,
        QStringLiteral("Error Command : ") + report.Command,
        QStringLiteral("Error Serious : ") + report.Serious,
        QStringLiteral("Error Notes : ") + report.Notes,
        longRule,
    };
    QString text;
    // Every line ends in CR LF, the last one included, so the 13 lines give 13 breaks.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace tw
