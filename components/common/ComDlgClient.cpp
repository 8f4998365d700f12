/*
 * Turns each dialog of the common-dialog component into one typed call. The dialog member is
 * called with its arguments, and when it returns true the results are read back member by member.
 * The file dialogs share confirmed(), which keeps Cancel apart from a failed call.
 */
#include "components/common/ComDlgClient.h"

namespace tw::comdlg {

namespace {
using client::Member;
const Member kFileOpen{"FileOpen", 6};
const Member kBuilderFileOpen{"fileopen", 5};
const Member kFileSave{"FileSave", 7};
const Member kFileFolder{"fileFolder", 0};
const Member kLastFilter{"lastfilter", 0};
const Member kFilePath{"filepath", 0};
const Member kChosenName{"filename", 0};
const Member kDisplayPrint{"DisplayPrint", 6};
const Member kPrintSetup{"PrintSetup", 1};
const Member kPrintCopies{"printCopies", 0};
const Member kPrintAll{"printAll", 0};
const Member kPrinterName{"printerName", 0};
const Member kPrintFileName{"printFileName", 0};
const Member kDllMajor{"dllMajor", 0};
const Member kDllMinor{"dllMinor", 0};
const Member kDllRevision{"dllRevision", 0};

// PathAndFolder reads only filepath and fileFolder, the two result members builderContract()
// lists; Full also reads the name and the filter index.
enum class Detail { PathAndFolder, Full };

// What a file dialog left, read member by member once the user confirmed. A
// member that fails leaves its field empty; the first failure is kept, as is
// a failure of the dialog itself.
FileDialogResult confirmed(QObject* dialog, const CallResult& shown, Detail detail)
{
    FileDialogResult result;
    if (!shown.ok) {
        result.failed = shown;
        return result;
    }
    // A false result is Cancel, so choice and failed both stay empty.
    if (!shown.value.toBool())
        return result;
    const auto read = [&](const Member& member) {
        const CallResult r = client::call(dialog, member);
        if (!r.ok && !result.failed)
            result.failed = r;
        return r.ok ? r.value : QVariant();
    };
    FileChoice choice;
    choice.filePath = read(kFilePath).toString();
    choice.fileFolder = read(kFileFolder).toString();
    if (detail == Detail::Full) {
        choice.fileName = read(kChosenName).toString();
        // The filter index is read as text and converted, so text that is not a whole number gives
        // 0.
        choice.filterIndex = read(kLastFilter).toString().toInt();
    }
    result.choice = choice;
    return result;
}
} // namespace

std::optional<FileChoice> fileOpen(QObject* dialog, const QString& title, const QString& filter,
                                   const QString& folder, qlonglong owner, int flags, int filterIndex)
{
    // Only the choice is kept, so a failed dialog call looks like Cancel and a failed read only
    // leaves its field empty.
    return confirmed(dialog, client::call(dialog, kFileOpen, {title, filter, folder, owner, flags, filterIndex}),
                     Detail::Full)
        .choice;
}

std::optional<FileChoice> fileSave(QObject* dialog, const QString& title, const QString& name, const QString& filter,
                                   const QString& folder, qlonglong owner, int flags, int filterIndex)
{
    return confirmed(dialog,
                     client::call(dialog, kFileSave, {title, name, filter, folder, owner, flags, filterIndex}),
                     Detail::Full)
        .choice;
}

FileDialogResult builderFileOpen(QObject* dialog, const QString& title, const QString& filter,
                                  const QString& folder, qlonglong owner, int flags)
{
    return confirmed(dialog, client::call(dialog, kBuilderFileOpen, {title, filter, folder, owner, flags}),
                     Detail::PathAndFolder);
}

std::optional<PrintChoice> displayPrint(QObject* dialog, qlonglong owner, int flags)
{
    // The member takes six arguments; the four middle ones are always passed as 1.
    const CallResult shown = client::call(dialog, kDisplayPrint, {owner, 1, 1, 1, 1, flags});
    // A failed call and Cancel both give nothing.
    if (!shown.ok || !shown.value.toBool())
        return std::nullopt;
    // Each result is read with value(), so a failed read gives 0, false or an empty string instead
    // of nothing.
    return PrintChoice{client::value(dialog, kPrintCopies).toInt(), client::value(dialog, kPrintAll).toBool(),
                       client::value(dialog, kPrinterName).toString(),
                       client::value(dialog, kPrintFileName).toString()};
}

void printSetup(QObject* dialog, qlonglong owner)
{
    // The call's result is discarded, so a failure here goes unreported.
    client::call(dialog, kPrintSetup, {owner});
}

Version version(QObject* dialog)
{
    // Each number is read separately, so one failing read leaves the other two valid.
    return {client::value(dialog, kDllMajor), client::value(dialog, kDllMinor), client::value(dialog, kDllRevision)};
}

client::Contract contract()
{
    return {kProgId,
            {kFileOpen, kBuilderFileOpen, kFileSave, kFileFolder, kLastFilter, kFilePath, kChosenName, kDisplayPrint,
             kPrintSetup, kPrintCopies, kPrintAll, kPrinterName, kPrintFileName, kDllMajor, kDllMinor,
             kDllRevision}};
}

client::Contract builderContract()
{
    // Lists only the members builderFileOpen() calls: the dialog itself and the two fields
    // PathAndFolder reads.
    return {kProgId, {kBuilderFileOpen, kFilePath, kFileFolder}};
}

} // namespace tw::comdlg
