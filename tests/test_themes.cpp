// Light and dark desktop palettes: the toolbar pictures stay readable and
// the line-number margin keeps the page's colours.
#include "tests/support/ShellRun.h"

#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCompletion.h"
#include "model/TagDatabase.h"
#include "platform/DialogSeam.h"
#include "shell/MainWindow.h"
#include "model/Options.h"

#include <QMap>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace tw;

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), muted(127, 127, 127);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        p.setColor(role, window);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        p.setColor(role, base);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                     QPalette::ToolTipText, QPalette::BrightText})
        p.setColor(role, text);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

double luminance(QColor c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the picture's drawn pixels that stand out from the background.
double readableShare(const QImage& picture, QColor background)
{
    int drawn = 0, readable = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            ++drawn;
            // Blended over the background as the toolbar shows it.
            const double a = c.alphaF();
            const QColor shown = QColor::fromRgbF(c.redF() * a + background.redF() * (1 - a),
                                                  c.greenF() * a + background.greenF() * (1 - a),
                                                  c.blueF() * a + background.blueF() * (1 - a));
            if (contrast(shown, background) >= 3.0)
                ++readable;
        }
    return drawn ? double(readable) / drawn : 0.0;
}

} // namespace

class TestThemes : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QPalette original;

private slots:
    void initTestCase() { original = QApplication::palette(); }

    void init()
    {
        QFETCH_GLOBAL(bool, dark);
        QApplication::setPalette(dark ? darkPalette() : original);
        QVERIFY(shell.start({.scripted = true, .shown = true}));
        QVERIFY(shell->mainWindow()->isVisible());
    }

    void cleanup()
    {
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
        int checked = 0;
        QStringList faint;
        for (QToolBar* bar : shell->mainWindow()->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            const QColor background = bar->palette().color(bar->backgroundRole());
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || action->icon().isNull())
                    continue;
                ++checked;
                const QImage picture = action->icon().pixmap(QSize(16, 16)).toImage();
                const double share = readableShare(picture, background);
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
        list->setCurrentItem(nullptr);
        list->clearSelection();
        const QColor base = list->viewport()->palette().color(QPalette::Base);

        // The kind of each row as the tag table gives it, and the picture in
        // front of its name as the list draws it.
        const QStringList kinds{"string", "number", "url", "color", "id", "path|url",
                                "yes|no", "text", "classname", "script_code", "date"};
        const std::vector<AttributeRecord> records = shell->tagDatabase()->attributes(QStringLiteral("table"));
        QCOMPARE(list->topLevelItemCount(), int(records.size()));
        QMap<QString, QImage> pictureOfKind;
        QStringList faint;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString typed = records[size_t(i)].typeValue.value_or(QString()).toLower();
            const QString kind = kinds.contains(typed) ? typed : QStringLiteral("string");
            list->scrollToItem(list->topLevelItem(i));
            QApplication::processEvents();
            const QImage shot = list->viewport()->grab().toImage();
            const QRect row = list->visualItemRect(list->topLevelItem(i));
            const QImage picture = shot.copy(row.left(), row.top(), list->iconSize().width() + 4, row.height());
            int readable = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    readable += contrast(picture.pixelColor(x, y), base) >= 3.0;
            if (readable < 8)
                faint << list->topLevelItem(i)->text(0);
            if (!pictureOfKind.contains(kind))
                pictureOfKind.insert(kind, picture);
            else
                QVERIFY2(pictureOfKind.value(kind) == picture, qPrintable(list->topLevelItem(i)->text(0)));
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(", ")));
        QVERIFY(pictureOfKind.size() >= 5);
        const QList<QImage> pictures = pictureOfKind.values();
        for (qsizetype a = 0; a < pictures.size(); ++a)
            for (qsizetype b = a + 1; b < pictures.size(); ++b)
                QVERIFY2(pictures[a] != pictures[b],
                         qPrintable(pictureOfKind.keys()[a] + " looks like " + pictureOfKind.keys()[b]));

        // On the selected row the picture stands out from the highlight,
        // a blue one too.
        QTreeWidgetItem* chosen = list->findItems(QStringLiteral("border"), Qt::MatchExactly).value(0);
        QVERIFY(chosen);
        list->setCurrentItem(chosen);
        list->scrollToItem(chosen);
        QApplication::processEvents();
        const QRect row = list->visualItemRect(chosen);
        const QImage selected =
            list->viewport()->grab().toImage().copy(row.left(), row.top(), list->iconSize().width() + 4, row.height());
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
        tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = true; });
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setMarginWidth(SourceView::MarginWidth::Numbers);
        w->txtTextNew->setTextClearingUndo(QStringLiteral("8\n8\n8\n"));
        w->dirty = false;
        w->showMaximized();
        QApplication::processEvents();
        const QImage shot = w->txtTextNew->grab().toImage();
        const int margin = w->txtTextNew->QsciScintilla::marginWidth(0);
        QVERIFY(margin > 10);
        // The page's paper: right of the short lines.
        const QColor paper = shot.pixelColor(shot.width() / 2, 5);
        const QColor marginPaper = shot.pixelColor(1, shot.height() / 2);
        QCOMPARE(marginPaper, paper);
        double best = 1.0;
        for (int y = 0; y < shot.height() / 2; ++y)
            for (int x = 0; x < margin; ++x)
                best = std::max(best, contrast(shot.pixelColor(x, y), paper));
        QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
    }
};

TW_TEST_MAIN(TestThemes)
#include "test_themes.moc"
