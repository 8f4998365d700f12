/*
 * Each contract member is wrapped as a Member holding its name and argument count, and each call
 * is forwarded to client::call. Members that other components also have are delegated to
 * client::shared. The contract functions list the members a component of a given ProgID is
 * expected to have: six for a plain builder, with more for the link and image builders.
 */
#include "components/common/BuilderClient.h"

#include "components/common/SharedMembersClient.h"

namespace tw::builderclient {

namespace {
using client::Member;
namespace shared = client::shared;
// The names are kept exactly as spelt, mixed case included, and each count agrees with the
// arguments its wrapper passes below.
const Member kSetSelectedText{"setSelectedText", 1};
const Member kOpenBuilder{"openBuilder", 0};
const Member kOpenAnchor{"openAnchor", 1};
const Member kSetCurFilePath{"setcurfilepath", 1};
const Member kSetMyFileTypes{"setmyFILETYPES", 1};
const Member kSetStrRegEntry{"setstrREGENTRY", 1};
const Member kSetPicFolder{"setPICFolder", 1};
const Member kGetPicFolder{"getPICFolder", 0};

// The members every builder, the chooser and the manager take their inputs
// and hand back their result by, around the opening member.
std::vector<Member> textContract(const Member& opening)
{
    // The order is: the three inputs, then the opening member, then the two result members.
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

CallResult openAnchor(QObject* chooser, const QString& allText)
{
    return client::call(chooser, kOpenAnchor, {allText});
}

CallResult returnType(QObject* builder)
{
    return shared::returnType(builder);
}

CallResult returnText(QObject* builder)
{
    return shared::returnText(builder);
}

CallResult setCurrentFolder(QObject* builder, const QString& folder)
{
    return client::call(builder, kSetCurFilePath, {folder});
}

CallResult setFileTypes(QObject* builder, const QString& fileTypes)
{
    return client::call(builder, kSetMyFileTypes, {fileTypes});
}

CallResult setSettingsEntry(QObject* builder, const QString& entry)
{
    return client::call(builder, kSetStrRegEntry, {entry});
}

CallResult setPictureFolder(QObject* builder, const QString& folder)
{
    return client::call(builder, kSetPicFolder, {folder});
}

CallResult pictureFolder(QObject* builder)
{
    return client::call(builder, kGetPicFolder);
}

client::Contract contract(const QString& progId)
{
    // A plain builder's six members, opened by openBuilder.
    return {progId, textContract(kOpenBuilder)};
}

client::Contract linkContract(const QString& progId)
{
    client::Contract c = contract(progId);
    // The link builder adds the current-folder and file-type setters to the six.
    c.members.insert(c.members.end(), {kSetCurFilePath, kSetMyFileTypes});
    return c;
}

client::Contract imageContract(const QString& progId)
{
    client::Contract c = contract(progId);
    // The image builder adds three to the six: the settings entry, and the picture folder's setter
    // and getter.
    c.members.insert(c.members.end(), {kSetStrRegEntry, kSetPicFolder, kGetPicFolder});
    return c;
}

client::Contract anchorChooserContract()
{
    // The chooser is handed no selection.
    return {kAnchorChooserProgId,
            {shared::appPathMember(), kOpenAnchor, shared::returnTypeMember(), shared::returnTextMember()}};
}

client::Contract urlManagerContract()
{
    // The same six members as a builder, but opened by openPicker.
    return {kUrlManagerProgId, textContract(shared::openPickerMember())};
}

} // namespace tw::builderclient
