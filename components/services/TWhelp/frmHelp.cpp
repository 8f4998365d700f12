/*
 * Builds and runs the help window: a toolbar whose actions are dispatched by object name through
 * toolClick, and a splitter holding a hideable side bar with Index and Search panes beside a
 * browser pane that swaps between the page view and a not-found panel. loadWindow follows
 * construction: it sets the shared help state's open flag, restores placement from the settings,
 * fills the Index list for an empty keyword and shows the state's current page. Placement is
 * tracked in twips fields that move and resize events refresh and that are stored on unload.
 * Closing, Exit and program quit reach done, which m_unloaded lets act only once; runModal unloads
 * the window itself if its run ends with the window still loaded, then deletes it.
 */
#include "frmHelp.h"

#include "HelpIndex.h"
#include "HelpState.h"

#include "components/common/browser/BrowserView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace keys = tw::keys;

namespace {
// Placement is kept in twips, 15 to a logical pixel.
constexpr double TwipsPerPixel = 15.0;
// Smallest size in twips, 400 by 333 pixels once px rounds them; readPlacement and syncTwips raise
// smaller sizes to these.
constexpr double MinWidth = 6000;
constexpr double MinHeight = 5000;

int px(double twips) { return qRound(twips / TwipsPerPixel); }

// A failing toolbar action has no error number of its own in this engine;
// this is the classic automation error number.
constexpr int ErrNoHistory = 440;

// Object names of the toolbar actions in toolbar order; setToolsEnabled pairs each index with an
// entry of its own eight-flag table, so this order and length must match both buildToolbar and
// that table.
const char* const kTools[] = {"SideBarHide", "mnuBack", "mnuForward", "mnuRefresh",
                              "mnuStop", "mnuHome", "mnuPrint", "Exit"};

// A page exists when it names a regular file that is not hidden.
bool fileExists(const QString& path)
{
    // An empty path, or one ending in a slash, is rejected before the file system is asked.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return false;
    const QFileInfo info(path);
    // Missing paths, folders and hidden files all count as absent, so goDisplayHelpPage shows the
    // not-found panel for them.
    return info.exists() && info.isFile() && !info.isHidden();
}

// Reads one HelpSettings value as a number; surrounding spaces are trimmed, and a missing, blank
// or non-numeric value gives the default.
double readNumber(QLatin1StringView key, double defaultValue)
{
    bool ok = false;
    const double value = tw::Settings::get(keys::appHelp, keys::secHelpSettings, key).trimmed().toDouble(&ok);
    return ok ? value : defaultValue;
}

// Single precision, as decimal text without trailing zeros ("6000", "4567.5").
QString numberText(double value)
{
    // The float cast and the seven significant digits of 'g' agree, so no extra digits are
    // written: 9900.0 is written as "9900" and 4567.5 stays "4567.5".
    return QString::number(double(float(value)), 'g', 7);
}
} // namespace

// Builds every control in one pass; placement, the Index list and the page are left to loadWindow.
frmHelp::frmHelp(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Brindle HTML Help"));
    // A top-level window with minimise, maximise and close buttons instead of a plain dialog
    // frame.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    setSizeGripEnabled(true);
    // The twips minimum becomes 400 by 333 pixels.
    setMinimumSize(px(MinWidth), px(MinHeight));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // buildToolbar creates m_tools, which the next line adds, and caches the side bar toggle
    // action.
    buildToolbar();
    root->addWidget(m_tools);

    m_elastic = new QSplitter(Qt::Horizontal, this);
    m_elastic->setObjectName(QStringLiteral("myElastic"));
    m_elastic->setChildrenCollapsible(false);
    // Both builders must run before the splitter adds m_sideBar and m_browserPane, which they
    // create.
    buildSideBar();
    buildBrowserPane();
    m_elastic->addWidget(m_sideBar);
    m_elastic->addWidget(m_browserPane);
    // On resize only the browser pane grows or shrinks; the side bar keeps its width.
    m_elastic->setStretchFactor(0, 0);
    m_elastic->setStretchFactor(1, 1);
    // Initial split in twips: 2655 (177 px) for the side bar and the rest of a 9000-twip width,
    // 6345 (423 px), for the browser.
    m_elastic->setSizes({px(2655), px(9000 - 2655)});
    root->addWidget(m_elastic, 1);
    // Hidden at start; the SideBarHide tool shows it, as does loadWindow when the current page is
    // the search page.
    m_sideBar->hide();

    // Leaving the program unloads the window like any other close.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { unloadWindow(); });
}

