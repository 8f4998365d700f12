/*
 * Holds the built-in command-bar layout as two constant tables, one of tools and one of bands. It
 * hands both out read-only and rebuilds a CommandBarControl from them. buildDesignedLayout clears
 * the control, adds each tool in table order and gives it an id, then adds each band in table
 * order, looking its tools up by name. A band's tool list can therefore only reach tools from the
 * tool table, and a child band must come after the band it names as its parent. All of this runs
 * inside one Batch, and the layout is recalculated once, after the batch ends.
 */
#include "shell/commandbars/DesignedLayout.h"

#include "shell/commandbars/ToolIcons.h"

namespace tw {

namespace {

// clang-format off
const std::vector<DesignedTool> kTools = {
    {"mnunew", "&New", "Ctrl+N", ""},
    {"mnuBlank", "New &Blank", "", ""},
    {"mnuopen", "&Open", "Ctrl+O", ""},
    {"mnuclose", "&Close", "", ""},
    {"wizHomePageBuilder", "&Home Page Builder", "Ctrl+F11", ""},
    {"mnucloseall", "&Close All", "", ""},
    {"mnusave", "&Save", "Ctrl+S", ""},
    {"mnusaveas", "Save &As", "", ""},
    {"mnusaveall", "Save &All", "", ""},
    {"mnuImport", "Import Menu", "", "mnuImport"},
    {"mnuprintersetup", "Printer Setup", "", ""},
    {"mnuPrintNow", "&Print", "Ctrl+P", ""},
    {"mnuRecentFiles", "&Recent Files", "", "mnuRecentList"},
    {"mnuExit", "E&xit", "", ""},
    {"mnucascade", "&Cascade", "", ""},
    {"mnuHorizontal", "Tile &Horizontal", "", ""},
    {"mnuTileVertical", "Tile &Vertical", "", ""},
    {"mnuMinimise", "&Minimise", "", ""},
    {"mnuMaximise", "Ma&ximise", "", ""},
    {"mnuUndo", "&Undo", "Ctrl+Z", ""},
    {"mnuRedo", "Redo", "Ctrl+Y", ""},
    {"mnucut", "C&ut", "Ctrl+X", ""},
    {"mnucopy", "&Copy", "Ctrl+C", ""},
    {"munpaste", "&Paste", "Ctrl+V", ""},
    {"mnuAppend", "A&ppend", "", ""},
    {"Search Menu", "&Search", "", "mnuSearch"},
    {"mnuMarkers", "Markers", "", "mnuMarkers"},
    {"mnuGoto", "Goto Line", "Ctrl+G", ""},
    {"mnuselectall", "Select &All", "Ctrl+A", ""},
    {"mnufind", "&Find", "Ctrl+F", ""},
    {"mnufindnext", "Find N&ext", "F3", ""},
    {"mnuFindPrevious", "Find &Previous", "Shift+F3", ""},
    {"mnureplace", "&Replace", "Ctrl+H", ""},
    {"TARNBrowser", "Internal Browser", "Ctrl+Q", ""},
    {"menuBrowsers", "Browser", "F4", "popBrowsers"},
    {"mnuCommandBar", "&View Command Bar", "", ""},
    {"MNUTOGGLEDOCSOPENBAR", "Toggle Docs Open", "", ""},
    {"drpfullSideBar", "&Side Bar", "F6", ""},
    {"mnuFloatingToolBox", "Floating &Tool Box", "F7", ""},
    {"mnuProperties", "Prop&erties...", "", ""},
    {"mnuContents", "&Contents", "F1", ""},
    {"mnuHTMLReferenceLibrary", "&HTML Reference Library", "Ctrl+F1", ""},
    {"mnuSearchForHelpOn", "&Search For Help On", "", ""},
    {"mnuHowToUseHelp", "How To &Use Help", "", ""},
    {"mnuTips", "&Tip of the Day", "", ""},
    {"mnuBrindleWeb", "Brindle On The Web", "", "mnuInternetLinks"},
    {"mnuaboutTarnwick", "&About Tarnwick", "", ""},
    {"mnuFile", "&File", "", "mnuFile"},
    {"mnuEdit", "&Edit", "", "mnuEdit"},
    {"mnuView", "&View", "", "mnuView"},
    {"mnuInsert", "&Insert", "", "mnuInsert"},
    {"mnuBuilders", "&Builders", "", "PopupBuilders"},
    {"mnuInsertCommonHTML", "&HTML", "", "mnuHTML"},
    {"mnuTools", "&Tools", "", "mnuTools"},
    {"mnuWindow", "&Window", "", "mnuWindow"},
    {"mnuHelp", "&Help", "", "mnuHelp"},
    {"miSeparator", "", "", ""},
    {"mnuBigLetterFirst", "&Big Letter First", "", ""},
    {"mnuAllBLF", "All Big Letter &First", "", ""},
    {"mnuWave", "&Wave", "", ""},
    {"mnuUppercase", "Uppercase", "", ""},
    {"Lowercase", "Lowercase", "", ""},
    {"mnuSortAscending", "Sort &Ascending", "", ""},
    {"mnuSortDescending", "Sort &Descending", "", ""},
    {"devIndent", "Indent", "", ""},
    {"devOutdent", "Outdent", "", ""},
    {"mnuConvertSlashSel", "Covert \\ to /", "", ""},
    {"mnuAddCRSel", "Add CR's To Selected", "", ""},
    {"mnuRemoveCR", "Remove Character Returns", "", ""},
    {"mnuRemoveHTMLsel", "Remove &HTML", "", ""},
    {"wizDocumentBuilder", "&Document Builder", "Ctrl+F7", ""},
    {"wizStyleBuilder", "Style Builder", "Ctrl+Shift+S", ""},
    {"wizLinkBuilder", "&Link Builder", "Ctrl+F3", ""},
    {"wizURL", "&URL Builder", "Ctrl+U", ""},
    {"wizFontBuilder", "&Font Builder", "Ctrl+F4", ""},
    {"wizListBuilder", "Li&st Builder", "Ctrl+F5", ""},
    {"wizImageBuilder", "&Image Builder", "Ctrl+F6", ""},
    {"wizTableBuilder", "&Table Builder", "Ctrl+F8", ""},
    {"wizFormBuilder", "&Form Builder", "Ctrl+F9", ""},
    {"wizMarqueeBuilder", "&Marquee Builder", "Shift+F2", ""},
    {"wizSoundBuilder", "&Sound Builder", "", ""},
    {"wizFrameBuilder", "F&rame Builder", "Shift+F4", ""},
    {"wizHorizontalRuleBuilder", "Hori&zontal Rule Builder", "Ctrl+Shift+H", ""},
    {"mnuTimeDate", "Time/&Date", "Ctrl+T", ""},
    {"mnuInsertTextFile", "&Text File", "", ""},
    {"mnuEmbededDocument", "Embeded &Document", "", ""},
    {"mnuHypertextAnchor", "&Hypertext Anchor", "Ctrl+D", ""},
    {"mnuColourCode", "&Colour Code", "Ctrl+E", ""},
    {"mnuSpelling", "&Spelling", "F7", ""},
    {"mnuCheckTag", "Check Tag", "Ctrl+Shift+F5", ""},
    {"mnuURLManager", "&URL Manager", "", ""},
    {"mnuURLChecker", "URL Checker", "", ""},
    {"mnuHTMLChecker", "HTML Checker", "", ""},
    {"mnuCustomizeToolbar", "&Customize Toolbar", "", ""},
    {"mnuCustomHTML", "&Custom HTML/Text", "", ""},
    {"mnuMacroScripts", "&Macro Scripts", "", ""},
    {"mnuRunMacro", "Run Macro Command", "", ""},
    {"mnuAllDocument", "All Document", "", "mnuAllDocument"},
    {"mnuSelected", "Selected Text", "", "mnuSelected"},
    {"mnuCurrentLine", "&Current Line", "", "mnuCurrentLine"},
    {"mnuFilenameCase", "&Change Filename Case", "", ""},
    {"mnuOptions", "Options", "", ""},
    {"mnuImportTxt", "Import Text", "", ""},
    {"mnuImportRTF", "Import RTF File", "", ""},
    {"mnuOpenHTML", "Open HTML (Ctrl + <)", "", ""},
    {"mnuCloseHTML", "Close HTML (Ctrl + >)", "", ""},
    {"mnuRepeatLastTag", "Repeat &Last Tag", "F2", ""},
    {"mnuedittag", "Edit &Tag", "F8", ""},
    {"mnuMatchTag", "Match Tag", "F5", ""},
    {"btnBold", "&Bold", "Ctrl+B", ""},
    {"btnItalics", "&Italics", "Ctrl+I", ""},
    {"mnuCenter", "&Center", "", ""},
    {"mnuParagraph", "&Paragraph", "", ""},
    {"mnuLineBreak", "Line &Break", "Ctrl+L", ""},
    {"mnuHorizontalRule", "Horizontal &Rule", "", ""},
    {"mnuComment", "&Comment", "", ""},
    {"mnuNBSP", "No Break Space", "", ""},
    {"moreHTML", "More HTML", "", "MoreHTML"},
    {"lnkTARNHOME", "Tarnwick Home Page", "", ""},
    {"lnkUpdates", "Tarnwick Updates", "", ""},
    {"lnkTARNHOMEUK", "Tarnwick UK Mirror", "", ""},
    {"lnkTARNNEWS", "Tarnwick NEWS", "", ""},
    {"lnkHTMLHELP", "Tarnwick Help", "", ""},
    {"lnkKB", "Tarnwick Knowledge Base", "", ""},
    {"lnkForums", "Tarnwick Forums", "", ""},
    {"mnuDelCurrentLine", "Delete Current Line", "Ctrl+Shift+Y", ""},
    {"mnuTagsLower", "&Lowercase All HTML Tags", "", ""},
    {"mnuTagsUpper", "&Uppercase All HTML Tags", "", ""},
    {"mnuConvertSlashAll", "&Convert \\ to /", "", ""},
    {"mnuAddCrAll", "Add CR's To Document", "", ""},
    {"mnuRemoveCRAll", "Remove All Character Returns", "", ""},
    {"mnuRemoveHTMLAll", "Remove &HTML", "", ""},
    {"mnuMarkLine", "Mark Line", "Ctrl+Shift+F2", ""},
    {"mnuNextMarker", "Next Marker", "Ctrl+F2", ""},
    {"mnuPreviousMarker", "Previous Marker", "", ""},
    {"mnuClearMarkers", "Clear Markers", "", ""},
    {"btnConfigureBrowsers", "Configure Browser Settings", "", ""},
    {"mnuExternalBrowser", "Default External Browser", "F4", ""},
    {"HTML_Table", "<TABLE></TABLE>", "", ""},
    {"HTML_TR", "<TR></TR>", "", ""},
    {"HTML_TD", "<TD></TD>", "", ""},
    {"toolTable", "Table", "", "bndTable"},
    {"mnudelete", "&Delete", "", ""},
    {"devASP", "ASP Container", "Ctrl+5", ""},
    {"devASPComment", "ASP Comment", "", ""},
    {"devASPUnComment", "ASP Un Comment", "", ""},
    {"frmToolbox", "frmToolbox", "", ""},
    {"frmFloatTags", "frmFloatTags", "", ""},
    {"frmFloatChars", "frmFloatChars", "", ""},
    {"frmFloatColour", "frmFloatColour", "", ""},
    {"frmFloatCustom", "frmFloatCustom", "", ""},
    {"frmSideBar", "frmSideBar", "", ""},
    {"mnuprintpreview", "Print Preview", "", ""},
    {"FileMnu", "&File", "", "mnuFile"},
    {"View", "&View", "", "mnuView"},
    {"edit", "&Edit", "", "mnuEdit"},
    {"mnuBuilsers", "&Builders", "", "PopupBuilders"},
    {"mnuWindows", "&Window", "", "mnuWindow"},
    {"HelpMnu", "&Help", "", "mnuHelp"},
    {"drpColour", "&Colour", "", ""},
    {"drpCustom", "&Custom", "", ""},
    {"drpPage", "&Page", "", ""},
    {"drpHeading", "&Heading", "", ""},
    {"drpLogical", "&Logical", "", ""},
    {"drpTextPhysical", "&Text/Physical", "", ""},
    {"drpBlock", "&Block", "", ""},
    {"drpList", "&List", "", ""},
    {"drpForm", "&Form", "", ""},
    {"drpMisc", "&Misc", "", ""},
    {"drpMath", "&Math", "", ""},
    {"drpFrame", "&Frame", "", ""},
    {"drpTable", "&Table", "", ""},
    {"Tool10170", "", "", ""},
    {"Tool10171", "", "", ""},
    {"Tool10172", "", "", ""},
    {"Tool10173", "", "", ""},
    {"Tool10174", "", "", ""},
    {"Tool10175", "", "", ""},
    {"Tool10176", "", "", ""},
    {"Tool10177", "", "", ""},
    {"Tool10178", "", "", ""},
    {"Tool10179", "", "", ""},
};
// Each entry gives name, caption, kind, visibility, dock, row and a comma-separated list of tool
// names. Docking and child entries also give a parent band name, and the two docking bands also
// give a width and height. A tool may appear in several bands or several times in one band, as
// miSeparator does. Every non-empty sub-band in the tool table names an entry here; for example,
// the menu-bar tool mnuFile carries the sub-band mnuFile. Standard sits alone on row 0, and Common
// HTML and HTML Builders share row 1.
const std::vector<DesignedBand> kBands = {
    {"Menu Bar", "Menu Bar", BandKind::MenuBar, true, BandDock::Top, 0,
     "mnuFile,mnuEdit,mnuView,mnuInsert,mnuBuilders,mnuInsertCommonHTML,mnuTools,mnuWindow,mnuHelp"},
    {"mnuFile", "File Menu", BandKind::Popup, true, BandDock::Top, 0,
     "mnunew,mnuBlank,mnuopen,miSeparator,wizHomePageBuilder,miSeparator,mnuclose,mnucloseall,miSeparator,mnusave,mnusaveas,mnusaveall,miSeparator,mnuImport,miSeparator,mnuprintersetup,mnuPrintNow,miSeparator,mnuRecentFiles,miSeparator,mnuExit"},
    {"mnuWindow", "Windows", BandKind::Popup, true, BandDock::Top, 0,
     "mnuBlank,mnuclose,mnucloseall,miSeparator,mnucascade,mnuHorizontal,mnuTileVertical,mnuMinimise,mnuMaximise"},
    {"mnuEdit", "Edit Menu", BandKind::Popup, true, BandDock::Top, 0,
     "miSeparator,mnuUndo,mnuRedo,miSeparator,mnucut,mnucopy,munpaste,mnuAppend,miSeparator,Search Menu,miSeparator,mnuMarkers,miSeparator,mnuGoto,miSeparator,mnuselectall"},
    {"mnuSearch", "Search Menu", BandKind::Popup, true, BandDock::Top, 0,
     "mnufind,mnufindnext,mnuFindPrevious,mnureplace"},
    {"mnuSelected", "Selection", BandKind::Popup, true, BandDock::Top, 0,
     "mnuBigLetterFirst,mnuAllBLF,mnuWave,miSeparator,mnuUppercase,Lowercase,miSeparator,mnuSortAscending,mnuSortDescending,miSeparator,devIndent,devOutdent,miSeparator,mnuConvertSlashSel,miSeparator,mnuAddCRSel,mnuRemoveCR,miSeparator,mnuRemoveHTMLsel"},
    {"mnuHelp", "Help Menu", BandKind::Popup, true, BandDock::Top, 0,
     "mnuContents,mnuHTMLReferenceLibrary,mnuSearchForHelpOn,mnuHowToUseHelp,miSeparator,mnuTips,mnuBrindleWeb,miSeparator,mnuaboutTarnwick"},
    {"mnuView", "View Menu", BandKind::Popup, true, BandDock::Top, 0,
     "TARNBrowser,menuBrowsers,miSeparator,mnuCommandBar,MNUTOGGLEDOCSOPENBAR,miSeparator,drpfullSideBar,mnuFloatingToolBox,miSeparator,mnuProperties"},
    {"PopupBuilders", "HTML Builders", BandKind::Popup, true, BandDock::Top, 0,
     "wizHomePageBuilder,wizDocumentBuilder,miSeparator,wizStyleBuilder,miSeparator,wizLinkBuilder,wizURL,wizFontBuilder,wizListBuilder,wizImageBuilder,wizTableBuilder,wizFormBuilder,miSeparator,miSeparator,wizMarqueeBuilder,wizSoundBuilder,wizFrameBuilder,miSeparator,wizHorizontalRuleBuilder"},
    {"mnuInsert", "Insert Menu", BandKind::Popup, true, BandDock::Top, 0,
     "mnuTimeDate,miSeparator,mnuInsertTextFile,miSeparator,mnuEmbededDocument,mnuHypertextAnchor,mnuColourCode"},
    {"mnuTools", "Tools Menu", BandKind::Popup, true, BandDock::Top, 0,
     "miSeparator,mnuSpelling,mnuCheckTag,miSeparator,mnuURLManager,miSeparator,mnuURLChecker,mnuHTMLChecker,mnuCustomizeToolbar,mnuCustomHTML,miSeparator,menuBrowsers,miSeparator,mnuMacroScripts,mnuRunMacro,miSeparator,mnuAllDocument,mnuSelected,mnuCurrentLine,miSeparator,mnuFilenameCase,miSeparator,mnuOptions"},
    {"mnuRecentList", "Recent File List", BandKind::Popup, true, BandDock::Top, 0,
     ""},
    {"mnuImport", "Import Menu", BandKind::Popup, true, BandDock::Top, 0,
     "mnuImportTxt,mnuImportRTF"},
    {"mnuHTML", "HTML", BandKind::Popup, true, BandDock::Top, 0,
     "mnuOpenHTML,mnuCloseHTML,miSeparator,mnuRepeatLastTag,miSeparator,mnuedittag,mnuMatchTag,mnuCheckTag,miSeparator,btnBold,btnItalics,mnuCenter,mnuParagraph,mnuLineBreak,mnuHorizontalRule,mnuComment,mnuNBSP,miSeparator,moreHTML"},
    {"mnuInternetLinks", "Tarnwick Internet Links", BandKind::Popup, true, BandDock::Top, 0,
     "lnkTARNHOME,lnkUpdates,lnkTARNHOMEUK,lnkTARNNEWS,lnkHTMLHELP,lnkKB,lnkForums"},
    {"mnuCurrentLine", "Current Line", BandKind::Popup, true, BandDock::Top, 0,
     "mnuDelCurrentLine"},
    {"mnuAllDocument", "All Document", BandKind::Popup, true, BandDock::Top, 0,
     "mnuTagsLower,mnuTagsUpper,miSeparator,mnuConvertSlashAll,miSeparator,mnuAddCrAll,mnuRemoveCRAll,miSeparator,mnuRemoveHTMLAll"},
    {"mnuMarkers", "Markers", BandKind::Popup, true, BandDock::Top, 0,
     "mnuMarkLine,mnuNextMarker,mnuPreviousMarker,mnuClearMarkers"},
    {"popBrowsers", "Browsers", BandKind::Popup, true, BandDock::Top, 0,
     "btnConfigureBrowsers,miSeparator,mnuExternalBrowser"},
    {"bndTable", "Table Band", BandKind::Popup, true, BandDock::Top, 0,
     "HTML_Table,HTML_TR,HTML_TD"},
    {"MoreHTML", "More HTML", BandKind::Popup, true, BandDock::Top, 0,
     "toolTable"},
    {"Standard", "Standard", BandKind::Toolbar, true, BandDock::Top, 0,
     "mnunew,mnuBlank,mnuopen,mnusave,mnusaveall,mnuPrintNow,miSeparator,mnucut,mnucopy,munpaste,mnudelete,miSeparator,mnuUndo,mnuRedo,miSeparator,mnuRepeatLastTag,miSeparator,mnuHorizontal,mnuTileVertical,mnucascade,mnuMaximise,miSeparator,mnuFloatingToolBox,mnuTips,mnuHTMLReferenceLibrary,mnuContents"},
    {"Common HTML", "Common HTML", BandKind::Toolbar, true, BandDock::Top, 1,
     "miSeparator,btnBold,btnItalics,mnuCenter,mnuParagraph,mnuLineBreak,mnuNBSP,mnuHorizontalRule,mnuComment"},
    {"HTML Builders", "Builders", BandKind::Toolbar, true, BandDock::Top, 1,
     "wizURL,miSeparator,wizLinkBuilder,wizFontBuilder,wizListBuilder,wizImageBuilder,wizDocumentBuilder,wizTableBuilder,wizFormBuilder,miSeparator,wizMarqueeBuilder,wizSoundBuilder,wizFrameBuilder,miSeparator,wizHomePageBuilder,miSeparator,wizHorizontalRuleBuilder"},
    {"mnuCommonTools", "Common Tools", BandKind::Toolbar, true, BandDock::Top, 2,
     "drpfullSideBar,miSeparator,mnuSpelling,miSeparator,mnuSortAscending,mnuSortDescending,mnuColourCode,wizFontBuilder,miSeparator,mnuedittag,mnuMatchTag,mnuCheckTag,miSeparator,menuBrowsers"},
    {"NewDocument", "New Document", BandKind::Toolbar, false, BandDock::Top, 2,
     "mnunew,mnuBlank"},
    {"Markers", "Markers", BandKind::Toolbar, false, BandDock::Top, 2,
     "mnuMarkLine,mnuNextMarker,mnuPreviousMarker,mnuClearMarkers"},
    {"Development", "Development", BandKind::Toolbar, false, BandDock::Top, 2,
     "devASP,miSeparator,devIndent,devOutdent,miSeparator,devASPComment,devASPUnComment"},
    {"bndHTML", "HTML", BandKind::Toolbar, false, BandDock::Top, 2,
     "toolTable"},
    {"Toolbox", "Toolbox", BandKind::Docking, false, BandDock::Floating, 0, "frmToolbox", "", 3800, 5200},
    {"Tags", "Tags", BandKind::Child, true, BandDock::Top, 0, "frmFloatTags", "Toolbox"},
    {"Characters", "Characters", BandKind::Child, true, BandDock::Top, 0, "frmFloatChars", "Toolbox"},
    {"Colour", "Colour", BandKind::Child, true, BandDock::Top, 0, "frmFloatColour", "Toolbox"},
    {"Custom", "Custom", BandKind::Child, true, BandDock::Top, 0, "frmFloatCustom", "Toolbox"},
    {"SideBar", "SideBar", BandKind::Docking, false, BandDock::Left, 0, "frmSideBar", "", 3000, 6000},
    // Built afresh at every start by the colour band's owner.
    {"popColors", "Band25", BandKind::Popup, true, BandDock::Top, 0, ""},
};
// clang-format on

QString plainCaption(const QString& caption)
{
    // Removes every ampersand, doubled or not: "&New" gives "New" and "Ma&ximise" gives
    // "Maximise".
    QString text = caption;
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

// Returns the table itself; it is a namespace-scope object, so the reference stays valid for the
// life of the program.
const std::vector<DesignedTool>& designedTools()
{
    return kTools;
}

// Returns the band table in the same order in which buildDesignedLayout adds the bands.
const std::vector<DesignedBand>& designedBands()
{
    return kBands;
}

// Tools are added before bands, because each band takes its tools from the control by name.
void buildDesignedLayout(CommandBarControl& bars)
{
    {
        // Each band is built once, with all its tools.
        const CommandBarControl::Batch batch(bars);
        bars.clear();
        // Only ordinary tools advance this count, so they are numbered 1, 2, 3 in table order:
        // mnunew gets 1, mnuBlank 2 and mnuopen 3.
        int position = 0;
        // Each entry gives name, caption, shortcut and sub-band. An empty caption, as on
        // miSeparator and the spare tools, also gives an empty description.
        for (const DesignedTool& d : kTools) {
            // The table holds Latin-1 text, and fromLatin1 reads each byte as one character.
            const QString name = QString::fromLatin1(d.name);
            // The ten spare tools carry their number as identifier.
            const int id = name.startsWith(QLatin1String("Tool101")) ? name.mid(4).toInt() : ++position;
            CommandTool* tool = bars.addTool(id, name);
            const QString caption = QString::fromLatin1(d.caption);
            const QString shortcut = QString::fromLatin1(d.shortcut);
            tool->setCaption(caption);
            // The description is the caption without ampersands, so "&Save" gives "Save".
            tool->setDescription(plainCaption(caption));
            // Only tools with a shortcut get a tooltip and a shortcut here; the rest keep what
            // addTool gave them.
            if (!shortcut.isEmpty()) {
                // "&Open" with "Ctrl+O" gives the tooltip "Open (Ctrl+O)".
                tool->setToolTip(QStringLiteral("%1 (%2)").arg(plainCaption(caption), shortcut));
                tool->setShortcut(shortcut);
            }
            // Set for every tool and empty for most; mnuRecentFiles, for example, carries
            // mnuRecentList.
            tool->setSubBand(QString::fromLatin1(d.subBand));
            // The picture is found from the tool's name, not from its caption.
            tool->setPicturePath(toolIconPath(name));
        }
        // Every tool exists by now, so each name in a band's list can be looked up.
        for (const DesignedBand& d : kBands) {
            // The parent is empty except on child bands, which name Toolbox. Toolbox comes earlier
            // in the table, so it already exists when its children are added.
            CommandBand* band = bars.addBand(QString::fromLatin1(d.name), d.kind, QString::fromLatin1(d.parent));
            band->setCaption(QString::fromLatin1(d.caption));
            // Names are split on commas only, so "Search Menu" keeps its space. With
            // SkipEmptyParts, an empty list such as those of mnuRecentList and popColors inserts
            // no tool. A name listed twice, like miSeparator, is inserted each time it appears.
            for (const QString& name : QString::fromLatin1(d.tools).split(QLatin1Char(','), Qt::SkipEmptyParts))
                band->insertTool(bars.tool(name));
            // Only toolbars and docking bands take a dock and row here; for the menu bar, popups
            // and child bands, the table's dock and row go unused.
            if (d.kind == BandKind::Toolbar || d.kind == BandKind::Docking)
                band->setDock(d.dock, d.row);
            // Only Toolbox and SideBar carry sizes; an entry without a positive width or height
            // leaves the band's own size.
            if (d.width > 0)
                band->setWidth(d.width);
            if (d.height > 0)
                band->setHeight(d.height);
            // Visibility comes last, after tools and dock. NewDocument, Markers, Development,
            // bndHTML, Toolbox and SideBar start hidden.
            band->setVisible(d.visible);
        }
    }
    // The Batch was destroyed at the closing brace above, so this single recalculation sees the
    // finished set of tools and bands.
    bars.recalcLayout();
}

} // namespace tw
