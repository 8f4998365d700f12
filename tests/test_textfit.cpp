// Every dialog and window of the program shows the whole of each label,
// button and check box text, at the usual font and at a large one. CTest
// runs this executable a second time at a scale factor of 2.
#include "tests/support/ShellRun.h"
#include "tests/support/TextFit.h"

#include "editor/DocumentWindow.h"
#include "editor/FindReplaceDialog.h"
#include "editor/SourceView.h"
#include "editor/TagCompletion.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocumentFiles.h"
#include "shell/FaultDialog.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"
#include "shell/commandbars/CommandBarControl.h"
#include "tools/FolderPicker.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

using namespace tw;

class TestTextFit : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QFont normalFont;

    void useFont(const QString& size)
    {
        QFont f = normalFont;
        if (size == "16 pt")
            f.setPointSize(16);
        QApplication::setFont(f);
    }

    DocumentWindow* documentWith(const QString& text)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = false;
        return w;
    }

private slots:
    void initTestCase() { normalFont = QApplication::font(); }

    void init()
    {
        QFETCH_GLOBAL(QString, font);
        useFont(font);
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        QVERIFY(shell->mainWindow()->isVisible());
    }

    void cleanup()
    {
        shell.endCleanly();
        QApplication::setFont(normalFont);
    }

    void initTestCase_data()
    {
        QTest::addColumn<QString>("font");
        QTest::newRow("usual font") << QString();
        QTest::newRow("16 pt") << QStringLiteral("16 pt");
    }

    void modalDialogsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("about box") << "TOOLBAR|MNUABOUTTARNWICK" << "frmAbout";
        QTest::newRow("tip of the day") << "TOOLBAR|MNUTIPS" << "frmTip";
        QTest::newRow("new document") << "TOOLBAR|MNUNEW" << "frmNewDoc";
        QTest::newRow("check tag") << "TOOLBAR|MNUCHECKTAG" << "frmCheckTag";
        QTest::newRow("anchor") << "TOOLBAR|MNUHYPERTEXTANCHOR" << "frmInsertAnchor";
        QTest::newRow("date and time") << "TOOLBAR|MNUTIMEDATE" << "frmDateAndTime";
        QTest::newRow("customise") << "TOOLBAR|MNUCUSTOMIZETOOLBAR" << "frmCustomize";
        QTest::newRow("browsers") << "TOOLBAR|BTNCONFIGUREBROWSERS" << "frmConfigBrowsers";
        QTest::newRow("file-name case") << "FILENAMECASE" << "frmFileNameCase";
        QTest::newRow("table builder") << "TOOLBAR|WIZTABLEBUILDER" << "frmBuilder";
        QTest::newRow("url manager") << "TOOLBAR|MNUURLMANAGER" << "frmURLManager";
        QTest::newRow("colour picker") << "TOOLBAR|MNUCOLOURCODE" << "frmColourPicker";
        QTest::newRow("url builder") << "TOOLBAR|WIZURL" << "frmBuilder";
        QTest::newRow("image builder") << "IMAGEBUILDER" << "frmImageBuilder";
        QTest::newRow("marquee builder") << "TOOLBAR|WIZMARQUEEBUILDER" << "frmMarquee";
        QTest::newRow("rule builder") << "TOOLBAR|WIZHORIZONTALRULEBUILDER" << "frmBuilder";
        QTest::newRow("sound builder") << "TOOLBAR|WIZSOUNDBUILDER" << "frmSound";
        QTest::newRow("document builder") << "TOOLBAR|WIZDOCUMENTBUILDER" << "frmBuilder";
        QTest::newRow("style builder") << "TOOLBAR|WIZSTYLEBUILDER" << "frmStyle";
        QTest::newRow("link builder") << "BUILDER|LINK" << "frmLinkBuilder";
        QTest::newRow("form builder") << "FORM" << "Formwiz";
        QTest::newRow("frame builder") << "BUILDER|FRAME" << "Frame";
        QTest::newRow("home page wizard") << "HOMEPAGEBUILDER" << "Homewiz";
    }
    void modalDialogsShowTheirTexts()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        documentWith(QStringLiteral("<p>text</p>"));
        QString shown;
        QStringList problems;
        DialogSeam::answerDialog([&](QDialog* d) {
            shown = d->objectName();
            problems = test::shownTextFitProblems(d);
            return 0;
        });
        shell->dispatcher()->runmacro(command);
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QCOMPARE(shown, dialog);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void otherWindowsShowTheirTexts()
    {
        FaultDialog fault;
        QStringList problems = test::shownTextFitProblems(&fault);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        Splash splash;
        problems = test::shownTextFitProblems(&splash);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        FolderPickerDialog picker(QDir::homePath());
        problems = test::shownTextFitProblems(&picker);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        documentWith(QStringLiteral("text"));
        shell->dispatcher()->runmacro(QStringLiteral("TOOLBAR|MNUREPLACE"));
        QVERIFY(findReplaceDialog());
        problems = test::shownTextFitProblems(findReplaceDialog());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        findReplaceDialog()->close();
    }

    void mainWindowShowsItsBars()
    {
        documentWith(QStringLiteral("<p>text</p>"));
        MainWindow* main = shell->mainWindow();
        QStringList problems = test::shownTextFitProblems(main, {QStringLiteral("statusmessage")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // The first start's toolbars each show all of their tools.
        for (QToolBar* bar : main->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            QVERIFY2(main->rect().contains(bar->geometry()), qPrintable(bar->objectName()));
            for (QAction* action : bar->actions()) {
                QWidget* button = bar->widgetForAction(action);
                QVERIFY2(!button || !action->isVisible() || button->isVisible(), qPrintable(bar->windowTitle() + ": " + action->objectName()));
            }
        }
    }

    // A very long file name is shortened in the strip, the status bar and
    // the Window menu; nothing else moves or leaves the window.
    void longFileNamesAreShortened()
    {
        MainWindow* main = shell->mainWindow();
        main->resize(640, 480);
        const QString name = QStringLiteral("/tmp/") + QString(300, QLatin1Char('n')) + QStringLiteral(".htm");
        DocumentWindow* w = documentWith(QString());
        w->setCaption(name);
        w->filename = name;
        main->resortdocs_Timer();
        main->showStatus(name, StatusKind::Plain);
        const QSize before = main->size();
        QStringList problems = test::shownTextFitProblems(main, {QStringLiteral("statusmessage")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(main->size(), before);
        auto* strip = main->findChild<QTabBar*>(QStringLiteral("documentselector"));
        QVERIFY(strip->isVisible());
        QVERIFY(strip->tabRect(0).width() <= main->width() / 2);
        QCOMPARE(strip->tabText(0), QStringLiteral("1:") + name.mid(5));
        for (const char* label : {"Lineno", "Curdate", "curtime"}) {
            auto* l = main->findChild<QLabel*>(QLatin1String(label));
            QVERIFY2(main->rect().contains(QRect(l->mapTo(main, QPoint()), l->size())), label);
        }

        CommandBarControl* bars = main->bars();
        QMetaObject::invokeMethod(bars->band(QStringLiteral("mnuWindow"))->menu(), "aboutToShow");
        QMenu* menu = bars->band(QStringLiteral("mnuWindow"))->menu();
        QVERIFY(menu->sizeHint().width() < 800);
    }

    void completionTipAndPickListShowTheirTexts()
    {
        optionsStore().update([](Options& o) { o.autoSuggest = true; });
        DocumentWindow* w = documentWith(QString());
        TagCompletion* c = tagCompletion(w);
        w->txtTextNew->setFocus();
        for (QChar ch : QStringLiteral("<blockq"))
            QTest::keyClick(w->txtTextNew, ch.toLatin1());
        QVERIFY(c->tipShown());
        QStringList problems = test::textFitProblems(shell->mainWindow(), {QStringLiteral("statusmessage")});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

        // The pick list: every row's name and "equals" text in full, and
        // room for more than a handful of rows.
        QTest::keyClick(w->txtTextNew, Qt::Key_Escape);
        for (QChar ch : QStringLiteral(" <table "))
            QTest::keyClick(w->txtTextNew, ch.toLatin1());
        QVERIFY(c->pickListShown());
        QTreeWidget* list = c->attributes();
        QVERIFY(list->topLevelItemCount() > 8);
        const QFontMetrics fm(list->font());
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            for (int col = 0; col < 2; ++col) {
                const QRect cell = list->visualRect(list->indexFromItem(item, col));
                const int need = fm.horizontalAdvance(item->text(col)) + (col == 0 ? list->iconSize().width() : 0);
                QVERIFY2(cell.width() >= need, qPrintable(item->text(col)));
                QVERIFY2(cell.right() <= list->viewport()->width(), qPrintable(item->text(col)));
            }
        }
        const int rowHeight = list->visualRect(list->indexFromItem(list->topLevelItem(0))).height();
        QVERIFY(list->viewport()->height() >= 8 * rowHeight);
    }
};

TW_TEST_MAIN(TestTextFit)
#include "test_textfit.moc"
