#pragma once
// The process the engine runs a view's page in, so a test can end it as a
// crash or the system would.
#include "components/common/browser/BrowserView.h"

#include <QObject>

namespace tw::test {

// The process id of the page shown in a widget (a view of a component's
// window, whose class the test cannot cast to); 0 while it has none.
inline qint64 pageProcessPid(const QWidget& holder)
{
    for (QObject* child : holder.findChildren<QObject*>())
        if (child->inherits("QWebEnginePage"))
            return child->property("renderProcessPid").toLongLong();
    return 0;
}

// The page's process id; 0 while the view has no page or no process.
inline qint64 pageProcessPid(const BrowserView& view)
{
    return view.view() ? pageProcessPid(*view.view()) : 0;
}

} // namespace tw::test
