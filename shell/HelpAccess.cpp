#include "shell/HelpAccess.h"

#include "components/common/HelpClient.h"
#include "components/common/PreviewClient.h"
#include "editor/ActiveDocument.h"
#include "model/ProgramFacts.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/PathUtils.h"
#include "shell/ComponentCreation.h"
#include "shell/FaultReport.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tw {

namespace {
int g_lastPage = 0;
QString g_lastPath;


QObject* viewer()
{
    Shell* shell = Shell::instance();
    return shell ? shell->helpViewer() : nullptr;
}

QString programFolder()
{
    const QString app = programFacts().appPath;
    return addslash(app.isEmpty() ? AppPaths::appPath() : app);
}

QString helpFolder()
{
    return programFolder() + QStringLiteral("help/");
}

// A page is a file name of the help folder, never a path: names can come
// from document text.
bool isPlainName(const QString& page)
{
    return !page.isEmpty() && page != QLatin1String(".") && page != QLatin1String("..")
        && !page.contains(QLatin1Char('/')) && !page.contains(QChar(0));
}

// The path for the viewer, or empty (with a status message) when there is
// nothing to ask it: the name refused, or no help component.
QString pathForViewer(const QString& page)
{
    const QString path = helpPagePath(page);
    if (path.isEmpty()) {
        showStatus(QStringLiteral("Help page refused: '%1' is not a page of the help folder.").arg(page), StatusKind::Red);
        return QString();
    }
    if (!viewer()) {
        showStatus(QStringLiteral("Help is not available: `TWhelp.DLL` could not be opened."), StatusKind::Red);
        return QString();
    }
    g_lastPath = path;
    return path;
}

// What a request hands the viewer: the viewer, the page's path and whether
// its window is open. Nothing when there is nothing to ask.
struct HelpRequest {
    QObject* viewer = nullptr;
    QString path;
    bool windowOpen = false;
};

std::optional<HelpRequest> helpRequest(const QString& page)
{
    const QString path = pathForViewer(page);
    if (path.isEmpty())
        return std::nullopt;
    QObject* viewerObject = viewer();
    const auto open = help::isOpen(viewerObject);
    if (!open)
        return std::nullopt;
    return HelpRequest{viewerObject, path, *open};
}

bool showModeless(const QString& page)
{
    const auto request = helpRequest(page);
    if (!request)
        return false;
    if (request->windowOpen)
        return help::focus(request->viewer, request->path).ok;
    return help::open(request->viewer, request->path, true).ok;
}

// A modeless window open already is closed first: the page opens modally.
bool showModal(const QString& page)
{
    const auto request = helpRequest(page);
    if (!request)
        return false;
    if (request->windowOpen && !help::close(request->viewer).ok)
        return false;
    return help::open(request->viewer, request->path, false).ok;
}

void previewFault()
{
    reportFault({.Number = 100009,
                 .Type = QStringLiteral("Preview Fault"),
                 .Location = QStringLiteral("Sub - goPreview()"),
                 .Command = QStringLiteral("goCreateClass"),
                 .Notes = QStringLiteral("The Preview DLL could not me loaded."),
                 .Serious = QStringLiteral("Recoverable Fault"),
                 .Module = QStringLiteral("Preview")});
}
} // namespace

QString helpPagePath(const QString& page)
{
    if (!isPlainName(page))
        return QString();
    const QString folder = helpFolder();
    // The file the viewer will look for: it appends ".htm" when missing.
    const QString wanted =
        page.right(4).toLower() == QLatin1String(".htm") ? page : page + QStringLiteral(".htm");
    if (QFileInfo::exists(folder + wanted))
        return folder + page;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder + name;
    }
    // Missing: the viewer shows its not-found panel for it.
    return folder + page;
}

bool showHelpContext(int page)
{
    g_lastPage = page;
    return showModeless(QString::number(page));
}

bool openHelpContext(int page)
{
    g_lastPage = page;
    return showModal(QString::number(page));
}

bool openHelpPageModal(const QString& page)
{
    return showModal(page);
}

bool openHelpPage(const QString& page)
{
    return showModeless(page);
}

void helpContents()
{
    openHelpPage(QStringLiteral("contents.htm"));
}

void helpSearch()
{
    openHelpPage(QStringLiteral("helpsearch.htm"));
}

void helpHowTo()
{
    openHelpPage(QStringLiteral("helpuse.htm"));
}

int lastHelpContext()
{
    return g_lastPage;
}

QString lastHelpPage()
{
    return g_lastPath;
}

void goPreview(QString& text)
{
    try {
        const ComponentPtr window = client::create(preview::kProgId);
        if (!window) {
            goFaultReport(client::cannotOpenMessage(preview::kFileName), 100004, QStringLiteral("mdlMostUsed"),
                          QStringLiteral("goPreview"), QStringLiteral("Please Check TARN Install!"));
            return;
        }
        CallResult result = preview::setText(window.get(), text);
        if (result.ok)
            result = preview::open(window.get(), programFolder());
        if (!result.ok)
            previewFault();
    } catch (...) {
        previewFault();
    }
}

} // namespace tw
