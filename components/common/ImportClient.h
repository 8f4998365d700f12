#pragma once
// The import component "TWImport.clsImport": the only code that names its members.
#include "components/common/ComponentClient.h"

namespace tw::import {

inline const QString kProgId = QStringLiteral("TWImport.clsImport");
inline const QString kFileName = QStringLiteral("TWImport.DLL");

// The source text (CR LF line breaks) and the tag case of the result.
void setSource(QObject* import, const QString& rtf, bool capitalTags);
// Whether the conversion went through.
bool convertRtf(QObject* import);
int resultType(QObject* import);
QString resultText(QObject* import);

client::Contract contract();

} // namespace tw::import
