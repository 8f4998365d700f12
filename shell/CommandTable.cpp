/*
 * Builds the program's command table: one CommandGroup per command, in the order the dispatcher
 * tries them. Each group carries its aliases, its refocus and needs-document flags, a short name
 * and a placeholder body. Each placeholder calls commandNotAvailable, which logs the group and,
 * when a status hook is set, reports the command as received. commandTable builds the table once
 * and returns a copy on each call, so replacing a body in one copy leaves the stored table alone.
 * The number helpers read a swatch or recent-file number from a fixed position in those alias
 * families.
 */
#include "shell/CommandTable.h"

namespace tw {

namespace {

// Named flags for add, so each row reads Refocus or NoRefocus and AnyState or ActiveDocument
// instead of two bare bools.
enum Focus { Refocus, NoRefocus };
enum Needs { AnyState, ActiveDocument };

// The palette swatches 1 to 39, then 0: the order the dispatcher tries them.
QStringList colourDropAliases()
{
    QStringList aliases;
    // Forty aliases in all: COLOURDROP1 to COLOURDROP39, then COLOURDROP0 last. Every one runs the
    // same body, which tells the swatches apart through colourDropNumber.
    for (int n = 1; n <= 39; ++n)
        aliases << QStringLiteral("TOOLBAR|COLOURDROP%1").arg(n);
    aliases << QStringLiteral("TOOLBAR|COLOURDROP0");
    return aliases;
}

QStringList recentFileAliases()
{
    // Ten aliases, TOOLBAR|RECENT1 to TOOLBAR|RECENT10, all in one group; recentFileNumber reads
    // which entry was chosen.
    QStringList aliases;
    for (int n = 1; n <= 10; ++n)
        aliases << QStringLiteral("TOOLBAR|RECENT%1").arg(n);
    return aliases;
}

std::vector<CommandGroup> buildTable()
{
    std::vector<CommandGroup> table;
    // Capacity only: the rows are exactly what the add calls below push.
    table.reserve(121);
    // add builds one row and appends it, so the order of the calls is the order of the table. The
    // number comes from commandNumber for the Cmd, and the aliases are moved in as written,
    // already upper case.
    const auto add = [&table](Cmd command, const char* name, Focus focus, Needs needs, QStringList aliases) {
        CommandGroup g;
        g.number = commandNumber(command);
        g.aliases = std::move(aliases);
        g.refocus = focus == Refocus;
        g.needsDocument = needs == ActiveDocument;
        g.name = QLatin1String(name);
        // The placeholder captures its Cmd by value and passes on the command as received, so the
        // log records the group and the status message names the alias that was used. wired stays
        // 0 in every row built here.
        g.body = [command](const QString& received) { commandNotAvailable(command, received); };
        table.push_back(std::move(g));
    };

    // group, body, focus after the body, whether it works on the active
    // document, then every alias in the order the dispatcher tries them.
    add(Cmd::RepeatLastTag, "repeatLastTag", Refocus, ActiveDocument, {"TOOLBAR|MNUREPEATLASTTAG", "REPEATLASTTAG",
        "HTML|REPEATLASTTAG"});
    // One group for all forty swatch aliases. The body gets the alias as received, for example
    // TOOLBAR|COLOURDROP12, and colourDropNumber turns it into 12.
    add(Cmd::DropColour, "dropColour", Refocus, ActiveDocument, colourDropAliases());
    // Both spellings, COLOUR and COLOR, reach the same group, and so does the more-colours
    // drop-down.
    add(Cmd::ColourCode, "colourCode", Refocus, ActiveDocument, {"TOOLBAR|MNUCOLOURCODE", "COLOURCODE",
        "HTML|COLOURCODE", "TOOLBAR|MNUCOLORCODE", "COLORCODE", "HTML|COLORCODE", "TOOLBAR|DROPMORECOLORS"});
    // The help rows are NoRefocus and AnyState: no return of the focus to the editor, and no
    // document needed.
    add(Cmd::HelpReference, "helpReference", NoRefocus, AnyState, {"TOOLBAR|MNUHTMLREFERENCELIBRARY",
        "HTMLREFERENCELIBRARY", "HELP|HTMLREFERENCELIBRARY"});
    add(Cmd::HelpContents, "helpContents", NoRefocus, AnyState, {"TOOLBAR|MNUCONTENTS", "HELPCONTENTS",
        "HELP|CONTENTS"});
    add(Cmd::ToggleMarker, "toggleMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUMARKLINE", "MARKLINE",
        "DOCUMENT|MARKLINE", "MARKERS|MARK", "MARKERS|TOGGLEMARK"});
    add(Cmd::ClearMarkers, "clearMarkers", Refocus, ActiveDocument, {"TOOLBAR|MNUCLEARMARKERS", "CLEARMARKERS",
        "DOCUMENT|CLEARMARKERS", "MARKERS|CLEAR"});
    add(Cmd::NextMarker, "nextMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUNEXTMARKER", "NEXTMARKER",
        "DOCUMENT|NEXTMARKER", "MARKERS|NEXT"});
    add(Cmd::PreviousMarker, "previousMarker", Refocus, ActiveDocument, {"TOOLBAR|MNUPREVIOUSMARKER", "PREVIOUSMARKER",
        "DOCUMENT|PREVIOUSMARKER", "MARKERS|PREVIOUS"});
    add(Cmd::CloseAll, "closeAll", Refocus, AnyState, {"TOOLBAR|MNUCLOSEALL", "CLOSEALL", "DOCUMENT|CLOSEALL"});
    // Groups flagged AnyState, such as this one, do not need an open document; those flagged
    // ActiveDocument act on the active one.
    add(Cmd::SideBar, "sideBar", Refocus, AnyState, {"TOOLBAR|DRPFULLSIDEBAR", "SIDEBAR", "DOCUMENT|SIDEBAR"});
    add(Cmd::EditTag, "editTag", Refocus, ActiveDocument, {"TOOLBAR|MNUEDITTAG", "EDITTAG", "DOCUMENT|EDITTAG"});
    add(Cmd::MatchTag, "matchTag", Refocus, ActiveDocument, {"TOOLBAR|MNUMATCHTAG", "MATCHTAG", "HTML|MATCHTAG",
        "DOCUMENT|MATCHTAG"});
    add(Cmd::Bold, "bold", Refocus, ActiveDocument, {"TOOLBAR|BTNBOLD", "BOLD", "HTML|BOLD"});
    add(Cmd::Asp, "asp", Refocus, ActiveDocument, {"TOOLBAR|DEVASP", "ASPTAG", "ASP"});
    add(Cmd::Nbsp, "nbsp", Refocus, ActiveDocument, {"TOOLBAR|MNUNBSP", "NBSP", "HTML|NBSP", "INSERT|NBSP"});
    add(Cmd::Italics, "italics", Refocus, ActiveDocument, {"TOOLBAR|BTNITALICS", "ITALICS", "HTML|ITALICS"});
    add(Cmd::Center, "center", Refocus, ActiveDocument, {"TOOLBAR|MNUCENTER", "CENTER", "HTML|CENTER"});
    // Besides names, the bare tag marks are aliases: typing </ or </> runs closeHtml, and < or <>
    // runs openHtml.
    add(Cmd::CloseHtml, "closeHtml", Refocus, ActiveDocument, {"TOOLBAR|MNUCLOSEHTML", "CLOSEHTML", "</", "</>"});
    add(Cmd::OpenHtml, "openHtml", Refocus, ActiveDocument, {"TOOLBAR|MNUOPENHTML", "OPENHTML", "<", "<>"});
    add(Cmd::Paragraph, "paragraph", Refocus, ActiveDocument, {"TOOLBAR|MNUPARAGRAPH", "PARAGRAPH", "HTML|PARAGRAPH"});
    add(Cmd::LineBreak, "lineBreak", Refocus, ActiveDocument, {"TOOLBAR|MNULINEBREAK", "LINEBREAK", "HTML|LINEBREAK"});
    add(Cmd::HorizontalRule, "horizontalRule", Refocus, ActiveDocument, {"TOOLBAR|MNUHORIZONTALRULE", "HORIZONTALRULE",
        "HTML|HORIZONTALRULE", "HR", "HTML|HR"});
    add(Cmd::Comment, "comment", Refocus, ActiveDocument, {"TOOLBAR|MNUCOMMENT", "COMMENT", "HTML|COMMENT"});
    add(Cmd::InternalBrowser, "internalBrowser", Refocus, ActiveDocument, {"TOOLBAR|TARNBROWSER", "BROWSER",
        "UTILS|BROWSER"});
    // The home-page branch leaves the focus alone (skipRefocus).
    add(Cmd::NewDocument, "newDocument", Refocus, AnyState, {"TOOLBAR|MNUNEW", "NEW", "DOCUMENT|NEW",
        "TOOLBAR|MNUNEWPULLDOWN"});
    add(Cmd::NewBlank, "newBlank", Refocus, AnyState, {"TOOLBAR|MNUBLANK", "NEWBLANK", "DOCUMENT|NEWBLANK"});
    add(Cmd::Delete, "delete", Refocus, ActiveDocument, {"TOOLBAR|MNUDELETE", "DELETE", "DOCUMENT|DELETE"});
    add(Cmd::Indent, "indent", Refocus, ActiveDocument, {"TOOLBAR|DEVINDENT", "INDENT", "DOCUMENT|INDENT"});
    add(Cmd::Outdent, "outdent", Refocus, ActiveDocument, {"TOOLBAR|DEVOUTDENT", "OUTDENT", "DOCUMENT|OUTDENT"});
    add(Cmd::Paste, "paste", Refocus, ActiveDocument, {"TOOLBAR|MUNPASTE", "PASTE", "DOCUMENT|PASTE"});
    add(Cmd::Cut, "cut", Refocus, ActiveDocument, {"TOOLBAR|MNUCUT", "CUT", "DOCUMENT|CUT"});
    add(Cmd::Copy, "copy", Refocus, ActiveDocument, {"TOOLBAR|MNUCOPY", "COPY", "DOCUMENT|COPY"});
    add(Cmd::Redo, "redo", Refocus, ActiveDocument, {"TOOLBAR|MNUREDO", "REDO", "DOCUMENT|REDO"});
    add(Cmd::Undo, "undo", Refocus, ActiveDocument, {"TOOLBAR|MNUUNDO", "UNDO", "DOCUMENT|UNDO"});
    add(Cmd::Open, "open", Refocus, AnyState, {"TOOLBAR|MNUOPEN", "OPEN", "DOCUMENT|OPEN"});
    add(Cmd::Save, "save", Refocus, ActiveDocument, {"TOOLBAR|MNUSAVE", "SAVE", "DOCUMENT|SAVE"});
    add(Cmd::SaveAll, "saveAll", Refocus, AnyState, {"TOOLBAR|MNUSAVEALL", "SAVEALL", "DOCUMENT|SAVEALL"});
    add(Cmd::SaveAs, "saveAs", Refocus, ActiveDocument, {"TOOLBAR|MNUSAVEAS", "SAVEAS", "DOCUMENT|SAVEAS"});
    // OFF, ON and the plain toggle are three separate whole aliases in three groups, so
    // TOOLBOX|OFF does not run the toggle's body. All three leave the focus alone.
    add(Cmd::ToolboxOff, "toolboxOff", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX|OFF", "TOOLBOX|OFF",
        "TARN|TOOLBOX|OFF"});
    add(Cmd::ToolboxOn, "toolboxOn", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX|ON", "TOOLBOX|ON",
        "TARN|TOOLBOX|ON"});
    add(Cmd::Toolbox, "toolbox", NoRefocus, AnyState, {"TOOLBAR|MNUFLOATINGTOOLBOX", "TOOLBOX", "TARN|TOOLBOX"});
    add(Cmd::About, "about", Refocus, AnyState, {"TOOLBAR|MNUABOUTTARNWICK", "ABOUT", "TARN|ABOUT"});
    add(Cmd::Tips, "tips", Refocus, AnyState, {"TOOLBAR|MNUTIPS", "TIPS", "TARN|TIPS"});
    add(Cmd::Exit, "exit", NoRefocus, AnyState, {"TOOLBAR|MNUEXIT", "EXIT", "TARN|EXIT"});
    add(Cmd::SelectAll, "selectAll", Refocus, ActiveDocument, {"TOOLBAR|MNUSELECTALL", "SELECTALL",
        "DOCUMENT|SELECTALL"});
    add(Cmd::Cascade, "cascade", Refocus, AnyState, {"TOOLBAR|MNUCASCADE", "CASCADE", "WINDOW|CASCADE"});
    add(Cmd::TileHorizontal, "tileHorizontal", Refocus, AnyState, {"TOOLBAR|MNUHORIZONTAL", "TILEHORIZONTAL",
        "WINDOW|TILEHORIZONTAL"});
    add(Cmd::TileVertical, "tileVertical", Refocus, AnyState, {"TOOLBAR|MNUTILEVERTICAL", "TILEVERTICAL",
        "WINDOW|TILEVERTICAL"});
    add(Cmd::Maximise, "maximise", Refocus, ActiveDocument, {"TOOLBAR|MNUMAXIMISE", "MAXIMISE", "WINDOW|MAXIMISE"});
    add(Cmd::Minimise, "minimise", Refocus, ActiveDocument, {"TOOLBAR|MNUMINIMISE", "MINIMISE", "WINDOW|MINIMISE"});
    add(Cmd::Close, "close", Refocus, ActiveDocument, {"TOOLBAR|MNUCLOSE", "CLOSE", "WINDOW|CLOSE"});
    add(Cmd::Options, "options", Refocus, AnyState, {"TOOLBAR|MNUOPTIONS", "OPTIONS", "TARN|OPTIONS"});
    add(Cmd::CustomHtml, "customHtml", Refocus, AnyState, {"TOOLBAR|MNUCUSTOMHTML", "CUSTOMTEXT", "CUSTOMHTML",
        "MODIFY|CUSTOM"});
    add(Cmd::HelpHowTo, "helpHowTo", NoRefocus, AnyState, {"TOOLBAR|MNUHOWTOUSEHELP", "HOWTOUSEHELP",
        "HELP|HOWTOUSEHELP"});
    add(Cmd::HelpSearch, "helpSearch", NoRefocus, AnyState, {"TOOLBAR|MNUSEARCHFORHELPON", "HELPSEARCH",
        "HELP|SEARCH"});
    // The web-link rows have no alias besides their toolbar one, and none of them returns the
    // focus.
    add(Cmd::WebHome, "webHome", NoRefocus, AnyState, {"TOOLBAR|LNKTARNHOME", "TARNHOME", "INTERNET|TARNHOME"});
    add(Cmd::WebHomeUk, "webHomeUk", NoRefocus, AnyState, {"TOOLBAR|LNKTARNHOMEUK"});
    add(Cmd::WebSupport, "webSupport", NoRefocus, AnyState, {"TOOLBAR|LNKHTMLHELP"});
    add(Cmd::WebKnowledgeBase, "webKnowledgeBase", NoRefocus, AnyState, {"TOOLBAR|LNKKB"});
    add(Cmd::WebNews, "webNews", NoRefocus, AnyState, {"TOOLBAR|LNKTARNNEWS"});
    add(Cmd::WebForums, "webForums", NoRefocus, AnyState, {"TOOLBAR|LNKFORUMS"});
    add(Cmd::WebUpdates, "webUpdates", NoRefocus, AnyState, {"TOOLBAR|LNKUPDATES"});
    add(Cmd::UpperCase, "upperCase", Refocus, ActiveDocument, {"TOOLBAR|MNUUPPERCASE", "UPPERCASE",
        "SELECTED|UPPERCASE"});
    add(Cmd::LowerCase, "lowerCase", Refocus, ActiveDocument, {"TOOLBAR|LOWERCASE", "LOWERCASE", "SELECTED|LOWERCASE"});
    add(Cmd::CopyAppend, "copyAppend", Refocus, ActiveDocument, {"TOOLBAR|MNUAPPEND", "COPYAPPEND", "DOCUMENT|APPEND"});
    add(Cmd::CustomizeToolbar, "customizeToolbar", Refocus, AnyState, {"TOOLBAR|MNUCUSTOMIZETOOLBAR",
        "CUSTOMIZETOOLBAR", "TARN|CUSTOMIZETOOLBAR"});
    add(Cmd::TagsUpper, "tagsUpper", Refocus, ActiveDocument, {"TOOLBAR|MNUTAGSUPPER", "UPPERCASETAGS",
        "DOCUMENT|UPPERCASETAGS"});
    add(Cmd::TagsLower, "tagsLower", Refocus, ActiveDocument, {"TOOLBAR|MNUTAGSLOWER", "LOWERCASETAGS",
        "DOCUMENT|LOWERCASETAGS"});
    add(Cmd::FontBuilder, "fontBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZFONTBUILDER", "FONTBUILDER",
        "BUILDER|FONT"});
    add(Cmd::StyleBuilder, "styleBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZSTYLEBUILDER", "STYLEBUILDER",
        "BUILDER|STYLE"});
    // The recent-file entries can be opened with no document open (AnyState).
    add(Cmd::RecentFile, "recentFile", Refocus, AnyState, recentFileAliases());
    add(Cmd::CheckTag, "checkTag", Refocus, ActiveDocument, {"TOOLBAR|MNUCHECKTAG", "CHECKTAG", "DOCUMENT|CHECKTAG"});
    add(Cmd::FileNameCase, "fileNameCase", Refocus, AnyState, {"TOOLBAR|MNUFILENAMECASE", "FILENAMECASE",
        "TOOL|FILENAMECASE"});
    add(Cmd::ToggleDocsBar, "toggleDocsBar", Refocus, AnyState, {"TOOLBAR|MNUTOGGLEDOCSOPENBAR", "TOGGLEDOCSOPENBAR",
        "TOGGLE|DOCSOPEN", "VIEW|DOCSOPEN"});
    // Explicit ON and OFF groups for the documents-open bar, apart from the toggle group above.
    add(Cmd::DocsBarOn, "docsBarOn", Refocus, AnyState, {"DOCSOPENBAR|ON", "ON|DOCSOPEN", "DOCSOPENON",
        "VIEW|DOCSOPEN|ON", "DOCSOPEN|ON"});
    add(Cmd::DocsBarOff, "docsBarOff", Refocus, AnyState, {"DOCSOPENBAR|OFF", "OFF|DOCSOPEN", "DOCSOPENOFF",
        "VIEW|DOCSOPEN|OFF", "DOCSOPEN|OFF"});
    add(Cmd::CommandBar, "commandBar", Refocus, AnyState, {"TOOLBAR|MNUCOMMANDBAR", "COMMANDBAR", "VIEW|COMMANDBAR"});
    // Find and Replace are NoRefocus, while FindNext and FindPrevious refocus; all four need a
    // document.
    add(Cmd::Find, "find", NoRefocus, ActiveDocument, {"TOOLBAR|MNUFIND", "FIND", "DOCUMENT|FIND"});
    add(Cmd::Replace, "replace", NoRefocus, ActiveDocument, {"TOOLBAR|MNUREPLACE", "REPLACE", "DOCUMENT|REPLACE"});
    add(Cmd::FindNext, "findNext", Refocus, ActiveDocument, {"TOOLBAR|MNUFINDNEXT", "FINDNEXT", "DOCUMENT|FINDNEXT"});
    add(Cmd::FindPrevious, "findPrevious", Refocus, ActiveDocument, {"TOOLBAR|MNUFINDPREVIOUS", "FINDPREVIOUS",
        "DOCUMENT|FINDPREVIOUS"});
    add(Cmd::DeleteLine, "deleteLine", Refocus, ActiveDocument, {"TOOLBAR|MNUDELCURRENTLINE", "DELETECURRENTLINE",
        "CURRENTLINE|DELETE"});
    add(Cmd::SortAscending, "sortAscending", Refocus, ActiveDocument, {"TOOLBAR|MNUSORTASCENDING", "SORT|ASCENDING",
        "SORTASCENDING"});
    add(Cmd::SortDescending, "sortDescending", Refocus, ActiveDocument, {"TOOLBAR|MNUSORTDESCENDING", "SORT|DESCENDING",
        "SORTDESCENDING"});
    add(Cmd::TimeDate, "timeDate", Refocus, ActiveDocument, {"TOOLBAR|MNUTIMEDATE", "INSERT|TIMEDATE", "TIMEDATE"});
    add(Cmd::ListBuilder, "listBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZLISTBUILDER", "LISTBUILDER",
        "BUILDER|LIST"});
    // Two toolbar aliases, MNUGOTO and MNUGOTOLINE, share the goto body.
    add(Cmd::GotoLine, "gotoLine", Refocus, ActiveDocument, {"TOOLBAR|MNUGOTO", "TOOLBAR|MNUGOTOLINE", "GOTO",
        "DOCUMENT|GOTO"});
    add(Cmd::UrlBuilder, "urlBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZURL", "URLBUILDER", "BUILDER|URL"});
    add(Cmd::LinkBuilder, "linkBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZLINKBUILDER", "LINKBUILDER",
        "BUILDER|LINK"});
    add(Cmd::Anchor, "anchor", Refocus, ActiveDocument, {"TOOLBAR|MNUHYPERTEXTANCHOR", "HYPERTEXTANCHOR",
        "INSERT|HYPERTEXTANCHOR"});
    add(Cmd::UrlManager, "urlManager", Refocus, ActiveDocument, {"TOOLBAR|MNUURLMANAGER", "URLMANAGER",
        "TOOL|URLMANAGER"});
    // Print works with no document (AnyState) and also takes the PRINTNOW aliases; the body
    // receives which alias was used.
    add(Cmd::Print, "print", Refocus, AnyState, {"TOOLBAR|MNUPRINT", "PRINT", "DOCUMENT|PRINT", "TOOLBAR|MNUPRINTNOW",
        "PRINTNOW"});
    add(Cmd::ImageBuilder, "imageBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZIMAGEBUILDER", "IMAGEBUILDER",
        "BUILDER|IMAGE"});
    add(Cmd::TableBuilder, "tableBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZTABLEBUILDER", "TABLEBUILDER",
        "BUILDER|TABLE"});
    add(Cmd::HrBuilder, "hrBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZHORIZONTALRULEBUILDER",
        "HORIZONTALRULEBUILDER", "HRBUILDER", "BUILDER|HR", "BUILDER|HORIZONTALRULE"});
    add(Cmd::MarqueeBuilder, "marqueeBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZMARQUEEBUILDER", "MARQUEEBUILDER",
        "BUILDER|MARQUEE"});
    add(Cmd::SoundBuilder, "soundBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZSOUNDBUILDER", "MARQUEESOUND",
        "BUILDER|SOUND", "MARQUEEMUSIC", "BUILDER|MUSIC"});
    add(Cmd::PrinterSetup, "printerSetup", Refocus, AnyState, {"TOOLBAR|MNUPRINTERSETUP", "PRINTER|SETUP",
        "PRINT|SETUP", "PRINTSETUP"});
    add(Cmd::DocBuilder, "docBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZDOCUMENTBUILDER", "DOCUMENTBUILDER",
        "DOCBUILDER", "BUILDER|DOCUMENT", "BUILDER|DOC"});
    add(Cmd::HomeBuilder, "homeBuilder", Refocus, AnyState, {"TOOLBAR|WIZHOMEPAGEBUILDER", "HOMEBUILDER",
        "HOMEPAGEBUILDER", "BUILDER|HOMEPAGEBUILDER", "BUILDER|HOME"});
    // FormBuilder needs a document, while FrameBuilder and HomeBuilder are AnyState; FORM and
    // FRAME are short aliases of their own.
    add(Cmd::FormBuilder, "formBuilder", Refocus, ActiveDocument, {"TOOLBAR|WIZFORMBUILDER", "FORMBUILDER", "FORM",
        "BUILDER|FORMBUILDER", "BUILDER|FORM"});
    add(Cmd::FrameBuilder, "frameBuilder", Refocus, AnyState, {"TOOLBAR|WIZFRAMEBUILDER", "FRAMEBUILDER", "FRAME",
        "BUILDER|FRAMEBUILDER", "BUILDER|FRAME"});
    add(Cmd::ConvertSlashAll, "convertSlashAll", Refocus, ActiveDocument, {"TOOLBAR|MNUCONVERTSLASHALL",
        "CONVERTSLASHALL"});
    add(Cmd::ConvertSlashSelected, "convertSlashSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUCONVERTSLASHSEL",
        "CONVERTSLASHSEL"});
    add(Cmd::RemoveHtmlSelected, "removeHtmlSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVEHTMLSEL",
        "REMOVEHTML|SELECTED", "REMOVEHTMLSELECTED", "REMOVESELECTEDHTML"});
    add(Cmd::RemoveHtmlAll, "removeHtmlAll", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVEHTMLALL", "REMOVEHTML|ALL",
        "REMOVEHTMLALL", "REMOVEALLHTML"});
    add(Cmd::RemoveCrAll, "removeCrAll", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVECRALL", "REMOVECRALL",
        "REMOVECHARACTERRETURNSALL", "REMOVECHARACTERRETURNS|ALL"});
    add(Cmd::RemoveCrSelected, "removeCrSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUREMOVECR", "REMOVECR",
        "REMOVECRSELECTED", "REMOVECHARACTERRETURNSSELECTED", "REMOVECHARACTERRETURNS|SELECTED"});
    add(Cmd::AddCrAll, "addCrAll", Refocus, ActiveDocument, {"TOOLBAR|MNUADDCRALL", "ADDCRALL",
        "ADDCHARACTERRETURNSALL", "ADDCHARACTERRETURNS|ALL"});
    add(Cmd::AddCrSelected, "addCrSelected", Refocus, ActiveDocument, {"TOOLBAR|MNUADDCRSEL", "ADDCRSEL",
        "ADDCRSELECTED", "ADDCHARACTERRETURNSSELECTED", "ADDCHARACTERRETURNS|SELECTED"});
    // Refocus only when the browser was not started (skipRefocus otherwise).
    add(Cmd::ExternalBrowser, "externalBrowser", Refocus, ActiveDocument, {"TOOLBAR|MENUBROWSERS",
        "TOOLBAR|MNUEXTERNALBROWSER", "EXTERNALBROWSER", "DEFAULTBROWSER"});
    add(Cmd::ConfigureBrowsers, "configureBrowsers", Refocus, AnyState, {"TOOLBAR|BTNCONFIGUREBROWSERS",
        "CONFIGUREBROWSERS"});
    add(Cmd::ImportRtf, "importRtf", Refocus, AnyState, {"TOOLBAR|MNUIMPORTRTF", "IMPORT|RTF", "IMPORT|RICHTEXT", "RTF",
        "RICHTEXT"});
    // The short aliases TXT and TEXT, and the insert-text-file aliases, all run the text-import
    // body.
    add(Cmd::ImportText, "importText", Refocus, AnyState, {"TOOLBAR|MNUIMPORTTXT", "IMPORT|TEXT", "TXT", "TEXT",
        "TOOLBAR|MNUINSERTTEXTFILE", "INSERTTEXTFILE"});
    add(Cmd::ToolTable, "toolTable", Refocus, ActiveDocument, {"TOOLBAR|TOOLTABLE"});
    // The literal tags <TABLE>, <TR> and <TD> are aliases as typed.
    add(Cmd::Table, "table", Refocus, ActiveDocument, {"TOOLBAR|HTML_TABLE", "<TABLE>", "HTML|TABLE"});
    add(Cmd::TableRow, "tableRow", Refocus, ActiveDocument, {"TOOLBAR|HTML_TR", "<TR>", "HTML|TR"});
    add(Cmd::TableCell, "tableCell", Refocus, ActiveDocument, {"TOOLBAR|HTML_TD", "<TD>", "HTML|TD"});
    // All eleven menu-heading aliases share one group and one body.
    add(Cmd::MenuHeading, "menuHeading", Refocus, AnyState, {"TOOLBAR|MNUFILE", "TOOLBAR|MNUEDIT", "TOOLBAR|MNUHELP",
        "TOOLBAR|MNUTOOLS", "TOOLBAR|MNUHTML", "TOOLBAR|MNUBUILDERS", "TOOLBAR|MNUVIEW", "TOOLBAR|MNUINSERT",
        "TOOLBAR|MNUWINDOW", "TOOLBAR|MNUIMPORT", "TOOLBAR|MOREHTML"});
    // The last row: running a macro does not return the focus to the editor.
    add(Cmd::RunMacro, "runMacro", NoRefocus, AnyState, {"TOOLBAR|MNURUNMACRO", "RUNMACRO", "MACRO|RUN"});
    return table;
}

