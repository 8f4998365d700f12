#include "shell/MainWindow.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/OutlinedControls.h"
#include "platform/ScreenArea.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/BuilderLaunchers.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandEntry.h"
#include "shell/DocumentFiles.h"
#include "shell/ElidedLabel.h"
#include "shell/FaultReport.h"
#include "shell/KeepWindowState.h"
#include "shell/OpenDocumentsBar.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"
#include "shell/PreviewTab.h"
#include "platform/PathUtils.h"
#include "shell/RecentFiles.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"
#include "shell/StatusLine.h"
#include "shell/ToolWindowHost.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/DesignedLayout.h"
#include "shell/commandbars/LayoutFiles.h"
#include "tools/ColourHelpers.h"
#include "tools/TagPalette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace tw {

namespace {

// Placement is stored in twips, 15 to a logical pixel.
constexpr double kTwipsPerPixel = 15.0;

QString app() { return programFacts().strREGENTRY; }

// Placement is stored in twips; answers logical pixels. A stored value that
// does not read as a finite number counts as missing.
double readPixels(QLatin1StringView key, double fallbackTwips)
{
    bool ok = false;
    const double v = Settings::get(app(), keys::secSettings, key).trimmed().toDouble(&ok);
    return (ok && std::isfinite(v) ? v : fallbackTwips) / kTwipsPerPixel;
}

long long toTwips(int pixels) { return (long long)pixels * 15; }

QColor fromColourValue(Colour v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void fillReport(int number, const char* type, const char* location, const char* notes)
{
    reportFault({.Number = number,
                 .Type = QString::fromLatin1(type),
                 .Location = QString::fromLatin1(location),
                 .Command = QString(),
                 .Notes = QString::fromLatin1(notes),
                 .Serious = QStringLiteral("Recoverable Fault"),
                 .Module = QStringLiteral("Main")});
}

// The leading numeric value of a text: blanks skipped, then an optional
// sign and the digits that follow ("12abc" is 12, "abc" is 0).
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0.0;
}

// Tools that a band makes for itself at run time (the recent files, the
// Window menu's documents) stand outside the state of the document tools.
bool isBandEntry(const QString& name)
{
    for (const QLatin1StringView prefix : {QLatin1StringView("RECENT"), QLatin1StringView("HTMLDOC")}) {
        if (name.startsWith(prefix) && name.size() > prefix.size()) {
            const QStringView rest = QStringView(name).mid(prefix.size());
            if (std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); }))
                return true;
        }
    }
    return false;
}

const QStringList& keptTools()
{
    static const QStringList names = {
        "mnuTools", "mnuBuilders", "mnunew", "mnuExit", "mnuOpen", "mnuopen", "FileMnu", "HelpMnu",
        "mnuSearchForHelpOn", "mnuHowToUseHelp", "mnuRecentList", "mnuRecentFiles", "", "mnuaboutTarnwick",
        "mnuTips", "mnuContents", "drpfullSideBar", "mnuBrindleWeb", "mnuBlank", "mnuNewPullDown", "lnkTARNHOME",
        "mnuOptions", "mnuHTMLReferenceLibrary", "lnkTARNHOMEUK", "lnkTARNHOMEUSA", "lnkHTMLHELP", "lnkKB",
        "lnkTARNNEWS", "lnkUpdates", "mnuFilenameCase", "wizFrameBuilder", "wizHomePageBuilder", "mnuBuilsers",
        "mnuImport", "mnuImportRTF", "mnuImportTxt"};
    return names;
}

const QStringList& hiddenTools()
{
    static const QStringList names = {
        "mnuSpelling", "drpCustom", "mnuEmbededDocument", "mnuProperties", "mnuMacroScripts", "mnuBrowsers",
        "mnuIndent", "mnuOutdent", "mnuBigLetterFirst", "mnuAllBLF", "mnuWave", "mnuURLChecker", "mnuHTMLChecker",
        "drpColour", "drpPage", "drpHeading", "drpLogical", "drpTextPhysical", "drpBlock", "drpList", "drpForm",
        "drpMisc", "drpMath", "drpFrame", "drpTable"};
    return names;
}

// A window that stands in for a tool window until that window is built.
QWidget* placeholderToolWindow(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    if (name == QLatin1String("frmSideBar")) {
        auto* list = new QListWidget(w);
        list->setObjectName(QStringLiteral("lstOpenFiles"));
        layout->addWidget(list);
    }
    return w;
}
} // namespace

