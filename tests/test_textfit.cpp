// Every dialog and window of the program shows the whole of each label,
// button and check box text, at the usual font and at a large one. CTest
// runs this executable a second time at a scale factor of 2.
#include "tests/support/Palettes.h"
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
#include "tools/FileTypeDialog.h"
#include "tools/FolderPicker.h"
#include "platform/SeamBoxes.h"
#include "tools/FloatChars.h"
#include "tools/FloatColour.h"
#include "tools/TagPalette.h"
#include "components/common/HelpClient.h"
#include "platform/Components.h"

#include <QDir>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <set>

using namespace tw;

namespace {

// The room a view's cell gives its text: the cell less the style's text
// margins on both sides.
int textRoom(const QAbstractItemView* view, const QRect& cell)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cell.width() - 2 * margin;
}

// How far the lightest and the darkest pixel of a part of a widget as the
// window draws it stand apart: whether a glyph there reads on its ground.
// The part is in the widget's own coordinates.
double drawnContrast(QWidget* widget, const QRect& part)
{
    QWidget* window = widget->window();
    const QImage shot = window->grab(QRect(widget->mapTo(window, part.topLeft()), part.size())).toImage();
    QColor lightest = Qt::black, darkest = Qt::white;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() > lightest.lightness())
                lightest = c;
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return test::contrast(lightest, darkest);
}

// Visible sibling controls whose frames touch or overlap ("Text2 touches Text3").
QStringList touchingControls(const QWidget* parent)
{
    QStringList problems;
    QList<const QWidget*> shown;
    for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !qobject_cast<const QLabel*>(w))
            shown.append(w);
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown.at(i)->geometry().adjusted(-1, -1, 1, 1).intersects(shown.at(j)->geometry()))
                problems << QStringLiteral("%1 touches %2").arg(shown.at(i)->objectName(), shown.at(j)->objectName());
    return problems;
}

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QFont normalFont;
    QPalette lightPalette;

    void useFont(const QString& size)
    {
        QFont f = normalFont;
        if (size == "16 pt")
            f.setPointSize(16);
        QApplication::setFont(f);
    }

    static void paletteRows()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The toolbox as F7 opens it over a document.
    QDockWidget* openToolbox()
    {
        documentWith(QStringLiteral("<p>text</p>"));
        shell->dispatcher()->runmacro(QStringLiteral("TOOLBOX|ON"));
        return shell->mainWindow()->bars()->band(QStringLiteral("Toolbox"))->dockWidget();
    }

    DocumentWindow* documentWith(const QString& text)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = false;
        return w;
    }

    // Runs the command as the menu does over a document and hands the
    // dialog it shows to check; answers what check found.
    QStringList problemsInDialog(const QString& command, const std::function<QStringList(QDialog*)>& check)
    {
        documentWith(QStringLiteral("<p>text</p>"));
        QStringList problems;
        bool shown = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            shown = true;
            problems = check(d);
            return int(QDialog::Rejected);
        });
        shell->dispatcher()->runmacro(command);
        if (!shown)
            problems << command + QStringLiteral(": no dialog shown");
        return problems;
    }

