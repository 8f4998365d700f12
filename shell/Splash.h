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
    // event loop); nothing once it was closed for a message.
    void showAndPaint();
    // Closes the window for the rest of start-up: it stays on top and would
    // cover the message that start-up is about to show.
    void closeForMessage();

    QLabel* lblVersion = nullptr;
    QLabel* lblLoading = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_closedForMessage = false;
};

} // namespace tw
