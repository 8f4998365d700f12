#include "components/common/BuilderClient.h"

#include "components/common/SharedMembersClient.h"

namespace tw::builderclient {

namespace {
using client::Member;
namespace shared = client::shared;
const Member kSetSelectedText{"setSelectedText", 1};
const Member kOpenBuilder{"openBuilder", 0};

// The members every builder and the manager take their inputs and hand back
// their result by, around the opening member.
std::vector<Member> textContract(const Member& opening)
{
    return {shared::appPathMember(), shared::allTextMember(), kSetSelectedText, opening,
            shared::returnTypeMember(), shared::returnTextMember()};
}
} // namespace

CallResult setAppPath(QObject* builder, const QString& appPath)
{
    return shared::setAppPath(builder, appPath);
}

CallResult setAllText(QObject* builder, const QString& text)
{
    return shared::setAllText(builder, text);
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
    return shared::openPicker(picker);
}

CallResult returnType(QObject* builder)
{
    return shared::returnType(builder);
}

CallResult returnText(QObject* builder)
{
    return shared::returnText(builder);
}

client::Contract contract(const QString& progId)
{
    return {progId, textContract(kOpenBuilder)};
}

client::Contract urlManagerContract()
{
    return {kUrlManagerProgId, textContract(shared::openPickerMember())};
}

} // namespace tw::builderclient
