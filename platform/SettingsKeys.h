#pragma once
// Every application, section and key name of the settings store, spelled
// once. INI keys are case-sensitive, so nothing else spells them.
#include <QLatin1StringView>
#include <QString>

namespace tw::keys {

using K = QLatin1StringView;

// Application names
inline constexpr K appMain{"TARN2002"};
inline constexpr K appHelp{"TARNHELP"};
inline constexpr K appTable{"TARN2001"};

// Sections
inline constexpr K secSettings{"Settings"};
inline constexpr K secOptions{"Options"};
inline constexpr K secFolders{"Folders"};
inline constexpr K secColors{"Colors"};
inline constexpr K secCustomColours{"Custom Colours"};
inline constexpr K secRecentFiles{"Recent Files"};
inline constexpr K secProgInfo{"ProgInfo"};
inline constexpr K secBrowserSettings{"BrowserSettings"};

// "Settings"
inline constexpr K mainWidth{"MainWidth"};
inline constexpr K mainHeight{"MainHeight"};
inline constexpr K mainLeft{"MainLeft"};
inline constexpr K mainTop{"MainTop"};
inline constexpr K windowPosition{"WindowPosition"};
inline constexpr K filter{"Filter"};
inline constexpr K toolbarVersion{"Toolbar Version"};
inline constexpr K showOpenFileBar{"ShowOpenFileBar"};
inline constexpr K includeHeightAndWidth{"IncludeHeightandWidth"};
inline constexpr K showLineNumbers{"ShowLineNumbers"};
inline constexpr K undoGroup{"Undo Group"};

// "Options"
inline constexpr K showTips{"Show Tips at Startup"};
inline constexpr K autoSuggest{"Auto Sugest"};
inline constexpr K showToolboxAtStartup{"Show Toolbox At Startup"};
inline constexpr K showSideBarAtStartup{"Show Side Bar At Startup"};
inline constexpr K colourText{"Editor Colours TEXT"};
inline constexpr K colourTag{"Editor Colours TAG"};
inline constexpr K colourCode{"Editor Colours Code"};
inline constexpr K colourLink{"Editor Colours LINK"};
inline constexpr K colourValue{"Editor Colours VALUE"};
inline constexpr K colourComment{"Editor Colours COMMENT"};
inline constexpr K colourBookmark{"Editor Colours BOOKMARK"};
inline constexpr K wordWrapOn{"Word Wrap On"};
inline constexpr K autoCloseTags{"Auto Close Tags"};
inline constexpr K autoCheckTags{"Auto Check Tags"};
inline constexpr K convertMode{"Convert Mode"};
inline constexpr K convertSlash{"Convert Slash"};
inline constexpr K addFile{"Add File"};
inline constexpr K showDescription{"Show Description"};
inline constexpr K closeToolbox{"Close Toolbox"};

// "Custom Colours": "C1" to "C10", swatch 0 to "C1"
inline QString customColourKey(int swatch) { return QStringLiteral("C%1").arg(swatch + 1); }
// "Colors": the colour picker's ten user colours, "0" to "9".
inline QString userColourKey(int swatch) { return QString::number(swatch); }

// "Folders"
inline constexpr K htmlFolder{"HTMLFolder"};
inline constexpr K picFolder{"PICFolder"};

// "ProgInfo"
inline constexpr K version{"Version"};
inline constexpr K runTimes{"Run Times"};

// "BrowserSettings"
inline constexpr K askSave{"AskSave"};

// TARN2001 (table builder), section "Table"
inline constexpr K secTable{"Table"};
inline constexpr K tableRows{"Rows"};
inline constexpr K tableColumns{"Columns"};
inline constexpr K tableBorderWidth{"Border Width"};
inline constexpr K tableBgColour{"BgColour"};

// "Recent Files": n from 1 to 30, in decimal
inline QString recentFileKey(int n) { return QStringLiteral("FILERecent%1").arg(n); }
inline QString recentPathKey(int n) { return QStringLiteral("PATHRecent%1").arg(n); }
inline QString recentDateKey(int n) { return QStringLiteral("DATERecent%1").arg(n); }

// Help viewer placement, application "TARNHELP": section "HelpSettings" with
// the keys MainLeft, MainTop, MainWidth, MainHeight and WindowPosition above.
inline constexpr K secHelpSettings{"HelpSettings"};

// "Web Links": the product's and the maker's web addresses (about box links,
// generated pages); not known, so empty unless the user sets them.
inline constexpr K secWebLinks{"Web Links"};
inline constexpr K productSite{"Product Site"};
inline constexpr K makerSite1{"Maker Site 1"};
inline constexpr K makerSite2{"Maker Site 2"};

} // namespace tw::keys
