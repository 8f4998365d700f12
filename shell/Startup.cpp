#include "shell/Startup.h"

#include "components/common/ComDlgClient.h"
#include "components/common/HelpClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"
#include "model/TagDatabase.h"
#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/DialogKeys.h"
#include "platform/OutlinedControls.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/BrowserCommands.h"
#include "shell/BuilderLaunchers.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandLine.h"
#include "shell/CommandTable.h"
#include "shell/DocumentFiles.h"
#include "shell/EditVerb.h"
#include "shell/FaultReport.h"
#include "shell/FileTypes.h"
#include "shell/HandOvers.h"
#include "shell/HelpCommands.h"
#include "shell/InstanceCommands.h"
#include "shell/MainWindow.h"
#include "shell/NewDocument.h"
#include "shell/RecentFiles.h"
#include "shell/ShellHost.h"
#include "shell/Splash.h"
#include "shell/TipAbout.h"
#include "shell/WindowCommands.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/LayoutFiles.h"
#include "shell/commandbars/ToolIcons.h"
#include "shell/commands/ColourCommands.h"
#include "shell/commands/EditingCommands.h"
#include "shell/commands/FindReplaceCommands.h"
#include "shell/commands/MarkupCommands.h"
#include "shell/commands/SideBarCommands.h"
#include "shell/commands/OptionsCommand.h"
#include "shell/commands/TagCommands.h"
#include "shell/commands/TextCommands.h"
#include "shell/commands/ToolWindowCommands.h"
#include "tools/FloatColour.h"
#include "tools/ToolWindowMakers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

