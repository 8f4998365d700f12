#pragma once
// The common-dialog component "TWcomdlg.clsComDlg": the only code that names
// its members.
#include "components/common/ComponentClient.h"

#include <QVariant>
#include <optional>

namespace tw::comdlg {

inline const QString kProgId = QStringLiteral("TWcomdlg.clsComDlg");
inline const QString kFileName = QStringLiteral("TWcomdlg.DLL");

// What a file dialog leaves after the user confirmed. The builders' open
// dialog reads the path and folder alone.
struct FileChoice {
    QString filePath;   // folder and name of the chosen file
    QString fileFolder; // its folder
    QString fileName;   // its name alone
    int filterIndex = 0;
};

// The open dialog; nothing on Cancel or when the call failed. A member that
// cannot be read leaves its field empty.
std::optional<FileChoice> fileOpen(QObject* dialog, const QString& title, const QString& filter,
                                   const QString& folder, qlonglong owner, int flags, int filterIndex);
// The save dialog, offering `name`; as fileOpen.
std::optional<FileChoice> fileSave(QObject* dialog, const QString& title, const QString& name, const QString& filter,
                                   const QString& folder, qlonglong owner, int flags, int filterIndex);

// What a file dialog left: the choice (nothing on Cancel or when the dialog
// call failed) and the first member call that failed, so that it can be reported.
struct FileDialogResult {
    std::optional<FileChoice> choice;
    std::optional<CallResult> failed;
};
// The open dialog as builders use it (no filter index).
FileDialogResult builderFileOpen(QObject* dialog, const QString& title, const QString& filter,
                                  const QString& folder, qlonglong owner, int flags);

// The print dialog and what it leaves.
struct PrintChoice {
    int copies = 0;
    bool all = false;
    QString printerName;
    QString fileName;
};
std::optional<PrintChoice> displayPrint(QObject* dialog, qlonglong owner, int flags);
void printSetup(QObject* dialog, qlonglong owner);

// The version numbers, each invalid when it cannot be read.
struct Version {
    QVariant major, minor, revision;
};
Version version(QObject* dialog);

// Every member called above, for the contract test; builderContract() is the
// part builders call.
client::Contract contract();
client::Contract builderContract();

} // namespace tw::comdlg