frmHelp::~frmHelp() = default;

// ---- Controls ---------------------------------------------------------------

void frmHelp::buildToolbar()
{
    m_tools = new QToolBar(QStringLiteral("Help"), this);
    m_tools->setObjectName(QStringLiteral("toolsHelp"));
    m_tools->setMovable(false);
    m_tools->setIconSize(QSize(16, 16));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Each row gives the action's object name, which toolClick dispatches on, its caption, an
    // optional tool tip and whether a separator comes before it.
    struct Tool {
        const char* name;
        const char* caption;
        const char* tip;
        QIcon icon;
        bool separatorBefore;
    };
    QStyle* st = style();
    // The order here must match kTools, by which setToolsEnabled enables tools by index.
    const Tool tools[] = {
        {"SideBarHide", "Show", "Side Bar On/Off", st->standardIcon(QStyle::SP_FileDialogListView), false},
        {"mnuBack", "Back", nullptr, st->standardIcon(QStyle::SP_ArrowBack), true},
        {"mnuForward", "Forward", nullptr, st->standardIcon(QStyle::SP_ArrowForward), false},
        {"mnuRefresh", "Refresh", nullptr, st->standardIcon(QStyle::SP_BrowserReload), false},
        {"mnuStop", "Tool12", nullptr, st->standardIcon(QStyle::SP_BrowserStop), false},
        {"mnuHome", "Home", nullptr, st->standardIcon(QStyle::SP_DirHomeIcon), false},
        {"mnuPrint", "Print", nullptr,
         QIcon::fromTheme(QStringLiteral("document-print"), st->standardIcon(QStyle::SP_FileIcon)), true},
        {"Exit", "Close", "Close Help Viewer", st->standardIcon(QStyle::SP_DialogCloseButton), true},
    };
    for (const Tool& t : tools) {
        if (t.separatorBefore)
            m_tools->addSeparator()->setObjectName(QStringLiteral("toolSep"));
        QAction* action = m_tools->addAction(t.icon, QString::fromLatin1(t.caption));
        action->setObjectName(QString::fromLatin1(t.name));
        if (t.tip)
            action->setToolTip(QString::fromLatin1(t.tip));
        // The name is captured by value, so each action calls toolClick with its own object name.
        const QString name = action->objectName();
        connect(action, &QAction::triggered, this, [this, name] { toolClick(name); });
    }
    // Cached so setSideBarShown can change the toggle's check state, text and tip without another
    // lookup.
    m_sideBarHide = m_tools->findChild<QAction*>(QStringLiteral("SideBarHide"));
    m_sideBarHide->setCheckable(true);
}

