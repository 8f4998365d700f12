/*
 * Runs a modal, resizable browser window: two toolbar bands at the top, a browser view in the
 * middle, and a strip at the bottom. The strip reads "Working..." while a load is in progress and
 * the page title otherwise. Every toolbar action reaches toolClick by its object name, and each
 * navigation goes through navigateTo, which sets m_awaitingLoad and restarts m_requested. busy()
 * combines the engine's isLoading with that pending request for up to ten seconds, and timTimer
 * polls busy() every 5 ms until it can show the title. Geometry is placed by hand in layoutWindow
 * from constants divided by 15, and rerun on every resize and after showing.
 */
#include "tools/BrowserWindow.h"

#include "components/common/browser/BrowserView.h"
#include "editor/EditorHost.h"
#include "model/ProgramFacts.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tw {

namespace {

// Integer division truncates: 9600 gives 640 px, and 285 gives 19 px.
constexpr int kTwipsPerPixel = 15;
// Bottom strip height before conversion, giving 19 px for the title strip.
constexpr int kStripHeight = 285;
// Below this inner height the browser keeps the height it had.
constexpr int kLowestLayoutHeight = 1000;
// A navigation that never reports its start (the engine refused it) stops
// counting as busy after this long.
constexpr int kStartTimeoutMs = 10000;

const QString kSizeCategory = QStringLiteral("Size Control");
const QString kBrowserCategory = QStringLiteral(" Browser Control");
// Strip text while busy() holds; set from several places so the strip never shows a stale title
// during a load.
const QString kWorking = QStringLiteral("Working...");

int px(int twips)
{
    return twips / kTwipsPerPixel;
}

// The maker's home page as the settings hold it; empty unless it is an
// http or https address.
QUrl makerHomePage()
{
    // Trimmed, then parsed strictly. The result must have a host and an http or https scheme, so
    // "host/page" without a scheme, or an ftp address, yields an empty QUrl.
    const QString text = Settings::get(keys::appMain, keys::secWebLinks, keys::makerSite1).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

} // namespace

BrowserWindow::BrowserWindow(const QString& startAddress, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBrowser"));
    // Modal: the caller's exec blocks until the window closes.
    setModal(true);
    setSizeGripEnabled(false);
    // The application-workspace colour behind everything.
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);

    // Bars are built first because layoutWindow and the start-address code below use WebBar and
    // webpageadress.
    buildBars();

    brwWebBrowser = new BrowserView(this);
    brwWebBrowser->setObjectName(QStringLiteral("brwWebBrowser"));

    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName(QStringLiteral("vsElastic1"));
    vsElastic1->setFrameShape(QFrame::NoFrame);
    pgtitle = new QLabel(vsElastic1);
    pgtitle->setObjectName(QStringLiteral("pgtitle"));
    pgtitle->setTextFormat(Qt::PlainText);
    pgtitle->setBackgroundRole(QPalette::Highlight);
    pgtitle->setForegroundRole(QPalette::HighlightedText);
    pgtitle->setAutoFillBackground(true);
    pgtitle->setContentsMargins(4, 0, 4, 0);
    pgtitle->setMinimumWidth(1);
    auto* strip = new QHBoxLayout(vsElastic1);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(pgtitle);

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    // A 5 ms poll, so the strip switches from "Working..." to the title almost as soon as busy()
    // turns false.
    timTimer->setInterval(5);
    connect(timTimer, &QTimer::timeout, this, &BrowserWindow::timerTick);

    // Once the engine reports a start, isLoading carries the busy state, so the pending flag is
    // cleared. Starting the timer here also covers loads begun inside the page, such as a link
    // click.
    connect(brwWebBrowser, &BrowserView::loadStarted, this, [this] {
        m_awaitingLoad = false;
        pgtitle->setText(kWorking);
        timTimer->start();
    });
    connect(brwWebBrowser, &BrowserView::loadFinished, this, [this] {
        m_awaitingLoad = false;
        showTitle();
    });
    // Title changes during a load are ignored; the timer shows the title once loading ends.
    connect(brwWebBrowser, &BrowserView::titleChanged, this, [this] {
        if (!busy())
            showTitle();
    });

