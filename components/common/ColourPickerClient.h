#pragma once
// The colour picker "TWColour.clsPicker": the only code that names its members.
#include "components/common/ComponentClient.h"

namespace tw::colourpicker {

inline const QString kProgId = QStringLiteral("TWColour.clsPicker");
inline const QString kFileName = QStringLiteral("TWColour.DLL");

CallResult setAppPath(QObject* picker, const QString& appPath);
// The colour the picker starts from (0x00BBGGRR).
CallResult setStartColour(QObject* picker, qint32 colour);
// Shows the picker modally.
CallResult open(QObject* picker);
CallResult returnType(QObject* picker);
// The chosen colour (0x00BBGGRR) in the result's value.
CallResult chosenColour(QObject* picker);

client::Contract contract();

} // namespace tw::colourpicker