// Builds one side bar tab; index picks the Index pane's object names and lookup, otherwise the
// Search pane's. suffix is appended only to the Display button's name, giving cmdDisplay and
// cmdDisplaySearch.
frmHelp::Pane frmHelp::buildPane(const QString& suffix, bool index)
{
    Pane p;
    // Created without a parent; addTab in buildSideBar later gives the page to the tab widget.
    p.page = new QWidget;
    p.page->setObjectName(index ? QStringLiteral("picFind") : QStringLiteral("picSearch"));
    auto* label = new QLabel(QStringLiteral("Type in key&word to find :"), p.page);
    label->setObjectName(index ? QStringLiteral("Label1") : QStringLiteral("Label2"));
    p.box = new QLineEdit(p.page);
    p.box->setObjectName(index ? QStringLiteral("txtFind") : QStringLiteral("txtSearch"));
    label->setBuddy(p.box);
    p.list = new QPushButton(QStringLiteral("&List Topics"), p.page);
    p.list->setObjectName(index ? QStringLiteral("cmdFind") : QStringLiteral("cmdSearch"));
    p.results = new QListWidget(p.page);
    p.results->setObjectName(index ? QStringLiteral("lstResults") : QStringLiteral("lstSearch"));
    p.results->setSelectionMode(QAbstractItemView::SingleSelection);
    p.display = new QPushButton(QStringLiteral("&Display"), p.page);
    p.display->setObjectName(QStringLiteral("cmdDisplay") + suffix);
    // Stays disabled until a result is selected, through the selection handler connected below.
    p.display->setEnabled(false);
    auto* strip = new QWidget(p.page);
    strip->setObjectName(index ? QStringLiteral("PicMatches") : QStringLiteral("picMatchSearch"));
    p.matches = new QLabel(strip);
    p.matches->setObjectName(index ? QStringLiteral("lblmatches") : QStringLiteral("lblmatchesearch"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(p.matches);

    // Not auto-default, so Return in the keyword box is not taken by a default button of the
    // dialog; both buttons are 1095 twips (73 px) wide.
    for (QPushButton* b : {p.list, p.display}) {
        b->setAutoDefault(false);
        b->setFixedWidth(px(1095));
    }

    // Places as designed: box and list the pane's width less the margins,
    // List Topics at the right, Display at the bottom level with the count.
    auto* grid = new QGridLayout(p.page);
    // 60-twip margins and spacing are 4 px.
    grid->setContentsMargins(px(60), px(60), px(60), px(60));
    grid->setVerticalSpacing(px(60));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(p.box, 1, 0, 1, 2);
    grid->addWidget(p.list, 2, 1, Qt::AlignRight);
    grid->addWidget(p.results, 3, 0, 1, 2);
    grid->addWidget(strip, 4, 0);
    grid->addWidget(p.display, 4, 1, Qt::AlignRight);
    // The results list takes spare height and column 0 spare width, keeping both buttons at their
    // fixed width on the right.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);

    QWidget::setTabOrder(p.box, p.list);
    QWidget::setTabOrder(p.list, p.results);
    QWidget::setTabOrder(p.results, p.display);

    // The filter selects the box's text whenever it gains focus; see eventFilter.
    p.box->installEventFilter(this);
    // The button and Return in the box both run this pane's lookup.
    connect(p.list, &QPushButton::clicked, this, [this, index] { listTopics(index); });
    connect(p.box, &QLineEdit::returnPressed, this, [this, index] { listTopics(index); });
    QListWidget* results = p.results;
    QPushButton* display = p.display;
    // Captures the two widgets, not the Pane, because the Pane is returned by value and copied
    // into m_find or m_search.
    connect(results, &QListWidget::itemSelectionChanged, this,
            [results, display] { display->setEnabled(!results->selectedItems().isEmpty()); });
    // A double-click and the Display button both open the selected topic.
    connect(results, &QListWidget::itemDoubleClicked, this, [this, index] { showChosen(index); });
    connect(display, &QPushButton::clicked, this, [this, index] { showChosen(index); });
    return p;
}

// Tab 0 is an empty Contents page, tab 1 Index and tab 2 Search; loadWindow, changeEvent and
// tabChanged rely on these indexes.
void frmHelp::buildSideBar()
{
    m_sideBar = new QWidget;
    m_sideBar->setObjectName(QStringLiteral("picSideBar"));
    auto* layout = new QVBoxLayout(m_sideBar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(m_sideBar);
    m_tabs->setObjectName(QStringLiteral("tabHelp"));
    // All three tabs in view, never behind scroll arrows: the side bar is
    // never narrower than their captions.
    m_tabs->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(m_tabs);

    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("picContents"));
    // m_find holds the Index pane and m_search the Search pane; only the Search pane's Display
    // button gets a suffix.
    m_find = buildPane(QString(), true);
    m_search = buildPane(QStringLiteral("Search"), false);
    const QStringList captions = QStringLiteral("&Contents|&Index|&Search").split(QLatin1Char('|'));
    m_tabs->addTab(contents, captions.at(0));
    m_tabs->addTab(m_find.page, captions.at(1));
    m_tabs->addTab(m_search.page, captions.at(2));
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmHelp::tabChanged);
}

// The page view and the not-found panel share the pane's layout with stretch 1; goDisplayHelpPage,
// goHome and showChosen keep only one of them visible.
void frmHelp::buildBrowserPane()
{
    m_browserPane = new QWidget;
    m_browserPane->setObjectName(QStringLiteral("picBrowser"));
    m_browserPane->setBackgroundRole(QPalette::Mid);
    m_browserPane->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_browserPane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topBar = new QFrame(m_browserPane);
    m_topBar->setObjectName(QStringLiteral("picTopBar"));
    m_topBar->setFrameShape(QFrame::Panel);
    m_topBar->setFrameShadow(QFrame::Sunken);
    m_topBar->setBackgroundRole(QPalette::Highlight);
    m_topBar->setAutoFillBackground(true);
    // 435 twips is a 29-px strip.
    m_topBar->setFixedHeight(px(435));
    m_title = new QLabel(QStringLiteral("Help"), m_topBar);
    m_title->setObjectName(QStringLiteral("lblHelpTitle"));
    m_title->setForegroundRole(QPalette::HighlightedText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(9.75);
    m_title->setFont(titleFont);
    auto* topLayout = new QHBoxLayout(m_topBar);
    topLayout->setContentsMargins(px(60), 0, px(60), 0);
    topLayout->addWidget(m_title);
    layout->addWidget(m_topBar);

    m_browser = new tw::BrowserView(m_browserPane);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setDeadPageAdvice(QStringLiteral("Refresh to start it afresh."));
    layout->addWidget(m_browser, 1);
    // The title strip follows the page's title; goDisplayHelpPage writes a not-found text into it
    // when the file is missing.
    connect(m_browser, &tw::BrowserView::titleChanged, m_title, &QLabel::setText);

    m_noFile = new QFrame(m_browserPane);
    m_noFile->setObjectName(QStringLiteral("picNoFile"));
    m_noFile->setFrameShape(QFrame::Panel);
    m_noFile->setBackgroundRole(QPalette::Base);
    m_noFile->setAutoFillBackground(true);
    auto* noFileLayout = new QVBoxLayout(m_noFile);
    noFileLayout->setContentsMargins(px(60), px(60), px(60), px(60));
    auto* heading = new QLabel(QStringLiteral("Help Page Not Found !"), m_noFile);
    heading->setObjectName(QStringLiteral("Label3"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(13.5);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // Receives the missing path; selectable so the user can copy it into a report.
    m_file = new QLabel(QStringLiteral("File : "), m_noFile);
    m_file->setObjectName(QStringLiteral("lblFile"));
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* report = new QLabel(QStringLiteral("Please report this missing page to the people who supplied Tarnwick."),
                              m_noFile);
    report->setObjectName(QStringLiteral("Label4"));
    report->setWordWrap(true);
    auto* homeLink = new QLabel(QStringLiteral("Goto Help Home Page"), m_noFile);
    homeLink->setObjectName(QStringLiteral("Label5"));
    homeLink->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    homeLink->setCursor(Qt::PointingHandCursor);
    // Not a real link: eventFilter turns a mouse release on this label, recognised by its object
    // name Label5, into goHome.
    homeLink->installEventFilter(this);
    noFileLayout->addWidget(heading);
    noFileLayout->addWidget(m_file);
    noFileLayout->addSpacing(px(120));
    noFileLayout->addWidget(report);
    noFileLayout->addSpacing(px(120));
    noFileLayout->addWidget(homeLink, 0, Qt::AlignLeft);
    noFileLayout->addStretch(1);
    layout->addWidget(m_noFile, 1);
    // Hidden until a page turns out to be missing.
    m_noFile->hide();
}

// ---- Load, show and unload ----------------------------------------------

void frmHelp::loadWindow()
{
    // Sets the shared open flag; done and runModal clear it again and drop the state's window
    // pointer.
    HelpState& s = helpState();
    s.helpOpen = true;
    m_find.matches->clear();
    m_search.matches->clear();
    // Back and Forward start enabled; toolClick reports an error when the browser has no history
    // in that direction.
    for (const char* name : {"mnuForward", "mnuBack"})
        m_tools->findChild<QAction*>(QLatin1String(name))->setEnabled(true);
    // Placement is restored before the window is shown, so it appears in its stored place.
    readPlacement();
    // The Contents tab has no pages of its own; the contents are a page.
    m_tabs->setTabEnabled(0, false);
    // Index is the current tab, so it is what shows when the side bar opens.
    m_tabs->setCurrentIndex(1);
    // Runs the Index lookup with an empty keyword; if it finds nothing, showMatchCount shows its
    // no-match message during load.
    findFile(s.helpFolder, QString());
    // goDisplayHelpPage may append ".htm" to the current page, which the next test relies on:
    // "HelpSearch" becomes "HelpSearch.htm" and matches.
    goDisplayHelpPage();
    // A page whose name ends in helpsearch.htm, in any letter case, opens with the side bar on the
    // Search tab; 14 is that name's length.
    if (s.currentPage.right(14).toLower() == QLatin1String("helpsearch.htm")) {
        setSideBarShown(true);
        m_tabs->setCurrentIndex(2);
    }
}

// Does not block; raise and activateWindow bring a window that is already shown to the front.
void frmHelp::showModeless()
{
    show();
    raise();
    activateWindow();
}

void frmHelp::bringForward()
{
    showModeless();
}

// m_modal keeps done from scheduling deletion, since this method still uses the window after the
// run ends.
void frmHelp::runModal()
{
    m_modal = true;
    // The window that asked, often a dialog's Help button, gets the keys
    // back when help closes: this window has no owner the window manager
    // could hand them to.
    const QPointer<QWidget> caller = QApplication::activeWindow();
    // QPointer turns null if the caller or its focused widget is destroyed while help is open, so
    // the checks below never use a dead widget.
    const QPointer<QWidget> field = caller ? caller->focusWidget() : nullptr;
    tw::DialogSeam::exec(this);
    // A scripted answer can end the run with the window still loaded.
    if (!m_unloaded) {
        // The same unload steps as done, without the deleteLater, which comes at the end of this
        // method.
        writePlacement();
        m_unloaded = true;
        HelpState& s = helpState();
        s.helpOpen = false;
        if (s.window == this)
            s.window = nullptr;
        hide();
    }
    m_modal = false;
    // Focus goes back only to a caller that still exists, is not this window and is visible.
    if (caller && caller != this && caller->isVisible()) {
        caller->raise();
        caller->activateWindow();
        if (field)
            field->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The window deletes itself after every modal run, so callers must not use it after runModal
    // returns.
    deleteLater();
}

// close sends a close event whose handler calls done, which sets m_unloaded; a second call, such
// as Exit followed by the quit signal, returns at once.
void frmHelp::unloadWindow()
{
    if (m_unloaded)
        return;
    close();
    if (!m_unloaded) {
        // A window that never reached the screen gets no close event.
        done(QDialog::Rejected);
    }
}

// Unloads the window the first time it is called: placement stored, open flag cleared, and the
// state's window pointer dropped only if it still points here.
void frmHelp::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        writePlacement();
        HelpState& s = helpState();
        s.helpOpen = false;
        if (s.window == this)
            s.window = nullptr;
        // A modal run deletes the window itself once its loop has ended.
        if (!m_modal)
            deleteLater();
    }
    // The base done runs on every call, so the dialog hides and any modal loop ends.
    QDialog::done(result);
}

void frmHelp::closeEvent(QCloseEvent* event)
{
    // The base handler decides acceptance; a close that is ignored leaves the window loaded.
    QDialog::closeEvent(event);
    if (event->isAccepted() && !m_unloaded)
        done(QDialog::Rejected);
}

void frmHelp::keyPressEvent(QKeyEvent* event)
{
    // The help window does not close on Escape.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the key stops QDialog from turning Escape into a reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// When the window becomes active with the side bar shown, focus goes to the keyword box of the
// Index or Search tab.
void frmHelp::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // isHidden tests the side bar's own hide flag, not whether the whole window is on screen.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_sideBar->isHidden()) {
        if (m_tabs->currentIndex() == 1)
            m_find.box->setFocus();
        else if (m_tabs->currentIndex() == 2)
            m_search.box->setFocus();
    }
}

// Installed on both keyword boxes and on the Label5 label of the not-found panel.
bool frmHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_find.box || watched == m_search.box)) {
        // Typing replaces the last keyword.
        auto* box = static_cast<QLineEdit*>(watched);
        // Deferred with a zero timer so it runs after the line edit has handled the focus event
        // itself; the box is the timer's context, so the call is dropped if the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label5")) {
        goHome();
        // Returning true consumes the release, so the label does nothing else with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Placement ------------------------------------------------------------

void frmHelp::readPlacement()
{
    // Default size in twips is 9000 by 6660, or 600 by 444 px.
    const double width = readNumber(keys::mainWidth, 9000);
    const double height = readNumber(keys::mainHeight, 6660);
    // Used only when there is no primary screen.
    QRect screen(0, 0, 1024, 768);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    // Defaults centre the window on the primary screen: 1920 pixels wide gives (28800 - 9000) / 2
    // = 9900 twips, or 660 px.
    const double left = readNumber(keys::mainLeft, (screen.width() * TwipsPerPixel - width) / 2);
    const double top = readNumber(keys::mainTop, (screen.height() * TwipsPerPixel - height) / 2);
    bool ok = false;
    // 1 means minimised and 2 maximised, matching writePlacement; any other or unreadable value
    // leaves the window normal.
    const int state =
        tw::Settings::get(keys::appHelp, keys::secHelpSettings, keys::windowPosition).trimmed().toInt(&ok);

    // Stored places are used as they are; sizes below the minimum are raised.
    m_left = left;
    m_top = top;
    // Only sizes are clamped: a stored width of 4000 becomes 6000, while a place off screen is
    // kept as it is.
    m_width = std::max(width, MinWidth);
    m_height = std::max(height, MinHeight);
    // Stops syncTwips, run by the move and resize events that setGeometry can send, from replacing
    // the twips just read with values rebuilt from whole pixels.
    m_placing = true;
    setGeometry(px(m_left), px(m_top), px(m_width), px(m_height));
    if (ok && state == 1)
        setWindowState(Qt::WindowMinimized);
    else if (ok && state == 2)
        setWindowState(Qt::WindowMaximized);
    m_placing = false;
}

void frmHelp::syncTwips()
{
    // Minimised, maximised and full-screen geometries are not taken, so the remembered normal
    // placement survives them.
    if (m_placing || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // A value changes only when the window has really moved or been sized,
    // so placements that do not fall on whole pixels survive a round trip.
    const QRect g = geometry();
    // With m_width 5000, px gives 333; while the window stays 333 px wide the field keeps 5000,
    // and only a new width such as 340 px replaces it with 5100.
    if (px(m_left) != g.x())
        m_left = g.x() * TwipsPerPixel;
    if (px(m_top) != g.y())
        m_top = g.y() * TwipsPerPixel;
    if (px(m_width) != g.width())
        m_width = std::max(g.width() * TwipsPerPixel, MinWidth);
    if (px(m_height) != g.height())
        m_height = std::max(g.height() * TwipsPerPixel, MinHeight);
}

void frmHelp::writePlacement()
{
    const Qt::WindowStates state = windowState();
    const bool minimised = state & Qt::WindowMinimized;
    const bool maximised = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    // From a minimised or maximised window only the state code is written; the earlier stored
    // normal placement is left as it was.
    if (!minimised && !maximised) {
        // Brings the twips up to date with the last normal geometry before they are written.
        syncTwips();
        tw::Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainLeft, numberText(m_left));
        tw::Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainTop, numberText(m_top));
        tw::Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainWidth, numberText(m_width));
        tw::Settings::set(keys::appHelp, keys::secHelpSettings, keys::mainHeight, numberText(m_height));
    }
    // Codes mirror readPlacement: 0 normal, 1 minimised, 2 maximised or full screen.
    const int position = minimised ? 1 : maximised ? 2 : 0;
    tw::Settings::set(keys::appHelp, keys::secHelpSettings, keys::windowPosition, QString::number(position));
}

