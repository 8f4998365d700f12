#pragma once
// An attribute value written inside double quotes. A typed `"` would end the
// value early, so it is written as an entity; nothing else is changed.
#include <QString>

namespace tw {

inline QString quotedValue(const QString& value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace tw
