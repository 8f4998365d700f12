// The colour picker component and its editing panel: the panel's rules for
// typed text, bars, swatches, the palette picture and the named colours; the
// picker's members, its dialog's endings and the user colours it keeps.
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/BuilderColour.h"
#include "components/common/ColourPanel.h"
#include "components/common/ColourPickerClient.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

using namespace tw;

namespace {

const QString kApp = QStringLiteral("TARN2002");
const QString kSection = QStringLiteral("Colors");

struct Rgb3 {
    int r, g, b;
};

Rgb3 components(const ColourPanel& panel)
{
    return {panel.component(0), panel.component(1), panel.component(2)};
}

void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

void press(QDialog* d, const char* name)
{
    auto* b = d->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

ColourPanel* panelOf(QDialog* d)
{
    return d->findChild<ColourPanel*>();
}

struct Use {
    int type = -1;
    int colour = 0;
    QString text;
};

// One use of the picker, as its callers make it.
Use usePicker(const QString& appPath, qint32 start, const std::function<int(QDialog*)>& act)
{
    auto picker = Components::create(colourpicker::kProgId);
    if (!picker)
        return {};
    colourpicker::setAppPath(picker.get(), appPath);
    colourpicker::setStartColour(picker.get(), start);
    DialogSeam::answerDialog(act);
    colourpicker::open(picker.get());
    Use use;
    use.type = colourpicker::returnType(picker.get()).value.toInt();
    use.colour = colourpicker::chosenColour(picker.get()).value.toInt();
    use.text = Components::call(picker.get(), QStringLiteral("getReturnText")).value.toString();
    return use;
}

QString programFolder()
{
    return QStringLiteral(TW_PROGRAM_DIR);
}

} // namespace

class TestColourPicker : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void init()
    {
        DialogSeam::startScript();
        Settings::removeSection(kApp, kSection);
    }

