#pragma once
// Settings set out as the INI text the settings reader takes: one
// "[Section]" block per section, "key=value" lines, names percent-encoded
// ("Toolbar%20Version"), values escaped and quoted where the reader would
// otherwise split or trim them. Built in memory, so that the file can be
// written by a checked replace and never by a writer that hides a short
// write.
#include "platform/Export.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <map>

namespace tw {

// values by full key ("Section/Key"; a key without a section goes under
// "[General]"), sections and the keys in each in sorted order, as the
// settings library sets them out.
TW_PLATFORM_EXPORT QByteArray iniText(const std::map<QString, QVariant>& values);

} // namespace tw
