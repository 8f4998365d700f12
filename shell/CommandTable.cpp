#include "shell/CommandTable.h"

namespace tw {

namespace {

enum Focus { Refocus, NoRefocus };
enum Needs { AnyState, ActiveDocument };

// The palette swatches 1 to 39, then 0: the order the dispatcher tries them.
QStringList colourDropAliases()
{
    QStringList aliases;
    for (int n = 1; n <= 39; ++n)
        aliases << QStringLiteral("TOOLBAR|COLOURDROP%1").arg(n);
    aliases << QStringLiteral("TOOLBAR|COLOURDROP0");
    return aliases;
}

QStringList recentFileAliases()
{
    QStringList aliases;
    for (int n = 1; n <= 10; ++n)
        aliases << QStringLiteral("TOOLBAR|RECENT%1").arg(n);
    return aliases;
}

std::vector<CommandGroup> buildTable()
{
    std::vector<CommandGroup> table;
    table.reserve(121);
    const auto add = [&table](int number, const char* name, Focus focus, Needs needs, QStringList aliases) {
        CommandGroup g;
        g.number = number;
        g.aliases = std::move(aliases);
        g.refocus = focus == Refocus;
        g.needsDocument = needs == ActiveDocument;
        g.name = QLatin1String(name);
        g.body = [number](const QString& command) { commandNotAvailable(number, command); };
        table.push_back(std::move(g));
    };

    // number, body, focus after the body, whether it works on the active
    // document, then every alias in the order the dispatcher tries them.
    add(1, "repeatLastTag", Refocus, ActiveDocument, {"TOOLBAR|MNUREPEATLASTTAG", "REPEATLASTTAG",
        "HTML|REPEATLASTTAG"});
    add(2, "dropColour", Refocus, ActiveDocument, colourDropAliases());
    add(3, "colourCode", Refocus, ActiveDocument, {"TOOLBAR|MNUCOLOURCODE", "COLOURCODE", "HTML|COLOURCODE",
        "TOOLBAR|MNUCOLORCODE", "COLORCODE", "HTML|COLORCODE", "TOOLBAR|DROPMORECOLORS"});
    add(4, "helpReference", NoRefocus, AnyState, {"TOOLBAR|MNUHTMLREFERENCELIBRARY", "HTMLREFERENCELIBRARY",
        "HELP|HTMLREFERENCELIBRARY"});
    add(5, "helpContents", NoRefocus, AnyState, {"TOOLBAR|MNUCONTENTS", "HELPCONTENTS", "HELP|CONTENTS"});
    add(6, "toggleMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUMARKLINE", "MARKLINE", "DOCUMENT|MARKLINE",
        "MARKERS|MARK", "MARKERS|TOGGLEMARK"});
    add(7, "clearMarkers", Refocus, ActiveDocument, {"TOOLBAR|MNUCLEARMARKERS", "CLEARMARKERS",
        "DOCUMENT|CLEARMARKERS", "MARKERS|CLEAR"});
    add(8, "nextMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUNEXTMARKER", "NEXTMARKER", "DOCUMENT|NEXTMARKER",
        "MARKERS|NEXT"});
    add(9, "previousMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUPREVIOUSMARKER", "PREVIOUSMARKER",
        "DOCUMENT|PREVIOUSMARKER", "MARKERS|PREVIOUS"});
    add(10, "closeAll", Refocus, AnyState, {"TOOLBAR|MNUCLOSEALL", "CLOSEALL", "DOCUMENT|CLOSEALL"});
    add(11, "sideBar", Refocus, AnyState, {"TOOLBAR|DRPFULLSIDEBAR", "SIDEBAR", "DOCUMENT|SIDEBAR"});
    add(12, "editTag", Refocus, ActiveDocument, {"TOOLBAR|MNUEDITTAG", "EDITTAG", "DOCUMENT|EDITTAG"});
    add(13, "matchTag", Refocus, ActiveDocument, {"TOOLBAR|MNUMATCHTAG", "MATCHTAG", "HTML|MATCHTAG",
        "DOCUMENT|MATCHTAG"});
    add(14, "bold", Refocus, ActiveDocument, {"TOOLBAR|BTNBOLD", "BOLD", "HTML|BOLD"});
    add(15, "asp", Refocus, ActiveDocument, {"TOOLBAR|DEVASP", "ASPTAG", "ASP"});
    add(16, "nbsp", Refocus, ActiveDocument, {"TOOLBAR|MNUNBSP", "NBSP", "HTML|NBSP", "INSERT|NBSP"});
    add(17, "italics", Refocus, ActiveDocument, {"TOOLBAR|BTNITALICS", "ITALICS", "HTML|ITALICS"});
    add(18, "center", Refocus, ActiveDocument, {"TOOLBAR|MNUCENTER", "CENTER", "HTML|CENTER"});
    add(19, "closeHtml", Refocus, ActiveDocument, {"TOOLBAR|MNUCLOSEHTML", "CLOSEHTML", "</", "</>"});
    add(20, "openHtml", Refocus, ActiveDocument, {"TOOLBAR|MNUOPENHTML", "OPENHTML", "<", "<>"});
    add(21, "paragraph", Refocus, ActiveDocument, {"TOOLBAR|MNUPARAGRAPH", "PARAGRAPH", "HTML|PARAGRAPH"});
    add(22, "lineBreak", Refocus, ActiveDocument, {"TOOLBAR|MNULINEBREAK", "LINEBREAK", "HTML|LINEBREAK"});
    add(23, "horizontalRule", Refocus, ActiveDocument, {"TOOLBAR|MNUHORIZONTALRULE", "HORIZONTALRULE",
        "HTML|HORIZONTALRULE", "HR", "HTML|HR"});
    add(24, "comment", Refocus, ActiveDocument, {"TOOLBAR|MNUCOMMENT", "COMMENT", "HTML|COMMENT"});
    add(25, "internalBrowser", Refocus, ActiveDocument, {"TOOLBAR|TARNBROWSER", "BROWSER", "UTILS|BROWSER"});
    // The home-page branch leaves the focus alone (skipRefocus).
    add(26, "newDocument", Refocus, AnyState, {"TOOLBAR|MNUNEW", "NEW", "DOCUMENT|NEW", "TOOLBAR|MNUNEWPULLDOWN"});
    add(27, "newBlank", Refocus, AnyState, {"TOOLBAR|MNUBLANK", "NEWBLANK", "DOCUMENT|NEWBLANK"});
    add(28, "delete", Refocus, ActiveDocument, {"TOOLBAR|MNUDELETE", "DELETE", "DOCUMENT|DELETE"});
    add(29, "indent", Refocus, ActiveDocument, {"TOOLBAR|DEVINDENT", "INDENT", "DOCUMENT|INDENT"});
    add(30, "outdent", Refocus, ActiveDocument, {"TOOLBAR|DEVOUTDENT", "OUTDENT", "DOCUMENT|OUTDENT"});
    add(31, "paste", Refocus, ActiveDocument, {"TOOLBAR|MUNPASTE", "PASTE", "DOCUMENT|PASTE"});
    add(32, "cut", Refocus, ActiveDocument, {"TOOLBAR|MNUCUT", "CUT", "DOCUMENT|CUT"});
    add(33, "copy", Refocus, ActiveDocument, {"TOOLBAR|MNUCOPY", "COPY", "DOCUMENT|COPY"});
    add(34, "redo", Refocus, ActiveDocument, {"TOOLBAR|MNUREDO", "REDO", "DOCUMENT|REDO"});
    add(35, "undo", Refocus, ActiveDocument, {"TOOLBAR|MNUUNDO", "UNDO", "DOCUMENT|UNDO"});
    add(36, "open", Refocus, AnyState, {"TOOLBAR|MNUOPEN", "OPEN", "DOCUMENT|OPEN"});
    add(37, "save", Refocus, ActiveDocument, {"TOOLBAR|MNUSAVE", "SAVE", "DOCUMENT|SAVE"});
    add(38, "saveAll", Refocus, AnyState, {"TOOLBAR|MNUSAVEALL", "SAVEALL", "DOCUMENT|SAVEALL"});
    add(39, "saveAs", Refocus, ActiveDocument, {"TOOLBAR|MNUSAVEAS", "SAVEAS", "DOCUMENT|SAVEAS"});
    add(40, "toolboxOff", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX|OFF", "TOOLBOX|OFF", "TARN|TOOLBOX|OFF"});
    add(41, "toolboxOn", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX|ON", "TOOLBOX|ON", "TARN|TOOLBOX|ON"});
    add(42, "toolbox", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX", "TOOLBOX", "TARN|TOOLBOX"});
    add(43, "about", Refocus, AnyState, {"TOOLBAR|MNUABOUTTARNWICK", "ABOUT", "TARN|ABOUT"});
    add(44, "tips", Refocus, AnyState, {"TOOLBAR|MNUTIPS", "TIPS", "TARN|TIPS"});
    add(45, "exit", NoRefocus, AnyState, {"TOOLBAR|MNUEXIT", "EXIT", "TARN|EXIT"});
    add(46, "selectAll", Refocus, ActiveDocument, {"TOOLBAR|MNUSELECTALL", "SELECTALL", "DOCUMENT|SELECTALL"});
    add(47, "cascade", Refocus, AnyState, {"TOOLBAR|MNUCASCADE", "CASCADE", "WINDOW|CASCADE"});
    add(48, "tileHorizontal", Refocus, AnyState, {"TOOLBAR|MNUHORIZONTAL", "TILEHORIZONTAL", "WINDOW|TILEHORIZONTAL"});
    add(49, "tileVertical", Refocus, AnyState, {"TOOLBAR|MNUTILEVERTICAL", "TILEVERTICAL", "WINDOW|TILEVERTICAL"});
    add(50, "maximise", Refocus, ActiveDocument, {"TOOLBAR|MNUMAXIMISE", "MAXIMISE", "WINDOW|MAXIMISE"});
    add(51, "minimise", Refocus, ActiveDocument, {"TOOLBAR|MNUMINIMISE", "MINIMISE", "WINDOW|MINIMISE"});
    add(52, "close", Refocus, ActiveDocument, {"TOOLBAR|MNUCLOSE", "CLOSE", "WINDOW|CLOSE"});
    add(53, "options", Refocus, AnyState, {"TOOLBAR|MNUOPTIONS", "OPTIONS", "TARN|OPTIONS"});
    add(54, "customHtml", Refocus, AnyState, {"TOOLBAR|MNUCUSTOMHTML", "CUSTOMTEXT", "CUSTOMHTML", "MODIFY|CUSTOM"});
    add(55, "helpHowTo", NoRefocus, AnyState, {"TOOLBAR|MNUHOWTOUSEHELP", "HOWTOUSEHELP", "HELP|HOWTOUSEHELP"});
    add(56, "helpSearch", NoRefocus, AnyState, {"TOOLBAR|MNUSEARCHFORHELPON", "HELPSEARCH", "HELP|SEARCH"});
    add(57, "webHome", NoRefocus, AnyState, {"TOOLBAR|LNKTARNHOME", "TARNHOME", "INTERNET|TARNHOME"});
    add(58, "webHomeUk", NoRefocus, AnyState, {"TOOLBAR|LNKTARNHOMEUK"});
    add(59, "webSupport", NoRefocus, AnyState, {"TOOLBAR|LNKHTMLHELP"});
    add(60, "webKnowledgeBase", NoRefocus, AnyState, {"TOOLBAR|LNKKB"});
    add(61, "webNews", NoRefocus, AnyState, {"TOOLBAR|LNKTARNNEWS"});
    add(62, "webForums", NoRefocus, AnyState, {"TOOLBAR|LNKFORUMS"});
    add(63, "webUpdates", NoRefocus, AnyState, {"TOOLBAR|LNKUPDATES"});
    add(64, "upperCase", Refocus, ActiveDocument, {"TOOLBAR|MNUUPPERCASE", "UPPERCASE", "SELECTED|UPPERCASE"});
    add(65, "lowerCase", Refocus, ActiveDocument, {"TOOLBAR|LOWERCASE", "LOWERCASE", "SELECTED|LOWERCASE"});
    add(66, "copyAppend", Refocus, ActiveDocument, {"TOOLBAR|MNUAPPEND", "COPYAPPEND", "DOCUMENT|APPEND"});
    add(67, "customizeToolbar", Refocus, AnyState, {"TOOLBAR|MNUCUSTOMIZETOOLBAR", "CUSTOMIZETOOLBAR",
        "TARN|CUSTOMIZETOOLBAR"});
    add(68, "tagsUpper", Refocus, ActiveDocument, {"TOOLBAR|MNUTAGSUPPER", "UPPERCASETAGS", "DOCUMENT|UPPERCASETAGS"});
    add(69, "tagsLower", Refocus, ActiveDocument, {"TOOLBAR|MNUTAGSLOWER", "LOWERCASETAGS", "DOCUMENT|LOWERCASETAGS"});
    add(70, "fontBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZFONTBUILDER", "FONTBUILDER", "BUILDER|FONT"});
    add(71, "styleBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZSTYLEBUILDER", "STYLEBUILDER", "BUILDER|STYLE"});
    add(72, "recentFile", Refocus, AnyState, recentFileAliases());
    add(73, "checkTag", Refocus, ActiveDocument, {"TOOLBAR|MNUCHECKTAG", "CHECKTAG", "DOCUMENT|CHECKTAG"});
    add(74, "fileNameCase", Refocus, AnyState, {"TOOLBAR|MNUFILENAMECASE", "FILENAMECASE", "TOOL|FILENAMECASE"});
    add(75, "toggleDocsBar", Refocus, AnyState, {"TOOLBAR|MNUTOGGLEDOCSOPENBAR", "TOGGLEDOCSOPENBAR",
        "TOGGLE|DOCSOPEN", "VIEW|DOCSOPEN"});
    add(76, "docsBarOn", Refocus, AnyState, {"DOCSOPENBAR|ON", "ON|DOCSOPEN", "DOCSOPENON", "VIEW|DOCSOPEN|ON",
        "DOCSOPEN|ON"});
    add(77, "docsBarOff", Refocus, AnyState, {"DOCSOPENBAR|OFF", "OFF|DOCSOPEN", "DOCSOPENOFF", "VIEW|DOCSOPEN|OFF",
        "DOCSOPEN|OFF"});
    add(78, "commandBar", Refocus, AnyState, {"TOOLBAR|MNUCOMMANDBAR", "COMMANDBAR", "VIEW|COMMANDBAR"});
    add(79, "find", NoRefocus, ActiveDocument, {"TOOLBAR|MNUFIND", "FIND", "DOCUMENT|FIND"});
    add(80, "replace", NoRefocus, ActiveDocument, {"TOOLBAR|MNUREPLACE", "REPLACE", "DOCUMENT|REPLACE"});
    add(81, "findNext", Refocus, ActiveDocument, {"TOOLBAR|MNUFINDNEXT", "FINDNEXT", "DOCUMENT|FINDNEXT"});
    add(82, "findPrevious", Refocus, ActiveDocument, {"TOOLBAR|MNUFINDPREVIOUS", "FINDPREVIOUS",
        "DOCUMENT|FINDPREVIOUS"});
    add(83, "deleteLine", Refocus, ActiveDocument, {"TOOLBAR|MNUDELCURRENTLINE", "DELETECURRENTLINE",
        "CURRENTLINE|DELETE"});
    add(84, "sortAscending", Refocus, ActiveDocument, {"TOOLBAR|MNUSORTASCENDING", "SORT|ASCENDING", "SORTASCENDING"});
    add(85, "sortDescending", Refocus, ActiveDocument, {"TOOLBAR|MNUSORTDESCENDING", "SORT|DESCENDING",
        "SORTDESCENDING"});
    add(86, "timeDate", Refocus, ActiveDocument, {"TOOLBAR|MNUTIMEDATE", "INSERT|TIMEDATE", "TIMEDATE"});
    add(87, "listBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZLISTBUILDER", "LISTBUILDER", "BUILDER|LIST"});
    add(88, "gotoLine", Refocus, ActiveDocument, {"TOOLBAR|MNUGOTO", "TOOLBAR|MNUGOTOLINE", "GOTO", "DOCUMENT|GOTO"});
    add(89, "urlBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZURL", "URLBUILDER", "BUILDER|URL"});
    add(90, "linkBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZLINKBUILDER", "LINKBUILDER", "BUILDER|LINK"});
    add(91, "anchor", Refocus, ActiveDocument, {"TOOLBAR|MNUHYPERTEXTANCHOR", "HYPERTEXTANCHOR",
        "INSERT|HYPERTEXTANCHOR"});
    add(92, "urlManager", Refocus, ActiveDocument, {"TOOLBAR|MNUURLMANAGER", "URLMANAGER", "TOOL|URLMANAGER"});
    add(93, "print", Refocus, AnyState, {"TOOLBAR|MNUPRINT", "PRINT", "DOCUMENT|PRINT", "TOOLBAR|MNUPRINTNOW",
        "PRINTNOW"});
    add(94, "imageBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZIMAGEBUILDER", "IMAGEBUILDER", "BUILDER|IMAGE"});
    add(95, "tableBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZTABLEBUILDER", "TABLEBUILDER", "BUILDER|TABLE"});
    add(96, "hrBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZHORIZONTALRULEBUILDER", "HORIZONTALRULEBUILDER",
        "HRBUILDER", "BUILDER|HR", "BUILDER|HORIZONTALRULE"});
    add(97, "marqueeBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZMARQUEEBUILDER", "MARQUEEBUILDER",
        "BUILDER|MARQUEE"});
    add(98, "soundBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZSOUNDBUILDER", "MARQUEESOUND", "BUILDER|SOUND",
        "MARQUEEMUSIC", "BUILDER|MUSIC"});
    add(99, "printerSetup", Refocus, AnyState, {"TOOLBAR|MNUPRINTERSETUP", "PRINTER|SETUP", "PRINT|SETUP",
        "PRINTSETUP"});
    add(100, "docBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZDOCUMENTBUILDER", "DOCUMENTBUILDER", "DOCBUILDER",
        "BUILDER|DOCUMENT", "BUILDER|DOC"});
    add(101, "homeBuilder", Refocus, AnyState, {"TOOLBAR|WIZHOMEPAGEBUILDER", "HOMEBUILDER", "HOMEPAGEBUILDER",
        "BUILDER|HOMEPAGEBUILDER", "BUILDER|HOME"});
    add(102, "formBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZFORMBUILDER", "FORMBUILDER", "FORM",
        "BUILDER|FORMBUILDER", "BUILDER|FORM"});
    add(103, "frameBuilder", Refocus, AnyState, {"TOOLBAR|WIZFRAMEBUILDER", "FRAMEBUILDER", "FRAME",
        "BUILDER|FRAMEBUILDER", "BUILDER|FRAME"});
    add(104, "convertSlashAll", Refocus, ActiveDocument, {"TOOLBAR|MNUCONVERTSLASHALL", "CONVERTSLASHALL"});
    add(105, "convertSlashSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUCONVERTSLASHSEL", "CONVERTSLASHSEL"});
    add(106, "removeHtmlSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVEHTMLSEL", "REMOVEHTML|SELECTED",
        "REMOVEHTMLSELECTED", "REMOVESELECTEDHTML"});
    add(107, "removeHtmlAll", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVEHTMLALL", "REMOVEHTML|ALL", "REMOVEHTMLALL",
        "REMOVEALLHTML"});
    add(108, "removeCrAll", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVECRALL", "REMOVECRALL",
        "REMOVECHARACTERRETURNSALL", "REMOVECHARACTERRETURNS|ALL"});
    add(109, "removeCrSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVECR", "REMOVECR", "REMOVECRSELECTED",
        "REMOVECHARACTERRETURNSSELECTED", "REMOVECHARACTERRETURNS|SELECTED"});
    add(110, "addCrAll", Refocus, ActiveDocument, {"TOOLBAR|MNUADDCRALL", "ADDCRALL", "ADDCHARACTERRETURNSALL",
        "ADDCHARACTERRETURNS|ALL"});
    add(111, "addCrSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUADDCRSEL", "ADDCRSEL", "ADDCRSELECTED",
        "ADDCHARACTERRETURNSSELECTED", "ADDCHARACTERRETURNS|SELECTED"});
    // Refocus only when the browser was not started (skipRefocus otherwise).
    add(112, "externalBrowser", Refocus, ActiveDocument, {"TOOLBAR|MENUBROWSERS", "TOOLBAR|MNUEXTERNALBROWSER",
        "EXTERNALBROWSER", "DEFAULTBROWSER"});
    add(113, "configureBrowsers", Refocus, AnyState, {"TOOLBAR|BTNCONFIGUREBROWSERS", "CONFIGUREBROWSERS"});
    add(114, "importRtf", Refocus, AnyState, {"TOOLBAR|MNUIMPORTRTF", "IMPORT|RTF", "IMPORT|RICHTEXT", "RTF",
        "RICHTEXT"});
    add(115, "importText", Refocus, AnyState, {"TOOLBAR|MNUIMPORTTXT", "IMPORT|TEXT", "TXT", "TEXT",
        "TOOLBAR|MNUINSERTTEXTFILE", "INSERTTEXTFILE"});
    add(116, "toolTable", Refocus, ActiveDocument, {"TOOLBAR|TOOLTABLE"});
    add(117, "table", Refocus, ActiveDocument, {"TOOLBAR|HTML_TABLE", "<TABLE>", "HTML|TABLE"});
    add(118, "tableRow", Refocus, ActiveDocument, {"TOOLBAR|HTML_TR", "<TR>", "HTML|TR"});
    add(119, "tableCell", Refocus, ActiveDocument, {"TOOLBAR|HTML_TD", "<TD>", "HTML|TD"});
    add(120, "menuHeading", Refocus, AnyState, {"TOOLBAR|MNUFILE", "TOOLBAR|MNUEDIT", "TOOLBAR|MNUHELP",
        "TOOLBAR|MNUTOOLS", "TOOLBAR|MNUHTML", "TOOLBAR|MNUBUILDERS", "TOOLBAR|MNUVIEW", "TOOLBAR|MNUINSERT",
        "TOOLBAR|MNUWINDOW", "TOOLBAR|MNUIMPORT", "TOOLBAR|MOREHTML"});
    add(121, "runMacro", NoRefocus, AnyState, {"TOOLBAR|MNURUNMACRO", "RUNMACRO", "MACRO|RUN"});
    return table;
}

QList<int>& unavailableLog()
{
    static QList<int> log;
    return log;
}

} // namespace

std::vector<CommandGroup> commandTable()
{
    static const std::vector<CommandGroup> table = buildTable();
    return table;
}

void commandNotAvailable(int group, const QString& command)
{
    unavailableLog().append(group);
    if (const auto& status = commandNotAvailableStatus())
        status(QStringLiteral("Command not available yet: %1").arg(command));
}

QList<int> unavailableCommands()
{
    return unavailableLog();
}

void clearUnavailableCommands()
{
    unavailableLog().clear();
}

std::function<void(const QString&)>& commandNotAvailableStatus()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

int commandNumberAt(const QString& command, int position)
{
    const QString digits = command.mid(position - 1, 2);
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int colourDropNumber(const QString& command)
{
    return commandNumberAt(command, 19);
}

int recentFileNumber(const QString& command)
{
    return commandNumberAt(command, 15);
}

} // namespace tw