void frmHelp::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Keeps the remembered twips in step each time the window moves.
    syncTwips();
}

void frmHelp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the remembered twips in step each time the window is resized.
    syncTwips();
}

// ---- Page display and toolbar -------------------------------------------

void frmHelp::setToolsEnabled(bool all)
{
    // With the page missing only the side bar, Home and Close stay usable.
    const bool missingPage[] = {true, false, false, false, false, true, false, true};
    // Entry i of the flag table applies to kTools[i], so the eight names and eight flags must stay
    // in the same order; with all true every tool is enabled.
    for (int i = 0; i < 8; ++i)
        m_tools->findChild<QAction*>(QLatin1String(kTools[i]))->setEnabled(all || missingPage[i]);
}

void frmHelp::goDisplayHelpPage()
{
    HelpState& s = helpState();
    // A name without ".htm", in any case, gets it appended and stored back: "index" becomes
    // "index.htm", while "Page.HTM" is left alone.
    if (s.currentPage.right(4).toLower() != QLatin1String(".htm"))
        s.currentPage += QStringLiteral(".htm");
    if (fileExists(s.currentPage)) {
        setToolsEnabled(true);
        m_noFile->hide();
        m_browser->show();
        m_browser->navigateToFile(s.currentPage);
        // The full path goes into the title's tool tip; the title text itself follows the
        // browser's titleChanged signal.
        m_title->setToolTip(s.currentPage);
    } else {
        m_browser->hide();
        m_noFile->show();
        m_file->setText(s.currentPage);
        m_title->setText(QStringLiteral("Help Page Not Found!"));
        // Leaves only SideBarHide, Home and Close enabled.
        setToolsEnabled(false);
    }
}

