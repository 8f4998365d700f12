#pragma once
// The members several components have under the same name: the builder
// contract's program folder, text and result, which the stored-URL manager,
// the colour picker, import and preview share with builders. Spelt here once,
// for the clients of those components; program code calls the clients.
#include "components/common/ComponentClient.h"

namespace tw::client::shared {

CallResult setAppPath(QObject* object, const QString& appPath);
CallResult setAllText(QObject* object, const QString& text);
// The pickers' opening member (the stored-URL manager, the colour picker).
CallResult openPicker(QObject* picker);
CallResult returnType(QObject* object);
CallResult returnText(QObject* object);

// The members above, for the clients' contracts.
Member appPathMember();
Member allTextMember();
Member openPickerMember();
Member returnTypeMember();
Member returnTextMember();

} // namespace tw::client::shared
