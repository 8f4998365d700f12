// Light and dark desktop palettes: the toolbar pictures stay readable, the
// line-number margin keeps the page's colours, and every check box, window
// button and colour swatch stands out from what it is drawn on.
#include "tests/support/Palettes.h"
#include "tests/support/ShellRun.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCompletion.h"
#include "model/TagDatabase.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/MainWindow.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "shell/commandbars/CommandBarControl.h"
#include "tools/FloatColour.h"
#include "tools/TagPalette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleOption>
#include <QMap>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace tw;

namespace {

using test::contrast;
using test::darkPalette;

// The share of the picture's drawn pixels that stand out from the background.
double readableShare(const QImage& picture, QColor background)
{
    // Counts only pixels of at least half opacity as drawn, then returns the share of them that
    // reach 3:1 against the background. For example, 100 drawn pixels with 30 readable give 0.3. A
    // fully transparent picture returns 0, so the caller's 25% check reports it as faint.
    int drawn = 0, readable = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Pixels under half opacity count neither as drawn nor as readable, so soft
            // anti-aliased fringes do not pull the share down.
            if (c.alpha() < 128)
                continue;
            ++drawn;
            // Blended over the background as the toolbar shows it.
            const double a = c.alphaF();
            // Alpha-blends the pixel over the opaque background. A pixel with alpha 0.5 and red
            // 1.0 over a background red of 0.2 shows red 0.6.
            const QColor shown = QColor::fromRgbF(c.redF() * a + background.redF() * (1 - a),
                                                  c.greenF() * a + background.greenF() * (1 - a),
                                                  c.blueF() * a + background.blueF() * (1 - a));
            // 3:1 is the contrast ratio every check in this file treats as standing out.
            if (contrast(shown, background) >= 3.0)
                ++readable;
        }
    return drawn ? double(readable) / drawn : 0.0;
}

// The strongest contrast between the ground and the pixels of the box's
// two outermost rings: whether the box has an edge one can see.
double edgeContrast(const QImage& shot, const QRect& box, QColor ground)
{
    // Starts at 1.0, the lowest possible contrast ratio. A box wholly outside the shot therefore
    // reports 1.0 and fails the callers' 3:1 check.
    double best = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            // A pixel is on the edge when it lies within two pixels of any side. QRect's right()
            // and bottom() are inclusive, so for left 10 and right 25 the edge columns are 10, 11,
            // 24 and 25.
            const bool edge = x - box.left() < 2 || box.right() - x < 2 || y - box.top() < 2 || box.bottom() - y < 2;
            // Pixels of the box that fall outside the grabbed image are skipped, so a box cut off
            // by the shot is judged only on what is visible.
            if (edge && shot.rect().contains(x, y))
                best = std::max(best, contrast(shot.pixelColor(x, y), ground));
        }
    return best;
}

// How many pixels of the box stand out (3:1) from the ground: a glyph, not
// a stray dot, shows.
int standingOut(const QImage& shot, const QRect& box, QColor ground)
{
    // Unlike edgeContrast, this counts the whole box, interior included, so both a button's frame
    // and its glyph add to the total.
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (shot.rect().contains(x, y) && contrast(shot.pixelColor(x, y), ground) >= 3.0)
                ++count;
    return count;
}

// A title bar's option as a document window draws it.
QStyleOptionTitleBar titleBarOption(const QMdiSubWindow* sub, bool active)
{
    QStyleOptionTitleBar opt;
    // initFrom takes the palette, state and rect from the sub-window; the rect is replaced below.
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    opt.icon = sub->windowIcon();
    // Active is set in three places: the state, the title bar state and the palette's colour
    // group. Together these make the style paint the front window's or the back window's title
    // colours.
    opt.state.setFlag(QStyle::State_Active, active);
    if (active)
        opt.titleBarState |= QStyle::State_Active;
    opt.palette.setCurrentColorGroup(active ? QPalette::Active : QPalette::Inactive);
    // The rect spans the window's width and the style's title bar height, so subControlRect places
    // the buttons where the real title bar draws them.
    opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    return opt;
}

} // namespace

// Every test runs twice, once with the light palette and once with the dark one, because init
// applies the row's palette before it starts the shell.
class TestThemes : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    // The application palette as it was before any row changed it, restored after each test.
    QPalette original;

