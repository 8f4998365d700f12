#pragma once
// The builder contract that builders and the stored-URL manager
// "TWURLMAN.clsPicker" share: the only code that names its members.
#include "components/common/ComponentClient.h"

namespace tw::builderclient {

inline const QString kUrlManagerProgId = QStringLiteral("TWURLMAN.clsPicker");

CallResult setAppPath(QObject* builder, const QString& appPath);
CallResult setAllText(QObject* builder, const QString& text);
CallResult setSelectedText(QObject* builder, const QString& text);
// The opening members: builders' own, and the stored-URL manager's.
CallResult openBuilder(QObject* builder);
CallResult openPicker(QObject* picker);
CallResult returnType(QObject* builder);
CallResult returnText(QObject* builder);

// What is called on a builder of that ProgID, and on the stored-URL manager.
client::Contract contract(const QString& progId);
client::Contract urlManagerContract();

} // namespace tw::builderclient
