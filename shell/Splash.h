#pragma once
#include <QWidget>

namespace tw {

// The splash window shown while the program starts.
class Splash : public QWidget {
    Q_OBJECT
public:
    Splash();
    void showAndPaint();
};

} // namespace tw
