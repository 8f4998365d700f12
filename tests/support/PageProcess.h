#pragma once
// The process the engine runs a view's page in, so a test can end it as a
// crash or the system would.
#include "components/common/browser/BrowserView.h"

#include <QObject>

namespace tw::test {

// The page's process id; 0 while the view has no page or no process.
inline qint64 pageProcessPid(const BrowserView& view)
{
    if (QWidget* engine = view.view())
        for (QObject* child : engine->findChildren<QObject*>())
            if (child->inherits("QWebEnginePage"))
                return child->property("renderProcessPid").toLongLong();
    return 0;
}

} // namespace tw::test
