#pragma once
// What a window asks of the window manager, read from the window as shown.
#include <QString>

class QWidget;

namespace tw::test {

// The shown window's kind and boxes, in this order: "dialog" or "window",
// then "title", "minimise", "maximise", "close" for each it has, and "fixed"
// when its size cannot change (a window manager then offers no resizing or
// maximising).
QString windowFrame(const QWidget* window);

} // namespace tw::test
