/*
 * Runs builder components through one table-driven routine. Each public launcher describes its
 * component (library, class, open call, fault module, accepted result code, how the text is
 * applied and any extra properties), and launch creates the component, sets its properties in a
 * fixed order, opens it and reads back a result code. Every component call goes through require,
 * which throws CallFailed, so a single catch ends the launch and leaves the documents unchanged.
 * The image builder's returned picture folder, and setSideBarFolders' fallback to the home folder,
 * reach the side bar through sideBarHooks, a function-static set of optional callbacks.
 */
#include "shell/BuilderLaunchers.h"

#include "components/common/BuilderCalls.h"
#include "components/common/BuilderClient.h"
#include "components/common/ComponentClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/TextCodec.h"
#include "shell/CommandDispatcher.h"
#include "shell/ComponentCreation.h"
#include "shell/FaultReport.h"
#include "shell/FileTypes.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "model/TagCase.h"

#include <QCoreApplication>

namespace tw {

namespace {

// The fault number passed to goFaultReport when a component cannot be created.
constexpr int kComponentFault = 100004;
const QString kNotes = QStringLiteral("Please Check TARN Install!");

// How an accepted text reaches the documents.
enum class Apply {
    Insert,      // tag case, then at the caret
    Image,       // the image tag's case, then at the caret
    Document,    // tag case, then in place of the whole document
    NewDocument, // a new untitled window first, then tag case and insert
    AsIs,        // at the caret, case untouched (URL manager)
};

enum class Extras { None, Link, Image };

// One builder's description. accepted is the only result code applied through apply; extras adds
// the link or image property calls inside launch.
struct Launcher {
    const char* name;     // the launcher's own name, for the fault report
    const char* library;  // the ProgID's library part
    const char* className;
    CallResult (*open)(QObject*);
    const char* module;
    bool handsDocument;   // false: empty text and selection
    int accepted;
    Apply apply;
    Extras extras = Extras::None;
};

// A member call that failed ends the launcher; the component goes with it.
struct CallFailed {};

// The result of a call that must have gone through.
QVariant require(const CallResult& r)
{
    if (!r.ok)
        throw CallFailed{};
    return r.value;
}

QString returnText(QObject* component)
{
    return require(builderclient::returnText(component)).toString();
}

QString documentText()
{
    DocumentWindow* doc = activeDocument();
    // Empty when no document is active.
    return doc ? doc->txtTextNew->text() : QString();
}

// The image builder hands back the picture folder whatever its result.
void takePictureFolder(QObject* component)
{
    // Runs after the open call and before the result code is read, so even a cancelled image
    // builder updates the folder. workFolders is written first, so the settings, the tooltip and
    // the refresh all see the new value.
    workFolders().picFolder = require(builderclient::pictureFolder(component)).toString();
    SideBarHooks& bar = sideBarHooks();
    if (bar.setPictureFolder)
        bar.setPictureFolder(workFolders().picFolder);
    Settings::set(programFacts().strREGENTRY, keys::secFolders, keys::picFolder, workFolders().picFolder);
    if (bar.setPictureFolderTip)
        bar.setPictureFolderTip(workFolders().picFolder);
    if (bar.refreshPictures)
        bar.refreshPictures();
}

void replaceDocument(const QString& text)
{
    DocumentWindow* doc = activeDocument();
    if (!doc)
        return;
    SourceView* view = doc->txtTextNew;
    // The builder's text is converted to the view's own line ending: "a\r\nb" becomes "a\nb" in an
    // LF document. It is set as one undo step, the caret goes to the start, and the document is
    // marked changed.
    view->setTextAsOneStep(TextCodec::convertLineEndings(text, view->lineEnding()));
    view->moveCaret(0, 0);
    markChanged();
}

void applyText(const Launcher& l, QObject* component)
{
    // The capital-tags option is read once, when the result is applied.
    const bool upper = optionsStore().capitalTags();
    switch (l.apply) {
    case Apply::Insert:
    case Apply::Image:
        // Image tags too: names take the case, file names and ALT text stay as chosen.
        insertHTML(withTagCase(returnText(component), upper));
        break;
    case Apply::AsIs:
        insertHTML(returnText(component));
        break;
    case Apply::Document:
        replaceDocument(withTagCase(returnText(component), upper));
        break;
    case Apply::NewDocument: {
        // newDocumentWindow fills in the name, which is not used here; the text goes into the new
        // window, which becomes active.
        QString name;
        // At the open-document limit the user has been told; the text goes nowhere.
        if (!newDocumentWindow(name))
            return;
        insertHTML(withTagCase(returnText(component), upper));
        break;
    }
    }
}

void launch(const Launcher& l)
{
    const QString library = QString::fromLatin1(l.library);
    // The ProgID is "library.className", such as TWBURL.clsBuilder. A creation failure names
    // library + ".DLL" and reports the launcher's own name and module.
    const ComponentPtr component = client::create(library + QLatin1Char('.') + QString::fromLatin1(l.className));
    if (!component) {
        goFaultReport(client::cannotOpenMessage(library + QStringLiteral(".DLL")), kComponentFault,
                      QString::fromLatin1(l.module), QString::fromLatin1(l.name), kNotes);
        return;
    }
    QObject* c = component.get();
    try {
        // The calls run in a fixed order: program folder; for links, current folder and file
        // types; all text; for images, the settings entry; selection; for images, the picture
        // folder; then open. The first call that fails stops the rest.
        require(builderclient::setAppPath(c, programFacts().appPath));
        if (l.extras == Extras::Link) {
            require(builderclient::setCurrentFolder(c, workFolders().lastFolder));
            require(builderclient::setFileTypes(c, fileTypesFilter()));
        }
        // Launchers with handsDocument false (the home and frame builders) receive empty text and
        // an empty selection.
        require(builderclient::setAllText(c, l.handsDocument ? documentText() : QString()));
        if (l.extras == Extras::Image)
            require(builderclient::setSettingsEntry(c, programFacts().strREGENTRY));
        require(builderclient::setSelectedText(c, l.handsDocument ? getSelText() : QString()));
        if (l.extras == Extras::Image)
            require(builderclient::setPictureFolder(c, workFolders().picFolder));
        require(l.open(c));
        if (l.extras == Extras::Image)
            takePictureFolder(c);
        // BuilderNothing ends quietly and the accepted code is applied. The style builder alone
        // may also return BuilderAllText, compared case-sensitively against "TWStyle", which
        // replaces the document. Any other code shows the unknown-return message: goDocBuilder
        // returning BuilderInsert (2) instead of BuilderDocument (3) gets that message.
        const int code = require(builderclient::returnType(c)).toInt();
        if (code == BuilderNothing)
            return;
        if (code == l.accepted) {
            applyText(l, c);
        } else if (code == BuilderAllText && QLatin1String(l.library) == QLatin1String("TWStyle")) {
            // The style builder's whole edited text: one undo step, case as written.
            replaceDocument(returnText(c));
        } else {
            DialogSeam::message(builder::kUnknownBuilderReturn, MsgButtons::Ok);
        }
    } catch (const CallFailed&) {
        // As the dispatcher would ignore it: the documents keep what they had.
    }
}

// The fault-report module of every launcher made by builderLauncher.
constexpr const char* kBuilders = "mdlBuilders";

// Fills in the builder defaults, class "clsBuilder" and openBuilder; the URL manager passes its
// own class, open call and module.
Launcher builderLauncher(const char* name, const char* library, int accepted, Apply apply,
                         bool handsDocument = true, Extras extras = Extras::None)
{
    return {name, library, "clsBuilder", builderclient::openBuilder, kBuilders, handsDocument, accepted, apply, extras};
}

} // namespace

void BuilderURL() { launch(builderLauncher("BuilderURL", "TWBURL", BuilderInsert, Apply::Insert)); }
void goListBuilder() { launch(builderLauncher("goListBuilder", "TWBLIST", BuilderInsert, Apply::Insert)); }
void goHrBuilder() { launch(builderLauncher("goHrBuilder", "TWBHR", BuilderInsert, Apply::Insert)); }
void goStyleBuilder() { launch(builderLauncher("goStyleBuilder", "TWStyle", BuilderInsert, Apply::Insert)); }
void BuilderLink() { launch(builderLauncher("BuilderLink", "TWBLINK", BuilderInsert, Apply::Insert, true, Extras::Link)); }
void goImageBuilder()
{
    launch(builderLauncher("goImageBuilder", "TWBIMAGE", BuilderInsert, Apply::Image, true, Extras::Image));
}
void goTableBuilder() { launch(builderLauncher("goTableBuilder", "TWBTable", BuilderInsert, Apply::Insert)); }
void goFontBuilder() { launch(builderLauncher("goFontBuilder", "TWBFont", BuilderInsert, Apply::Insert)); }
void goMarqueeBuilder() { launch(builderLauncher("goMarqueeBuilder", "TWMarquee", BuilderInsert, Apply::Insert)); }
void goSoundBuilder() { launch(builderLauncher("goSoundBuilder", "TWSound", BuilderInsert, Apply::Insert)); }
void goDocBuilder() { launch(builderLauncher("goDocBuilder", "TWBDoc", BuilderDocument, Apply::Document)); }
// The home and frame builders accept BuilderDocument but open a new untitled window instead of
// replacing the active document.
void goHomeBuilder() { launch(builderLauncher("goHomeBuilder", "TWBHome", BuilderDocument, Apply::NewDocument, false)); }
void goFormBuilder() { launch(builderLauncher("goFormBuilder", "TWBForm", BuilderInsert, Apply::Insert)); }
void goFrameBuilder() { launch(builderLauncher("goFrameBuilder", "TWBFrame", BuilderDocument, Apply::NewDocument, false)); }

void goURLManager()
{
    // The picker class and openPicker; its text is inserted with its case untouched.
    launch({"goURLManager", "TWURLMAN", "clsPicker", builderclient::openPicker, "mdlRareUsed", true, BuilderInsert,
            Apply::AsIs});
}

SideBarHooks& sideBarHooks()
{
    // One set of hooks for the whole run, filled in by whoever owns the side bar; members left
    // unset are skipped.
    static SideBarHooks hooks;
    return hooks;
}

void setSideBarFolders()
{
    SideBarHooks& bar = sideBarHooks();
    // Both flags start true, so an unset setter counts as shown.
    bool htmlShown = true;
    bool picShown = true;
    const auto show = [&](const QString& html, const QString& pic) {
        // Both setters always run, and each result is kept separately, so the report below can
        // tell which folder was refused.
        htmlShown = !bar.setHtmlFolder || bar.setHtmlFolder(html);
        picShown = !bar.setPictureFolder || bar.setPictureFolder(pic);
        return htmlShown && picShown;
    };
    const QString storedHtml = workFolders().htmlFolder;
    const QString storedPic = workFolders().picFolder;
    // If either folder is refused, both fall back to the home folder. With the HTML folder shown
    // and the picture folder refused, both lists show home, but only the picture folder is
    // reported.
    if (!show(storedHtml, storedPic)) {
        const bool htmlRefused = !htmlShown;
        const bool picRefused = !picShown;
        // Not written to the settings: the stored folders may come back.
        workFolders().htmlFolder = workFolders().picFolder = AppPaths::homePath();
        show(workFolders().htmlFolder, workFolders().picFolder);
        // The home folder's files must not pass for the stored folder's.
        if (bar.folderNotShown && htmlRefused)
            bar.folderNotShown(false, storedHtml);
        if (bar.folderNotShown && picRefused)
            bar.folderNotShown(true, storedPic);
    }
    // The tooltips always follow the folders finally in workFolders, whether those are the stored
    // ones or home.
    if (bar.setHtmlFolderTip)
        bar.setHtmlFolderTip(workFolders().htmlFolder);
    if (bar.setPictureFolderTip)
        bar.setPictureFolderTip(workFolders().picFolder);
}

void installBuilderCommands(CommandDispatcher& dispatcher)
{
    // Adapts a plain launcher to a dispatcher body by ignoring the command text.
    const auto set = [&dispatcher](Cmd group, void (*body)()) {
        dispatcher.setBody(group, [body](const QString&) { body(); });
    };
    set(Cmd::FontBuilder, goFontBuilder);
    set(Cmd::StyleBuilder, goStyleBuilder);
    set(Cmd::ListBuilder, goListBuilder);
    set(Cmd::UrlBuilder, BuilderURL);
    set(Cmd::LinkBuilder, BuilderLink);
    set(Cmd::UrlManager, goURLManager);
    set(Cmd::ImageBuilder, goImageBuilder);
    set(Cmd::TableBuilder, goTableBuilder);
    set(Cmd::HrBuilder, goHrBuilder);
    set(Cmd::MarqueeBuilder, goMarqueeBuilder);
    set(Cmd::SoundBuilder, goSoundBuilder);
    set(Cmd::DocBuilder, goDocBuilder);
    set(Cmd::HomeBuilder, goHomeBuilder);
    set(Cmd::FormBuilder, goFormBuilder);
    set(Cmd::FrameBuilder, goFrameBuilder);
}

} // namespace tw