    // Load: the designed size, centred; the browser shows once the window has.
    setSizeCentred(QSize(9600, 7200));
    // The requested size of 9600 by 7200 becomes 640 by 480 px. The browser stays hidden until
    // showEvent's deferred call.
    brwWebBrowser->hide();
    setWindowTitle(programFacts().productTitle + QStringLiteral(" Browser"));
    layoutWindow();
    if (!startAddress.isEmpty()) {
        webpageadress->setText(startAddress);
        // Marks the window busy from construction, with the ten-second start window counted from
        // now, so the strip reads "Working..." before navigateTo runs.
        m_awaitingLoad = true;
        m_requested.start();
        pgtitle->setText(kWorking);
        startBusy();
        // After pending events, so a window closed at once starts nothing.
        QTimer::singleShot(0, this, [this, startAddress] { navigateTo(startAddress); });
    }
}

// Each action sends its own object name to toolClick when triggered. A null tip gives an empty
// tooltip.
QAction* BrowserWindow::addTool(QToolBar* band, const char* name, const char* caption, const char* tip,
                                const QIcon& icon)
{
    QAction* action = band->addAction(icon, QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(tip ? QString::fromLatin1(tip) : QString());
    const QString toolName = action->objectName();
    connect(action, &QAction::triggered, this, [this, toolName] { toolClick(toolName); });
    return action;
}

void BrowserWindow::buildBars()
{
    // WebBar stacks both bands with no margins or spacing; its height hint sets the browser's top
    // edge in layoutWindow.
    WebBar = new QWidget(this);
    WebBar->setObjectName(QStringLiteral("WebBar"));
    WebBar->setBackgroundRole(QPalette::Window);
    WebBar->setAutoFillBackground(true);
    auto* bands = new QVBoxLayout(WebBar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(0);

    QStyle* st = style();
    auto makeBand = [&](const QString& caption) {
        auto* band = new QToolBar(caption, WebBar);
        band->setObjectName(caption);
        band->setMovable(false);
        band->setFloatable(false);
        band->setIconSize(QSize(16, 16));
        bands->addWidget(band);
        return band;
    };

    bowserBar = makeBand(QStringLiteral("Bowser Bar"));
    bowserBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The band's name plate: not a tool anyone clicks.
    QIcon appIcon = qApp->windowIcon();
    // Without an application icon, the style's desktop icon stands in on the name plate.
    if (appIcon.isNull())
        appIcon = st->standardIcon(QStyle::SP_DesktopIcon);
    auto* bicon = new QAction(appIcon, QStringLiteral("Tarnwick Browser"), bowserBar);
    bicon->setObjectName(QStringLiteral("bicon"));
    bicon->setProperty("category", kBrowserCategory);
    bowserBar->addAction(bicon);
    // Icons only on this band (but for the sizes), so that it fits the
    // smallest window size.
    if (auto* plate = qobject_cast<QToolButton*>(bowserBar->widgetForAction(bicon))) {
        plate->setAutoRaise(true);
        // The plate ignores the mouse and focus, so clicks pass through it.
        plate->setAttribute(Qt::WA_TransparentForMouseEvents);
        plate->setFocusPolicy(Qt::NoFocus);
    }
    bowserBar->addSeparator();

    struct Tool {
        const char* name;
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    // Table order is toolbar order. toolClick matches these names case-insensitively.
    const Tool navigation[] = {
        {"webpageback", "Back", "Previous Page", QStyle::SP_ArrowBack},
        {"webpageForward", "Forward", "Next Page", QStyle::SP_ArrowForward},
        {"webpageStop", "Stop", "Stop", QStyle::SP_BrowserStop},
        {"webpageRefresh", "Refresh", "Refresh Current Page", QStyle::SP_BrowserReload},
        {"webpageTARNHome", "Brindle Home", "Brindle Home Page", QStyle::SP_DirHomeIcon},
    };
    for (const Tool& t : navigation)
        addTool(bowserBar, t.name, t.caption, t.tip, st->standardIcon(t.icon))->setProperty("category", kBrowserCategory);
    bowserBar->addSeparator();

    // Size tools have no icon and show text only. sizeOfTool turns their names into window sizes.
    const Tool sizes[] = {
        {"set640", "640 x 480", "Set Size to 640 x 480", QStyle::SP_CustomBase},
        {"set800", "800 x 600", "Set Size to 800 x 600", QStyle::SP_CustomBase},
        {"set1024", "1024 x 768", "Set Size to 1024 x 768", QStyle::SP_CustomBase},
        {"set1280", "1280 x 1024", "Set Size to 1280 x 1024", QStyle::SP_CustomBase},
    };
    for (const Tool& t : sizes) {
        QAction* a = addTool(bowserBar, t.name, t.caption, t.tip, QIcon());
        a->setProperty("category", kSizeCategory);
        if (auto* b = qobject_cast<QToolButton*>(bowserBar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    addTool(bowserBar, "SetFULL", "Full Screen", "Set Browser To Full Screen", st->standardIcon(QStyle::SP_TitleBarMaxButton))
        ->setProperty("category", kSizeCategory);
    addTool(bowserBar, "Close", "Close Browser", "Close Browser Window", st->standardIcon(QStyle::SP_DialogCloseButton))
        ->setProperty("category", kSizeCategory);

    addressBar = makeBand(QStringLiteral("Address Bar"));
    addressBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* urlLabel = new QLabel(QStringLiteral("URL"), addressBar);
    urlLabel->setObjectName(QStringLiteral("webPageURL"));
    urlLabel->setToolTip(QStringLiteral("Enter URL Here"));
    urlLabel->setContentsMargins(4, 0, 4, 0);
    addressBar->addWidget(urlLabel)->setProperty("category", kBrowserCategory);
    auto* addressCaption = new QLabel(QStringLiteral("Address :"), addressBar);
    addressCaption->setObjectName(QStringLiteral("lblwebpageadress"));
    addressCaption->setContentsMargins(0, 0, 4, 0);
    addressBar->addWidget(addressCaption);
    webpageadress = new QLineEdit(addressBar);
    webpageadress->setObjectName(QStringLiteral("webpageadress"));
    webpageadress->setProperty("category", kBrowserCategory);
    addressCaption->setBuddy(webpageadress);
    addressBar->addWidget(webpageadress);
    addTool(addressBar, "webpagego", "Go", "View Web Page Now", st->standardIcon(QStyle::SP_ArrowRight))
        ->setProperty("category", kBrowserCategory);

    // weburl mirrors the address box on every edit; addressEntered navigates to it.
    connect(webpageadress, &QLineEdit::textChanged, this, [this](const QString& text) { weburl = text; });
    connect(webpageadress, &QLineEdit::returnPressed, this, &BrowserWindow::addressEntered);
}

// Searches all actions under WebBar, recursively, for the first case-insensitive name match;
// returns nullptr when there is none.
QAction* BrowserWindow::tool(const QString& name) const
{
    for (QAction* action : WebBar->findChildren<QAction*>())
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

// Any other key gives an invalid QSize, so toolClick moves on to its next test. Example: set800
// gives 12000 by 9000, which setSizeCentred turns into 800 by 600 px.
QSize BrowserWindow::sizeOfTool(const QString& key)
{
    const QString k = key.toLower();
    if (k == QLatin1String("set640"))
        return {9600, 7200};
    if (k == QLatin1String("set800"))
        return {12000, 9000};
    if (k == QLatin1String("set1024"))
        return {15360, 11520};
    if (k == QLatin1String("set1280"))
        return {19200, 15360};
    return {};
}

// startBusy runs for every tool, sizes included; for tools that start no load, the next tick finds
// nothing busy and restores the title. Back and Forward count as pending only when the view
// reports they went somewhere. Refresh counts as pending only once the engine has started and
// holds an address. An unknown name is shown in a message box.
void BrowserWindow::toolClick(const QString& toolName)
{
    const QString key = toolName.toLower();
    startBusy();
    if (key == QLatin1String("webpagego")) {
        navigateTo(webpageadress->text());
    } else if (key == QLatin1String("webpageback")) {
        m_awaitingLoad = brwWebBrowser->back();
    } else if (key == QLatin1String("webpageforward")) {
        m_awaitingLoad = brwWebBrowser->forward();
    } else if (key == QLatin1String("webpagerefresh")) {
        m_awaitingLoad = brwWebBrowser->engineStarted() && !brwWebBrowser->url().isEmpty();
        brwWebBrowser->refresh();
    } else if (key == QLatin1String("webpagetarnhome")) {
        goHome();
    } else if (key == QLatin1String("webpagestop")) {
        timTimer->stop();
        m_awaitingLoad = false;
        brwWebBrowser->stop();
        showTitle();
    } else if (const QSize twips = sizeOfTool(key); twips.isValid()) {
        setSizeCentred(twips);
    } else if (key == QLatin1String("setfull")) {
        // Clears full screen and maximizes.
        setWindowState((windowState() & ~Qt::WindowFullScreen) | Qt::WindowMaximized);
    } else if (key == QLatin1String("close")) {
        timTimer->stop();
        close();
    } else {
        DialogSeam::message(key, MsgButtons::Ok, MsgIcon::None, QString(), this);
    }
}

// Clears the maximized, full-screen and minimized states first, so the new size applies to a
// normal window. Example: a 1920 by 1040 available area at 0,0, a 640 by 480 window and no frame
// give a position of 640,280.
void BrowserWindow::setSizeCentred(QSize twips)
{
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    const QSize size(px(twips.width()), px(twips.height()));
    resize(size);
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    // Centred with the frame the window manager adds, once there is one.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const QRect area = shown->availableGeometry();
    move(area.x() + (area.width() - size.width() - frame.width()) / 2,
         area.y() + (area.height() - size.height() - frame.height()) / 2);
}

// The bars span the top and the strip the bottom 19 px; the browser fills between them. Below a 66
// px window height, the browser keeps its old height. Example: a height of 600 with a 50 px bar
// gives 600 - 19 - 50 = 531.
void BrowserWindow::layoutWindow()
{
    const int w = width();
    const int h = height();
    const int barHeight = WebBar->sizeHint().height();
    WebBar->setGeometry(0, 0, w, barHeight);
    const int stripHeight = px(kStripHeight);
    vsElastic1->setGeometry(0, h - stripHeight, w, stripHeight);
    int browserHeight = brwWebBrowser->height();
    if (h > px(kLowestLayoutHeight))
        browserHeight = std::max(0, h - stripHeight - barHeight);
    brwWebBrowser->setGeometry(0, barHeight, w, browserHeight);
}

void BrowserWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutWindow();
}

void BrowserWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Deferred until after the show, so the browser appears after the window and is laid out at
    // the size the window really has.
    QTimer::singleShot(0, this, [this] {
        brwWebBrowser->show();
        layoutWindow();
    });
}

void BrowserWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the window: only its close box and Close do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only starts polling; busy() alone decides what the strip shows.
void BrowserWindow::startBusy()
{
    timTimer->start();
}

bool BrowserWindow::busy() const
{
    // The pending flag counts only within ten seconds of the last m_requested start, so a
    // navigation the engine never begins cannot keep the strip at "Working..." forever.
    return brwWebBrowser->isLoading() || (m_awaitingLoad && m_requested.elapsed() < kStartTimeoutMs);
}

// Rewrites "Working..." on every tick while busy, then stops itself and shows the title.
void BrowserWindow::timerTick()
{
    if (busy()) {
        pgtitle->setText(kWorking);
        return;
    }
    timTimer->stop();
    showTitle();
}

void BrowserWindow::showTitle()
{
    pgtitle->setText(brwWebBrowser->title());
}

// fromUserInput turns bare input such as "host/page" into a full URL. An invalid or empty address
// changes nothing here; the caller's timer then finds nothing busy and restores the title.
void BrowserWindow::navigateTo(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || url.isEmpty())
        return;
    // Typed scripts are not run against the page in view.
    if (url.scheme().compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0)
        return;
    m_awaitingLoad = true;
    m_requested.start();
    pgtitle->setText(kWorking);
    brwWebBrowser->navigate(url);
}

void BrowserWindow::goHome()
{
    // The timer is stopped so the next tick does not overwrite this message with the page title.
    const QUrl home = makerHomePage();
    if (home.isEmpty()) {
        timTimer->stop();
        pgtitle->setText(QStringLiteral("No home page: set \"%1\" in the settings section \"%2\"")
                             .arg(QString(keys::makerSite1), QString(keys::secWebLinks)));
        return;
    }
    navigateTo(home.toString());
}

// Return in the address box: navigates to the mirrored text, then shows the address in a message
// box.
void BrowserWindow::addressEntered()
{
    startBusy();
    navigateTo(weburl);
    DialogSeam::message(webpageadress->text(), MsgButtons::Ok, MsgIcon::None, QString(), this);
}

// With no owner, the window sits over the main window. It lives on the stack for the length of the
// exec call.
void showBrowserWindow(const QString& startAddress, QWidget* owner)
{
    BrowserWindow window(startAddress, owner ? owner : editorHost().mainWindow());
    DialogSeam::exec(&window);
}

} // namespace tw
