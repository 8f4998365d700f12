#pragma once
// The builder contract that builders, the stored-URL manager "TWURLMAN.clsPicker"
// and the colour picker share: the only code that names its members.
#include "components/common/ComponentClient.h"

namespace tw::builderclient {

inline const QString kUrlManagerProgId = QStringLiteral("TWURLMAN.clsPicker");

CallResult setAppPath(QObject* builder, const QString& appPath);
CallResult setAllText(QObject* builder, const QString& text);
CallResult setSelectedText(QObject* builder, const QString& text);
// The opening members: builders' own, and the pickers'.
CallResult openBuilder(QObject* builder);
CallResult openPicker(QObject* picker);
CallResult returnType(QObject* builder);
CallResult returnText(QObject* builder);

// The members above that the import and preview components share, for their contracts.
client::Member allTextMember();
std::vector<client::Member> resultMembers();

// What is called on a builder of that ProgID, and on the stored-URL manager.
client::Contract contract(const QString& progId);
client::Contract urlManagerContract();

} // namespace tw::builderclient
