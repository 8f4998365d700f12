#pragma once
// A solid swatch showing a colour value (0x00BBGGRR or a system colour), as
// the builders' colour fields show the colour they will write.
#include <QFrame>

class ColourSwatch : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int fillColor READ fillColor WRITE setFillColor)
public:
    explicit ColourSwatch(QWidget* parent = nullptr);
    int fillColor() const { return m_colour; }
    void setFillColor(int colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_colour = 0;
};