ToolWindowFactory& toolWindowFactory()
{
    static ToolWindowFactory factory;
    return factory;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_documents(new QMdiArea), m_resortdocs(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("TARN2002"));
    setMinimumSize(500, 300);
    // The first page shown in a document renews the native window.
    keepStateAcrossNewSurfaces(this);

    // The command bars stand from the start: the recent files and the tool
    // state are set on them before the stored layout is read.
    m_bars = new CommandBarControl(this);
    buildDesignedLayout(*m_bars);
    connect(m_bars, &CommandBarControl::toolClicked, this, &MainWindow::toolClicked);
    connect(m_bars, &CommandBarControl::bandOpened, this, &MainWindow::bandOpened);
    connect(m_bars, &CommandBarControl::bandClosed, this, &MainWindow::bandClosed);

    // The documents, then from top to bottom the command bar and the
    // open-documents bar; the status bar is the window's own.
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("mdiClient"));
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_documents->setParent(centre);
    m_documents->setObjectName(QStringLiteral("documents"));
    m_documents->setBackground(palette().brush(QPalette::Dark));
    column->addWidget(m_documents, 1);
    buildCommandBar();
    column->addWidget(m_picMacroEnter);
    buildDocumentsBar();
    column->addWidget(m_picture2);
    setCentralWidget(centre);
    buildStatusBar();

    // The hidden labels that keep the last tag pair for the repeat command.
    auto* openTag = new QLabel(QStringLiteral("<>"), this);
    openTag->setObjectName(QStringLiteral("lblOpenTag"));
    openTag->hide();
    auto* closeTag = new QLabel(QStringLiteral("</>"), this);
    closeTag->setObjectName(QStringLiteral("lblCloseTag"));
    closeTag->hide();

    m_resortdocs->setObjectName(QStringLiteral("resortdocs"));
    m_resortdocs->setSingleShot(true);
    m_resortdocs->setInterval(1);
    connect(m_resortdocs, &QTimer::timeout, this, &MainWindow::resortdocs_Timer);

    // A document's own keys never shadow a designed tool's key.
    connect(m_documents, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub)
            m_bars->yieldDesignedKeys(sub);
        // A window taking the focus from the program leaves the document
        // active: only a change of document is told.
        DocumentWindow* now = activeDocument();
        if (now != m_activeDocument) {
            m_activeDocument = now;
            emit activeDocumentChanged();
        }
    });
    connect(documentFilesNotifier(), &DocumentFilesNotifier::saveStateChanged, this, &MainWindow::showSaveState);
    connect(recentFilesNotifier(), &RecentFilesNotifier::recentFilesChanged, this, &MainWindow::buildRecentMenu);
    buildRecentMenu();
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);
}

MainWindow::~MainWindow()
{
    // The children go after this body: none of their last signals (a
    // document area losing its windows, a band going away) may reach a
    // member that is gone already.
    disconnect(documentFilesNotifier(), nullptr, this, nullptr);
    disconnect(recentFilesNotifier(), nullptr, this, nullptr);
    disconnect(m_documents, nullptr, this, nullptr);
    disconnect(m_bars, nullptr, this, nullptr);
    m_status->stopClock();
    m_resortdocs->stop();
}

void MainWindow::buildStatusBar()
{
    m_status = new StatusLine(this);
    setStatusBar(m_status);
    connect(m_status, &StatusLine::commandRequested, this, &MainWindow::runCommand);
}

void MainWindow::buildDocumentsBar()
{
    m_picture2 = new OpenDocumentsBar(this);
    m_documentselector = m_picture2->tabs();
    connect(m_picture2, &OpenDocumentsBar::tabClicked, this, &MainWindow::documentTabClicked);
    connect(m_picture2, &OpenDocumentsBar::commandRequested, this, &MainWindow::runCommand);
}

void MainWindow::buildCommandBar()
{
    m_picMacroEnter = new CommandEntry;
    connect(m_picMacroEnter, &CommandEntry::commandRequested, this, &MainWindow::runCommand);
    connect(m_picMacroEnter, &CommandEntry::closeRequested, this, [this] {
        setCommandBarVisible(false);
        m_bars->recalcLayout();
    });
}

