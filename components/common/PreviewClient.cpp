#include "components/common/PreviewClient.h"

namespace tw::preview {

namespace {
using client::Member;
const Member kSetAllText{"setAllText", 1};
const Member kOpenPreview{"openPreview", 1};
} // namespace

CallResult setText(QObject* preview, const QString& html)
{
    return client::call(preview, kSetAllText, {html});
}

CallResult open(QObject* preview, const QString& folder)
{
    return client::call(preview, kOpenPreview, {folder});
}

client::Contract contract()
{
    return {kProgId, {kSetAllText, kOpenPreview}};
}

} // namespace tw::preview
