#include "components/common/PreviewClient.h"

#include "components/common/BuilderClient.h"

namespace tw::preview {

namespace {
using client::Member;
const Member kOpenPreview{"openPreview", 1};
} // namespace

CallResult setText(QObject* preview, const QString& html)
{
    // The text goes in as on the builder contract.
    return builderclient::setAllText(preview, html);
}

CallResult open(QObject* preview, const QString& folder)
{
    return client::call(preview, kOpenPreview, {folder});
}

client::Contract contract()
{
    return {kProgId, {builderclient::allTextMember(), kOpenPreview}};
}

} // namespace tw::preview
