#pragma once
// The main program's side of the builder contract: one launcher per builder
// component. Each creates its component, hands it the program folder, the
// active document's text and selection, lets it show its modal dialog and
// applies the one result code it accepts. Also the URL manager and the side
// bar's two folders.
#include <QString>
#include <functional>

namespace tw {

class CommandDispatcher;

// Result codes of a builder.
enum BuilderReturn { BuilderNothing = 0, BuilderAllText = 1, BuilderInsert = 2, BuilderDocument = 3 };

void BuilderURL();
void goListBuilder();
void goHrBuilder();
void goStyleBuilder();
void BuilderLink();
void goImageBuilder();
void goTableBuilder();
void goFontBuilder();
void goMarqueeBuilder();
void goSoundBuilder();
void goDocBuilder();
void goHomeBuilder();
void goFormBuilder();
void goFrameBuilder();

// The stored-URL manager: its text is inserted in its own case.
void goURLManager();
// Points the side bar's HTML and picture lists at htmlFolder and picFolder;
// a folder that cannot be shown makes both fall back to the home folder for
// this run (the settings keep theirs).
void setSideBarFolders();

// What the launchers reach outside the documents. Unset members do nothing;
// an unset folder setter always succeeds.
struct SideBarHooks {
    // Points a list at a folder; false when the folder cannot be shown.
    std::function<bool(const QString& folder)> setHtmlFolder;
    std::function<bool(const QString& folder)> setPictureFolder;
    // The tooltips of the two Folder buttons.
    std::function<void(const QString& folder)> setHtmlFolderTip;
    std::function<void(const QString& folder)> setPictureFolderTip;
    std::function<void()> refreshPictures;
    // A stored folder the list could not show, the home folder shown in its
    // place: said above the list.
    std::function<void(bool pictures, const QString& folder)> folderNotShown;
};
SideBarHooks& sideBarHooks();

// The builder and URL-manager commands.
void installBuilderCommands(CommandDispatcher& dispatcher);

} // namespace tw
