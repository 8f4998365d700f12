#pragma once
// The main window's command bars as designed: every tool in tool-list order,
// every menu, toolbar and docking band. Written to the layout files at the
// first start and whenever the stored layout is missing or out of date.
#include "shell/commandbars/CommandBarControl.h"

namespace tw {

struct DesignedTool {
    const char* name;
    const char* caption;  // "&" marks the access key
    const char* shortcut; // empty for none
    const char* subBand;  // the band the tool opens, empty for none
};

struct DesignedBand {
    const char* name;
    const char* caption;
    BandKind kind;
    bool visible;         // at the first start
    BandDock dock;
    int row;
    const char* tools;    // tool names separated by ","
    const char* parent = "";
    int width = 0;        // twips
    int height = 0;
};

// Every designed tool once, in tool-list order: positions 0 to 3 are
// "mnunew", "mnuBlank", "mnuopen", "mnuclose" and position 44 is "mnuTips".
const std::vector<DesignedTool>& designedTools();
// Every designed band; a child band follows its docking band.
const std::vector<DesignedBand>& designedBands();

// Replaces whatever the control holds by the designed layout.
void buildDesignedLayout(CommandBarControl& bars);

} // namespace tw