// Unlike goDisplayHelpPage, no existence check is made and the shared current page is left
// unchanged.
void frmHelp::goHome()
{
    setToolsEnabled(true);
    m_noFile->hide();
    m_browser->show();
    // Home takes the place of the page in view in the history.
    m_browser->navigateToFile(helpState().homePage, true);
}

void frmHelp::printPage()
{
    // focusPage runs both before and after print, so the page has focus again once print returns.
    m_browser->setFocus();
    m_browser->focusPage();
    m_browser->print(this);
    m_browser->focusPage();
}

void frmHelp::toolClick(const QString& toolName)
{
    // Names are compared in upper case, so "mnuHome" and "MNUHOME" both reach Home; an unknown
    // name is reported upper-cased, as in "FOO Not Known!".
    const QString name = toolName.toUpper();
    // Shows, for example, "Error on Button Click : 440 - There is no earlier page to go back to".
    auto failed = [](int number, const QString& description) {
        tw::DialogSeam::message(QStringLiteral("Error on Button Click : %1 - %2").arg(number).arg(description));
    };
    if (name == QLatin1String("MNUHOME")) {
        goHome();
    } else if (name == QLatin1String("MNUSTOP")) {
        m_browser->stop();
    } else if (name == QLatin1String("MNUPRINT")) {
        printPage();
    } else if (name == QLatin1String("MNUREFRESH")) {
        m_browser->refresh();
    } else if (name == QLatin1String("MNUBACK")) {
        if (!m_browser->back())
            failed(ErrNoHistory, QStringLiteral("There is no earlier page to go back to"));
    } else if (name == QLatin1String("MNUFORWARD")) {
        if (!m_browser->forward())
            failed(ErrNoHistory, QStringLiteral("There is no later page to go forward to"));
    } else if (name == QLatin1String("EXIT")) {
        unloadWindow();
    } else if (name == QLatin1String("SIDEBARHIDE")) {
        // Toggles: shows the side bar when it is hidden and hides it otherwise.
        setSideBarShown(m_sideBar->isHidden());
    } else {
        tw::DialogSeam::message(name + QStringLiteral(" Not Known!"));
    }
}

