#include "platform/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace tw {

namespace {
// Twice the largest X11 coordinate: far enough for any desktop, small
// enough that sums of two stay inside an int.
constexpr double kFar = 65534.0;

// A size along one axis: the area's at most, the minimum at least.
int fitLength(double wanted, int minimum, int room)
{
    const double upper = std::max(minimum, room);
    if (!std::isfinite(wanted))
        return minimum;
    return int(std::lround(std::clamp(wanted, double(minimum), upper)));
}

// A start along one axis so that [start, start + length) lies inside the
// area where it fits; centred when the stored start is missing.
int fitStart(double wanted, int length, int areaStart, int room)
{
    const double last = areaStart + std::max(0, room - length);
    if (!std::isfinite(wanted))
        return int(areaStart + std::max(0, room - length) / 2);
    return int(std::lround(std::clamp(wanted, double(areaStart), last)));
}
} // namespace

QRect availableAreaAt(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y) && std::abs(x) < kFar && std::abs(y) < kFar)
        if (QScreen* screen = QGuiApplication::screenAt(QPoint(int(x), int(y))))
            return screen->availableGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

QRect fitIntoArea(const QRect& area, double left, double top, double width, double height, QSize minimum)
{
    const int w = fitLength(width, std::max(0, minimum.width()), area.width());
    const int h = fitLength(height, std::max(0, minimum.height()), area.height());
    return QRect(fitStart(left, w, area.x(), area.width()), fitStart(top, h, area.y(), area.height()), w, h);
}

} // namespace tw
