/*
 * Holds one Member value per shared name and wraps each in a function that hands the object and
 * its arguments to client::call. The accessor functions return those same values for the clients'
 * contracts, so a call and its contract entry name a member from one spelling.
 */
#include "components/common/SharedMembersClient.h"

namespace tw::client::shared {

namespace {
const Member kSetAppPath{"setAppPath", 1};
const Member kSetAllText{"setAllText", 1};
const Member kOpenPicker{"openPicker", 0};
const Member kGetReturnType{"getReturnType", 0};
const Member kGetReturnText{"getReturnText", 0};
} // namespace

CallResult setAppPath(QObject* object, const QString& appPath)
{
    return client::call(object, kSetAppPath, {appPath});
}

CallResult setAllText(QObject* object, const QString& text)
{
    return client::call(object, kSetAllText, {text});
}

CallResult openPicker(QObject* picker)
{
    return client::call(picker, kOpenPicker);
}

CallResult returnType(QObject* object)
{
    return client::call(object, kGetReturnType);
}

CallResult returnText(QObject* object)
{
    return client::call(object, kGetReturnText);
}

Member appPathMember() { return kSetAppPath; }
Member allTextMember() { return kSetAllText; }
Member openPickerMember() { return kOpenPicker; }
Member returnTypeMember() { return kGetReturnType; }
Member returnTextMember() { return kGetReturnText; }

} // namespace tw::client::shared
