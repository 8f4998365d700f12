#pragma once
// What every typed component client shares: the one way components are
// created, the message for one that cannot be, and members named together
// with their argument count so that a contract test can check each client
// against the real library and its test double.
#include "platform/Components.h"

#include <QString>
#include <memory>
#include <vector>

namespace tw::client {

struct Member {
    const char* name;
    int argCount;
};

// The members a client calls on the objects of one ProgID.
struct Contract {
    QString progId;
    std::vector<Member> members;
};

// Whether a failed creation takes the hourglass away. Only the start-up's
// long-lived components keep it, until the next change of pointer.
enum class OnFailure { ClearBusy, KeepBusy };

// A new object of the ProgID, or null. The hourglass shows while it is created.
std::unique_ptr<QObject> create(const QString& progId, OnFailure onFailure = OnFailure::ClearBusy);

// "Error can not open `<file>`", the file as the user knows it ("TWhelp.DLL").
QString cannotOpenMessage(const QString& fileName);

// A call of the member with exactly its declared number of arguments.
CallResult call(QObject* object, const Member& member, const QVariantList& args = {});
// Its result, or an invalid value when the call failed.
QVariant value(QObject* object, const Member& member, const QVariantList& args = {});

} // namespace tw::client
