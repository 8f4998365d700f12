#pragma once
// A dark desktop palette, and how far two colours stand apart, for tests
// that look at what is drawn in light and dark palettes.
#include <QColor>
#include <QPalette>

class QWidget;

namespace tw::test {

// A dark palette as dark desktop themes give it.
QPalette darkPalette();

// The contrast ratio of two colours, from 1 (alike) to 21 (black on white).
double contrast(QColor a, QColor b);

// How well text drawn on the widget reads: the contrast between its ground
// (the colour most of it is drawn in, as its window shows it) and the
// colour standing furthest from that. The ground comes back in ground.
double drawnContrast(QWidget* widget, QColor* ground = nullptr);

} // namespace tw::test
