#include "components/common/BuilderClient.h"

namespace tw::builderclient {

namespace {
using client::Member;
const Member kSetAppPath{"setAppPath", 1};
const Member kSetAllText{"setAllText", 1};
const Member kSetSelectedText{"setSelectedText", 1};
const Member kOpenBuilder{"openBuilder", 0};
const Member kOpenPicker{"openPicker", 0};
const Member kGetReturnType{"getReturnType", 0};
const Member kGetReturnText{"getReturnText", 0};
} // namespace

CallResult setAppPath(QObject* builder, const QString& appPath)
{
    return client::call(builder, kSetAppPath, {appPath});
}

CallResult setAllText(QObject* builder, const QString& text)
{
    return client::call(builder, kSetAllText, {text});
}

CallResult setSelectedText(QObject* builder, const QString& text)
{
    return client::call(builder, kSetSelectedText, {text});
}

CallResult openBuilder(QObject* builder)
{
    return client::call(builder, kOpenBuilder);
}

CallResult openPicker(QObject* picker)
{
    return client::call(picker, kOpenPicker);
}

CallResult returnType(QObject* builder)
{
    return client::call(builder, kGetReturnType);
}

CallResult returnText(QObject* builder)
{
    return client::call(builder, kGetReturnText);
}

client::Member allTextMember()
{
    return kSetAllText;
}

std::vector<client::Member> resultMembers()
{
    return {kGetReturnType, kGetReturnText};
}

client::Contract contract(const QString& progId)
{
    return {progId, {kSetAppPath, kSetAllText, kSetSelectedText, kOpenBuilder, kGetReturnType, kGetReturnText}};
}

client::Contract urlManagerContract()
{
    return {kUrlManagerProgId,
            {kSetAppPath, kSetAllText, kSetSelectedText, kOpenPicker, kGetReturnType, kGetReturnText}};
}

} // namespace tw::builderclient
