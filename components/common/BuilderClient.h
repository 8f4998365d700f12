#pragma once
// The builder contract that builders, the anchor chooser "TWANCHOR.clsChooser"
// and the stored-URL manager "TWURLMAN.clsPicker" share, with the link and
// image builders' extra members: the only code that names their members.
#include "components/common/ComponentClient.h"

namespace tw::builderclient {

inline const QString kUrlManagerProgId = QStringLiteral("TWURLMAN.clsPicker");
inline const QString kUrlManagerFileName = QStringLiteral("TWURLMAN.DLL");
inline const QString kAnchorChooserProgId = QStringLiteral("TWANCHOR.clsChooser");
inline const QString kAnchorChooserFileName = QStringLiteral("TWANCHOR.DLL");

CallResult setAppPath(QObject* builder, const QString& appPath);
CallResult setAllText(QObject* builder, const QString& text);
CallResult setSelectedText(QObject* builder, const QString& text);
// The opening members: builders' own, the stored-URL manager's, and the
// anchor chooser's, which takes the document's text.
CallResult openBuilder(QObject* builder);
CallResult openPicker(QObject* picker);
CallResult openAnchor(QObject* chooser, const QString& allText);
CallResult returnType(QObject* builder);
CallResult returnText(QObject* builder);

// The link builder's extras: the last folder a file was chosen in, and the
// file-type list of its open dialog.
CallResult setCurrentFolder(QObject* builder, const QString& folder);
CallResult setFileTypes(QObject* builder, const QString& fileTypes);
// The image builder's extras: the program's settings entry, and the picture
// folder it starts in and hands back.
CallResult setSettingsEntry(QObject* builder, const QString& entry);
CallResult setPictureFolder(QObject* builder, const QString& folder);
CallResult pictureFolder(QObject* builder);

// What is called on a builder of that ProgID, on the link and image
// builders, on the anchor chooser and on the stored-URL manager.
client::Contract contract(const QString& progId);
client::Contract linkContract(const QString& progId);
client::Contract imageContract(const QString& progId);
client::Contract anchorChooserContract();
client::Contract urlManagerContract();

} // namespace tw::builderclient