private slots:
    void initTestCase() { original = QApplication::palette(); }

    void init()
    {
        // Reads the dark column of the current global row from initTestCase_data. The palette is
        // applied before the shell starts, so its windows are built already in that palette.
        QFETCH_GLOBAL(bool, dark);
        QApplication::setPalette(dark ? darkPalette() : original);
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        QVERIFY(shell->mainWindow()->isVisible());
    }

    void cleanup()
    {
        // The shell is ended before the palette is restored, so no window of this test repaints in
        // the next row's palette.
        shell.endCleanly();
        QApplication::setPalette(original);
    }

    void initTestCase_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void toolbarPicturesStandOutFromTheBar()
    {
        // The count of pictures inspected must exceed 40, so the test cannot pass by finding no
        // visible toolbar.
        int checked = 0;
        QStringList faint;
        for (QToolBar* bar : shell->mainWindow()->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            // The background is taken from the bar's own palette and role, which is the colour the
            // toolbar paints behind its buttons.
            const QColor background = bar->palette().color(bar->backgroundRole());
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || action->icon().isNull())
                    continue;
                ++checked;
                const QImage picture = action->icon().pixmap(QSize(16, 16)).toImage();
                const double share = readableShare(picture, background);
                // A picture counts as faint when fewer than a quarter of its drawn pixels stand
                // out. The message gives the action's name and its percentage.
                if (share < 0.25)
                    faint << QStringLiteral("%1 (%2%)").arg(action->objectName()).arg(qRound(share * 100));
            }
        }
        QVERIFY(checked > 40);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
    }

    // Each row of the attribute pick list shows the picture of its kind of
    // value, readable on the list: rows of one kind alike, of other kinds not.
    void attributeRowsShowTheirKindsPicture()
    {
        Options o = optionsStore().options();
        // Auto-suggest is switched on so that typing a tag opens the pick list.
        o.autoSuggest = true;
        optionsStore().setOptions(o);
        DocumentWindow* w = newDocumentWindow();
        w->showMaximized();
        w->txtTextNew->setFocus();
        for (QChar ch : QStringLiteral("<table "))
            QTest::keyClick(w->txtTextNew, ch.toLatin1());
        TagCompletion* completion = tagCompletion(w);
        QVERIFY(completion->pickListShown());
        QTreeWidget* list = completion->attributes();
        // No row is current or selected, so every picture below is grabbed on the list's Base
        // colour rather than on the highlight.
        list->setCurrentItem(nullptr);
        list->clearSelection();
        const QColor base = list->viewport()->palette().color(QPalette::Base);

        // The kind of each row as the tag table gives it, and the picture in
        // front of its name as the list draws it.
        const QStringList kinds{"string", "number", "url", "color", "id", "path|url",
                                "yes|no", "text", "classname", "script_code", "date"};
        const std::vector<AttributeRecord> records = shell->tagDatabase()->attributes(QStringLiteral("table"));
        // The list rows and the tag database's records are paired by index, so both must have the
        // same count.
        QCOMPARE(list->topLevelItemCount(), int(records.size()));
        QMap<QString, QImage> pictureOfKind;
        QStringList faint;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // A missing kind reads as empty, and the kind is compared in lower case. Any kind not
            // in the list above, empty included, falls back to "string". So "Number" maps to
            // "number", and an untyped attribute maps to "string".
            const QString typed = records[size_t(i)].typeValue.value_or(QString()).toLower();
            const QString kind = kinds.contains(typed) ? typed : QStringLiteral("string");
            // Scrolling and then processing events lets the row be painted on screen before the
            // viewport is grabbed.
            list->scrollToItem(list->topLevelItem(i));
            QApplication::processEvents();
            const QImage shot = list->viewport()->grab().toImage();
            const QRect row = list->visualItemRect(list->topLevelItem(i));
            // The crop starts at the row's left edge and is the icon width plus 4 wide, over the
            // full row height: the picture in front of the name.
            const QImage picture = shot.copy(row.left(), row.top(), list->iconSize().width() + 4, row.height());
            int readable = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    readable += contrast(picture.pixelColor(x, y), base) >= 3.0;
            // A picture with fewer than 8 pixels at 3:1 against Base counts as faint.
            if (readable < 8)
                faint << list->topLevelItem(i)->text(0);
            // The first row of a kind supplies its reference picture. Every later row of that kind
            // must match it pixel for pixel.
            if (!pictureOfKind.contains(kind))
                pictureOfKind.insert(kind, picture);
            else
                QVERIFY2(pictureOfKind.value(kind) == picture, qPrintable(list->topLevelItem(i)->text(0)));
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
        // The table's attributes must cover at least five different kinds.
        QVERIFY(pictureOfKind.size() >= 5);
        const QList<QImage> pictures = pictureOfKind.values();
        // QMap returns keys() and values() in the same key order, so index a names the kind of
        // picture a in the message.
        for (qsizetype a = 0; a < pictures.size(); ++a)
            for (qsizetype b = a + 1; b < pictures.size(); ++b)
                QVERIFY2(pictures[a] != pictures[b],
                         qPrintable(pictureOfKind.keys()[a] + " looks like " + pictureOfKind.keys()[b]));

        // On the selected row the picture stands out from the highlight,
        // a blue one too.
        QTreeWidgetItem* chosen = list->findItems(QStringLiteral("border"), Qt::MatchExactly).value(0);
        // The "border" row must exist; it is the one drawn selected below.
        QVERIFY(chosen);
        list->setCurrentItem(chosen);
        list->scrollToItem(chosen);
        QApplication::processEvents();
        const QRect row = list->visualItemRect(chosen);
        const QImage selected =
            list->viewport()->grab().toImage().copy(row.left(), row.top(), list->iconSize().width() + 4, row.height());
        // The picture is measured against the highlight it is drawn on when selected, not against
        // Base.
        const QColor highlight = list->palette().color(QPalette::Highlight);
        int readable = 0;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                readable += contrast(selected.pixelColor(x, y), highlight) >= 3.0;
        QVERIFY2(readable >= 8, qPrintable(QString::number(readable)));
        w->dirty = false;
    }

    void lineNumberMarginTakesThePageColours()
    {
        // Line numbers are switched on before the window is created.
        tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = true; });
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setMarginWidth(SourceView::MarginWidth::Numbers);
        // Three one-character lines leave most of each line, and everything below them, as bare
        // page.
        w->txtTextNew->setTextClearingUndo(QStringLiteral("8\n8\n8\n"));
        w->dirty = false;
        w->showMaximized();
        QApplication::processEvents();
        const QImage shot = w->txtTextNew->grab().toImage();
        // This is the width of margin 0, read through the QsciScintilla base class.
        const int margin = w->txtTextNew->QsciScintilla::marginWidth(0);
        QVERIFY(margin > 10);
        // The page's paper: right of the short lines.
        const QColor paper = shot.pixelColor(shot.width() / 2, 5);
        // Sampled one pixel in from the left, halfway down the maximised editor, well below the
        // three numbered lines. Only the margin's background shows there, and it must equal the
        // paper exactly.
        const QColor marginPaper = shot.pixelColor(1, shot.height() / 2);
        QCOMPARE(marginPaper, paper);
        double best = 1.0;
        // Only the top half of the margin is scanned, where the numbers are drawn. At least one
        // pixel must reach 3:1 against the paper, so the digits show.
        for (int y = 0; y < shot.height() / 2; ++y)
            for (int x = 0; x < margin; ++x)
                best = std::max(best, contrast(shot.pixelColor(x, y), paper));
        QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
    }

    // Unticked check boxes, in a dialog and in a list, show their box.
    void uncheckedBoxesShowTheirEdge()
    {
        newDocumentWindow()->dirty = false;
        QStringList faint;
        int boxes = 0;
        // The first queued answer inspects the dialog that the OPTIONS command opens: every
        // visible, unticked check box in it. The handler returns 0.
        DialogSeam::answerDialog([&](QDialog* d) {
            QApplication::processEvents();
            for (QCheckBox* box : d->findChildren<QCheckBox*>()) {
                // Ticked boxes are skipped because their fill, not their edge, makes them visible.
                if (!box->isVisible() || box->isChecked())
                    continue;
                ++boxes;
                QStyleOptionButton opt;
                opt.initFrom(box);
                // The indicator rect is in the box's own coordinates, the same ones as its grab.
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
                const QImage shot = box->grab().toImage();
                const QColor ground = box->palette().color(box->backgroundRole());
                const double edge = edgeContrast(shot, indicator, ground);
                if (edge < 3.0)
                    faint << QStringLiteral("%1 (%2)").arg(box->objectName()).arg(edge, 0, 'f', 1);
            }
            return 0;
        });
        shell->dispatcher()->runmacro(QStringLiteral("OPTIONS"));
        // This answer is queued after OPTIONS has run, so it serves the dialog that FILENAMECASE
        // opens. It checks that dialog's list of check items against the list's Base colour.
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
            QApplication::processEvents();
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                if (item->checkState() != Qt::Unchecked)
                    continue;
                ++boxes;
                // The view-item option mirrors how the list lays out a checkable item, so the
                // style returns the indicator's place within the item's rect.
                QStyleOptionViewItem opt;
                opt.initFrom(list->viewport());
                opt.rect = list->visualItemRect(item);
                opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
                opt.checkState = Qt::Unchecked;
                opt.text = item->text();
                const QRect indicator = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
                const QImage shot = list->viewport()->grab().toImage();
                const double edge = edgeContrast(shot, indicator, list->palette().color(QPalette::Base));
                if (edge < 3.0)
                    faint << QStringLiteral("%1 (%2)").arg(item->text()).arg(edge, 0, 'f', 1);
            }
            return 0;
        });
        // Two empty files are written into a new folder, and that folder is made the html folder
        // before FILENAMECASE runs.
        env.writeFile(QStringLiteral("case/Page.htm"), "");
        env.writeFile(QStringLiteral("case/STYLE.CSS"), "");
        workFolders().htmlFolder = env.root() + QStringLiteral("case/");
        shell->dispatcher()->runmacro(QStringLiteral("FILENAMECASE"));
        // No answer is left queued, so both dialogs did open and were inspected.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        // At least four unticked boxes must be checked across the two dialogs.
        QVERIFY(boxes >= 4);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
    }

    // A document window's minimise, restore and close buttons, on its own
    // title bar (in front and behind) and beside the menus when maximised.
    void documentWindowButtonsStandOut()
    {
        DocumentWindow* behind = newDocumentWindow();
        DocumentWindow* front = newDocumentWindow();
        for (DocumentWindow* w : {behind, front})
            w->dirty = false;
        auto* area = shell->mainWindow()->findChild<QMdiArea*>();
        QVERIFY(area);
        QStringList faint;
        QMdiSubWindow* subs[2] = {nullptr, nullptr};
        for (QMdiSubWindow* sub : area->subWindowList()) {
            // Both windows are returned to normal size before tiling, so each shows its own title
            // bar.
            sub->showNormal();
            sub->resize(320, 200);
        }
        area->tileSubWindows();
        subs[0] = area->subWindowList().value(0);
        subs[1] = area->subWindowList().value(1);
        // The second window is put in front, so one title bar is drawn active and the other
        // inactive.
        area->setActiveSubWindow(subs[1]);
        QApplication::processEvents();
        for (QMdiSubWindow* sub : subs) {
            const bool active = sub == area->activeSubWindow();
            const QStyleOptionTitleBar opt = titleBarOption(sub, active);
            const QImage shot = sub->grab().toImage();
            const QRect minimise = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarMinButton, sub);
            // The ground is sampled four pixels left of the minimise button at mid-height of the
            // title bar, which is bar colour beside the buttons.
            const QColor ground = shot.pixelColor(minimise.left() - 4, opt.rect.height() / 2);
            for (auto [control, name] : {std::pair{QStyle::SC_TitleBarMinButton, "minimise"},
                                         {QStyle::SC_TitleBarMaxButton, "maximise"},
                                         {QStyle::SC_TitleBarCloseButton, "close"}}) {
                const QRect button = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, control, sub);
                const int glyph = standingOut(shot, button, ground);
                // The shortest glyph, minimise's bar, is a dozen pixels and more.
                if (glyph < 12)
                    faint << QStringLiteral("%1 %2: %3 px").arg(active ? "in front" : "behind", name).arg(glyph);
            }
        }

        // Maximising moves the buttons from the title bar to beside the menus.
        subs[1]->showMaximized();
        QApplication::processEvents();
        QWidget* controls = nullptr;
        // The controls are found by the Qt class name. If several are visible, the last one found
        // is used.
        for (QWidget* w : shell->mainWindow()->findChildren<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), "QMdi::ControllerWidget") == 0 && w->isVisible())
                controls = w;
        QVERIFY(controls);
        const QImage shot = controls->grab().toImage();
        // The pixel at (1,1) is taken as the ground the buttons sit on.
        const QColor ground = shot.pixelColor(1, 1);
        // The strip is split into three equal columns, one per button. With a width of 61, each
        // column is 20 pixels, and the last pixel column is not counted.
        const int third = shot.width() / 3;
        for (int i = 0; i < 3; ++i) {
            const int glyph = standingOut(shot, QRect(i * third, 0, third, shot.height()), ground);
            // Each button's frame and glyph: a few pixels of a faint glyph's
            // edges stand out, a readable one's whole strokes.
            if (glyph < 30)
                faint << QStringLiteral("maximised button %1: %2 px").arg(i + 1).arg(glyph);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
    }

    // A black swatch keeps an edge on a dark ground, a white one on a light
    // ground: the tag palette's colour rows, the Colour tab and the colour
    // band's pictures.
    void colourSwatchesShowTheirEdge()
    {
        QStringList faint;
        // The colour band's swatch picture, on the bar's colour.
        QLabel picture;
        // Black and white are both checked in each palette. The message prints the colour as six
        // hex digits.
        for (Colour c : {Colour(0), Colour(0xFFFFFF)}) {
            MainWindow::PaintBackGround(&picture, c);
            const QImage shot = picture.pixmap().toImage();
            // The whole picture's outer two pixel rings are judged against the window colour.
            const double edge = edgeContrast(shot, shot.rect(), QApplication::palette().color(QPalette::Window));
            if (edge < 3.0)
                faint << QStringLiteral("band swatch %1 (%2)").arg(c, 6, 16, QLatin1Char('0')).arg(edge, 0, 'f', 1);
        }

        // The Colour tab's black and white cells.
        frmFloatColour tab;
        // The Colour tab is sized and shown so that its cells are laid out and visible before they
        // are grabbed.
        tab.resize(330, 420);
        tab.show();
        QApplication::processEvents();
        int cells = 0;
        for (QWidget* swatch : tab.findChildren<QWidget*>()) {
            if (!swatch->objectName().startsWith(QLatin1String("Label6")) || !swatch->isVisible())
                continue;
            QWidget* ground = swatch->parentWidget();
            const QImage shot = ground->grab().toImage();
            const QRect box = swatch->geometry();
            // Only cells whose centre is pure black or pure white are tested, since those are the
            // ones that can merge with a dark or a light ground.
            const QColor fill = shot.pixelColor(box.center());
            if (fill != Qt::black && fill != Qt::white)
                continue;
            ++cells;
            // The ground is the parent's pixel just left of the cell, so the edge is judged
            // against what actually surrounds the cell.
            const double edge = edgeContrast(shot, box, shot.pixelColor(box.left() - 1, box.center().y()));
            if (edge < 3.0)
                faint << QStringLiteral("colour tab %1 (%2)").arg(fill.name()).arg(edge, 0, 'f', 1);
        }
        QVERIFY(cells >= 2);

        // The Tags tab's colour rows of <body>, black until chosen.
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>text</p>"));
        w->dirty = false;
        shell->dispatcher()->runmacro(QStringLiteral("TOOLBOX|ON"));
        QDockWidget* dock = shell->mainWindow()->bars()->band(QStringLiteral("Toolbox"))->dockWidget();
        // QTRY_VERIFY waits until the toolbox dock becomes visible.
        QTRY_VERIFY(dock->isVisible());
        auto* palette = dock->findChild<TagPalette*>();
        // <body> is chosen in the tag combo, and goFill fills the rows with its attributes.
        palette->cmbotags->setCurrentIndex(palette->cmbotags->findText(QStringLiteral("<body>"), Qt::MatchFixedString));
        palette->goFill();
        QApplication::processEvents();
        int rows = 0;
        // The bound is inclusive of attrs(). Rows without a colour label, or with a hidden one,
        // are skipped.
        for (int i = 0; i <= palette->attrs(); ++i) {
            QLabel* swatch = palette->row(i).Label7;
            if (!swatch || !swatch->isVisible())
                continue;
            ++rows;
            QWidget* ground = swatch->parentWidget();
            const QImage shot = ground->grab().toImage();
            const QRect box = swatch->geometry();
            const double edge = edgeContrast(shot, box, shot.pixelColor(box.left() - 1, box.center().y()));
            if (edge < 3.0)
                faint << QStringLiteral("tag row %1 (%2)").arg(palette->row(i).name).arg(edge, 0, 'f', 1);
        }
        // At least three colour rows of <body> must have been checked.
        QVERIFY(rows >= 3);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
    }
};

TW_TEST_MAIN(TestThemes)
#include "test_themes.moc"
