#pragma once
// The help viewer "TWhelp.clsHelp": the only code that names its members.
// Each call answers whether it went through.
#include "components/common/ComponentClient.h"

#include <optional>

namespace tw::help {

inline const QString kProgId = QStringLiteral("TWhelp.clsHelp");
inline const QString kFileName = QStringLiteral("TWhelp.DLL");

// Whether the viewer window is open; nothing when the call failed.
std::optional<bool> isOpen(QObject* help);
CallResult focus(QObject* help, const QString& path);
CallResult close(QObject* help);
// The page in the viewer, modal unless `modeless`.
CallResult open(QObject* help, const QString& path, bool modeless);
// The page, modally, as builders show it.
CallResult open(QObject* help, const QString& path);

client::Contract contract();
client::Contract builderContract();

} // namespace tw::help