void frmHelp::setSideBarShown(bool shown)
{
    m_sideBar->setVisible(shown);
    m_sideBarHide->setChecked(shown);
    m_sideBarHide->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
    m_sideBarHide->setToolTip(shown ? QStringLiteral("Hide Side Bar") : QStringLiteral("Show Side Bar"));
    // Showing the side bar reruns the tab focus rule, so the Index box takes focus when tab 1 is
    // current.
    if (shown)
        tabChanged(m_tabs->currentIndex());
}

void frmHelp::tabChanged(int index)
{
    // Only the Index tab takes focus here; the Search box gets focus through changeEvent when the
    // window is activated.
    if (index == 1)
        m_find.box->setFocus();
}

// ---- Index and Search -----------------------------------------------------

void frmHelp::listTopics(bool index)
{
    Pane& pane = index ? m_find : m_search;
    // Disabled first because the lookup clears the results list.
    pane.display->setEnabled(false);
    const QString folder = helpState().helpFolder;
    // Index uses helpindex::findFile and Search helpindex::findFileDetails, both on the shared
    // help folder and the box's current text.
    if (index)
        findFile(folder, pane.box->text());
    else
        findFileDetails(folder, pane.box->text());
}

void frmHelp::showMatchCount(QLabel* label, int count)
{
    // A count of 3 shows "3 Match(s)"; zero clears the label and shows a message instead.
    if (count != 0) {
        label->setText(QString::number(count) + QStringLiteral(" Match(s)"));
    } else {
        label->clear();
        tw::DialogSeam::message(QStringLiteral("Sorry No Matches Found!"));
    }
}

