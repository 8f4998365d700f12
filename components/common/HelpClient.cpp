/*
 * Calls the help viewer's members by name. Each function makes one call and returns its
 * CallResult, except isOpen, which turns the result into an optional bool.
 */
#include "components/common/HelpClient.h"

namespace tw::help {

namespace {
using client::Member;
const Member kIsOpen{"isOpen", 0};
const Member kFocus{"focus", 1};
const Member kClose{"close_help", 0};
// Both open members share the name openHTMLHelp and differ only in argument count: two for the
// host and one for builders.
const Member kOpen{"openHTMLHelp", 2};
const Member kBuilderOpen{"openHTMLHelp", 1};
} // namespace

std::optional<bool> isOpen(QObject* help)
{
    const CallResult result = client::call(help, kIsOpen);
    if (!result.ok)
        return std::nullopt;
    return result.value.toBool();
}

CallResult focus(QObject* help, const QString& path)
{
    return client::call(help, kFocus, {path});
}

CallResult close(QObject* help)
{
    return client::call(help, kClose);
}

CallResult open(QObject* help, const QString& path, bool modeless)
{
    return client::call(help, kOpen, {path, modeless});
}

CallResult open(QObject* help, const QString& path)
{
    return client::call(help, kBuilderOpen, {path});
}

client::Contract contract()
{
    return {kProgId, {kIsOpen, kFocus, kClose, kOpen, kBuilderOpen}};
}

client::Contract builderContract()
{
    return {kProgId, {kBuilderOpen}};
}

} // namespace tw::help
