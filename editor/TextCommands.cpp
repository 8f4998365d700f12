/*
 * Binds each editor command group of the command table to its body when handed the dispatcher. The
 * group numbers below are the keys passed to CommandDispatcher::setBody. Each body takes no
 * arguments, while the dispatcher calls its bodies with a QString. The local wrapper adapts one to
 * the other by dropping that text, so every command here ignores it.
 */
#include "editor/TextCommands.h"

#include "editor/AnchorDialog.h"
#include "editor/DateTimeDialog.h"
#include "editor/LineConversions.h"
#include "editor/Markers.h"
#include "shell/CommandDispatcher.h"

#include <functional>

namespace tw {

namespace {
// Group numbers of the command table.
enum Group {
    // Paired commands share one body and differ only by its argument: gotoMarker takes 0 for next
    // and 1 for previous, and the All/Selected pairs pass true for the whole document and false
    // for the selection.
    MarkLine = 6,
    ClearMarkers = 7,
    NextMarker = 8,
    PreviousMarker = 9,
    FindNext = 81,
    FindPrevious = 82,
    DeleteCurrentLine = 83,
    SortAscending = 84,
    SortDescending = 85,
    TimeDate = 86,
    GotoLine = 88,
    HypertextAnchor = 91,
    ConvertSlashAll = 104,
    ConvertSlashSelected = 105,
    RemoveHtmlSelected = 106,
    RemoveHtmlAll = 107,
    RemoveCrAll = 108,
    RemoveCrSelected = 109,
    AddCrAll = 110,
    AddCrSelected = 111,
};
} // namespace

void installTextCommands(CommandDispatcher& dispatcher)
{
    // The wrapper moves body into a closure that ignores the dispatcher's QString. It captures
    // dispatcher by reference, which holds because it is only called within this function.
    const auto set = [&dispatcher](int group, std::function<void()> body) {
        dispatcher.setBody(group, [body = std::move(body)](const QString&) { body(); });
    };
    set(MarkLine, toggleMarker);
    set(ClearMarkers, clearMarkers);
    set(NextMarker, [] { gotoMarker(0); });
    set(PreviousMarker, [] { gotoMarker(1); });
    set(FindNext, findNextSel);
    set(FindPrevious, findPrevSel);
    set(GotoLine, goGotoLine);
    set(DeleteCurrentLine, deleteLine);
    set(SortAscending, [] { sortSelection(true); });
    set(SortDescending, [] { sortSelection(false); });
    set(TimeDate, goDateAndTime);
    set(HypertextAnchor, goInsertAnchor);
    set(ConvertSlashAll, [] { convertSlashes(true); });
    set(ConvertSlashSelected, [] { convertSlashes(false); });
    set(RemoveHtmlSelected, [] { removeTags(false); });
    set(RemoveHtmlAll, [] { removeTags(true); });
    set(RemoveCrAll, [] { removeCRs(true); });
    set(RemoveCrSelected, [] { removeCRs(false); });
    set(AddCrAll, [] { addCRs(true); });
    set(AddCrSelected, [] { addCRs(false); });
}

} // namespace tw
