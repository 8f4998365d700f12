#pragma once
// Component objects as the shell holds them, and the common-dialog version check.
// Objects are created through tw::client::create (components/common/ComponentClient.h).
#include <QObject>
#include <QString>
#include <memory>

namespace tw {

using ComponentPtr = std::unique_ptr<QObject>;

// The warning for a common-dialog component older than the program needs,
// or the empty text when its version passes. Fields are compared one by one:
// major below 1, else minor below 5, else revision below 20.
QString commonDialogVersionMessage(QObject* comDialog);

} // namespace tw
