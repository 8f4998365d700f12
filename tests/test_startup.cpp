// Start-up, the main window's placement and close order, driven in-process.
#include "tests/support/EntryLock.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/CommandDispatcher.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/DocumentFiles.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/RunState.h"
#include "shell/MainWindow.h"
#include "shell/FileTypes.h"
#include "shell/Startup.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/LayoutFiles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <map>
#include <optional>

using namespace tw;

namespace {
// Stands in for a dirty document: asks its save question when closed.
class DirtyDocument : public QWidget {
public:
    int asked = 0;
protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++asked;
        if (DialogSeam::message("Save changes?", MsgButtons::YesNoCancel) == MsgCancel) {
            runState().closeCancelled = true;
            runState().shuttingDown = false;
            e->ignore();
            return;
        }
        e->accept();
    }
};

QString setting(QLatin1StringView section, QLatin1StringView key)
{
    return Settings::get(keys::appMain, section, key);
}

// Notes how many seam events had been asked when the splash first went away.
class SplashWatch : public QObject {
public:
    SplashWatch() { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }
    int eventsWhenHidden = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && eventsWhenHidden < 0 &&
            watched->objectName() == QLatin1String("frmSplash"))
            eventsWhenHidden = int(DialogSeam::events().size());
        return false;
    }
};
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
    test::TestEnv env;

    std::unique_ptr<Shell> startShell(const QByteArrayList& arguments = {})
    {
        auto shell = std::make_unique<Shell>();
        if (!shell->start(arguments))
            return nullptr;
        return shell;
    }

    // A run in which the user shows a toolbar the designed layout hides:
    // its layout file and settings are then the user's own.
    void runWithTheDevelopmentBar()
    {
        auto shell = startShell();
        shell->mainWindow()->bars()->setBandVisible("Development", true);
        shell->runmacro("EXIT");
        shell.reset();
        Settings::reset();
    }

