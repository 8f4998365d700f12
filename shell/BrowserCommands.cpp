/*
 * Wires the browser and web-link commands into the dispatcher. A web-link group looks up its
 * settings key and page in a fixed table, and an address is built only when the configured root
 * parses strictly as http or https with a host; otherwise a red status message names the missing
 * key. The external preview saves an untitled or changed document, optionally after asking, then
 * starts the desktop's HTML browser while excluding this program's own desktop entry and
 * executables. The internal preview writes a preview copy, points browserURL() at it, opens the
 * "frmBrowser" tool dialog and then removes the copy.
 */
#include "shell/BrowserCommands.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "platform/DesktopApps.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandTable.h"
#include "shell/DocumentFiles.h"
#include "shell/EditVerb.h"
#include "model/ProgramFacts.h"
#include "shell/MainWindow.h"
#include "platform/PathUtils.h"
#include "shell/PreviewTab.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"
#include "shell/ToolDialogs.h"
#include "tools/ConfigBrowsersDialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tw {

namespace {



bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

const WebLink* webLink(Cmd group)
{
    // A linear scan of the static table; a group that is not a web link gives nullptr. The pointer
    // refers into the function-static list, so it stays valid for the whole run.
    for (const WebLink& link : webLinks())
        if (link.group == group)
            return &link;
    return nullptr;
}

} // namespace

const QList<WebLink>& webLinks()
{
    // Built once, on first use. Most groups share the productSite key, so changing that one
    // setting moves all of them at once. An empty page means the site root itself.
    static const QList<WebLink> links = {
        {Cmd::WebHome, QString(keys::productSite), QString()},
        {Cmd::WebHomeUk, QString(keys::makerSite2), QString()},
        {Cmd::WebSupport, QString(keys::productSite), QStringLiteral("support/default.asp")},
        {Cmd::WebKnowledgeBase, QString(keys::productSite), QStringLiteral("support/search_kb.asp")},
        {Cmd::WebNews, QString(keys::productSite), QStringLiteral("editor/default.asp")},
        {Cmd::WebForums, QString(keys::productSite), QStringLiteral("support/forum_forums.asp")},
        {Cmd::WebUpdates, QString(keys::productSite), QStringLiteral("downloads/")},
    };
    return links;
}

QString webLinkAddress(Cmd group)
{
    const WebLink* link = webLink(group);
    if (!link)
        return QString();
    // The root is read from the settings on every call, so a changed setting takes effect without
    // a restart. Trimming keeps stray spaces around the stored value from failing the strict
    // parse.
    const QString root = Settings::get(keys::appMain, keys::secWebLinks, link->siteKey).trimmed();
    if (!isWebAddress(root))
        return QString();
    return link->page.isEmpty() ? root : addslash(root) + link->page;
}

bool openWebLink(Cmd group)
{
    const QString address = webLinkAddress(group);
    // An empty address covers both a group missing from the table and a bad or absent root. In the
    // first case the message shows an empty key.
    if (address.isEmpty()) {
        const WebLink* link = webLink(group);
        const QString key = link ? link->siteKey : QString();
        showStatus(QStringLiteral("No web address is set for this link (\"%1\" in the settings section \"%2\")")
                       .arg(key, keys::secWebLinks),
                   StatusKind::Red);
        return false;
    }
    // True means only that the address was handed to the desktop, not that a browser actually
    // opened.
    shellOpen(address);
    return true;
}

QStringList ownDesktopIds()
{
    // The file name of editVerbFile() serves as this program's desktop id, so the browser lookup
    // never picks this program for the HTML file.
    return {QFileInfo(editVerbFile()).fileName()};
}

QStringList ownPrograms()
{
    // The running executable is always excluded. When appPath is set, a second path is added by
    // appending a name directly to appPath, with no separator inserted.
    QStringList programs{QCoreApplication::applicationFilePath()};
    const QString appPath = programFacts().appPath;
    if (!appPath.isEmpty())
        programs.append(appPath + QStringLiteral("tarnwick"));
    return programs;
}

