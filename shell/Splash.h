#pragma once
#include <QWidget>

class QLabel;

namespace tw {

// The splash window shown while the program starts: no caption, not in the
// task bar, centred on the screen.
class Splash : public QWidget {
    Q_OBJECT
public:
    Splash();
    // Shows the window and paints it at once (start-up runs without an
    // event loop).
    void showAndPaint();

    QLabel* lblVersion = nullptr;
    QLabel* lblLoading = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw
