/*
 * Lays out the visible document windows of an MDI area. Cascade is left to Qt. The two tilings
 * collect the windows that are not minimised, in creation order, and reserve a bottom row for the
 * minimised ones. tileRects then computes the strips, splitting sizes with partStart, and the
 * windows are moved onto them.
 */
#include "shell/MdiArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

namespace tw {

namespace {
// Splits length into parts whose sizes differ by at most one.
int partStart(int length, int parts, int index)
{
    // The long long product cannot overflow for large lengths. The result is floor(length * index
    // / parts): for length 10 in 3 parts the starts are 0, 3, 6, 10, giving sizes 3, 3 and 4.
    return static_cast<int>(static_cast<long long>(length) * index / parts);
}

constexpr int kMinStripHeight = 60;
constexpr int kMinStripWidth = 120;
} // namespace

QList<QRect> tileRects(const QRect& area, int n, bool horizontal, int minStrip)
{
    QList<QRect> rects;
    if (n <= 0 || area.isEmpty())
        return rects;
    // Strips run along one axis; "lanes" of strips across the other.
    const int along = horizontal ? area.height() : area.width();
    // The number of strips that fit in one lane at minStrip each, but at least one and never more
    // than n. The max(1, ...) guards against a zero or negative minStrip.
    const int perLane = std::clamp(along / std::max(1, minStrip), 1, n);
    // Rounds up. With a height of 300, minStrip 60 and n = 7, perLane is 5 and lanes is 2: the
    // first lane holds 5 strips and the second holds the remaining 2, which are taller.
    const int lanes = (n + perLane - 1) / perLane;
    const int across = horizontal ? area.width() : area.height();
    for (int lane = 0; lane < lanes; ++lane) {
        const int first = lane * perLane;
        const int count = std::min(perLane, n - first);
        // Lanes share the cross axis evenly, so with width 800 and 2 lanes each lane is 400 wide.
        const int laneStart = partStart(across, lanes, lane);
        const int laneSize = partStart(across, lanes, lane + 1) - laneStart;
        for (int i = 0; i < count; ++i) {
            // Within each lane the strips share the full along-axis length, so a shorter last lane
            // still reaches the far edge.
            const int start = partStart(along, count, i);
            const int size = partStart(along, count, i + 1) - start;
            rects << (horizontal ? QRect(area.left() + laneStart, area.top() + start, laneSize, size)
                                 : QRect(area.left() + start, area.top() + laneStart, size, laneSize));
        }
    }
    return rects;
}

void arrangeDocuments(QMdiArea& area, Arrangement arrangement)
{
    if (arrangement == Arrangement::Cascade) {
        area.cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> tiles;
    int minimisedHeight = 0;
    // Hidden windows take no part. Creation order keeps each window's place in the tiling stable
    // between arrangements.
    for (QMdiSubWindow* w : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible())
            continue;
        if (w->isMinimized())
            minimisedHeight = std::max(minimisedHeight, w->height());
        else
            tiles << w;
    }
    // Minimised windows keep their row along the bottom.
    QRect space = area.viewport()->rect();
    // Only the tallest minimised window's height is taken off the bottom.
    space.setBottom(space.bottom() - minimisedHeight);
    const bool horizontal = arrangement == Arrangement::TileHorizontal;
    // Strips never get thinner than a window can be made.
    int minStrip = horizontal ? kMinStripHeight : kMinStripWidth;
    for (QMdiSubWindow* w : tiles) {
        // The largest minimum of any tiled window raises minStrip, so strips wrap into another
        // lane before they get thinner than a window allows.
        const QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
        minStrip = std::max(minStrip, horizontal ? least.height() : least.width());
    }
    const QList<QRect> rects = tileRects(space, static_cast<int>(tiles.size()), horizontal, minStrip);
    // tileRects returns exactly one rectangle per tile, so tiles[i] is always in range.
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QMdiSubWindow* w = tiles[i];
        // Restoring a maximised window first lets setGeometry take effect on a normal frame.
        if (w->isMaximized())
            w->showNormal();
        w->setGeometry(rects[i]);
    }
}

} // namespace tw