void MainWindow::load()
{
    setWindowTitle(programFacts().productTitle);
    restorePlacement();

    bool ok = false;
    const int stored = Settings::get(app(), keys::secProgInfo, keys::runTimes, QStringLiteral("0")).toInt(&ok);
    m_runTimes = (ok ? stored : 0) + 1;
    Settings::set(app(), keys::secProgInfo, keys::runTimes, (long long)m_runTimes);

    clockTick();
    disableDocTools();
    initColourDrop();
    loadOrRebuildLayout(*m_bars, app());
    // A stored layout brings the last run's run-time entries back.
    forgetDocumentEntries({});
    buildRecentMenu();

    const bool sideBar = Settings::toBool(Settings::get(app(), keys::secOptions, keys::showSideBarAtStartup), false);
    optionsStore().update([sideBar](Options& o) { o.showSideBarAtStartup = sideBar; });
    toggleSideBar(optionsStore().options().showSideBarAtStartup ? BarMode::Show : BarMode::Hide);
    m_picture2->setVisible(Settings::toBool(Settings::get(app(), keys::secSettings, keys::showOpenFileBar), true));

    goSetForms();
    QCoreApplication::processEvents();
    CreatePopupBand();
}

void MainWindow::restorePlacement()
{
    const double width = readPixels(keys::mainWidth, 8875);
    const double height = readPixels(keys::mainHeight, 7000);
    // No stored position centres the window. Whatever was stored, the window
    // opens whole on a screen: a placement from another screen set or a
    // damaged file must not leave its title bar out of reach.
    const double left = readPixels(keys::mainLeft, qQNaN());
    const double top = readPixels(keys::mainTop, qQNaN());
    const QRect area = availableAreaAt(left + width / 2, top + height / 2);
    setGeometry(fitIntoArea(area, left, top, width, height, minimumSize()));
    // A window closed maximised opens normal at its last normal placement.
    const QString state = Settings::get(app(), keys::secSettings, keys::windowPosition, QStringLiteral("0"));
    if (state != QLatin1String("1") && state != QLatin1String("2"))
        setWindowState(Qt::WindowNoState);
}

void MainWindow::savePlacement()
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        const QRect g = geometry();
        Settings::set(app(), keys::secSettings, keys::mainLeft, toTwips(g.x()));
        Settings::set(app(), keys::secSettings, keys::mainTop, toTwips(g.y()));
        Settings::set(app(), keys::secSettings, keys::mainWidth, toTwips(g.width()));
        Settings::set(app(), keys::secSettings, keys::mainHeight, toTwips(g.height()));
    }
    Settings::set(app(), keys::secSettings, keys::filter, (long long)fileTypeList().filterIndex());
    Settings::set(app(), keys::secSettings, keys::windowPosition,
                  (long long)((windowState() & Qt::WindowMaximized) ? 2 : 0));
}

// ---- dispatcher ----------------------------------------------------------------

void MainWindow::attachDispatcher(CommandDispatcher* dispatcher)
{
    m_dispatcher = dispatcher;
    m_picMacroEnter->followHistory(dispatcher);
}

void MainWindow::runCommand(const QString& command)
{
    if (!m_dispatcher)
        return;
    try {
        m_dispatcher->runmacro(command);
    } catch (...) {
        // Every sender ignores what a command body raises.
    }
}

// ---- status bar ----------------------------------------------------------------

void MainWindow::showStatus(const QString& message, StatusKind kind)
{
    m_status->showStatus(message, kind);
}

QString MainWindow::statusText() const
{
    return m_status->statusText();
}

QLabel* MainWindow::lineno() const
{
    return m_status->lineno();
}

void MainWindow::clockTick()
{
    m_status->clockTick();
}

void MainWindow::showSaveState(bool needsSaving)
{
    m_status->showSaveState(needsSaving);
    if (m_bars->toolChecked(QStringLiteral("mnusave")) != needsSaving) {
        m_bars->setToolChecked(QStringLiteral("mnusave"), needsSaving);
        m_bars->recalcLayout();
    }
}

// ---- open-documents strip ------------------------------------------------------

void MainWindow::startResortdocs()
{
    m_resortdocs->start();
}

