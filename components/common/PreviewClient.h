#pragma once
// The preview component "TWprevw.clsPreview": the only code that names its members.
#include "components/common/ComponentClient.h"

namespace tw::preview {

inline const QString kProgId = QStringLiteral("TWprevw.clsPreview");
inline const QString kFileName = QStringLiteral("TWprevw.DLL");

CallResult setText(QObject* preview, const QString& html);
// Shows the text; `folder` serves the window's Help button.
CallResult open(QObject* preview, const QString& folder);

client::Contract contract();

} // namespace tw::preview