void frmHelp::findFile(const QString& folder, const QString& keyword)
{
    m_find.results->clear();
    // busy lasts until the method returns, covering the lookup and the filling of the list.
    tw::BusyScope busy;
    const QList<helpindex::Entry> found = helpindex::findFile(folder, keyword);
    for (const helpindex::Entry& e : found) {
        auto* item = new QListWidgetItem(e.title, m_find.results);
        // The title is what the user sees; the page path rides in UserRole, which showChosen reads
        // back to navigate.
        item->setData(Qt::UserRole, e.path);
    }
    // No row is left current or selected, so Display stays disabled until the user picks one.
    m_find.results->setCurrentRow(-1);
    m_find.results->clearSelection();
    showMatchCount(m_find.matches, int(found.size()));
}

void frmHelp::findFileDetails(const QString& folder, const QString& word)
{
    m_search.results->clear();
    tw::BusyScope busy;
    const QList<helpindex::Entry> found = helpindex::findFileDetails(folder, word);
    for (const helpindex::Entry& e : found) {
        // Search results also show each entry's line count, as in "Printing (12 Lines )".
        auto* item = new QListWidgetItem(e.title + QStringLiteral(" (") + QString::number(e.lines)
                                             + QStringLiteral(" Lines )"),
                                         m_search.results);
        item->setData(Qt::UserRole, e.path);
    }
    m_search.results->setCurrentRow(-1);
    m_search.results->clearSelection();
    showMatchCount(m_search.matches, int(found.size()));
}

void frmHelp::showChosen(bool index)
{
    QListWidget* list = index ? m_find.results : m_search.results;
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    // Beeps and does nothing when the list is empty or nothing is selected.
    if (list->count() == 0 || chosen.isEmpty()) {
        QApplication::beep();
        return;
    }
    setToolsEnabled(true);
    m_noFile->hide();
    m_browser->show();
    // Takes the first selected item; single selection mode allows only one.
    const QString path = chosen.first()->data(Qt::UserRole).toString();
    // Goes straight to the stored path, without the ".htm" and existence checks of
    // goDisplayHelpPage, and leaves the shared current page unchanged.
    m_browser->navigateToFile(path);
    m_title->setToolTip(path);
    // Moves keyboard focus from the side bar to the page.
    m_browser->focusPage();
}
