// The splash, the tip of the day and its tips file, and the about box.
#include "tests/support/TestEnv.h"
#include "tests/support/ProgramState.h"

#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "shell/Splash.h"
#include "shell/Startup.h"
#include "shell/TipAbout.h"
#include "shell/commandbars/CommandBarControl.h"
#include "shell/commandbars/DesignedLayout.h"
#include "tools/OptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>

using namespace tw;

class TestSplashTips : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // A program folder of the test's own, holding the given tips file.
    void useTipsFile(const QByteArray& bytes)
    {
        // The counter gives each call its own folder (prog1/, prog2/, …), so no two calls in a run
        // share a folder or overwrite each other's tips file.
        static int n = 0;
        const QString folder = QStringLiteral("prog%1/").arg(++n);
        env.writeFile(folder + "TARN.TIP", bytes);
        // The dialogs below look for TARN.TIP under appPath, so pointing it at the new folder
        // makes them read exactly the bytes just written.
        test::setFact(&ProgramFacts::appPath, env.root() + folder);
    }

    bool tipShownAtStart()
    {
        // Events are cleared first so only dialogs raised by this start are scanned; otherwise an
        // frmTip left from an earlier start would count.
        DialogSeam::clearEvents();
        Shell shell;
        // A start that fails counts as no tip shown.
        if (!shell.start())
            return false;
        for (const SeamEvent& e : DialogSeam::events())
            if (e.kind == SeamEvent::Dialog && e.text == "frmTip")
                return true;
        return false;
    }

