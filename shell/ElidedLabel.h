#pragma once
// A one-line label that keeps its whole text but, when the room is short,
// shows it shortened with an ellipsis instead of pushing its neighbours
// aside.
#include <QLabel>

namespace tw {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tw