void MainWindow::resortdocs_Timer()
{
    m_resortdocs->stop();
    try {
        auto* openFiles = findChild<QListWidget*>(QStringLiteral("lstOpenFiles"));
        if (openFiles)
            openFiles->clear();
        const DocumentWindow* active = activeDocument();
        const QString activeCaption = active ? active->caption() : QString();
        QStringList entries;
        int activePosition = 0;
        bool anyDirty = false;
        int position = 1;
        for (const DocumentWindow* w : documentWindows()) {
            anyDirty = anyDirty || w->dirty;
            if (active && w->caption() == activeCaption) {
                m_documentselector->setToolTip(activeCaption);
                activePosition = position;
            }
            // One entry per window: a "|" in a file name stays in its tab.
            const QString entry = w->Tag + QLatin1Char(':') + fileTitle(w->caption());
            entries << entry;
            if (openFiles)
                openFiles->addItem(entry);
            ++position;
        }
        m_picture2->showEntries(entries, activePosition - 1);
        if (openFiles && !entries.isEmpty())
            openFiles->setCurrentRow(activePosition - 1);
        if (m_bars->toolChecked(QStringLiteral("mnusaveall")) != anyDirty) {
            m_bars->setToolChecked(QStringLiteral("mnusaveall"), anyDirty);
            m_bars->recalcLayout();
        }
    } catch (...) {
        // The strip is only a view; the next rebuild puts it right.
    }
}

void MainWindow::documentTabClicked(int index)
{
    if (index < 0)
        return;
    const QString text = m_documentselector->tabText(index);
    const double number = leadingNumber(text.left(text.indexOf(QLatin1Char(':'))));
    for (DocumentWindow* w : documentWindows()) {
        if (leadingNumber(w->Tag) != number)
            continue;
        try {
            bringDocumentToFront(w);
        } catch (...) {
        }
        showStatus(w->filename, StatusKind::Plain);
    }
}

void MainWindow::toggleDocsBar(BarMode mode)
{
    const bool show = mode == BarMode::Toggle ? !m_picture2->isVisibleTo(this) : mode == BarMode::Show;
    m_bars->setToolChecked(QStringLiteral("MNUTOGGLEDOCSOPENBAR"), show);
    m_picture2->setVisible(show);
    m_bars->recalcLayout();
    Settings::set(app(), keys::secSettings, keys::showOpenFileBar, Settings::fromBool(m_picture2->isVisibleTo(this)));
}

void MainWindow::toggleSideBar(BarMode mode)
{
    const QString sideBar = QStringLiteral("SideBar");
    const bool on = mode == BarMode::Toggle ? !m_bars->bandVisible(sideBar) : mode == BarMode::Show;
    m_bars->setBandVisible(sideBar, on);
    m_bars->setToolChecked(QStringLiteral("drpfullSideBar"), m_bars->bandVisible(sideBar));
    m_bars->recalcLayout();
}

// ---- command bar ---------------------------------------------------------------

QWidget* MainWindow::commandBar() const
{
    return m_picMacroEnter;
}

void MainWindow::setCommandBarVisible(bool on)
{
    // Hidden with the focus inside, the bar would hand the focus on to the
    // next control in the tab order, some document's editor, which would
    // then come to the front: the document in front takes it first.
    if (!on && m_picMacroEnter->isAncestorOf(QApplication::focusWidget()))
        if (DocumentWindow* w = activeDocument())
            w->focusDocument();
    m_picMacroEnter->setVisible(on);
}

// ---- tool state ----------------------------------------------------------------