namespace tw {

namespace {
Shell* g_shell = nullptr;
const QLatin1StringView kStartupComponentFault("Program Fault - Tarnwick will not work correctly");

QString versionNumbers()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

void showMessage(const QString& text)
{
    DialogSeam::message(text, MsgButtons::Ok);
}

QString damageText(const SettingsDamage& damage)
{
    if (!damage.unreadable.isEmpty())
        return QStringLiteral("The settings file '%1' cannot be read (%2).\r\n\r\nIt is left as it is: the settings "
                              "start from their defaults and are not saved in this run.")
            .arg(damage.file, damage.unreadable);
    return damage.copy.isEmpty()
               ? QStringLiteral("The settings file '%1' is damaged, and no copy of it could be kept (%2).\r\n\r\n"
                                "The file is left as it is: the settings start from their defaults and are not "
                                "saved in this run.")
                     .arg(damage.file, damage.reason)
               : QStringLiteral("The settings file '%1' is damaged: the settings in it that could not be read are "
                                "back at their defaults.\r\n\r\nThe damaged file is kept as '%2'.")
                     .arg(damage.file, damage.copy);
}

void tellLater(const QString& text)
{
    QTimer::singleShot(0, qApp, [text] { DialogSeam::message(text, MsgButtons::Ok, MsgIcon::Warning); });
}

// Damage found before the main window has taken its layout waits for it, so
// that one message names every copy kept.
bool g_holdDamage = false;
QStringList g_heldDamage;

// Found while some setting is read, in the middle of other work: told once
// that work is done.
void tellDamagedSettings(const SettingsDamage& damage)
{
    if (g_holdDamage)
        g_heldDamage << damageText(damage);
    else
        tellLater(damageText(damage));
}

// Every damaged file this start found, in one message; the layout's only
// once this start has loaded the layout, and then whether what the start
// set reached the settings file: one that cannot take it (a full disk) is
// left as it was, and said so now, not first at the close.
void tellHeldDamage(bool layoutLoaded)
{
    g_holdDamage = false;
    QStringList texts = std::exchange(g_heldDamage, {});
    if (const QString layout = layoutLoaded ? storedLayoutNote() : QString(); !layout.isEmpty())
        texts << layout;
    if (layoutLoaded) {
        const QString app = programFacts().strREGENTRY;
        if (const QString reason = Settings::syncFailure(app); !reason.isEmpty() && !Settings::toldUnsaved(app))
            texts << QStringLiteral("The settings file '%1' could not be saved (%2).\r\n\r\nIt is left as it was: "
                                    "the settings of this run are saved only if it can be written later.")
                         .arg(Settings::filePath(app), reason);
    }
    if (!texts.isEmpty())
        tellLater(texts.join(QStringLiteral("\r\n\r\n")));
}
} // namespace

void initRunState()
{
    // A fresh run: the options record and tag case at their defaults, the
    // run's flags and folders cleared.
    optionsStore().reset();
    runState() = RunState{};
    workFolders() = WorkFolders{};
    ProgramFacts facts;
    facts.strREGENTRY = keys::appMain;
    facts.appPath = AppPaths::appPath();
    if (!facts.appPath.endsWith(QLatin1Char('/')))
        facts.appPath += QLatin1Char('/');
    facts.versionText = QStringLiteral("Version ") + versionNumbers();
    facts.defaultExt = QStringLiteral(".htm");
    facts.productTitle = QStringLiteral("Tarnwick 2002");
    setProgramFacts(facts);
}

Shell::Shell() : m_host(std::make_unique<ShellHost>(*this))
{
    g_shell = this;
    setEditorHost(m_host.get());
    g_holdDamage = true;
    Settings::setDamageHandler(tellDamagedSettings);
    // The main window's load sets the layout version on the first start and
    // every start keeps it: a file without it, or with a version that is
    // none, was emptied, cut short or damaged otherwise.
    expectLayoutVersion(keys::appMain);
}

Shell::~Shell()
{
    Settings::setDamageHandler({});
    g_holdDamage = false;
    g_heldDamage.clear();
    releaseLongLived();
    m_mainWindow.reset();
    if (g_shell == this)
        g_shell = nullptr;
    if (&editorHost() == m_host.get())
        setEditorHost(nullptr);
}

Shell* Shell::instance()
{
    return g_shell;
}

MainWindow* shellMainWindow()
{
    return g_shell ? g_shell->mainWindow() : nullptr;
}

bool Shell::start(const QByteArrayList& arguments)
{
    m_startingUp = true;
    initRunState();
    useOutlinedControls();
    passEnterPastGroupBoxes();

    Splash splash;
    splash.showAndPaint();
    // Start-up's faults and questions (file types, tag database, components)
    // must not open beneath the splash, or the program looks hung.
    DialogSeam::setBeforeShowing([&splash] { splash.closeForMessage(); });
    const auto unhook = qScopeGuard([] { DialogSeam::setBeforeShowing({}); });
    const auto tellDamage = qScopeGuard([this] { tellHeldDamage(m_mainWindow != nullptr); });

    if (const QString damage = loadStartupFileTypes(); !damage.isEmpty())
        g_heldDamage << damage;
    fileTypeList().setFilterIndex(1);
    applyArguments(arguments);
    DialogSeam::setDefaultTitle(programFacts().productTitle);
    // No folder is stored yet: the file dialogs start where the user works.
    workFolders().lastFolder.clear();
    workFolders().documentFolder = activeDocumentFolder;
    splash.showAndPaint();

    const QString app = programFacts().strREGENTRY;
    const QString home = AppPaths::homePath();
    workFolders().htmlFolder = Settings::get(app, keys::secFolders, keys::htmlFolder, home);
    workFolders().picFolder = Settings::get(app, keys::secFolders, keys::picFolder, home);
    bool ok = false;
    const int filter = Settings::get(app, keys::secSettings, keys::filter, QStringLiteral("1")).toInt(&ok);
    fileTypeList().setFilterIndex(ok ? filter : 1);
    const bool lineNumbers = Settings::toBool(Settings::get(app, keys::secSettings, keys::showLineNumbers), true);
    optionsStore().update([lineNumbers](Options& o) { o.showLineNumbers = lineNumbers; });
    loadRecentFiles();

    // The tag database is opened before the main window loads, so that a
    // start that cannot run writes nothing.
    splash.showAndPaint();
    if (!openTagDatabase())
        return false;

    m_dispatcher = std::make_unique<CommandDispatcher>();
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(programIcon());
    if (!toolWindowFactory())
        toolWindowFactory() = makeToolWindow;
    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->onUnload = [this] { releaseLongLived(); };
    m_mainWindow->customColours = userColoursAsTheyStand;
    m_mainWindow->load();
    wireCommands();
    installSideBar();

    versionBookkeeping();
    splash.close();

    opencomdlg();
    openHelp();
    // Setting the tools for no document ends with the normal pointer, which
    // also clears an hourglass left by a failed creation above.
    m_mainWindow->disableDocTools();

    m_mainWindow->show();
    QCoreApplication::processEvents();
    // The stored options first: the file named on the command line is
    // coloured and set up as any other document.
    optionsStore().load();
    openStartFile();

    m_mainWindow->showStatus(programFacts().productTitle + QStringLiteral(" - Version ") + versionNumbers(), StatusKind::Plain);
    if (optionsStore().options().showTips == 1)
        showTipOfTheDay();
    if (optionsStore().options().showToolboxAtStartup)
        m_mainWindow->bars()->setToolChecked(QStringLiteral("mnuFloatingToolBox"), true);
    m_mainWindow->activateWindow();
    m_startingUp = false;
    // Files handed over by later starts meanwhile open from the event loop.
    resumeHandOvers();
    return true;
}

void Shell::wireCommands()
{
    MainWindow* window = m_mainWindow.get();
    m_dispatcher->isDocumentOpen = [] { return openDocCount() > 0; };
    m_dispatcher->refocusEditor = [] { refocusEditor(); };
    commandNotAvailableStatus() = [window](const QString& text) { window->showStatus(text, StatusKind::Red); };
    m_dispatcher->setBody(Cmd::Exit, [window](const QString&) { window->close(); });
    installDocumentCommands(*m_dispatcher);
    installNewDocumentCommands(*m_dispatcher);
    installWindowCommands(*m_dispatcher);
    installHelpCommands(*m_dispatcher);
    installInstanceCommands(*m_dispatcher);
    installBuilderCommands(*m_dispatcher);
    installTagCommands(*m_dispatcher, window);
    installTextCommands(*m_dispatcher);
    installMarkupCommands(*m_dispatcher);
    installEditingCommands(*m_dispatcher);
    installColourCommands(*m_dispatcher);
    installBrowserCommands(*m_dispatcher);
    installToolWindowCommands(*m_dispatcher);
    installOptionsCommand(*m_dispatcher);
    installFindReplaceCommands(*m_dispatcher);
}

bool Shell::openTagDatabase()
{
    const QString path = programFacts().appPath + QStringLiteral("tarnsrc.db");
    auto db = std::make_unique<TagDatabase>();
    if (db->open(path)) {
        m_tagDatabase = std::move(db);
        return true;
    }
    reportFault({.Number = 3044, // the engine's "not a valid path" number
                 .Type = db->errorString(),
                 .Location = QStringLiteral("Set htmlws or htmldb"),
                 .Command = QStringLiteral("Open workspace or open database"),
                 .Notes = QStringLiteral("Tarnwick has tried to open the file `%1` but could not ! .. "
                                         "Please check this file exists").arg(path),
                 .Serious = QStringLiteral("Tarnwick will not run!"),
                 .Module = QStringLiteral("mdlLaunch")});
    return false;
}

void Shell::versionBookkeeping()
{
    const QString stored = Settings::get(programFacts().strREGENTRY, keys::secProgInfo, keys::version, QStringLiteral("Unknown"));
    if (stored.toUpper() != QLatin1String("UNKNOWN") && stored != programFacts().versionText) {
        // First start after an upgrade: offer the program for HTML files again.
        registerEditVerb();
    }
    Settings::set(programFacts().strREGENTRY, keys::secProgInfo, keys::version, programFacts().versionText);
}

void Shell::opencomdlg()
{
    QCoreApplication::processEvents();
    if (auto created = client::create(comdlg::kProgId, client::OnFailure::KeepBusy)) {
        m_comDialog = std::move(created);
        const QString warning = commonDialogVersionMessage(m_comDialog.get());
        if (!warning.isEmpty())
            showMessage(warning);
        return;
    }
    reportFault({.Number = 100001,
                 .Type = QStringLiteral("Open Common Dialogue DLL"),
                 .Location = QStringLiteral("Sub - opencomdlg()"),
                 .Command = QStringLiteral("TWcomdlg.clsComDlg"),
                 .Notes = QStringLiteral("Without the `TWcomdlg.DLL` Tarnwick will not load/save etc .. "
                                         "please re-install Tarnwick"),
                 .Serious = QString(kStartupComponentFault),
                 .Module = QStringLiteral("mdlLaunch")});
    showMessage(client::cannotOpenMessage(comdlg::kFileName));
    m_comDialog.reset();
}

void Shell::openHelp()
{
    QCoreApplication::processEvents();
    if (auto created = client::create(help::kProgId, client::OnFailure::KeepBusy)) {
        m_helpViewer = std::move(created);
        return;
    }
    reportFault({.Number = 100004,
                 .Type = QStringLiteral("Open Common Help DLL"),
                 .Location = QStringLiteral("Sub - openHelp()"),
                 .Command = QStringLiteral("TWhelp.clsHelp"),
                 .Notes = QStringLiteral("Without the `TWhelp.DLL` Tarnwick will not have Help! .. "
                                         "please re-install Tarnwick"),
                 .Serious = QString(kStartupComponentFault),
                 .Module = QStringLiteral("openHelp")});
    showMessage(client::cannotOpenMessage(help::kFileName));
    m_helpViewer.reset();
}

void Shell::releaseLongLived()
{
    m_comDialog.reset();
    m_helpViewer.reset();
    m_tagDatabase.reset();
}

void Shell::runmacro(const QString& command)
{
    if (m_dispatcher)
        m_dispatcher->runmacro(command);
}

} // namespace tw