private slots:
    void init()
    {
        // Every slot begins from a reset state; the title and version set here are the texts the
        // later comparisons expect, such as "About Tarnwick 2002" and "Version 4.3.1".
        test::resetProgramState();
        test::setFact(&ProgramFacts::productTitle, "Tarnwick 2002");
        test::setFact(&ProgramFacts::versionText, "Version 4.3.1");
    }

    void tipLinesEndAtAnyLineBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("tips");
        // A CR LF pair is one break, not a CR and then an LF that would leave an empty tip between
        // them.
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringList{"one", "two"};
        QTest::newRow("LF") << QByteArray("one\ntwo\n") << QStringList{"one", "two"};
        QTest::newRow("CR") << QByteArray("one\rtwo\r") << QStringList{"one", "two"};
        QTest::newRow("mixed, no final break") << QByteArray("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        // Breaks in a row keep the empty lines between them as tips: "a\r\n\r\n\nb" gives a, "",
        // "", b.
        QTest::newRow("empty lines are tips") << QByteArray("a\r\n\r\n\nb") << QStringList{"a", "", "", "b"};
        // A lone break yields one empty tip, while an empty file yields no tips at all.
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // Bytes that are not valid UTF-8 are expected to decode as Windows-1252, while the next
        // row's valid UTF-8 is decoded as UTF-8.
        QTest::newRow("Windows-1252") << QByteArray("caf\xe9 \x93quoted\x94\r\n")
                                      << QStringList{QString::fromUtf8("café “quoted”")};
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringList{QString::fromUtf8("café")};
    }
    void tipLinesEndAtAnyLineBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, tips);
        QCOMPARE(readTipLines(bytes), tips);
    }

    void shippedTipsFileReads()
    {
        // Reads the tips file that ships in the program folder rather than a test-made one.
        test::setFact(&ProgramFacts::appPath, TW_PROGRAM_DIR);
        TipDialog dialog;
        QVERIFY(dialog.tips().size() >= 10);
        for (const QString& tip : dialog.tips())
            QVERIFY(!tip.trimmed().isEmpty());
        // The tip shown on opening must be one of the loaded lines.
        QVERIFY(dialog.tips().contains(dialog.tipText()));
    }

    // The shipped tips and the tip window's help page send the user for
    // "Show Tips at Startup" only where that setting is: the Options dialog
    // has no such box; the Help menu's "Tip of the Day" brings the window
    // that has it.
    void theShippedTextsNameOnlyPlacesThatHoldTheTipsSetting()
    {
        test::setFact(&ProgramFacts::appPath, TW_PROGRAM_DIR);
        // Removes the ampersand mnemonic markers, so "&Show Tips at Startup" compares as plain
        // text.
        const auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')); };
        TipDialog tip;
        const QString box = plain(tip.chkLoadTipsAtStartup->text());
        QCOMPARE(box, QString("Show Tips at Startup"));
        QStringList optionBoxes;
        OptionsDialog options(OptionsFileTypes{});
        for (const QCheckBox* c : options.findChildren<QCheckBox*>())
            optionBoxes << plain(c->text());
        // A non-empty list shows the Options dialog built its boxes, so the containment check
        // below has something to test against.
        QVERIFY(!optionBoxes.isEmpty());

        QFile page(QStringLiteral(TW_PROGRAM_DIR "help/165.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QStringList texts = tip.tips();
        // The help page's tags are stripped with a regex and its text split into lines, so each
        // line is checked like a tip.
        texts << QString::fromUtf8(page.readAll()).remove(QRegularExpression("<[^>]*>")).split(QLatin1Char('\n'));
        QMainWindow window;
        CommandBarControl bars(&window);
        buildDesignedLayout(bars);
        int pointers = 0;
        for (const QString& text : texts) {
            if (!text.contains(box))
                continue;
            // A text that mentions both the setting and Options passes only if the Options dialog
            // really has that box.
            QVERIFY2(!text.contains("Options") || optionBoxes.contains(box), qPrintable(text));
            if (text.contains("Tip of the Day in the Help menu")) {
                QVERIFY(bars.band("mnuHelp")->holds("mnuTips"));
                QCOMPARE(plain(bars.tool("mnuTips")->caption()), QString("Tip of the Day"));
                ++pointers;
            }
        }
        // Exactly two texts point to the Help menu: one tip and one line of the help page.
        QCOMPARE(pointers, 2); // the tip and the help page
    }

    void singleTipStaysOnNextTip()
    {
        useTipsFile("The only tip.\r\n");
        TipDialog dialog;
        QCOMPARE(dialog.tipText(), QString("The only tip."));
        for (int i = 0; i < 5; ++i) {
            dialog.cmdNextTip->click();
            // currentTip is 1-based, so with a single tip every click stays on 1.
            QCOMPARE(dialog.currentTip(), 1);
            QCOMPARE(dialog.tipText(), QString("The only tip."));
        }
    }

    void nextTipDrawsFromTheWholeList()
    {
        useTipsFile("a\nb\nc\n");
        TipDialog dialog;
        QSet<int> seen;
        for (int i = 0; i < 200; ++i) {
            dialog.cmdNextTip->click();
            QVERIFY(dialog.currentTip() >= 1 && dialog.currentTip() <= 3);
            // The shown text must be the tip at currentTip - 1 in tips().
            QCOMPARE(dialog.tipText(), dialog.tips().at(dialog.currentTip() - 1));
            seen.insert(dialog.currentTip());
        }
        // Across 200 clicks on three tips, all three indexes are expected to appear at least once.
        QCOMPARE(seen.size(), 3);
    }

    void missingOrEmptyTipsFile()
    {
        // This folder is never written, so no tips file is found.
        test::setFact(&ProgramFacts::appPath, env.root() + "nowhere/");
        {
            TipDialog dialog;
            // The missing-file text ends in a space, and Next Tip leaves it unchanged.
            QCOMPARE(dialog.tipText(), QString("That the TARN.TIP file was not found? "));
            dialog.cmdNextTip->click();
            QCOMPARE(dialog.tipText(), QString("That the TARN.TIP file was not found? "));
            QVERIFY(!dialog.LoadTips(QString()));
        }
        // An empty file differs from a missing one: no tips and an empty text, with no not-found
        // message.
        useTipsFile("");
        TipDialog dialog;
        QVERIFY(dialog.tips().isEmpty());
        QCOMPARE(dialog.tipText(), QString());
        dialog.cmdNextTip->click();
        QCOMPARE(dialog.tipText(), QString());
    }

    void tipDialogTexts()
    {
        useTipsFile("x\n");
        test::setFact(&ProgramFacts::helpIdMode, true);
        TipDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Tip of the Day"));
        // With helpIdMode on, the Help caption carries the help page number 165.
        QCOMPARE(dialog.cmdHelp->text(), QString("&Help 165"));
        QCOMPARE(dialog.cmdNextTip->text(), QString("&Next Tip"));
        QCOMPARE(dialog.chkLoadTipsAtStartup->text(), QString("&Show Tips at Startup"));
        QVERIFY(dialog.cmdOK->isDefault());
        test::setFact(&ProgramFacts::helpIdMode, false);
        // The temporary dialog is built after the flag is cleared, and its caption is plain
        // "&Help".
        QCOMPARE(TipDialog().cmdHelp->text(), QString("&Help"));
    }

    void checkBoxStoresTheStartupSetting()
    {
        useTipsFile("x\n");
        tw::optionsStore().update([&](tw::Options& o) { o.showTips = 1; });
        TipDialog dialog;
        QVERIFY(dialog.chkLoadTipsAtStartup->isChecked());
        dialog.chkLoadTipsAtStartup->click();
        // Each click writes the setting at once as the string "0" or "1".
        QCOMPARE(Settings::get(keys::appMain, keys::secOptions, keys::showTips), QString("0"));
        QCOMPARE(optionsStore().options().showTips, 1); // the running program keeps its value
        dialog.chkLoadTipsAtStartup->click();
        QCOMPARE(Settings::get(keys::appMain, keys::secOptions, keys::showTips), QString("1"));

        tw::optionsStore().update([&](tw::Options& o) { o.showTips = 0; });
        // The box's starting state follows the options store's showTips value.
        QVERIFY(!TipDialog().chkLoadTipsAtStartup->isChecked());
    }

    void startShowsTipOnlyWhenSet()
    {
        Settings::set(keys::appMain, keys::secOptions, keys::showTips, QStringLiteral("1"));
        QVERIFY(tipShownAtStart());
        Settings::set(keys::appMain, keys::secOptions, keys::showTips, QStringLiteral("0"));
        // Each start reads the stored setting anew, so "0" suppresses the tip.
        QVERIFY(!tipShownAtStart());
    }

    // The tip at start-up stands centred on the main window, also when that
    // window gets its place only after the tip is up (as a window manager
    // may place it late); start after start.
    void tipAtStartStaysCentredOnTheMainWindow()
    {
        // The setting is set to "1" here and back to "0" at the end, so later tests do not meet a
        // tip at start.
        Settings::set(keys::appMain, keys::secOptions, keys::showTips, QStringLiteral("1"));
        for (int start = 0; start < 3; ++start) {
            QList<QPoint> offsets;
            DialogSeam::answerDialog([&](QDialog* d) {
                QWidget* owner = d->parentWidget();
                const auto offset = [&] {
                    // Events are processed before measuring, so any re-centring the dialog does
                    // after the owner moves has taken effect.
                    QApplication::processEvents();
                    offsets << d->frameGeometry().center() - owner->frameGeometry().center();
                };
                offset();
                // Both the owner's size and place change with each start, so the tip cannot stay
                // centred by chance on a fixed geometry.
                owner->setGeometry(40 + 30 * start, 60, 700 + 20 * start, 500);
                offset();
                owner->move(10, 20 + 15 * start);
                offset();
                return int(QDialog::Accepted);
            });
            DialogSeam::clearEvents();
            Shell shell;
            QVERIFY(shell.start());
            // No pending answer means the tip dialog was shown and took this start's answer.
            QCOMPARE(DialogSeam::pendingAnswers(), 0);
            QCOMPARE(offsets.size(), 3);
            for (const QPoint& offset : std::as_const(offsets))
                QVERIFY2(offset.manhattanLength() <= 2,
                         qPrintable(QStringLiteral("start %1: %2,%3").arg(start).arg(offset.x()).arg(offset.y())));
        }
        Settings::set(keys::appMain, keys::secOptions, keys::showTips, QStringLiteral("0"));
    }

    void aboutBoxTexts()
    {
        test::setFact(&ProgramFacts::helpIdMode, true);
        // 12 is the run count, which the label shows with a leading space as " 12".
        AboutDialog about(nullptr, 12);
        QCOMPARE(about.windowTitle(), QString("About Tarnwick 2002"));
        QCOMPARE(about.lblRunTimes->text(), QString(" 12"));
        QCOMPARE(about.lblVersion->text(), QString("Version 4.3.1"));
        QCOMPARE(about.cmdSysInfo->text(), QString("&System Info..."));
        QCOMPARE(about.cmdHelp->text(), QString("&Help 110"));
        QVERIFY(about.cmdOK->isDefault());
        QCOMPARE(about.size(), QSize(428, 280));
        // The scrollbar is enabled exactly when there is something to scroll.
        QVERIFY(about.vsbScroll->isEnabled() == (about.vsbScroll->maximum() > 0));
    }

    void systemInfoProgram()
    {
        // systemInfoPrograms() is assignable, so the list is saved here and restored at the end
        // for later tests.
        const QStringList saved = systemInfoPrograms();
        AboutDialog about;
        systemInfoPrograms() = {"no-such-sysinfo-program"};
        DialogSeam::clearEvents();
        about.cmdSysInfo->click();
        QCOMPARE(DialogSeam::events().size(), 1);
        // When no listed program can run, one message reports it.
        QCOMPARE(DialogSeam::events().last().text, QString("System Information Is Unavailable At This Time"));

        // Programs are tried in order; the missing first is passed over and /bin/true runs, so no
        // message appears.
        systemInfoPrograms() = {"no-such-sysinfo-program", "/bin/true"};
        DialogSeam::clearEvents();
        about.cmdSysInfo->click();
        QVERIFY(DialogSeam::events().isEmpty());
        systemInfoPrograms() = saved;
    }

    void splashShowsVersionAndLoadingText()
    {
        Splash splash;
        QCOMPARE(splash.lblVersion->text(), QString("Version 4.3.1"));
        QCOMPARE(splash.lblLoading->text(), QString("Please Wait... Loading ..."));
        QVERIFY(splash.lblLoading->font().bold());
        QCOMPARE(splash.size(), QSize(428, 284));
        // The splash-screen window flag is expected to be set.
        QVERIFY(splash.windowFlags() & Qt::SplashScreen);
    }
};

TW_TEST_MAIN(TestSplashTips)
#include "test_splashtips.moc"
