#pragma once
// A framed colour square, as the attribute rows and the colour popup show it.
#include "model/Colour.h"

#include <QString>

class QLabel;
class QWidget;

namespace tw {

QLabel* newSwatch(QWidget* parent, const QString& name);
// Fills the swatch with the colour; a null swatch is left alone.
void paintSwatch(QLabel* swatch, Colour colour);

} // namespace tw
