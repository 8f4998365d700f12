// Toolbar rows: placing the bars in their areas, wrapping the top rows to
// the window's width and reading back where the user dragged them.
#include "shell/commandbars/CommandBarControl.h"

#include "shell/commandbars/BandAreas.h"

#include <QMainWindow>
#include <QToolBar>
#include <QLayout>

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>
#include <vector>

namespace tw {

// Toolbars stand in their areas by row and line, in the order the bands
// were added.
void CommandBarControl::placeBars()
{
    if (m_placing)
        return;
    m_placing = true;
    std::map<std::tuple<int, int, int>, std::vector<CommandBand*>> lines;
    for (CommandBand* b : m_bands)
        if (b->kind() == BandKind::Toolbar)
            lines[{int(b->m_dock == BandDock::Floating ? BandDock::Top : b->m_dock), b->m_row, b->m_wrap}].push_back(b);
    for (auto& [key, bars] : lines)
        for (CommandBand* b : bars)
            m_window->removeToolBar(b->toolBar());
    int lastArea = -1;
    for (auto& [key, bars] : lines) {
        const int areaKey = std::get<0>(key);
        const Qt::ToolBarArea area = toolBarArea(BandDock(areaKey));
        if (areaKey == lastArea)
            m_window->addToolBarBreak(area);
        lastArea = areaKey;
        for (CommandBand* b : bars) {
            m_window->addToolBar(area, b->toolBar());
            b->toolBar()->setVisible(b->m_visible);
        }
    }
    m_placing = false;
}

void CommandBarControl::flowToolbars()
{
    for (CommandBand* b : m_bands)
        if (b->kind() == BandKind::Toolbar && b->m_dock == BandDock::Top)
            b->m_row = 0;
    flowRows();
    placeBars();
}

bool CommandBarControl::flowRows()
{
    constexpr int kBarGap = 12;
    const int width = m_window->width() - kBarGap;
    int row = -1;
    int wrap = 0;
    int used = 0;
    bool changed = false;
    std::vector<CommandBand*> top;
    for (CommandBand* b : m_bands)
        if (b->kind() == BandKind::Toolbar && b->m_dock == BandDock::Top)
            top.push_back(b);
    // Row by row; a hidden bar stays on the line of the shown bar before it.
    std::stable_sort(top.begin(), top.end(), [](CommandBand* a, CommandBand* b) { return a->m_row < b->m_row; });
    for (CommandBand* b : top) {
        if (b->m_row != row) {
            row = b->m_row;
            wrap = 0;
            used = 0;
        }
        if (b->m_visible) {
            // Measured as shown: the buttons polished, the bar's layout redone.
            QToolBar* bar = b->toolBar();
            for (QWidget* child : bar->findChildren<QWidget*>())
                child->ensurePolished();
            bar->ensurePolished();
            bar->layout()->invalidate();
            // The window puts a little room between bars of one line.
            const int need = bar->sizeHint().width() + (used > 0 ? kBarGap : 0);
            if (used > 0 && used + need > width) {
                ++wrap;
                used = 0;
            }
            used += need;
        }
        changed |= b->m_wrap != wrap;
        b->m_wrap = wrap;
    }
    return changed;
}

// The top toolbars follow the window's width: a row that does not fit is
// shown on more lines, so that a narrow window hides no tool behind a row's
// end, and comes together again when the window is wide enough.
void CommandBarControl::reflowToolbars()
{
    m_reflowPending = false;
    if (m_placing || !m_window->isVisible() || m_window->width() == m_flowedWidth)
        return;
    m_flowedWidth = m_window->width();
    syncBarPlacement();
    if (flowRows())
        placeBars();
}

// Reads back where the user dragged the toolbars. The rows change only when
// the window shows the bars otherwise than they were placed: a line break
// that the width made stays a break within its row, any other is a row.
void CommandBarControl::syncBarPlacement()
{
    if (m_placing || !m_window->isVisible())
        return;
    struct Seen {
        CommandBand* band;
        BandDock dock;
        int line;  // counted from the window's outer edge inwards
        int along;
        std::tuple<int, int, int> placedAt; // area, row and line as placed
    };
    std::vector<Seen> seen;
    std::map<int, std::vector<int>> areaLines;
    for (CommandBand* b : m_bands) {
        QToolBar* bar = b->toolBar();
        if (!bar || !bar->isVisible() || bar->isFloating())
            continue;
        const BandDock dock = fromToolBarArea(m_window->toolBarArea(bar));
        const bool horizontal = dock == BandDock::Top || dock == BandDock::Bottom;
        const bool reversed = dock == BandDock::Bottom || dock == BandDock::Right;
        const int line = horizontal ? bar->y() : bar->x();
        seen.push_back({b, dock, reversed ? -line : line, horizontal ? bar->x() : bar->y(),
                        {int(b->m_dock), b->m_row, b->m_wrap}});
        areaLines[int(dock)].push_back(seen.back().line);
    }
    for (auto& [area, lines] : areaLines) {
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    }
    for (Seen& s : seen) {
        const std::vector<int>& lines = areaLines[int(s.dock)];
        s.line = int(std::lower_bound(lines.begin(), lines.end(), s.line) - lines.begin());
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        return std::make_tuple(int(a.dock), a.line, a.along) < std::make_tuple(int(b.dock), b.line, b.along);
    });

