#pragma once
// What the dialog seam was asked to show, as tests read it back.
#include "platform/DialogSeam.h"

#include <QStringList>

namespace tw::test {

// The text of every message box shown through the seam, in order.
inline QStringList messages()
{
    QStringList texts;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            texts << e.text;
    return texts;
}

} // namespace tw::test
