#pragma once

// A band's dock side as the main window names it, both ways.
#include "shell/commandbars/CommandBarControl.h"

namespace tw {

inline Qt::ToolBarArea toolBarArea(BandDock dock)
{
    switch (dock) {
    case BandDock::Bottom: return Qt::BottomToolBarArea;
    case BandDock::Left: return Qt::LeftToolBarArea;
    case BandDock::Right: return Qt::RightToolBarArea;
    default: return Qt::TopToolBarArea;
    }
}

inline Qt::DockWidgetArea dockArea(BandDock dock)
{
    switch (dock) {
    case BandDock::Top: return Qt::TopDockWidgetArea;
    case BandDock::Bottom: return Qt::BottomDockWidgetArea;
    case BandDock::Right: return Qt::RightDockWidgetArea;
    default: return Qt::LeftDockWidgetArea;
    }
}

inline BandDock fromToolBarArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea: return BandDock::Bottom;
    case Qt::LeftToolBarArea: return BandDock::Left;
    case Qt::RightToolBarArea: return BandDock::Right;
    default: return BandDock::Top;
    }
}

inline BandDock fromDockArea(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::TopDockWidgetArea: return BandDock::Top;
    case Qt::BottomDockWidgetArea: return BandDock::Bottom;
    case Qt::RightDockWidgetArea: return BandDock::Right;
    default: return BandDock::Left;
    }
}

} // namespace tw