void MainWindow::disableDocTools()
{
    BusyScope busy;
    m_bars->setBandVisible(QStringLiteral("Toolbox"), false);
    m_bars->setToolChecked(QStringLiteral("mnuFloatingToolBox"), false);
    const QStringList& kept = keptTools();
    for (int i = 0; i < m_bars->toolCount(); ++i) {
        CommandTool* tool = m_bars->toolAt(i);
        if (!isBandEntry(tool->name()))
            tool->setEnabled(kept.contains(tool->name()));
    }
    for (int position : {44, 3})
        if (CommandTool* tool = m_bars->toolAt(position))
            tool->setEnabled(true);
    // The menu bar's titles stay usable so that their menus can open.
    for (CommandBand* band : m_bars->bands())
        if (band->kind() == BandKind::MenuBar)
            for (int i = 0; i < band->toolCount(); ++i)
                band->toolAt(i)->setEnabled(true);

    showStatus(programFacts().productTitle + QStringLiteral(" - Version %1.%2.%3")
                                            .arg(kVersionMajor)
                                            .arg(kVersionMinor)
                                            .arg(kVersionRevision),
               StatusKind::Plain);
    m_status->lineno()->clear();
    m_status->clearSaveState();
    // The next document shows its state afresh.
    setProperty("twSaveStatePicture", int(SaveStatePicture::None));
    if (m_bars->toolChecked(QStringLiteral("mnusave")))
        m_bars->setToolChecked(QStringLiteral("mnusave"), false);
    m_bars->setDocumentToolsEnabled(false);
    m_docToolsEnabled = false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::enableDocTools()
{
    BusyScope busy;
    if (docs > 0 && !m_docToolsEnabled) {
        const QStringList& hidden = hiddenTools();
        for (int i = 0; i < m_bars->toolCount(); ++i) {
            CommandTool* tool = m_bars->toolAt(i);
            if (hidden.contains(tool->name()))
                tool->setVisible(false);
            else if (!isBandEntry(tool->name()))
                tool->setEnabled(true);
        }
    }
    m_status->setSaveStateTip(QStringLiteral("DOC_SAVED"));
    m_bars->setDocumentToolsEnabled(true);
    m_docToolsEnabled = true;
}

// ---- command-bar events and bands ----------------------------------------------

void MainWindow::toolClicked(const QString& toolName)
{
    try {
        if (toolName.toUpper().startsWith(QLatin1String("HTMLDOC"))) {
            const double number = leadingNumber(toolName.mid(7));
            for (DocumentWindow* w : documentWindows())
                if (leadingNumber(w->Tag) == number)
                    bringDocumentToFront(w);
            return;
        }
        m_lastCommand = QStringLiteral("TOOLBAR|") + toolName;
        update();
        runCommand(m_lastCommand);
    } catch (...) {
        // A click that fails does nothing more.
    }
}

void MainWindow::bandOpened(const QString& bandName)
{
    CommandBand* band = m_bars->band(bandName);
    if (!band)
        return;
    const QString caption = band->caption();
    if (caption == QLatin1String("Toolbox"))
        return;
    if (caption == QLatin1String("File Menu")) {
        m_bars->setToolEnabled(QStringLiteral("mnuRecentFiles"), true);
        if (CommandTool* tool = m_bars->toolAt(3))
            tool->setEnabled(true);
    } else if (caption == QLatin1String("Windows")) {
        rebuildWindowsBand(bandName);
    }
    if (docs > 0) {
        try {
            if (DocumentWindow* w = activeDocument())
                w->txtTextNew->setFocus();
        } catch (...) {
        }
    }
}

void MainWindow::rebuildWindowsBand(const QString& bandName)
{
    QStringList entries;
    {
        const CommandBarControl::Batch batch(*m_bars);
        CommandBand* band = m_bars->band(bandName);
        band->removeAllTools();
        static const char* const kFixed[] = {"mnuclose",        "mnucloseall", kSeparatorTool,
                                             "mnucascade",      "mnuHorizontal", "mnuTileVertical",
                                             "mnuMinimise",     "mnuMaximise", kSeparatorTool};
        for (const char* name : kFixed)
            band->insertTool(m_bars->tool(QString::fromLatin1(name)), -1);

        const DocumentWindow* active = activeDocument();
        int position = 0;
        for (const DocumentWindow* w : documentWindows()) {
            ++position;
            const QString name = QStringLiteral("HTMLDOC") + w->Tag;
            CommandTool* tool = band->addTool(20000 + position, name);
            tool->setId(20000 + position);
            // A "&" of the path is shown, not taken as the access key.
            // A very long path is shortened in its middle, so that the menu
            // stays on the screen.
            const QFontMetrics menuFont(QApplication::font("QMenu"));
            QString path = menuFont.elidedText(w->caption(), Qt::ElideMiddle, menuFont.averageCharWidth() * 60);
            path.replace(QLatin1Char('&'), QLatin1String("&&"));
            tool->setCaption(QStringLiteral("&%1: %2").arg(position).arg(path));
            tool->setShortcut(QStringLiteral("Control+%1").arg(position));
            tool->setChecked(active && w->caption() == active->caption());
            tool->setEnabled(true);
            tool->setVisible(true);
            entries << name;
        }
    }
    forgetDocumentEntries(entries);
    m_bars->recalcLayout();
}

void MainWindow::forgetDocumentEntries(const QStringList& keep)
{
    // Entries of documents that are gone keep no key and no check mark.
    for (int i = 0; i < m_bars->toolCount(); ++i) {
        CommandTool* tool = m_bars->toolAt(i);
        if (tool->name().startsWith(QLatin1String("HTMLDOC")) && !keep.contains(tool->name())) {
            if (!tool->shortcut().isEmpty())
                tool->setShortcut(QString());
            tool->setChecked(false);
        }
    }
}

void MainWindow::bandClosed(const QString& bandName)
{
    if (Shell::instance() && Shell::instance()->startingUp())
        return;
    if (bandName == QLatin1String("Toolbox"))
        m_bars->setToolChecked(QStringLiteral("mnuFloatingToolBox"), false);
    else if (bandName == QLatin1String("SideBar"))
        m_bars->setToolChecked(QStringLiteral("drpfullSideBar"), false);
}

void MainWindow::buildRecentMenu()
{
    CommandBand* band = m_bars->band(QStringLiteral("mnuRecentList"));
    if (!band)
        return;
    band->removeAllTools();
    for (const RecentMenuTool& entry : recentMenuTools()) {
        CommandTool* tool = band->addTool(entry.id, entry.name);
        tool->setId(entry.id);
        tool->setCaption(entry.caption);
        tool->setEnabled(true);
        tool->setVisible(true);
    }
    m_bars->recalcLayout();
}

QWidget* MainWindow::toolWindow(const QString& name)
{
    if (QWidget* existing = m_toolWindows.value(name))
        return existing;
    QWidget* w = nullptr;
    if (toolWindowFactory())
        w = toolWindowFactory()(name, this);
    if (!w)
        w = placeholderToolWindow(name, this);
    w->setObjectName(name);
    m_toolWindows.insert(name, w);
    if (auto* tags = qobject_cast<TagPalette*>(w))
        connect(this, &MainWindow::activeDocumentChanged, tags, &TagPalette::activeDocumentChanged);
    if (ToolWindowHost* host = m_toolWindowHosts.value(name))
        host->adopt(w);
    else
        w->hide();
    // A side bar made after the start shows the work folders and the open
    // documents at once.
    if (name == QLatin1String("frmSideBar")) {
        setSideBarFolders();
        startResortdocs();
    }
    return w;
}

QWidget* MainWindow::madeToolWindow(const QString& name) const
{
    return m_toolWindows.value(name);
}

ToolWindowHost* MainWindow::toolWindowHost(const QString& name)
{
    if (ToolWindowHost* existing = m_toolWindowHosts.value(name))
        return existing;
    auto* host = new ToolWindowHost(name, this);
    host->hide();
    if (QWidget* made = m_toolWindows.value(name))
        host->adopt(made);
    connect(host, &ToolWindowHost::wanted, this, &MainWindow::makeToolWindowsBeside);
    m_toolWindowHosts.insert(name, host);
    return host;
}

// The toolbox's tabs are made together when it is first shown: a command
// that brings one tab forward finds the others there too.
void MainWindow::makeToolWindowsBeside(const ToolWindowHost* shown)
{
    const QWidget* top = shown->window();
    const QList<QPointer<ToolWindowHost>> hosts = m_toolWindowHosts.values();
    for (const QPointer<ToolWindowHost>& host : hosts)
        if (host && !host->content() && host->window() == top)
            toolWindow(host->toolName());
}

void MainWindow::goSetForms()
{
    static const char* const kHosted[] = {"frmFloatTags", "frmFloatChars", "frmFloatColour", "frmFloatCustom",
                                          "frmSideBar"};
    for (const char* name : kHosted) {
        const QString toolName = QString::fromLatin1(name);
        if (CommandTool* tool = m_bars->tool(toolName))
            tool->setHostedWidget(toolWindowHost(toolName));
    }
    QCoreApplication::processEvents();
    m_bars->refresh();
    m_bars->recalcLayout();
    QCoreApplication::processEvents();
}

void MainWindow::PaintBackGround(QLabel* pic, Colour iColor)
{
    if (!pic)
        return;
    QPixmap swatch(12, 12);
    swatch.fill(fromColourValue(iColor));
    QPainter painter(&swatch);
    painter.setPen(outlineOn(QApplication::palette(), QPalette::Window));
    painter.drawRect(0, 0, 11, 11);
    painter.end();
    pic->resize(12, 12);
    pic->setPixmap(swatch);
}

void MainWindow::CreatePopupBand()
{
    const QString name = QStringLiteral("popColors");
    try {
        const CommandBarControl::Batch batch(*m_bars);
        m_bars->removeBand(name);
        CommandBand* band = m_bars->addBand(name, BandKind::Popup);
        band->setCaption(QStringLiteral("Colors"));
        band->setHeight(2625);
        band->setWidth(2100);
        // Eight swatches a row, "More Colors..." below them.
        band->setColumns(8);

        CommandTool* more = m_bars->addTool(102, QStringLiteral("DropMoreColors"));
        more->setId(102);
        more->setCaption(QStringLiteral("More Colors..."));
        more->setWidth(2100);
        more->setVisible(true);

        for (int n = 0; n < kColourDropCount; ++n) {
            PaintBackGround(m_picture2->scratch(), colourDrop()[n]);
            const QString toolName = QStringLiteral("COLOURDROP%1").arg(n);
            CommandTool* swatch = m_bars->addTool(200000 + n, toolName);
            swatch->setId(200000 + n);
            swatch->setCaption(QStringLiteral("Color %1").arg(n));
            swatch->setDisplayStyle(CommandTool::StyleIconOnly);
            swatch->setPicture(QIcon(m_picture2->scratch()->pixmap()));
            band->insertTool(swatch, -1);
        }
        band->insertTool(more, -1);
    } catch (...) {
        // The colour band is a convenience; the rest of the load goes on.
    }
    m_bars->recalcLayout();
}

bool MainWindow::sessionEndQuestion()
{
    const QString title = programFacts().productTitle;
    const int answer = DialogSeam::message(
        QStringLiteral("You can't shut down Windows while %1 is running\r\n\r\n Do you wish to close %1 ?").arg(title),
        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Close %1 ?").arg(title), this);
    return answer == MsgYes;
}

bool MainWindow::endSession()
{
    return sessionEndQuestion() && close();
}

void MainWindow::commitData(QSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    // The save questions come inside the close: keep the interaction until
    // they are answered.
    const bool closed = endSession();
    manager.release();
    if (!closed)
        manager.cancel();
}

// Every document window is closed in turn; one that is cancelled stops the
// close and leaves the rest open. True when the window may close.
bool MainWindow::closeQuery()
{
    bool cancel = false;
    m_closingSaves.clear();
    try {
        runState().shuttingDown = true;
        // A flag left over from an earlier cancelled close must not skip
        // the questions of this one.
        runState().closeCancelled = false;
        const QList<QMdiSubWindow*> windows = m_documents->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* w : windows) {
            QPointer<QMdiSubWindow> guard(w);
            if (!guard)
                continue;
            // Each window's own answer decides, not only the shared flag.
            if (!guard->close() || runState().closeCancelled) {
                goSetForms();
                cancel = true;
                break;
            }
        }
        runState().closeCancelled = false;
        if (!cancel)
            m_closingSaves.saveLayout(*m_bars);
    } catch (...) {
        // An internal error in the close question cancels the shut-down.
        runState().closeCancelled = false;
        fillReport(100007, "Error Query Unloading Tarnwick", "MDIForm_QueryUnload",
                   "An error occured query unloading Tarnwick.");
        cancel = true;
    }
    if (cancel)
        runState().shuttingDown = false;
    return !cancel;
}

void MainWindow::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        m_status->stopClock();
        hide();
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        savePlacement();
        killTempFiles();
        if (customColours)
            saveCustomColours(customColours());
        m_closingSaves.saveStores(app());
        m_closingSaves.tell();
        if (onUnload)
            onUnload();
    } catch (...) {
        fillReport(100006, "Error unloading Tarnwick", "MDIForm_Unload", "An error occured unloading Tarnwick.");
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || !closeQuery()) {
        event->setAccepted(m_unloaded);
        return;
    }
    unload();
    event->accept();
}

void killTempFiles()
{
    // Only copies this run wrote and nobody changed since: a file of the same
    // name that the program did not make is left alone.
    deleteOwnPreviewCopies();
}

} // namespace tw