    // As placed: the shown bars in their areas' line order, band order within a line.
    std::vector<CommandBand*> placed;
    for (const Seen& s : seen)
        placed.push_back(s.band);
    auto placedKey = [](const CommandBand* b) { return std::make_tuple(int(b->m_dock), b->m_row, b->m_wrap); };
    std::stable_sort(placed.begin(), placed.end(),
                     [&](CommandBand* a, CommandBand* b) { return placedKey(a) < placedKey(b); });
    bool moved = false;
    for (size_t i = 0; i < seen.size() && !moved; ++i) {
        const bool newLine = i > 0 && (seen[i].dock != seen[i - 1].dock || seen[i].line != seen[i - 1].line);
        const bool placedNewLine = i > 0 && placedKey(placed[i]) != placedKey(placed[i - 1]);
        moved = seen[i].band != placed[i] || seen[i].dock != placed[i]->m_dock || newLine != placedNewLine;
    }
    if (!moved)
        return;

    // Rows anew from the screen, numbered per area from the outer edge.
    int area = -1;
    int row = 0;
    int wrap = 0;
    const Seen* previous = nullptr;
    for (const Seen& s : seen) {
        CommandBand* b = s.band;
        if (int(s.dock) != area) {
            area = int(s.dock);
            row = 0;
            wrap = 0;
        } else if (s.line != previous->line) {
            const auto& [wasArea, wasRow, wasWrap] = s.placedAt;
            const auto& [prevArea, prevRow, prevWrap] = previous->placedAt;
            const bool widthBreak = s.dock == BandDock::Top && wasArea == int(BandDock::Top) &&
                                    prevArea == wasArea && wasRow == prevRow && wasWrap > prevWrap;
            if (widthBreak) {
                ++wrap;
            } else {
                ++row;
                wrap = 0;
            }
        }
        b->m_dock = s.dock;
        b->m_row = row;
        b->m_wrap = wrap;
        previous = &s;
    }
    // Within a row the bands keep their order on screen; hidden ones follow.
    std::vector<size_t> places;
    std::vector<CommandBand*> bars;
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i]->kind() == BandKind::Toolbar) {
            places.push_back(i);
            bars.push_back(m_bands[i]);
        }
    auto along = [](CommandBand* b) {
        QToolBar* bar = b->toolBar();
        if (!bar->isVisible() || bar->isFloating())
            return INT_MAX;
        return (b->m_dock == BandDock::Top || b->m_dock == BandDock::Bottom) ? bar->x() : bar->y();
    };
    std::stable_sort(bars.begin(), bars.end(), [&](CommandBand* a, CommandBand* b) {
        return std::make_tuple(int(a->m_dock), a->m_row, a->m_wrap, along(a)) <
               std::make_tuple(int(b->m_dock), b->m_row, b->m_wrap, along(b));
    });
    for (size_t i = 0; i < places.size(); ++i)
        m_bands[places[i]] = bars[i];
}

} // namespace tw
