#pragma once
// What a builder dialog creates for one button click: the help viewer, the
// preview window, the colour picker, the common dialogs and other builders.
// Each object is created by its ProgID, called by member name and released
// when the helper returns. A component that cannot be created is reported in
// a message box naming its file, and the click does nothing else.
#include "components/common/ComDlgClient.h"

#include <QString>
#include <QObject>
#include <optional>

class QWidget;

namespace tw::builder {

inline const QString kUnknownBuilderReturn = QStringLiteral("Don't Know What to Do with Builder Return!");
inline const QString kUnknownAnchorReturn = QStringLiteral("Don't Know What to Do with Anchor Return!");

// The text with "/" appended unless it already ends in one ("" gives "/").
QString addslash(const QString& text);

// Help page appPath + "help/<page>.htm", shown modally by "TWhelp.clsHelp".
void showHelpPage(const QString& appPath, int page, QWidget* parent);
// A help page named by its whole path, shown the same way.
void showHelpFile(const QString& path, QWidget* parent);

// The HTML in "TWprevw.clsPreview"; `folder` (passed through addslash) serves its Help button.
void showPreview(const QString& html, const QString& folder, QWidget* parent);

// One colour choice in "TWColour.clsPicker", starting from `colour` (0x00BBGGRR).
// The chosen colour, or nothing when the user cancelled or the picker failed.
std::optional<qint32> pickColour(const QString& appPath, qint32 colour, QWidget* parent);

// The open-file dialog of "TWcomdlg.clsComDlg": the chosen file's path and
// its folder (ending in "/"); nothing on Cancel.
std::optional<comdlg::FileChoice> chooseFile(const QString& title, const QString& filter, const QString& folder,
                                     QWidget* parent);

// Another builder driven through the contract: setAppPath, setAllText,
// setSelectedText, openBuilder, getReturnType, and getReturnText on
// ReturnInsert. `fileName` names the library in the failure message ("TWBURL.DLL").
std::optional<QString> runBuilder(const QString& progId, const QString& fileName, const QString& appPath,
                                  const QString& allText, const QString& selectedText, QWidget* parent);

// The anchor chooser "TWANCHOR.clsChooser": setAppPath, openAnchor with the
// document text, getReturnType, and getReturnText on ReturnInsert.
std::optional<QString> chooseAnchor(const QString& appPath, const QString& allText, QWidget* parent);

// The stored-URL manager "TWURLMAN.clsPicker": setAppPath, setAllText,
// setSelectedText, openPicker, getReturnType, and getReturnText on ReturnInsert.
std::optional<QString> pickStoredUrl(const QString& appPath, const QString& allText, const QString& selectedText,
                                     QWidget* parent);

} // namespace tw::builder
