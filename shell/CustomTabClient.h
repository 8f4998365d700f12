#pragma once
// The custom-snippet tab "frmFloatCustom" as the commands reach it, by its
// late-bound member: the only code that names that member.
class QWidget;

namespace tw::customtab {

// Reloads the tab's snippets of group `index`; a tab without the member
// (not built yet) is left as it is.
void refresh(QWidget* tab, int index);

} // namespace tw::customtab
