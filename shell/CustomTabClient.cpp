/*
 * Reloads one snippet group on the custom-snippet tab by calling its late-bound refresh member
 * with the group index.
 */
#include "shell/CustomTabClient.h"

#include "components/common/ComponentClient.h"

#include <QWidget>

namespace tw::customtab {

namespace {
const client::Member kCustomRefresh{"CustomRefresh", 1};
} // namespace

void refresh(QWidget* tab, int index)
{
    client::call(tab, kCustomRefresh, {index});
}

} // namespace tw::customtab
