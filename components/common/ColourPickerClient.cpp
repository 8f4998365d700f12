/*
 * Calls the picker's members: set the app path and the start colour, open it, then read the return
 * type and the chosen colour. The path, open and return-type calls go through the shared helpers,
 * so only the two colour members are named here.
 */
#include "components/common/ColourPickerClient.h"

#include "components/common/SharedMembersClient.h"

namespace tw::colourpicker {

namespace {
using client::Member;
const Member kSetMyColour{"setMyColour", 1};
const Member kGetReturnColour{"getReturnColour", 0};
} // namespace

CallResult setAppPath(QObject* picker, const QString& appPath)
{
    return client::shared::setAppPath(picker, appPath);
}

CallResult setStartColour(QObject* picker, qint32 colour)
{
    return client::call(picker, kSetMyColour, {colour});
}

CallResult open(QObject* picker)
{
    return client::shared::openPicker(picker);
}

CallResult returnType(QObject* picker)
{
    return client::shared::returnType(picker);
}

CallResult chosenColour(QObject* picker)
{
    return client::call(picker, kGetReturnColour);
}

client::Contract contract()
{
    return {kProgId,
            {client::shared::appPathMember(), kSetMyColour, client::shared::openPickerMember(),
             client::shared::returnTypeMember(), kGetReturnColour}};
}

} // namespace tw::colourpicker
