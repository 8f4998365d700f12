/*
 * Routes the preview calls through the component client: setText uses the shared whole-text
 * member, open calls openPreview with the folder, and contract lists both members under kProgId.
 */
#include "components/common/PreviewClient.h"

#include "components/common/SharedMembersClient.h"

namespace tw::preview {

namespace {
using client::Member;
const Member kOpenPreview{"openPreview", 1};
} // namespace

CallResult setText(QObject* preview, const QString& html)
{
    return client::shared::setAllText(preview, html);
}

CallResult open(QObject* preview, const QString& folder)
{
    return client::call(preview, kOpenPreview, {folder});
}

client::Contract contract()
{
    return {kProgId, {client::shared::allTextMember(), kOpenPreview}};
}

} // namespace tw::preview
