#pragma once
// Connects the side bar to the program: what it opens files and writes links
// with, what the launchers reach of it (sideBarHooks), and the HTML list's
// refresh after saves.
namespace tw {

void installSideBar();

} // namespace tw
