#include "tools/ToolWindowMakers.h"

#include "tools/FloatCustom.h"
#include "tools/ForeignDrops.h"
#include "tools/SideBar.h"
#include "tools/FloatChars.h"
#include "tools/FloatColour.h"
#include "tools/TagPalette.h"

#include <QWidget>

namespace tw {

namespace {

struct ToolWindowMaker {
    const char* name;
    QWidget* (*make)(QWidget* parent);
};

// One row per built tool window.
constexpr ToolWindowMaker kMakers[] = {
    {"frmFloatCustom", &makeFloatCustom},
    {"frmFloatTags", makeTagPalette},
    {"frmSideBar", [](QWidget* parent) -> QWidget* { return new SideBar(parent); }},
    {"frmFloatChars", makeFloatChars},
    {"frmFloatColour", makeFloatColour},
};

} // namespace

QWidget* makeToolWindow(const QString& name, QWidget* parent)
{
    for (const ToolWindowMaker& maker : kMakers) {
        if (name != QLatin1String(maker.name))
            continue;
        QWidget* window = maker.make(parent);
        // A word dragged here from a document stays in the document.
        copyForeignDrops(window);
        return window;
    }
    return nullptr;
}

} // namespace tw