bool goExternalPreview()
{
    try {
        // A QPointer, so a window destroyed during the save or processEvents reads as null at the
        // later check.
        QPointer<DocumentWindow> window = activeDocument();
        if (!window)
            return false;
        QString path = window->caption();
        if (path.startsWith(QLatin1String("Untitled")) || window->dirty) {
            // The answer defaults to Yes, so with asking turned off an untitled or changed
            // document is saved without a prompt.
            int answer = MsgYes;
            if (askSaveBeforePreview()) {
                answer = DialogSeam::message(QStringLiteral("Document '") + path
                                                 + QStringLiteral("' Not Saved!\r\n\r\nSave Document Before External Preview ?"),
                                             MsgButtons::YesNoCancel, MsgIcon::None,
                                             QStringLiteral("Document Not Saved!"));
            }
            // No goes on to preview the file as last saved. For an untitled document the caption
            // is still "Untitled…", which then fails the existence check below.
            if (answer == MsgCancel)
                return false;
            if (answer == MsgYes) {
                saveDocument(window);
                // Pending events run before the caption is read, and the window may close
                // meanwhile; hence the null check.
                QCoreApplication::processEvents();
                if (!window)
                    return false;
                // The caption is read again because the save may have given the document a new
                // path.
                path = window->caption();
            }
        }
        // Also catches a save that was cancelled or failed, because the path then still names no
        // file.
        if (!FileExists(path)) {
            DialogSeam::message(QStringLiteral("File Does Not Exist!"), MsgButtons::Ok, MsgIcon::Warning);
            return false;
        }
        const std::optional<DesktopCommand> browser =
            DesktopApps::browserCommand(path, ownDesktopIds(), ownPrograms());
        // The user pressed a key for a browser: when none comes, say why.
        if (!browser) {
            showStatus(QStringLiteral("No web browser is set to open HTML files"), StatusKind::Red);
            return false;
        }
        if (!DesktopApps::start(*browser)) {
            showStatus(QStringLiteral("The web browser could not be started (%1)").arg(browser->program),
                       StatusKind::Red);
            return false;
        }
        return true;
    } catch (...) {
        showStatus(QStringLiteral("The web browser could not be started"), StatusKind::Red);
        return false;
    }
}

bool viewInDefaultBrowser()
{
    return goExternalPreview();
}

void goInternalBrowser(const QString& command)
{
    DocumentWindow* window = activeDocument();
    if (!window)
        return;
    const QString path = previewCopyPath(window);
    // A file of the copy's name that this run did not write is someone
    // else's: it is neither replaced nor deleted. A write that fails has
    // said why.
    const CopyWrite written = writePreviewCopy(window, path, false);
    if (written == CopyWrite::Foreign) {
        DialogSeam::message(QStringLiteral("The file '%1' was not made by Tarnwick, so the browser does not "
                                           "replace it. Rename or remove it to view this document.")
                                .arg(path),
                            MsgButtons::Ok);
    }
    if (written != CopyWrite::Written)
        return;

    // browserURL() returns a reference to shared state, which must be set before the dialog opens.
    browserURL() = QUrl::fromLocalFile(path).toString();
    toolDialogFor("frmBrowser", Cmd::InternalBrowser, command);

    // Only the copy as written goes; one replaced meanwhile is left alone.
    removeOwnCopy(path);
}

void installBrowserCommands(CommandDispatcher& dispatcher)
{
    for (const WebLink& link : webLinks()) {
        const Cmd group = link.group;
        // Each lambda captures its own group by value; the command text is ignored.
        dispatcher.setBody(group, [group](const QString&) { openWebLink(group); });
    }
    // The dispatcher is captured by reference, so it must outlive the bodies it holds.
    dispatcher.setBody(Cmd::ExternalBrowser, [&dispatcher](const QString&) {
        // A started browser keeps the focus.
        if (viewInDefaultBrowser())
            dispatcher.skipRefocus();
    });
    dispatcher.setBody(Cmd::InternalBrowser, [](const QString& command) { goInternalBrowser(command); });
}

} // namespace tw
