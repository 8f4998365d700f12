#include "shell/MainWindow.h"

#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/FaultReport.h"
#include "shell/Globals.h"
#include "shell/Options.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <array>

namespace tw {

namespace {
// Placement is stored in twips, 15 to a logical pixel.
constexpr double kTwipsPerPixel = 15.0;

QString app() { return globals().strREGENTRY; }

double readTwips(QLatin1StringView key, double fallback)
{
    bool ok = false;
    const double v = Settings::get(app(), keys::secSettings, key).trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

int toPixels(double twips) { return int(twips / kTwipsPerPixel + 0.5); }
long long toTwips(int pixels) { return (long long)pixels * 15; }

const char* const kStatusColours[] = {"", "color: navy;", "color: red;", "color: green;"};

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
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_documents(new QMdiArea(this)), m_statusMessage(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("TARN2002"));
    setMinimumSize(500, 300);
    m_documents->setObjectName(QStringLiteral("documents"));
    m_documents->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_documents);
    m_statusMessage->setObjectName(QStringLiteral("statusmessage"));
    statusBar()->setObjectName(QStringLiteral("StatusContainer"));
    statusBar()->addWidget(m_statusMessage, 1);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);
}

MainWindow::~MainWindow() = default;

void MainWindow::load()
{
    setWindowTitle(globals().productTitle);
    restorePlacement();

    bool ok = false;
    const int stored = Settings::get(app(), keys::secProgInfo, keys::runTimes, QStringLiteral("0")).toInt(&ok);
    m_runTimes = (ok ? stored : 0) + 1;
    Settings::set(app(), keys::secProgInfo, keys::runTimes, (long long)m_runTimes);
}

void MainWindow::restorePlacement()
{
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const double width = readTwips(keys::mainWidth, 8875);
    const double height = readTwips(keys::mainHeight, 7000);
    const double screenW = toTwips(screen.width());
    const double screenH = toTwips(screen.height());
    const double left = readTwips(keys::mainLeft, (screenW - width) / 2);
    const double top = readTwips(keys::mainTop, (screenH - height) / 2);
    setGeometry(toPixels(left), toPixels(top), std::max(toPixels(width), 500), std::max(toPixels(height), 300));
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
    Settings::set(app(), keys::secSettings, keys::filter, (long long)globals().filterIndex);
    Settings::set(app(), keys::secSettings, keys::windowPosition,
                  (long long)((windowState() & Qt::WindowMaximized) ? 2 : 0));
}

void MainWindow::showStatus(const QString& message, int kind)
{
    m_statusMessage->setText(message);
    m_statusMessage->setStyleSheet(QLatin1String(kStatusColours[(kind >= 0 && kind <= 3) ? kind : 0]));
}

QString MainWindow::statusText() const
{
    return m_statusMessage->text();
}

bool MainWindow::sessionEndQuestion()
{
    const QString title = globals().productTitle;
    const int answer = DialogSeam::message(
        QStringLiteral("You can't shut down Windows while %1 is running\r\n\r\n Do you wish to close %1 ?").arg(title),
        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Close %1 ?").arg(title), this);
    return answer == MsgYes;
}

void MainWindow::commitData(QSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    const bool yes = sessionEndQuestion();
    manager.release();
    if (!yes) {
        manager.cancel();
        return;
    }
    close();
}

// Every document window is closed in turn; one that is cancelled stops the
// close and leaves the rest open. True when the window may close.
bool MainWindow::closeQuery()
{
    Globals& g = globals();
    bool cancel = false;
    try {
        g.shuttingDown = true;
        const QList<QMdiSubWindow*> windows = m_documents->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* w : windows) {
            if (g.closeCancelled)
                break;
            QPointer<QMdiSubWindow> guard(w);
            if (guard)
                guard->close();
            if (g.closeCancelled)
                cancel = true;
        }
        g.closeCancelled = false;
    } catch (...) {
        // An internal error in the close question cancels the shut-down.
        g.closeCancelled = false;
        fillReport(100007, "Error Query Unloading Tarnwick", "MDIForm_QueryUnload",
                   "An error occured query unloading Tarnwick.");
        cancel = true;
    }
    if (cancel)
        g.shuttingDown = false;
    return !cancel;
}

void MainWindow::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    try {
        hide();
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        savePlacement();
        killTempFiles();
        std::array<unsigned, 10> colours{};
        if (customColours && customColours(colours))
            saveCustomColours(colours);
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
    // Only the preview copies the program itself names, in its own data folder.
    QDir folder(AppPaths::userDataPath());
    for (const QString& name : folder.entryList({QStringLiteral("TW4*_tmpe.html")}, QDir::Files))
        folder.remove(name);
}

} // namespace tw