    // Typed decimals: clamped, blanks skipped, rounded half to even; the box then reads the value.
    void decimalBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("above 255") << "300" << 255;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("blank inside") << "1 2" << 12;
        QTest::newRow("hex prefix") << "0x1" << 0;
        QTest::newRow("half rounds to even, down") << "2.5" << 2;
        QTest::newRow("half rounds to even, up") << "3.5" << 4;
        QTest::newRow("exponent") << "1e2" << 100;
    }
    void decimalBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        ColourPanel panel;
        panel.setComponents(7, 7, 7);
        panel.Text3[1]->setText(typed);
        QCOMPARE(panel.component(1), value);
        QCOMPARE(panel.Text3[1]->text(), QString::number(value));
        QCOMPARE(panel.VScroll3[1]->value(), value);
        QCOMPARE(panel.HScroll1[1]->value(), value);
    }

    void leadingNumberReadsLikeVal()
    {
        QCOMPARE(ColourPanel::leadingNumber(QString(30, QLatin1Char('9'))), 1e30);
        QCOMPARE(ColourPanel::leadingNumber(QStringLiteral(" 4 2abc")), 42.0);
        QCOMPARE(ColourPanel::leadingNumber(QStringLiteral("abc")), 0.0);
        QCOMPARE(ColourPanel::leadingNumber(QStringLiteral("-0.5")), 0.0);
    }

    // The hex boxes apply all three components when one loses the focus.
    void hexBoxes()
    {
        ColourPanel panel;
        panel.refreshColour(); // as the load leaves it: white
        typeAndLeave(panel.Text2[2], QStringLiteral("ff")); // no change: the box keeps what was typed
        QCOMPARE(panel.Text2[2]->text(), QStringLiteral("ff"));
        typeAndLeave(panel.Text2[0], QStringLiteral("7"));
        QCOMPARE(components(panel).r, 0x70);
        QCOMPARE(components(panel).g, 255);
        typeAndLeave(panel.Text2[1], QStringLiteral("zz"));
        typeAndLeave(panel.Text2[2], QStringLiteral("é"));
        QCOMPARE(components(panel).r, 0x70);
        QCOMPARE(components(panel).g, 0);
        QCOMPARE(components(panel).b, 0);
        QCOMPARE(panel.Label18->text(), QStringLiteral("#700000"));
        QCOMPARE(panel.Text4->text(), QStringLiteral("112"));
    }

    void colourValueBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::newRow("pure red") << "255" << 255 << 0 << 0;
        QTest::newRow("past 24 bits") << "16777216" << 0 << 0 << 16;
        QTest::newRow("minus one") << "-1" << 255 << 255 << 255;
        QTest::newRow("system colour") << "-2147483643" << 0 << 0 << 128;
        QTest::newRow("lowest 32-bit") << "-2147483648" << 0 << 0 << 128;
        QTest::newRow("past 32 bits: unchanged") << "4294967296" << 1 << 2 << 3;
        QTest::newRow("30 digits: unchanged") << QString(30, QLatin1Char('9')) << 1 << 2 << 3;
        QTest::newRow("not a number") << "abc" << 0 << 0 << 0;
        QTest::newRow("a megabyte of digits") << QString(1 << 20, QLatin1Char('7')) << 1 << 2 << 3;
    }
    void colourValueBox()
    {
        QFETCH(QString, typed);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        ColourPanel panel;
        panel.setComponents(1, 2, 3);
        typeAndLeave(panel.Text4, typed);
        QCOMPARE(components(panel).r, red);
        QCOMPARE(components(panel).g, green);
        QCOMPARE(components(panel).b, blue);
    }

    // Bars mirror each other; the preview and every box follow.
    void barsAndRefresh()
    {
        ColourPanel panel;
        panel.HScroll1[0]->setValue(18);
        panel.VScroll3[2]->setValue(171);
        QCOMPARE(panel.VScroll2[0]->value(), 18);
        QCOMPARE(panel.VScroll2[2]->value(), 171);
        QCOMPARE(panel.Label7[2]->text(), QStringLiteral("171"));
        QCOMPARE(panel.Text2[0]->text(), QStringLiteral("12"));
        QCOMPARE(panel.previewColour(), 18 + 256 * 255 + 65536 * 171);
        QCOMPARE(panel.Text4->text(), QString::number(panel.previewColour()));
        QCOMPARE(panel.Label18->text(), QStringLiteral("#12FFAB"));
    }

    void captionColour_data()
    {
        QTest::addColumn<int>("red");
        QTest::addColumn<QColor>("text");
        QTest::newRow("sum 400: white") << 200 << QColor(Qt::white);
        QTest::newRow("sum 401: black") << 201 << QColor(Qt::black);
    }
    void captionColour()
    {
        QFETCH(int, red);
        QFETCH(QColor, text);
        ColourPanel panel;
        panel.setComponents(red, 200, 0);
        QCOMPARE(panel.Label18->palette().color(QPalette::WindowText), text);
        QCOMPARE(panel.Label19->palette().color(QPalette::WindowText), text);
    }

    // The first name in name order wins; a row whose code is not six hex digits is never matched.
    void namedColours()
    {
        ColourPanel panel;
        panel.setNamedColours({{"Aqua", "00ffff"}, {"Broken", "12345"}, {"Cyan", "00FFFF"}, {"Odd", "zz0000"}});
        QCOMPARE(panel.ListView1->topLevelItemCount(), 4);
        QCOMPARE(panel.ListView1->topLevelItem(2)->text(2), QStringLiteral("#00FFFF"));
        QCOMPARE(panel.ListView1->topLevelItem(1)->data(0, ColourPanel::kSwatchRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(panel.ListView1->topLevelItem(2)->data(0, ColourPanel::kSwatchRole).value<QColor>(), QColor(0, 255, 255));

        panel.setComponents(0, 255, 255);
        QVERIFY(!panel.Label19->isHidden());
        QCOMPARE(panel.Label19->text(), QStringLiteral("Aqua"));
        panel.setComponents(0x12, 0x34, 0x50);
        QVERIFY(panel.Label19->isHidden());

        // The list: nothing selected changes nothing; a row gives its code.
        panel.listRule();
        QCOMPARE(components(panel).b, 0x50);
        panel.ListView1->setCurrentItem(panel.ListView1->topLevelItem(2));
        panel.listRule();
        QCOMPARE(components(panel).r, 0);
        QCOMPARE(components(panel).g, 255);
        QCOMPARE(components(panel).b, 255);
    }

    void swatchesAndCustom()
    {
        ColourPanel panel;
        std::array<qint32, 10> user{};
        for (int i = 0; i < 10; ++i)
            user[size_t(i)] = 1000 + i;
        panel.setUserColours(user);
        QTest::mouseClick(panel.Label6[0], Qt::LeftButton); // #800080
        QCOMPARE(panel.previewColour(), 0x800080);
        QCOMPARE(panel.Text4->text(), QString::number(0x800080));
        panel.Command2->click();
        const std::array<qint32, 10> after = panel.userColours();
        QCOMPARE(after[0], 0x800080);
        for (int i = 1; i < 10; ++i)
            QCOMPARE(after[size_t(i)], 1000 + i - 1);

        // The default colours go through the colour value.
        QTest::mouseClick(panel.Picture5[3], Qt::LeftButton); // #551A8B
        QCOMPARE(components(panel).r, 0x55);
        QCOMPARE(components(panel).b, 0x8B);
    }

    // Clicks and hovering sample the drawn picture, whatever covers it. The
    // cells lie wholly inside it: its edges show only the black and white
    // outside the cells.
    void palettePicture()
    {
        ColourPanel panel;
        const QImage& image = ColourPanel::palette();
        QCOMPARE(image.size(), QSize(200, 142));
        QCOMPARE(QColor(image.pixel(100, 71)), QColor(Qt::white)); // the centre
        for (int x = 0; x < image.width(); ++x) {
            for (int y : {0, image.height() - 1}) {
                const QRgb edge = image.pixel(x, y) & 0xFFFFFF;
                QVERIFY2(edge == 0 || edge == 0xFFFFFF, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        for (int y = 0; y < image.height(); ++y) {
            for (int x : {0, image.width() - 1}) {
                const QRgb edge = image.pixel(x, y) & 0xFFFFFF;
                QVERIFY2(edge == 0 || edge == 0xFFFFFF, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }

        const QPoint top(100, 9); // the middle cell of the top row: a dark red
        QMouseEvent move(QEvent::MouseMove, top, panel.picPallett->mapToGlobal(top), Qt::NoButton, {}, {});
        QApplication::sendEvent(panel.picPallett, &move);
        QTest::mouseClick(panel.picPallett, Qt::LeftButton, {}, top);
        const qint32 sampled = colour::fromQColor(QColor(image.pixel(top)));
        QCOMPARE(panel.previewColour(), sampled);
        QCOMPARE(panel.picCColHov->colour(), sampled);
        const colour::Rgb rgb = colour::vbColourToRgb(sampled);
        QVERIFY(rgb.red > rgb.green && rgb.red > rgb.blue && rgb.red < 255);
        for (int c : {rgb.red, rgb.green, rgb.blue})
            QCOMPARE(c % 0x33, 0);
    }

    // ---- the component ----

    // A system colour opens in the old-colour box; the components read its digits.
    void okHandsBackThePreview()
    {
        Settings::set(kApp, kSection, QStringLiteral("3"), QStringLiteral("255"));
        qint32 oldShown = 0;
        qint32 user3 = 0;
        int rows = 0;
        QString name;
        const Use use = usePicker(programFolder(), colour::kWindowBackground, [&](QDialog* d) {
            name = d->objectName() + '|' + d->windowTitle();
            oldShown = panelOf(d)->oldcol->colour();
            user3 = panelOf(d)->Label11[3]->colour();
            rows = panelOf(d)->ListView1->topLevelItemCount();
            press(d, "OK");
            return int(QDialog::Accepted);
        });
        QCOMPARE(name, QStringLiteral("frmColourPicker|Colour Picker"));
        QCOMPARE(oldShown, colour::kWindowBackground);
        QCOMPARE(user3, 255);
        QVERIFY(rows > 100);
        QCOMPARE(use.type, 3);
        QCOMPARE(use.colour, 8388608);
        QCOMPARE(use.text, QString());
        QCOMPARE(Settings::get(kApp, kSection, QStringLiteral("0")), QStringLiteral("16777215"));
        QCOMPARE(Settings::get(kApp, kSection, QStringLiteral("3")), QStringLiteral("255"));
    }

    // The named colour chosen is the list's chosen row, whether a click, the
    // arrow keys or typing its name chose it.
    void namedColourByMouseOrKeys_data()
    {
        QTest::addColumn<bool>("clickFirst");
        QTest::addColumn<QString>("keys"); // "down": arrow down to the colour
        QTest::newRow("click, then arrow keys") << true << "down";
        QTest::newRow("click, then typing") << true << "lightyellow";
        QTest::newRow("typing only") << false << "lightyellow";
        QTest::newRow("click only") << true << "";
    }
    void namedColourByMouseOrKeys()
    {
        QFETCH(bool, clickFirst);
        QFETCH(QString, keys);
        QString chosenRow;
        const Use use = usePicker(programFolder(), 0, [&](QDialog* d) {
            ColourPanel* p = panelOf(d);
            p->vsIndexTab1->setCurrentIndex(1);
            QTreeWidget* list = p->ListView1;
            list->setFocus(Qt::TabFocusReason);
            const auto rowRect = [list](int row) { return list->visualItemRect(list->topLevelItem(row)); };
            if (clickFirst)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(0).center());
            if (keys == "down") {
                while (list->currentItem() && list->currentItem()->text(1) != "lightyellow"
                       && list->indexOfTopLevelItem(list->currentItem()) < 100)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } else {
                QTest::keyClicks(QApplication::focusWidget(), keys);
            }
            chosenRow = list->currentItem() ? list->currentItem()->text(1) : QString();
            press(d, "OK");
            return int(QDialog::Accepted);
        });
        QCOMPARE(use.type, 3);
        if (keys.isEmpty()) {
            QCOMPARE(chosenRow, QString("aliceblue"));
            QCOMPARE(use.colour, colour::fromQColor(QColor(0xF0, 0xF8, 0xFF)));
        } else {
            QCOMPARE(chosenRow, QString("lightyellow"));
            QCOMPARE(use.colour, colour::fromQColor(QColor(0xFF, 0xFF, 0xE0)));
        }
    }

    // Cancel and the close box: nothing written, the start colour back, type 0.
    void cancelAndCloseHandBackNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("cancel") << false;
        QTest::newRow("close box after an accepted use") << true;
    }
    void cancelAndCloseHandBackNothing()
    {
        QFETCH(bool, closeBox);
        usePicker(programFolder(), 0x123456, [](QDialog* d) {
            press(d, "OK");
            return int(QDialog::Accepted);
        });
        Settings::set(kApp, kSection, QStringLiteral("0"), QStringLiteral("42"));
        qint32 opened = 0;
        const Use use = usePicker(programFolder(), -1, [&](QDialog* d) {
            ColourPanel* p = panelOf(d);
            opened = p->previewColour();
            p->setComponents(1, 2, 3);
            p->Command2->click();
            if (closeBox)
                d->close();
            else
                press(d, "Command1");
            return int(QDialog::Rejected);
        });
        QCOMPARE(opened, 0xFFFFFF);
        QCOMPARE(use.type, 0);
        QCOMPARE(use.colour, -1);
        QCOMPARE(Settings::get(kApp, kSection, QStringLiteral("0")), QStringLiteral("42"));
    }

    void keysDoNotClose()
    {
        bool stillOpen = false;
        usePicker(programFolder(), 0, [&](QDialog* d) {
            d->show();
            QTest::keyClick(d, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Return);
            stillOpen = d->isVisible();
            press(d, "Command1");
            return int(QDialog::Rejected);
        });
        QVERIFY(stillOpen);
    }

    // Help without the help viewer: the message, the picker still open, the pointer normal.
    void helpWithoutViewer()
    {
        test::ComponentFolder folder;
        folder.add("TWColour").use();
        DialogSeam::clearEvents();
        bool closed = true;
        bool busy = true;
        usePicker(programFolder(), 0, [&](QDialog* d) {
            QSignalSpy finished(d, &QDialog::finished);
            press(d, "cmdHelp");
            closed = finished.count() > 0;
            busy = Busy::isBusy();
            press(d, "Command1");
            return int(QDialog::Rejected);
        });
        QCOMPARE(test::messages(), QStringList{QStringLiteral("Error can not open `TWhelp.DLL`")});
        QVERIFY(!closed);
        QVERIFY(!busy);
    }

    // Stored colours that are not colours read as white; a missing database leaves the list empty.
    void badInputStillOpens_data()
    {
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<qint32>("start");
        QTest::newRow("empty path, -1") << QString() << -1;
        QTest::newRow("path without slash") << programFolder().chopped(1) << 0x7FFFFFFF;
        QTest::newRow("folder gone") << QStringLiteral("/nonexistent/folder/") << qint32(0x80000000u);
    }
    void badInputStillOpens()
    {
        QFETCH(QString, appPath);
        QFETCH(qint32, start);
        const QStringList stored = {"abc", "-5", "16777216", "", "99999999999999999999999"};
        for (int i = 0; i < stored.size(); ++i)
            Settings::set(kApp, kSection, QString::number(i), stored[i]);
        std::array<qint32, 10> user{};
        int rows = -1;
        const Use use = usePicker(appPath, start, [&](QDialog* d) {
            user = panelOf(d)->userColours();
            rows = panelOf(d)->ListView1->topLevelItemCount();
            press(d, "OK");
            return int(QDialog::Accepted);
        });
        QCOMPARE(use.type, 3);
        QCOMPARE(rows, 0);
        for (qint32 c : user)
            QCOMPARE(c, 0xFFFFFF);
    }
};

TW_TEST_MAIN(TestColourPicker)
#include "test_colourpicker.moc"