// A function-local static, built on first use. Each placeholder run appends, so a group run twice
// appears twice, oldest first, until clearUnavailableCommands empties it.
QList<Cmd>& unavailableLog()
{
    static QList<Cmd> log;
    return log;
}

} // namespace

std::vector<CommandGroup> commandTable()
{
    // Built on the first call only. It is returned by value, so each caller gets its own vector,
    // whose bodies can be replaced without touching the stored table.
    static const std::vector<CommandGroup> table = buildTable();
    return table;
}

void commandNotAvailable(Cmd group, const QString& command)
{
    // Logs first, then reports. When no hook is set (an empty std::function), nothing is shown.
    // Example: TOOLBAR|MNUSAVE run while Save still has its placeholder gives "Command not
    // available yet: TOOLBAR|MNUSAVE".
    unavailableLog().append(group);
    if (const auto& status = commandNotAvailableStatus())
        status(QStringLiteral("Command not available yet: %1").arg(command));
}

QList<Cmd> unavailableCommands()
{
    // A copy of the log, so a caller can keep it after the log is cleared.
    return unavailableLog();
}

void clearUnavailableCommands()
{
    unavailableLog().clear();
}

std::function<void(const QString&)>& commandNotAvailableStatus()
{
    // One hook for the whole program, returned by reference so that a caller assigns it; it starts
    // empty.
    static std::function<void(const QString&)> hook;
    return hook;
}

int commandNumberAt(const QString& command, int position)
{
    // position is 1-based, and at most two characters are read. Digits add up until the first
    // non-digit. No digit gives 0, and so does a position past the end, whose slice is empty. A
    // third digit is never read, so 123 at that position gives 12.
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
    // TOOLBAR|COLOURDROP is 18 characters long, so position 19 holds its first digit:
    // TOOLBAR|COLOURDROP7 gives 7, TOOLBAR|COLOURDROP39 gives 39 and TOOLBAR|COLOURDROP0 gives 0.
    return commandNumberAt(command, 19);
}

int recentFileNumber(const QString& command)
{
    // TOOLBAR|RECENT is 14 characters long, so the digits start at 15: TOOLBAR|RECENT3 gives 3 and
    // TOOLBAR|RECENT10 gives 10.
    return commandNumberAt(command, 15);
}

} // namespace tw
