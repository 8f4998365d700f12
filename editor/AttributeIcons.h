#pragma once
// The pick list's small pictures, one per kind of attribute value.
#include <QIcon>
#include <QString>

#include <optional>

namespace tw {

// The picture's key ("a1" to "a11") for a kind of value, compared in lower
// case; any other kind, or none, is "a1".
QString attributeIconKey(const std::optional<QString>& typeValue);
// The picture of a key, drawn for the palette of the moment.
QIcon attributeIcon(const QString& key);

} // namespace tw
