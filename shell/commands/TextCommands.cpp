#include "shell/commands/TextCommands.h"

#include "tools/AnchorDialog.h"
#include "tools/DateTimeDialog.h"
#include "editor/LineConversions.h"
#include "editor/Markers.h"
#include "shell/CommandDispatcher.h"

#include <functional>

namespace tw {

namespace {
} // namespace

void installTextCommands(CommandDispatcher& dispatcher)
{
    const auto set = [&dispatcher](Cmd group, std::function<void()> body) {
        dispatcher.setBody(group, [body = std::move(body)](const QString&) { body(); });
    };
    set(Cmd::ToggleMarker, toggleMarker);
    set(Cmd::ClearMarkers, clearMarkers);
    set(Cmd::NextMarker, [] { gotoMarker(MarkerDirection::Next); });
    set(Cmd::PreviousMarker, [] { gotoMarker(MarkerDirection::Previous); });
    set(Cmd::FindNext, findNextSel);
    set(Cmd::FindPrevious, findPrevSel);
    set(Cmd::GotoLine, goGotoLine);
    set(Cmd::DeleteLine, deleteLine);
    set(Cmd::SortAscending, [] { sortSelection(true); });
    set(Cmd::SortDescending, [] { sortSelection(false); });
    set(Cmd::TimeDate, goDateAndTime);
    set(Cmd::Anchor, goInsertAnchor);
    set(Cmd::ConvertSlashAll, [] { convertSlashes(true); });
    set(Cmd::ConvertSlashSelected, [] { convertSlashes(false); });
    set(Cmd::RemoveHtmlSelected, [] { removeTags(false); });
    set(Cmd::RemoveHtmlAll, [] { removeTags(true); });
    set(Cmd::RemoveCrAll, [] { removeCRs(true); });
    set(Cmd::RemoveCrSelected, [] { removeCRs(false); });
    set(Cmd::AddCrAll, [] { addCRs(true); });
    set(Cmd::AddCrSelected, [] { addCRs(false); });
}

} // namespace tw
