#pragma once
// Toolbar pictures: our own small SVG icons, and a drawn one for a tool
// that has none.
#include <QIcon>
#include <QString>

namespace tw {

// Makes the embedded icons reachable (the library is static).
void initToolIcons();
// The resource path of the picture made for a tool, or empty when none exists.
QString toolIconPath(const QString& toolName);
// An icon from a file or resource path, cached.
QIcon toolIcon(const QString& path);
// The program's own icon (main window, dialogs, desktop entry) and the
// icon of its document windows.
QIcon programIcon();
QIcon documentIcon();
// A picture drawn from a tool's caption: its first letters on a tinted tile.
QIcon fallbackToolIcon(const QString& toolName, const QString& caption);

} // namespace tw