private slots:
    void initTestCase()
    {
        normalFont = QApplication::font();
        lightPalette = QApplication::palette();
    }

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
        QApplication::setPalette(lightPalette);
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
        QTest::newRow("options") << "OPTIONS" << "frmOptions";
        QTest::newRow("snippet editor") << "CUSTOMTEXT" << "frmModifyCustom";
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

        FileTypeDialog fileType(QStringLiteral("Web Documents (*.htm;*.html)|*.htm;*.html"));
        problems = test::shownTextFitProblems(&fileType);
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

    // The toolbox tabs, each shown on its own at its designed size.
    void toolboxTabsShowTheirTexts()
    {
        frmFloatColour colour;
        QStringList problems = test::shownTextFitProblems(&colour);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        frmFloatChars chars;
        problems = test::shownTextFitProblems(&chars);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The toolbox as F7 opens it: whole on the screen whichever tab is in
    // front, every tab's caption whole, each tab's texts shown.
    void toolboxShowsItsTabsWhole()
    {
        QDockWidget* dock = openToolbox();
        QTRY_VERIFY(dock->isVisible());
        auto* tabs = dock->findChild<QTabWidget*>(QStringLiteral("Toolbox_tabs"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 4);
        const QRect area = dock->screen()->availableGeometry();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            const QString tab = tabs->tabText(i);
            QVERIFY2(area.contains(dock->frameGeometry()), qPrintable(tab));
            // Every tab in view at once, none behind scroll arrows.
            for (int t = 0; t < tabs->count(); ++t)
                QVERIFY2(tabs->tabBar()->rect().contains(tabs->tabBar()->tabRect(t)), qPrintable(tabs->tabText(t)));
            // The Tags tab's rows below its visible part are scrolled to.
            QStringList problems = test::textFitProblems(dock);
            problems.removeIf([](const QString& p) { return p.contains(QLatin1String("/row_")) && p.contains(QLatin1String(": outside ")); });
            QVERIFY2(problems.isEmpty(), qPrintable(tab + QLatin1Char('\n') + problems.join('\n')));
            if (auto* list = tabs->currentWidget()->findChild<QTreeWidget*>(QStringLiteral("ListView1"))) {
                auto* constants = list->parentWidget()->parentWidget();
                if (auto* inner = qobject_cast<QTabWidget*>(constants))
                    inner->setCurrentWidget(list);
                settle();
                problems = test::listFitProblems(list);
                QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            }
        }
    }

    // Each value box of the Tags tab has room for a value: its designed
    // width, and in any font a colour code or a type such as "text/javascript".
    void toolboxValueBoxesHaveRoom_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("text and pick rows") << "<img>";
        QTest::newRow("colour rows") << "<body>";
        QTest::newRow("long names") << "<iframe>";
        QTest::newRow("long equals") << "<form>";
    }
    void toolboxValueBoxesHaveRoom()
    {
        QFETCH(QString, tag);
        QDockWidget* dock = openToolbox();
        QTRY_VERIFY(dock->isVisible());
        auto* palette = dock->findChild<TagPalette*>();
        QVERIFY(palette);
        const int index = palette->cmbotags->findText(tag, Qt::MatchFixedString);
        QVERIFY(index >= 0);
        palette->cmbotags->setCurrentIndex(index);
        palette->goFill();
        settle();
        QVERIFY(palette->attrs() > 0);
        const QRect area = dock->screen()->availableGeometry();
        QVERIFY(area.contains(dock->frameGeometry()));
        for (int i = 0; i <= palette->attrs(); ++i) {
            const TagPalette::Row& row = palette->row(i);
            const QFontMetrics fm(row.Text1->font());
            const int need = std::max({1775 / 15, fm.horizontalAdvance(QStringLiteral("text/javascript")) + 4,
                                       fm.horizontalAdvance(QStringLiteral("#FFFFFF")) + 4});
            QVERIFY2(row.Text1->width() >= need, qPrintable(QStringLiteral("%1 %2: %3 wide, needs %4")
                                                                .arg(tag, row.name).arg(row.Text1->width()).arg(need)));
            QVERIFY2(row.Label3->width() >= row.Label3->sizeHint().width(), qPrintable(row.name));
            // The row ends inside the palette, its button in view.
            const QWidget* last = row.choice ? static_cast<QWidget*>(row.choice) : row.Text1;
            QVERIFY2(last->mapTo(palette, QPoint(last->width(), 0)).x() <= palette->width(), qPrintable(row.name));
        }
    }

    // The toolbars in as few rows as the window's width allows: at the
    // first start's window size every tool shows, and on a wide screen the
    // bars share rows.
    void toolbarRowsFollowTheWindowWidth()
    {
        MainWindow* main = shell->mainWindow();
        auto rows = [main](int& total) {
            std::set<int> tops;
            total = 0;
            for (QToolBar* bar : main->findChildren<QToolBar*>()) {
                if (!bar->isVisible() || main->toolBarArea(bar) != Qt::TopToolBarArea)
                    continue;
                tops.insert(bar->y());
                total += bar->sizeHint().width();
                for (QAction* action : bar->actions()) {
                    QWidget* button = bar->widgetForAction(action);
                    if (button && action->isVisible() && !button->isVisible())
                        return -1; // a tool behind the row's end
                }
            }
            return int(tops.size());
        };
        int total = 0;
        const int narrow = rows(total);
        QVERIFY2(narrow > 0, "a tool is hidden at the first start's size");

        main->resize(1600, main->height());
        settle();
        QCOMPARE(main->width(), 1600);
        const int wide = rows(total);
        QVERIFY2(wide > 0, "a tool is hidden at 1600 pixels");
        // Rows hold the bars' widths with a gap between bars; a bar never
        // spans rows, so one more row than the widths alone fill is the most
        // that packing them in order needs.
        const int bound = (total + 1600 - 1) / 1600 + 1;
        QVERIFY2(wide <= bound, qPrintable(QStringLiteral("%1 rows at 1600, at most %2").arg(wide).arg(bound)));
        QVERIFY(wide < narrow);
    }

    // A message or input box is wide enough for the window manager to show
    // its whole title.
    void boxesShowTheirTitles_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("question") << false << "Are you sure ?" << "Quit Form Builder ?";
        QTest::newRow("short message") << false << "Tarnwick 2002" << "No Tag!";
        QTest::newRow("input box") << true << "Goto Line Number" << "Line Number ?";
        QTest::newRow("long title") << false << "Save changes to the document before it closes ?" << "Save ?";
    }
    void boxesShowTheirTitles()
    {
        QFETCH(bool, input);
        QFETCH(QString, title);
        QFETCH(QString, text);
        std::unique_ptr<QDialog> box;
        if (input)
            box = makeInputBox(text, title, QString(), nullptr);
        else
            box = makeMessageBox(text, MsgButtons::YesNo, MsgIcon::Question, title, nullptr);
        box->show();
        settle();
        QCOMPARE(box->windowTitle(), title);
        const QStringList problems = test::titleFitProblems(box.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    }

    // The colour picker's Constants list shows every name and code whole.
    void colourConstantsShowTheirCodes()
    {
        documentWith(QStringLiteral("<p>text</p>"));
        QStringList problems;
        bool shown = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            if (!list)
                return 0;
            shown = list->topLevelItemCount() > 100;
            if (auto* tabs = d->findChild<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(list))
                        tabs->setCurrentIndex(i);
            settle();
            problems = test::listFitProblems(list);
            return 0;
        });
        shell->dispatcher()->runmacro(QStringLiteral("TOOLBAR|MNUCOLOURCODE"));
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QVERIFY(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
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
        QStringList problems =
            test::shownTextFitProblems(main, {QStringLiteral("statusmessage"), QStringLiteral("documentselector")});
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

    // The Characters tab, in light and dark palettes: each reference stands
    // apart from its description ("&Dagger;" never runs into "Double
    // dagger"), and every description starts where the others do. Drawn
    // with and without the description, the first column that differs is
    // where it starts.
    void characterDescriptionsLineUp_data() { paletteRows(); }
    void characterDescriptionsLineUp()
    {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? test::darkPalette() : lightPalette);
        frmFloatChars chars;
        chars.show();
        settle();
        CharacterList* list = chars.List2;
        QVERIFY(list->count() > 200);
        list->setCurrentItem(nullptr);
        const int space = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char(' '));
        QStringList runInto;
        QMap<int, QString> starts; // where a description starts (in the row): one of them
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QString line = item->text();
            const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
            if (tab < 0 || tab == line.size() - 1)
                continue;
            list->scrollToItem(item);
            const QRect cell = list->visualItemRect(item);
            const QImage whole = list->viewport()->grab(cell).toImage();
            QImage head;
            {
                // The view is not told: it would lay out every line again
                // for each change, most of the test's time, while the cell
                // stays where it is.
                const QSignalBlocker quiet(list->model());
                item->setText(line.left(tab + 1));
                head = list->viewport()->grab(cell).toImage();
                item->setText(line);
            }
            const QRgb ground = head.pixel(head.width() - 1, head.height() / 2);
            int headEnd = -1, descriptionStart = whole.width();
            for (int x = 0; x < whole.width(); ++x)
                for (int y = 0; y < whole.height(); ++y) {
                    if (head.pixel(x, y) != ground)
                        headEnd = x;
                    if (whole.pixel(x, y) != head.pixel(x, y))
                        descriptionStart = std::min(descriptionStart, x);
                }
            // At least a space between them, less a pixel of smoothing.
            if (descriptionStart - headEnd - 1 < space - 1)
                runInto << QStringLiteral("%1: %2 px apart").arg(line.simplified()).arg(descriptionStart - headEnd - 1);
            // The grab starts at the viewport's edge when the list is scrolled sideways.
            const int shown = std::max(0, -cell.left());
            starts.insert(shown + qRound(descriptionStart / whole.devicePixelRatio()), line.mid(tab + 1));
        }
        QVERIFY2(runInto.isEmpty(), qPrintable(runInto.join('\n')));
        // A letter's own side bearing moves its first drawn pixel, by less
        // than a space.
        QVERIFY2(starts.lastKey() - starts.firstKey() < space,
                 qPrintable(QStringLiteral("\"%1\" starts at %2, \"%3\" at %4")
                                .arg(starts.first(), QString::number(starts.firstKey()), starts.last(),
                                     QString::number(starts.lastKey()))));
    }

    // The command bar's close button and its history's scroll arrows read
    // on the bar's black, in light and dark palettes alike.
    void commandBarGlyphsStandOut_data() { paletteRows(); }
    void commandBarGlyphsStandOut()
    {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? test::darkPalette() : lightPalette);
        MainWindow* main = shell->mainWindow();
        main->setCommandBarVisible(true);
        QWidget* bar = main->commandBar();
        auto* history = bar->findChild<QListWidget*>(QStringLiteral("macros"));
        for (int i = 0; i < 50; ++i)
            history->addItem(QStringLiteral("TOOLBAR|MNUNEW"));
        settle();
        auto* close = bar->findChild<QToolButton*>(QStringLiteral("imgCloseMac"));
        QScrollBar* scroll = history->verticalScrollBar();
        QVERIFY(close && close->isVisible());
        QVERIFY(scroll->isVisible());
        QStringList faint;
        const double glyph = drawnContrast(close, close->rect());
        if (glyph < 4.5)
            faint << QStringLiteral("close button: %1").arg(glyph);
        // The arrows at both ends, within their buttons' outlines.
        const int side = scroll->width();
        for (const QRect& button : {QRect(0, 0, side, side), QRect(0, scroll->height() - side, side, side)}) {
            const double arrow = drawnContrast(scroll, button.adjusted(3, 3, -3, -3));
            if (arrow < 3.0)
                faint << QStringLiteral("scroll arrow at %1: %2").arg(button.top()).arg(arrow);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
    }

    // The help viewer's side bar at its opening width shows its three tabs
    // whole, with no scroll arrows.
    void helpSideBarShowsItsTabs()
    {
        auto viewer = Components::create(help::kProgId);
        QVERIFY(viewer);
        QVERIFY(help::open(viewer.get(), env.root() + QStringLiteral("nowhere/help/999"), true).ok);
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmHelp") && w->isVisible())
                window = w;
        QVERIFY(window);
        if (!window->findChild<QWidget*>(QStringLiteral("picSideBar"))->isVisible())
            window->findChild<QAction*>(QStringLiteral("SideBarHide"))->trigger();
        settle();
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabHelp"));
        QVERIFY(tabs && tabs->isVisible());
        QCOMPARE(tabs->count(), 3);
        for (int t = 0; t < tabs->count(); ++t) {
            const QRect tab = tabs->tabBar()->tabRect(t);
            QVERIFY2(tabs->tabBar()->rect().contains(tab), qPrintable(tabs->tabText(t)));
            QVERIFY2(tabs->rect().contains(QRect(tabs->tabBar()->mapTo(tabs, tab.topLeft()), tab.size())),
                     qPrintable(tabs->tabText(t)));
        }
        const QStringList problems = test::textFitProblems(window->findChild<QWidget*>(QStringLiteral("picSideBar")));
        QVERIFY(help::close(viewer.get()).ok);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // New HTML Document: every template's name and description show whole,
    // wrapped inside the list's visible width.
    void newDocumentShowsWholeDescriptions()
    {
        int rows = 0;
        const QStringList problems = problemsInDialog(QStringLiteral("TOOLBAR|MNUNEW"), [&](QDialog* d) {
            QStringList found;
            auto* list = d->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
            settle();
            rows = list->topLevelItemCount();
            const QFontMetrics fm(list->font());
            for (int i = 0; i < rows; ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                for (int col = 0; col < 2; ++col) {
                    const QRect cell = list->visualRect(list->indexFromItem(item, col));
                    const QString text = item->text(col);
                    // The name shares its cell with its picture.
                    const int room = textRoom(list, cell) - (col == 0 ? list->iconSize().width() + 4 : 0);
                    const QRect needs = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
                    if (needs.width() > room || needs.height() > cell.height())
                        found << QStringLiteral("\"%1\" in %2 x %3, needs %4 x %5").arg(text).arg(room)
                                     .arg(cell.height()).arg(needs.width()).arg(needs.height());
                    if (cell.right() >= list->viewport()->width())
                        found << QStringLiteral("\"%1\" beyond the visible width").arg(text);
                }
            }
            return found;
        });
        QVERIFY(rows > 5);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The form builder's element page: for every kind of element, the
    // boxes shown stand clear of each other and of "Add Element To Form".
    void formBuilderFieldsStandApart()
    {
        int kinds = 0;
        const QStringList problems = problemsInDialog(QStringLiteral("FORM"), [&](QDialog* d) {
            QStringList found;
            auto* frame = d->findChild<QGroupBox*>(QStringLiteral("Frame2"));
            auto* buttons = d->findChild<QGroupBox*>(QStringLiteral("Frame1"));
            if (auto* tabs = d->findChild<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(frame))
                        tabs->setCurrentIndex(i);
            for (QPushButton* kind : buttons->findChildren<QPushButton*>()) {
                kind->click();
                settle();
                ++kinds;
                for (const QString& p : touchingControls(frame))
                    found << kind->text() + QStringLiteral(": ") + p;
            }
            return found;
        });
        QCOMPARE(kinds, 11);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The open dialog's details: size, type and date whole ("129 bytes",
    // not "129...tes").
    void fileDialogColumnsShowTheirTexts()
    {
        env.writeFile(QStringLiteral("site/index.htm"), QByteArray(129, 'x'));
        env.writeFile(QStringLiteral("site/a-rather-long-style-sheet-name.css"), "p {}");
        int rows = 0;
        const QStringList problems = problemsInDialog(QStringLiteral("TOOLBAR|MNUOPEN"), [&](QDialog* d) {
            QStringList found;
            auto* dialog = qobject_cast<QFileDialog*>(d);
            dialog->setDirectory(env.root() + QStringLiteral("site/"));
            dialog->setViewMode(QFileDialog::Detail);
            dialog->selectNameFilter(dialog->nameFilters().constLast());
            auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            const QModelIndex root = view->rootIndex();
            QTest::qWaitFor([&] { return view->model()->rowCount(root) >= 2; });
            settle();
            rows = view->model()->rowCount(root);
            const QFontMetrics fm(view->font());
            for (int r = 0; r < rows; ++r)
                for (int c = 1; c < view->header()->count(); ++c) {
                    const QModelIndex index = view->model()->index(r, c, root);
                    const QString text = index.data().toString();
                    const QRect cell = view->visualRect(index);
                    if (textRoom(view, cell) < fm.horizontalAdvance(text))
                        found << QStringLiteral("\"%1\": %2 wide, needs %3").arg(text).arg(textRoom(view, cell))
                                     .arg(fm.horizontalAdvance(text));
                }
            return found;
        });
        QCOMPARE(rows, 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

TW_TEST_MAIN(TestTextFit)
#include "test_textfit.moc"
