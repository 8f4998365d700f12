#pragma once
// What the dialog seam was asked to show, as tests read it back.
#include "platform/DialogSeam.h"

#include <QStringList>

namespace tw::test {

// One field of every message box shown through the seam, in order.
inline QStringList messageField(QString SeamEvent::*field)
{
    QStringList values;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            values << e.*field;
    return values;
}

// The text of every message box shown through the seam, in order.
inline QStringList messages() { return messageField(&SeamEvent::text); }
// Their titles.
inline QStringList messageTitles() { return messageField(&SeamEvent::title); }

} // namespace tw::test
