#pragma once
// Creation of component objects by ProgID, under the hourglass pointer.
#include <QObject>
#include <QString>
#include <memory>

namespace tw {

using ComponentPtr = std::unique_ptr<QObject>;

// For the two components that live for the whole run. On failure the target
// keeps its previous value and the pointer stays the hourglass until the next
// change of pointer. `fileName` is the component's file, kept for callers' messages.
bool createComponent(ComponentPtr& target, const QString& progId, const QString& fileName);

// For everything created on demand: as createComponent, but the pointer goes
// back to normal on failure too.
bool goCreateClass(ComponentPtr& target, const QString& progId, const QString& fileName);

// The warning for a common-dialog component older than the program needs,
// or the empty text when its version passes. Fields are compared one by one:
// major below 1, else minor below 5, else revision below 20.
QString commonDialogVersionMessage(QObject* comDialog);

} // namespace tw
