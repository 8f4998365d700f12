#pragma once
// A dark desktop palette, and how far two colours stand apart, for tests
// that look at what is drawn in light and dark palettes.
#include <QColor>
#include <QPalette>

namespace tw::test {

// A dark palette as dark desktop themes give it.
QPalette darkPalette();

// The contrast ratio of two colours, from 1 (alike) to 21 (black on white).
double contrast(QColor a, QColor b);

} // namespace tw::test
