#pragma once
// The twelve stored frame-set layouts. One table writes a layout's lines and,
// read as nested frame sets, gives the shape its picture draws, so the two
// cannot disagree.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QImage;

namespace frames {

constexpr int kRows = 5;
constexpr int kLayouts = 12;

// What one frame row holds.
struct Row {
    QString name;
    QString scrolling;
    QString url;
};

// The rows layout `layout` (1 to 12) uses: 3, 5 or 2.
int rowsUsed(int layout);

// The whole document of a layout: CR LF after every line but the last, "</html>".
QString buildFramesetHtml(int layout, const QString& title, const std::array<Row, kRows>& rows);

// Each frame of the layout (row index 0 to 4) and its place in the unit square.
std::vector<std::pair<int, QRectF>> frameShapes(int layout);

// The URL boxes' colours, rows 1 to 5: white, green, cyan, yellow, magenta.
QColor rowColour(int row);

// The layout's drawing, every frame in its row's colour.
QImage layoutPicture(int layout, QSize size);

} // namespace frames