private slots:
    void init()
    {
        Settings::flush(); // nothing pending may land in the fresh store
        QDir(env.root() + "config").removeRecursively();
        Settings::reset();
        AppPaths::setAppPath(TW_PROGRAM_DIR);
        DialogSeam::clearEvents();
    }

    void runTimesCountEveryStartAndVersionIsStored()
    {
        for (int run = 1; run <= 2; ++run) {
            auto shell = startShell();
            QVERIFY(shell);
            QVERIFY(shell->mainWindow()->isVisible());
            QCOMPARE(shell->mainWindow()->windowTitle(), QString("Tarnwick 2002"));
            QVERIFY(!shell->startingUp());
            shell->runmacro("EXIT");
            QVERIFY(!shell->mainWindow()->isVisible());
            QCOMPARE(setting(keys::secProgInfo, keys::runTimes), QString::number(run));
        }
        QCOMPARE(setting(keys::secProgInfo, keys::version), QString("Version 4.3.1"));
    }

    void startupStatusAndComponents()
    {
        auto shell = startShell();
        QCOMPARE(shell->mainWindow()->statusText(), QString("Tarnwick 2002 - Version 4.3.1"));
        QVERIFY(shell->comDialog());
        QVERIFY(shell->tagDatabase());
        // The help component is not built yet: reported, and start-up went on.
        bool reported = false;
        for (const SeamEvent& e : DialogSeam::events())
            reported |= e.text == "Error can not open `TWhelp.DLL`";
        QCOMPARE(bool(shell->helpViewer()), !reported);
        QCOMPARE(shell->mainWindow()->minimumSize(), QSize(500, 300));
    }

    void placementIsStoredInTwips()
    {
        {
            auto shell = startShell();
            shell->mainWindow()->showNormal();
            shell->mainWindow()->setGeometry(40, 60, 800, 600);
            shell->mainWindow()->close();
        }
        QCOMPARE(setting(keys::secSettings, keys::mainWidth), QString("12000"));
        QCOMPARE(setting(keys::secSettings, keys::mainHeight), QString("9000"));
        QCOMPARE(setting(keys::secSettings, keys::mainLeft), QString("600"));
        QCOMPARE(setting(keys::secSettings, keys::mainTop), QString("900"));
        QCOMPARE(setting(keys::secSettings, keys::windowPosition), QString("0"));

        // Closed maximised: the state is stored, the normal size kept, and
        // the next start opens normal at that size.
        {
            auto shell = startShell();
            QCOMPARE(shell->mainWindow()->geometry().size(), QSize(800, 600));
            shell->mainWindow()->showMaximized();
            shell->mainWindow()->close();
        }
        QCOMPARE(setting(keys::secSettings, keys::windowPosition), QString("2"));
        QCOMPARE(setting(keys::secSettings, keys::mainWidth), QString("12000"));
        auto shell = startShell();
        QVERIFY(!(shell->mainWindow()->windowState() & Qt::WindowMaximized));
        QCOMPARE(shell->mainWindow()->geometry().size(), QSize(800, 600));
    }

    // Whatever the placement keys hold, the window opens whole on the screen
    // and what it stores at the end reads back as numbers.
    void aDamagedPlacementOpensOnTheScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // MainLeft, MainTop, MainWidth, MainHeight
        QTest::addColumn<QSize>("size");          // invalid: the whole available area
        QTest::addColumn<bool>("centred");
        const QSize small(600, 400), standard(592, 467); // 9000 x 6000 twips; the 8875 x 7000 default
        QTest::newRow("huge size") << QStringList{"0", "0", "2000000000", "2000000000"} << QSize() << false;
        QTest::newRow("negative position") << QStringList{"-2000000000", "-30", "9000", "6000"} << small << false;
        QTest::newRow("huge position") << QStringList{"2000000000", "1e300", "9000", "6000"} << small << false;
        QTest::newRow("not a number") << QStringList{"nan", "NaN", "nan", "nan"} << standard << true;
        QTest::newRow("infinite") << QStringList{"inf", "-inf", "inf", "-inf"} << standard << true;
        QTest::newRow("text") << QStringList{"left", "", "wide", "1O00"} << standard << true;
        QTest::newRow("negative size") << QStringList{"0", "0", "-6000", "-4500"} << QSize(500, 300) << false;
    }

    void aDamagedPlacementOpensOnTheScreen()
    {
        QFETCH(QStringList, stored);
        QFETCH(QSize, size);
        QFETCH(bool, centred);
        const QLatin1StringView placementKeys[] = {keys::mainLeft, keys::mainTop, keys::mainWidth, keys::mainHeight};
        for (int i = 0; i < 4; ++i)
            Settings::set(keys::appMain, keys::secSettings, placementKeys[i], stored[i]);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        {
            auto shell = startShell();
            const QRect g = shell->mainWindow()->geometry();
            // The title bar is in reach and the window no larger than the area.
            QVERIFY(area.contains(shell->mainWindow()->frameGeometry().topLeft()));
            QVERIFY(area.contains(g.topLeft()) && g.width() <= area.width() && g.height() <= area.height());
            QCOMPARE(g.size(), size.isValid() ? size : area.size());
            if (centred)
                QCOMPARE(g.center(), area.center());
            shell->mainWindow()->close();
        }
        for (QLatin1StringView key : placementKeys) {
            bool number = false;
            const long long twips = setting(keys::secSettings, key).toLongLong(&number);
            QVERIFY(number);
            QVERIFY(twips >= -15 * 32767 && twips <= 15 * 32767);
        }
    }

    void unknownCommandGivesMacroFault()
    {
        auto shell = startShell();
        DialogSeam::clearEvents();
        shell->runmacro("X1");
        QCOMPARE(FaultReport().Number, 100000);
        QCOMPARE(FaultReport().Command, QString("X1"));
        QCOMPARE(DialogSeam::events().last().text, QString("frmError"));
        QCOMPARE(shell->dispatcher()->history().last(), QString("X1"));
    }

    void busyPointerDropsCommands()
    {
        auto shell = startShell();
        const int before = shell->dispatcher()->history().size();
        FaultReport() = FaultReportRecord{};
        Busy::set();
        shell->runmacro("X1");
        shell->runmacro("EXIT");
        Busy::clear();
        QCOMPARE(shell->dispatcher()->history().size(), before);
        QCOMPARE(FaultReport().Number, 0);
        QVERIFY(shell->mainWindow()->isVisible());
    }

    void cancelInCloseQuestionKeepsEverythingOpen()
    {
        auto shell = startShell();
        auto* first = new DirtyDocument;
        auto* second = new DirtyDocument;
        shell->mainWindow()->documents()->addSubWindow(first)->show();
        shell->mainWindow()->documents()->addSubWindow(second)->show();
        Settings::remove(keys::appMain, keys::secSettings, keys::windowPosition);

        DialogSeam::answerMessage(MsgCancel);
        shell->runmacro("EXIT");
        QCOMPARE(first->asked, 1);
        QCOMPARE(second->asked, 0); // the second is not asked
        QVERIFY(shell->mainWindow()->isVisible());
        QCOMPARE(shell->mainWindow()->documents()->subWindowList().size(), 2);
        QVERIFY(!runState().shuttingDown);
        QVERIFY(!runState().closeCancelled);
        // Nothing was saved.
        QVERIFY(setting(keys::secSettings, keys::windowPosition).isEmpty());

        // Answered No twice, the program closes.
        DialogSeam::answerMessage(MsgNo);
        DialogSeam::answerMessage(MsgNo);
        shell->runmacro("EXIT");
        QVERIFY(!shell->mainWindow()->isVisible());
        QCOMPARE(setting(keys::secSettings, keys::windowPosition), QString("0"));
    }

    void sessionEndQuestionNoKeepsRunning()
    {
        auto shell = startShell();
        DialogSeam::clearEvents();
        DialogSeam::answerMessage(MsgNo);
        QVERIFY(!shell->mainWindow()->sessionEndQuestion());
        const SeamEvent e = DialogSeam::events().last();
        QCOMPARE(e.title, QString("Close Tarnwick 2002 ?"));
        QCOMPARE(e.text, QString("You can't shut down Windows while Tarnwick 2002 is running\r\n\r\n Do you wish to close Tarnwick 2002 ?"));
        QVERIFY(shell->mainWindow()->isVisible());
    }

    void missingTagDatabaseEndsStartWritingNothing()
    {
        const QString folder = env.root() + "emptyprog/";
        QDir().mkpath(folder);
        AppPaths::setAppPath(folder);
        AppPaths::setComponentPath(TW_PROGRAM_DIR "TWDLL/");
        auto shell = std::make_unique<Shell>();
        QVERIFY(!shell->start());
        AppPaths::setComponentPath(QString());
        QCOMPARE(FaultReport().Serious, QString("Tarnwick will not run!"));
        QCOMPARE(FaultReport().Notes, QString("Tarnwick has tried to open the file `" + folder +
                                              "tarnsrc.db` but could not ! .. Please check this file exists"));
        QVERIFY(!QFile::exists(folder + "tarnsrc.db"));
        QVERIFY(!QFile::exists(Settings::filePath("TARN2002")));
    }

    // The splash stays on top; a start-up message opened while it shows
    // sits beneath it, and the program looks hung.
    void theSplashClosesBeforeAStartupMessage_data()
    {
        QTest::addColumn<bool>("tagDatabase");
        QTest::addColumn<QByteArray>("fileTypes"); // "-": the shipped list, read whole
        QTest::addColumn<QString>("firstMessage");
        QTest::newRow("no tag database") << false << QByteArray("-") << "frmError";
        // Told once the start is done, with any other damage it found.
        QTest::newRow("damaged filetypes.dat") << true << QByteArray("Web (*.htm)\x01|*.htm\r\n")
                                               << "The file-type list '" + AppPaths::userDataPath()
                                                      + "filetypes.dat' is damaged";
    }

    void theSplashClosesBeforeAStartupMessage()
    {
        QFETCH(bool, tagDatabase);
        QFETCH(QByteArray, fileTypes);
        QFETCH(QString, firstMessage);
        if (!tagDatabase) {
            const QString folder = env.root() + "emptyprog/";
            QDir().mkpath(folder);
            AppPaths::setAppPath(folder);
            AppPaths::setComponentPath(TW_PROGRAM_DIR "TWDLL/");
        }
        const QString userList = AppPaths::userDataPath() + "filetypes.dat";
        test::writeBytes(userList, fileTypes == "-" ? test::bytesOf(TW_PROGRAM_DIR "filetypes.dat") : fileTypes);
        bool splashShownAtFault = true;
        if (!tagDatabase) {
            DialogSeam::answerDialog([&](QDialog*) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "frmSplash")
                        splashShownAtFault = w->isVisible();
                return int(QDialog::Accepted);
            });
        }
        SplashWatch watch;
        {
            Shell shell;
            QCOMPARE(shell.start(), tagDatabase);
            QCoreApplication::processEvents();
        }
        AppPaths::setComponentPath(QString());
        QFile::remove(userList);
        QFile::remove(userList + ".bak");
        const QList<SeamEvent> events = DialogSeam::events();
        const auto firstTold = std::find_if(events.cbegin(), events.cend(), [](const SeamEvent& e) {
            return e.kind == SeamEvent::Message || e.text == "frmError";
        });
        QVERIFY(firstTold != events.cend());
        QVERIFY2(firstTold->text.startsWith(firstMessage), qPrintable(firstTold->text));
        QCOMPARE(watch.eventsWhenHidden, 0);
        if (!tagDatabase)
            QVERIFY(!splashShownAtFault);
    }

    // Settings replaced by random bytes: the damaged file is kept and the
    // user told once where, and it costs nothing else. The layout version
    // went with the settings, yet the user's toolbar layout stays the layout
    // (one with a damaged record too is taken for what reads of it, and kept
    // as it was; one message names every copy kept); the file written in the
    // settings' place reads as settings again, and the next start takes the
    // same layout without a word. A file whose copy cannot be made is left
    // as it is.
    void damagedSettingsKeepTheFileAndTheToolbarLayout_data()
    {
        QTest::addColumn<bool>("layoutDamaged");
        QTest::addColumn<bool>("layoutCopyBlocked");
        QTest::addColumn<bool>("settingsCopyBlocked");
        QTest::newRow("the layout reads") << false << false << false;
        QTest::newRow("the layout damaged too") << true << false << false;
        QTest::newRow("no copy of the layout") << true << true << false;
        QTest::newRow("no copy of the settings") << false << false << true;
    }
    void damagedSettingsKeepTheFileAndTheToolbarLayout()
    {
        QFETCH(bool, layoutDamaged);
        QFETCH(bool, layoutCopyBlocked);
        QFETCH(bool, settingsCopyBlocked);
        const QString layout = customLayoutPath();
        const QString ini = Settings::filePath(keys::appMain);
        const auto clear = [&] {
            for (const QString& copy : {layout + ".bak", ini + ".bak"}) {
                QDir(copy).removeRecursively();
                QFile::remove(copy);
            }
            QFile::remove(layout);
        };
        clear();
        runWithTheDevelopmentBar();
        QByteArray customised = test::bytesOf(layout);
        QVERIFY(customised.contains("band\tDevelopment\ttoolbar\tDevelopment\t\t1\t"));
        if (layoutDamaged) {
            // A record that does not read; the rest of the layout does.
            customised.insert(customised.indexOf('\n') + 1, "tool\tbroken\n");
            test::writeBytes(layout, customised);
        }
        if (layoutCopyBlocked)
            QVERIFY(QDir().mkpath(layout + ".bak"));
        if (settingsCopyBlocked)
            QVERIFY(QDir().mkpath(ini + ".bak"));
        QByteArray damage(256 * 1024, Qt::Uninitialized);
        QRandomGenerator random(40);
        random.fillRange(reinterpret_cast<quint32*>(damage.data()), damage.size() / 4);
        test::writeBytes(ini, damage);
        DialogSeam::clearEvents();

        auto shell = startShell();
        QVERIFY(shell);
        QCoreApplication::processEvents();

        QVERIFY(shell->mainWindow()->bars()->bandVisible("Development"));
        QCOMPARE(test::bytesOf(layout), customised);
        QStringList told;
        for (const SeamEvent& e : DialogSeam::events()) {
            if (e.text.contains("is damaged"))
                told << e.text;
        }
        QCOMPARE(told.size(), 1);
        const QString settingsPart =
            settingsCopyBlocked
                ? "The settings file '" + ini + "' is damaged, and no copy of it could be kept ("
                : "The settings file '" + ini + "' is damaged: the settings in it that could not be read are back "
                  "at their defaults.\r\n\r\nThe damaged file is kept as '" + ini + ".bak'.";
        QVERIFY2(told[0].startsWith(settingsPart), qPrintable(told[0]));
        if (!layoutDamaged) {
            if (!settingsCopyBlocked)
                QCOMPARE(told[0], settingsPart);
            QVERIFY(!QFileInfo::exists(layout + ".bak"));
        } else if (!layoutCopyBlocked) {
            QVERIFY2(told[0].endsWith("\r\n\r\nThe toolbar layout file '" + layout
                                      + "' is damaged: the parts of it that could not be read are left out.\r\n\r\n"
                                        "The damaged file is kept as '" + layout + ".bak'."),
                     qPrintable(told[0]));
            QCOMPARE(test::bytesOf(layout + ".bak"), customised);
        } else {
            QVERIFY2(told[0].contains("\r\n\r\nThe toolbar layout file '" + layout
                                      + "' is damaged, and no copy of it could be kept ("),
                     qPrintable(told[0]));
        }
        if (!settingsCopyBlocked)
            QCOMPARE(test::bytesOf(ini + ".bak"), damage);
        shell->runmacro("EXIT");
        shell.reset();
        Settings::reset();
        if (layoutCopyBlocked)
            QCOMPARE(test::bytesOf(layout), customised);
        if (settingsCopyBlocked) {
            QCOMPARE(test::bytesOf(ini), damage);
        } else {
            QSettings reread(ini, QSettings::IniFormat);
            QCOMPARE(reread.status(), QSettings::NoError);
            QVERIFY2(QFileInfo(ini).size() < 16 * 1024, qPrintable(QString::number(QFileInfo(ini).size())));

            // Told once: the next start finds sound settings.
            DialogSeam::clearEvents();
            shell = startShell();
            QCoreApplication::processEvents();
            QVERIFY(shell->mainWindow()->bars()->bandVisible("Development"));
            // Only a layout file still held is told again.
            for (const SeamEvent& e : DialogSeam::events())
                QVERIFY2(!e.text.contains("is damaged")
                             || (layoutCopyBlocked && e.text.startsWith("The toolbar layout file '" + layout + "'")),
                         qPrintable(e.text));
            shell->runmacro("EXIT");
            shell.reset();
        }
        clear();
    }

    // With sound settings, a damaged toolbar layout or file-type list is
    // told as a damaged settings file is, in one message for the start:
    // where the file is kept, or that it is left as it is.
    void damagedLayoutOrFileTypesAreTold_data()
    {
        QTest::addColumn<bool>("layoutDamaged");
        QTest::addColumn<bool>("layoutCopyBlocked");
        QTest::addColumn<bool>("fileTypesDamaged");
        QTest::newRow("layout") << true << false << false;
        QTest::newRow("layout, no copy can be kept") << true << true << false;
        QTest::newRow("file-type list") << false << false << true;
        QTest::newRow("both") << true << false << true;
    }
    void damagedLayoutOrFileTypesAreTold()
    {
        QFETCH(bool, layoutDamaged);
        QFETCH(bool, layoutCopyBlocked);
        QFETCH(bool, fileTypesDamaged);
        const QString layout = customLayoutPath();
        const QString types = AppPaths::userDataPath() + "filetypes.dat";
        const auto clear = [&] {
            for (const QString& copy : {layout + ".bak", types + ".bak"}) {
                QDir(copy).removeRecursively();
                QFile::remove(copy);
            }
            QFile::remove(layout);
            QFile::remove(types);
        };
        clear();
        {
            auto shell = startShell();
            shell->runmacro("EXIT");
        }
        QByteArray customised = test::bytesOf(layout);
        if (layoutDamaged) {
            customised.insert(customised.indexOf('\n') + 1, "tool\tbroken\n");
            test::writeBytes(layout, customised);
        }
        if (layoutCopyBlocked)
            QVERIFY(QDir().mkpath(layout + ".bak"));
        if (fileTypesDamaged)
            test::writeBytes(types, "\x01\x02\x03");
        DialogSeam::clearEvents();

        auto shell = startShell();
        QVERIFY(shell);
        QCoreApplication::processEvents();

        QStringList told;
        for (const SeamEvent& e : DialogSeam::events())
            if (e.text.contains("is damaged"))
                told << e.text;
        QCOMPARE(told.size(), 1);
        QString expected;
        if (fileTypesDamaged)
            expected = "The file-type list '" + types + "' is damaged: the default file types are used.\r\n\r\n"
                       "The damaged file is kept as '" + types + ".bak'.";
        if (layoutDamaged && !layoutCopyBlocked)
            expected += QString(expected.isEmpty() ? "" : "\r\n\r\n") + "The toolbar layout file '" + layout +
                        "' is damaged: the parts of it that could not be read are left out.\r\n\r\n"
                        "The damaged file is kept as '" + layout + ".bak'.";
        if (layoutCopyBlocked) {
            QVERIFY2(told[0].startsWith("The toolbar layout file '" + layout + "' is damaged, and no copy of it "
                                        "could be kept ("),
                     qPrintable(told[0]));
            QVERIFY2(told[0].endsWith(").\r\n\r\nThe file is left as it is: the parts of it that could not be "
                                      "read are left out, and the layout is not saved in this run."),
                     qPrintable(told[0]));
        } else {
            QCOMPARE(told[0], expected);
        }
        if (fileTypesDamaged)
            QCOMPARE(test::bytesOf(types + ".bak"), QByteArray("\x01\x02\x03"));
        if (layoutDamaged && !layoutCopyBlocked)
            QCOMPARE(test::bytesOf(layout + ".bak"), customised);
        shell->runmacro("EXIT");
        shell.reset();
        // Held: the layout file is as it was.
        if (layoutCopyBlocked)
            QCOMPARE(test::bytesOf(layout), customised);
        clear();
    }

    // A settings file that is there but does not read as settings (emptied,
    // cut short before its "Settings" section, without the layout version
    // every file the program writes holds or with one that is no version, a
    // folder) is damaged, not a first start: told once, at start, where it is
    // kept (a folder cannot be kept, and is left alone for the run). A file
    // that reads whole says nothing, though its last line lacks its line
    // break or its version is written otherwise. The user's toolbar layout
    // stays in every case.
    void aSettingsFileIsDamagedOnlyWhereItDoesNotRead_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("told"); // %1 the settings file; empty: nothing
        const QString kept = "The settings file '%1' is damaged: the settings in it that could not be read are back "
                             "at their defaults.\r\n\r\nThe damaged file is kept as '%1.bak'.";
        QTest::newRow("empty") << "empty" << kept;
        QTest::newRow("cut off") << "cut off" << kept;
        QTest::newRow("folder") << "folder"
                                << "The settings file '%1' cannot be read (it is a folder).\r\n\r\nIt is left as it "
                                   "is: the settings start from their defaults and are not saved in this run.";
        QTest::newRow("no layout version") << "no version" << kept;
        QTest::newRow("an empty layout version") << "version=" << kept;
        QTest::newRow("a layout version that is none") << "version=garbage" << kept;
        QTest::newRow("no line break after the last line") << "no last line break" << QString();
        QTest::newRow("this version, a fourth part") << "version=1.1.204.0" << QString();
        QTest::newRow("this version, a leading zero, last without a line break") << "version last=01.1.204"
                                                                                 << QString();
        // A newer version cut short there ("1.1.305", "1.1.31") would read
        // as an older one.
        QTest::newRow("another version, last without a line break") << "version last=1.1.30" << kept;
        QTest::newRow("a short version, last without a line break") << "version last=1.1.3" << kept;
        // Not missing: the user's link stays, as a folder there does.
        const QString unresolved = "The settings file '%1' cannot be read (Too many levels of symbolic links).\r\n\r\n"
                                   "It is left as it is: the settings start from their defaults and are not saved in "
                                   "this run.";
        QTest::newRow("a link that loops") << "loop" << unresolved;
        QTest::newRow("a link to nothing") << "dangling"
                                           << "The settings file '%1' cannot be read (it is a link to nothing).\r\n"
                                              "\r\nIt is left as it is: the settings start from their defaults and "
                                              "are not saved in this run.";
        QTest::newRow("a layout file that loops")
            << "layout loop"
            << "The toolbar layout file '%2' cannot be read (Too many levels of symbolic links).\r\n\r\nIt is left "
               "as it is: the designed layout is used, and the layout is not saved in this run.";
    }
    void aSettingsFileIsDamagedOnlyWhereItDoesNotRead()
    {
        QFETCH(QString, damage);
        QFETCH(QString, told);
        const QString layout = customLayoutPath();
        const QString ini = Settings::filePath(keys::appMain);
        const auto clear = [&] {
            QDir(ini).removeRecursively();
            for (const QString& file : {layout, layout + ".bak", ini, ini + ".bak", ini + ".to", layout + ".to"})
                QFile::remove(file);
            Settings::reset();
        };
        clear();
        runWithTheDevelopmentBar();
        // Left alone, at both starts.
        const bool unreadable = damage == "folder" || damage == "loop" || damage == "dangling";
        const bool layoutLoops = damage == "layout loop";
        const QByteArray customised = test::bytesOf(layout);
        const QByteArray sound = test::bytesOf(ini);
        const QByteArray versionLine = "Toolbar%20Version=1.1.204\n";
        QVERIFY(sound.contains("\n[Settings]\n"));
        QVERIFY(sound.contains("\n" + versionLine));
        QVERIFY(sound.endsWith('\n'));
        QByteArray damaged;
        if (damage == "cut off")
            damaged = sound.left(62); // ends in the middle of a line, sections before "Settings" whole
        else if (damage == "no version")
            damaged = QByteArray(sound).replace(versionLine, "");
        else if (damage.startsWith("version="))
            damaged = QByteArray(sound).replace(versionLine, "Toolbar%20Version=" + damage.mid(8).toUtf8() + "\n");
        else if (damage == "no last line break")
            damaged = sound.chopped(1);
        else if (damage.startsWith("version last="))
            damaged = QByteArray(sound).replace(versionLine, "") + "Toolbar%20Version=" + damage.mid(13).toUtf8();
        else if (damage == "layout loop")
            damaged = sound;
        QFile::remove(ini);
        if (damage == "folder")
            QVERIFY(QDir().mkpath(ini));
        else if (damage == "loop")
            QVERIFY(QFile::link(ini + ".to", ini) && QFile::link(ini, ini + ".to"));
        else if (damage == "dangling")
            QVERIFY(QFile::link(ini + ".to", ini));
        else
            test::writeBytes(ini, damaged);
        if (layoutLoops) {
            QFile::remove(layout);
            QVERIFY(QFile::link(layout + ".to", layout) && QFile::link(layout, layout + ".to"));
        }
        const auto linksStay = [&] {
            for (const QString& link : unreadable && damage != "folder" ? QStringList{ini}
                                       : layoutLoops                 ? QStringList{layout}
                                                                     : QStringList())
                if (!QFileInfo(link).isSymLink() || QFileInfo(link + ".to").isSymLink() != (damage != "dangling"))
                    return false;
            return true;
        };
        DialogSeam::clearEvents();

        auto shell = startShell();
        QVERIFY(shell);
        QCoreApplication::processEvents();

        const bool damagedStart = !told.isEmpty();
        const QString toldNow = QString(told).replace("%1", ini).replace("%2", layout);
        QCOMPARE(shell->mainWindow()->bars()->bandVisible("Development"), !layoutLoops);
        QCOMPARE(test::messages(), damagedStart ? QStringList{toldNow} : QStringList());
        if (!layoutLoops)
            QCOMPARE(test::bytesOf(layout), customised);
        QVERIFY(!QFileInfo::exists(layout + ".bak"));
        QCOMPARE(QFileInfo::exists(ini + ".bak"), damagedStart && !unreadable && !layoutLoops);
        if (damagedStart && !unreadable && !layoutLoops)
            QCOMPARE(test::bytesOf(ini + ".bak"), damaged);
        QVERIFY(linksStay());

        // Told once: not again at close, nor at the next start.
        DialogSeam::clearEvents();
        shell->runmacro("EXIT");
        shell.reset();
        Settings::reset();
        QCOMPARE(test::messages(), QStringList());
        shell = startShell();
        QCoreApplication::processEvents();
        const QStringList again = test::messages();
        if (unreadable || layoutLoops)
            QCOMPARE(again, QStringList{toldNow});
        else
            QCOMPARE(again, QStringList());
        QCOMPARE(shell->mainWindow()->bars()->bandVisible("Development"), !layoutLoops);
        shell->runmacro("EXIT");
        shell.reset();
        QVERIFY(linksStay());
        clear();
    }

    // Every cut of a settings file the program wrote, from its "Settings"
    // section to its end, keeps the user's toolbar layout. A cut that took
    // the layout version, or any of its digits (a version cut to "1.1.20"
    // would read as an older one), or that ends inside a key's name is
    // damage: told once at start, and the layout file decides. A cut
    // anywhere else leaves a last line that reads whole, and says nothing.
    // No close tells a failed write: each writes the file whole.
    void everyCutOfTheSettingsKeepsTheLayout()
    {
        const QString layout = customLayoutPath();
        const QString ini = Settings::filePath(keys::appMain);
        runWithTheDevelopmentBar();
        const QByteArray customised = test::bytesOf(layout);
        const QByteArray sound = test::bytesOf(ini);
        const qsizetype from = sound.indexOf("\n[Settings]\n") + 1;
        QVERIFY(from > 0);
        const QByteArray versionLine = "\nToolbar%20Version=1.1.204";
        QVERIFY(sound.indexOf(versionLine + "\n") > from);
        const QString told = QString("The settings file '%1' is damaged: the settings in it that could not be read "
                                     "are back at their defaults.\r\n\r\nThe damaged file is kept as '%1.bak'.")
                                 .arg(ini);
        QStringList wrong;
        for (qsizetype at = from; at <= sound.size(); ++at) {
            const QByteArray cut = sound.left(at);
            const QByteArray lastLine = cut.mid(cut.lastIndexOf('\n') + 1);
            const bool versionWhole = cut.contains(versionLine + "\n") || cut.endsWith(versionLine);
            const bool whole = versionWhole && (lastLine.isEmpty() || lastLine.contains('='));
            test::writeBytes(ini, cut);
            test::writeBytes(layout, customised);
            QFile::remove(ini + ".bak");
            QFile::remove(layout + ".bak");
            Settings::reset();
            DialogSeam::clearEvents();
            auto shell = startShell();
            QCoreApplication::processEvents();
            const bool kept = shell->mainWindow()->bars()->bandVisible("Development");
            const QStringList atStart = test::messages();
            DialogSeam::clearEvents();
            shell->runmacro("EXIT");
            shell.reset();
            Settings::reset();
            const QStringList atClose = test::messages();
            if (!kept || atStart != (whole ? QStringList() : QStringList{told}) || !atClose.isEmpty())
                wrong << QString("cut after \"%1\": the layout %2; at start: %3; at close: %4")
                             .arg(QString::fromUtf8(cut.right(24)).replace('\n', "|"),
                                  kept ? "kept" : "replaced", atStart.join(" / "), atClose.join(" / "))
                             .replace("\r\n", " ");
        }
        for (const QString& line : std::as_const(wrong))
            qWarning("%s", qPrintable(line));
        QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of %2 cuts").arg(wrong.size()).arg(sound.size() - from + 1)));
        QFile::remove(ini + ".bak");
    }

    // The close tells a failure of its own write only: a write that failed
    // earlier in the run, unseen, says nothing once the file takes the
    // close's write, which holds what the run set.
    void aWriteThatFailedEarlierIsNotToldAtClose()
    {
        const QString ini = Settings::filePath(keys::appMain);
        auto shell = startShell();
        QVERIFY(shell);
        QCoreApplication::processEvents();
        Settings::flush();
        {
            // A file made unchangeable: it stays as it was.
            test::EntryLock lock(ini);
            if (!lock.held())
                QSKIP("this file system or user cannot make a folder unchangeable");
            Settings::set(keys::appMain, keys::secSettings, keys::undoGroup, QString("2"));
            Settings::flush();
            QCOMPARE(setting(keys::secSettings, keys::undoGroup), QString("2"));
        }
        QVERIFY(!test::bytesOf(ini).contains("Undo%20Group=2"));
        DialogSeam::clearEvents();

        shell->runmacro("EXIT");
        shell.reset();
        QCOMPARE(test::messages(), QStringList());
        Settings::reset();
        QCOMPARE(setting(keys::secSettings, keys::undoGroup), QString("2"));
        QCOMPARE(setting(keys::secSettings, keys::toolbarVersion), QString("1.1.204"));
    }

    // What cannot be written at close (a file made unchangeable, a folder in
    // the settings file's place, a folder that takes no new file) is told
    // once, in one message naming each such file and why; the close goes on.
    // The file-type list is written at close only when the run holds a list
    // that did not reach its file.
    void whatCannotBeWrittenAtCloseIsTold_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QStringList>("named"); // of "settings", "layout", "file types"
        QTest::newRow("settings file") << "settings file" << QStringList{"settings"};
        // The file is written in place, as a document there is.
        QTest::newRow("settings folder") << "settings folder" << QStringList();
        QTest::newRow("a folder for the settings") << "settings as folder" << QStringList{"settings"};
        QTest::newRow("layout file") << "layout file" << QStringList{"layout"};
        QTest::newRow("file-type list") << "file types" << QStringList{"file types"};
        QTest::newRow("data folder") << "data folder" << QStringList{"layout", "file types"};
        QTest::newRow("nothing") << "nothing" << QStringList();
    }
    void whatCannotBeWrittenAtCloseIsTold()
    {
        QFETCH(QString, blocked);
        QFETCH(QStringList, named);
        const std::map<QString, QString> files = {{"settings", Settings::filePath(keys::appMain)},
                                                  {"layout", customLayoutPath()},
                                                  {"file types", AppPaths::userDataPath() + "filetypes.dat"}};
        auto shell = startShell();
        QVERIFY(shell);
        QCoreApplication::processEvents();
        Settings::flush();
        const QString ini = files.at("settings");
        std::optional<test::EntryLock> lock;
        const auto lockEntry = [&lock](const QString& path) {
            lock.emplace(path);
            return lock->held();
        };
        bool held = true;
        if (blocked == "settings file")
            held = lockEntry(ini);
        else if (blocked == "settings folder")
            held = lockEntry(QFileInfo(ini).absolutePath());
        else if (blocked == "settings as folder")
            QVERIFY(QFile::remove(ini) && QDir().mkpath(ini));
        else if (blocked == "layout file")
            held = lockEntry(files.at("layout"));
        else if (blocked == "file types")
            held = lockEntry(files.at("file types"));
        else if (blocked == "data folder")
            held = lockEntry(AppPaths::userDataPath());
        if (!held)
            QSKIP("this file system or user cannot make a file unchangeable");
        const bool typesUnsaved = named.contains("file types");
        if (typesUnsaved) {
            // Changed, and not written: the options dialog said so then.
            fileTypeList().setEntries({"Mine (*.m)|*.m"});
            QVERIFY(!saveFileTypes());
        }
        DialogSeam::clearEvents();

        shell->runmacro("EXIT");
        const bool closed = shell->mainWindow()->isHidden();
        shell.reset();
        lock.reset();
        QDir(ini).removeRecursively();
        QVERIFY(closed);

        const QStringList told = test::messages();
        QCOMPARE(told.size(), named.isEmpty() ? 0 : 1);
        for (const auto& [name, path] : files) {
            const QString said = told.value(0);
            // Named once, the reason in the system's words, not the name again.
            QCOMPARE(said.count(path), named.contains(name) ? 1 : 0);
            if (named.contains(name))
                QVERIFY2(QRegularExpression("'" + QRegularExpression::escape(path) + "' could not be saved \\([^)]+\\)").match(said).hasMatch(),
                         qPrintable(said));
        }
        if (typesUnsaved)
            QVERIFY(!test::bytesOf(files.at("file types")).contains("Mine"));
    }

    void commandLineSwitchesAndOptionsLoadAfterStart()
    {
        const QString page = env.writeFile("site/a page.htm", "<p>");
        Settings::set(keys::appMain, keys::secOptions, keys::showToolboxAtStartup, true);
        Settings::set(keys::appMain, keys::secOptions, keys::autoCloseTags, false);
        auto shell = startShell({"+UNLIMITEDDOCS,+DEVHELP", QFile::encodeName(page)});
        QCOMPARE(programFacts().maxDocs, 9999);
        QVERIFY(programFacts().helpIdMode);
        QCOMPARE(programFacts().startFile, QFileInfo(page).canonicalFilePath());
        QVERIFY(!optionsStore().options().showToolboxAtStartup);
        QVERIFY(!optionsStore().options().autoCloseTags);
        QVERIFY(optionsStore().options().autoCheckTags);
    }

    // The file named on the command line takes the stored options as a file
    // opened later does.
    void theCommandLineFileTakesTheStoredOptions()
    {
        const QString page = env.writeFile("site/f.html", "<p>x</p>");
        const QString later = env.writeFile("site/g.html", "<p>y</p>");
        const Colour maroon = 0x000080;
        Settings::set(keys::appMain, keys::secOptions, keys::colourTag, (long long)maroon);
        auto shell = startShell({QFile::encodeName(page)});
        QVERIFY(shell);
        QVERIFY(openFileByPath(later));
        const QList<DocumentWindow*> windows = documentWindows();
        QCOMPARE(windows.size(), 2);
        for (DocumentWindow* w : windows) {
            QCOMPARE(w->txtTextNew->foregroundColor(2), maroon);
            w->dirty = false;
        }
        shell->runmacro("EXIT");
    }
};

TW_TEST_MAIN(TestStartup)
#include "test_startup.moc"
