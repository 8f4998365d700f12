// Every builder library opened as the host opens it and shown as a user meets
// it, with nothing done: the control that has the caret, no list row chosen
// by the opening alone, no field holding what the builder did not put there,
// nothing asked or reported, and keys typed at once landing where the caret is.
// Every file chooser a builder opens starts where the user's files are.
#include "tests/support/BuilderFixture.h"
#include "tests/support/DesktopLooks.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/WindowFrame.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

#include "model/FileTypeList.h"
#include "platform/AppPaths.h"

using namespace tw;
using tw::test::messages;

namespace {
// A control as a test names it: its object name, else its class.
QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("<none>");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool insideCombo(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// What a field holds as the user sees it; a list or grid, its current entry.
std::optional<QString> valueOf(const QWidget* w)
{
    if (insideCombo(w))
        return std::nullopt;
    if (auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->currentIndex().data().toString();
    return std::nullopt;
}

// "name=value" for every text field, combo box and list of the dialog whose
// value differs from `expected` (missing there: empty).
QStringList unexpectedValues(QDialog* d, const QMap<QString, QString>& expected)
{
    QStringList wrong;
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractItemView*>(w))
            continue; // lists are looked at by their rows
        const auto value = valueOf(w);
        if (value && *value != expected.value(nameOf(w)))
            wrong << nameOf(w) + QLatin1Char('=') + *value;
    }
    wrong.sort();
    return wrong;
}

// "name=row" for every list or grid with a current or selected row.
QStringList chosenRows(QDialog* d)
{
    QStringList rows;
    for (QAbstractItemView* view : d->findChildren<QAbstractItemView*>()) {
        if (insideCombo(view) || qobject_cast<QHeaderView*>(view))
            continue;
        QStringList marks;
        if (view->currentIndex().isValid())
            marks << QString::number(view->currentIndex().row());
        for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
            if (!marks.contains(QString::number(i.row())))
                marks << QStringLiteral("selected ") + QString::number(i.row());
        if (!marks.isEmpty())
            rows << nameOf(view) + QLatin1Char('=') + marks.join(QLatin1Char(','));
    }
    rows.sort();
    return rows;
}

QMap<QString, QString> pairs(const QStringList& list)
{
    QMap<QString, QString> map;
    for (const QString& p : list)
        map.insert(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    return map;
}

// A template whose header reads "Good", and one too big to read, listed first.
const QByteArray kGoodTemplate = QByteArray(78, '=') + "\r\nGood title\r\nAuthor\r\nNotes\r\n<html>@!TITLE!@</html>\r\n";
constexpr qsizetype kTooBig = 16 * 1024 * 1024 + 1;

const QString kTwoAnchors = QStringLiteral("<a name=\"top\"></a><p>text</p><a name=bottom></a>");
const QString kDocument = QStringLiteral("<html><head><title>Old</title></head><body></body></html>");
} // namespace

class TestBuilderSweep : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    TestBuilderSweep() : test::BuilderFixture(QString()) {}

private:
    QString programFolder;

private slots:
    void initTestCase()
    {
        programFolder = env.root() + QStringLiteral("program/");
        test::writeBytes(programFolder + QStringLiteral("Templates/a.tpl"), QByteArray(kTooBig, 'x'));
        test::writeBytes(programFolder + QStringLiteral("Templates/b.tpl"), kGoodTemplate);
    }
    void init()
    {
        DialogSeam::clearEvents();
        Busy::clear();
    }

    void openedWithNothingDone_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("allText");
        QTest::addColumn<QString>("selectedText");
        QTest::addColumn<QString>("focus");       // the control with the caret
        QTest::addColumn<QStringList>("filled");  // the fields the builder fills, "name=value"
        QTest::addColumn<QStringList>("rows");    // lists with a row chosen by the builder, "name=row"
        QTest::addColumn<QString>("keys");        // typed at once
        QTest::addColumn<QString>("landed");      // "name=value" after typing

        const QString none;
        QTest::newRow("frame set") << "TWBFrame.clsBuilder" << none << none << "Text1"
                                   << QStringList{"txtName_0=Frame1", "txtName_1=Frame2", "txtName_2=Frame3",
                                                  "txtName_3=Frame4", "txtName_4=Frame5"}
                                   << QStringList{} << "My frames" << "Text1=My frames";
        QTest::newRow("home page") << "TWBHome.clsBuilder" << none << none << "File1" << QStringList{}
                                   << QStringList{} << "b" << "File1=b.tpl";
        QTest::newRow("form") << "TWBForm.clsBuilder" << "<p>doc</p>" << none << "txtFormName" << QStringList{}
                              << QStringList{} << "order" << "txtFormName=order";
        QTest::newRow("table") << "TWBTable.clsBuilder" << "<p>doc</p>" << none << "txtContents"
                               << QStringList{"txtRows=3", "txtColumns=3", "txtBorder=1"} << QStringList{"grid=0"}
                               << "cell" << "txtContents=cell";
        QTest::newRow("image") << "TWBIMAGE.clsBuilder" << "<p>doc</p>" << "sel" << "Text8"
                               << QStringList{"Combo1=2", "Combo2=Default"} << QStringList{} << "pic.png"
                               << "Text8=pic.png";
        QTest::newRow("link") << "TWBLINK.clsBuilder" << "<p>doc</p>" << "click here" << "Text1"
                              << QStringList{"Text2=click here"} << QStringList{} << "page.htm" << "Text1=page.htm";
        QTest::newRow("URL") << "TWBURL.clsBuilder" << "<p>doc</p>" << "sel" << "List1" << QStringList{"Text6=/"}
                             << QStringList{"List1=0"} << "h" << "Text6=http://";
        QTest::newRow("anchor chooser") << "TWANCHOR.clsChooser" << kTwoAnchors << none << "List1" << QStringList{}
                                        << QStringList{} << "b" << "txtAnchor=bottom";
        QTest::newRow("anchor chooser, no anchors") << "TWANCHOR.clsChooser" << "<p>none</p>" << none << "txtAnchor"
                                                    << QStringList{} << QStringList{} << "menu" << "txtAnchor=menu";
        QTest::newRow("marquee") << "TWMarquee.clsBuilder" << "<p>doc</p>" << "News" << "Text1"
                                 << QStringList{"Text1=News"} << QStringList{} << " today" << "Text1=News today";
        QTest::newRow("rule") << "TWBHR.clsBuilder" << "<p>doc</p>" << none << "comAlign" << QStringList{}
                              << QStringList{} << "center" << "comAlign=center";
        QTest::newRow("sound") << "TWSound.clsBuilder" << "<p>doc</p>" << none << "Text1" << QStringList{}
                               << QStringList{} << "tune.mid" << "Text1=tune.mid";
        // The title box opens with the title selected, so typing gives a new one.
        QTest::newRow("document") << "TWBDoc.clsBuilder" << kDocument << none << "txtTitle"
                                  << QStringList{"txtTitle=Old"} << QStringList{} << "New" << "txtTitle=New";
        QTest::newRow("style") << "TWStyle.clsBuilder" << "<p>a</p>" << "a" << "txtALL"
                               << QStringList{"txtALL=<p>a</p>", "txtSel=a"} << QStringList{} << "x"
                               << "txtALL=x<p>a</p>";
        QTest::newRow("template") << "default.clsBuilder" << "<p>a</p>" << "a" << "txtALL"
                                  << QStringList{"txtALL=<p>a</p>", "txtSel=a"} << QStringList{} << "x"
                                  << "txtALL=x<p>a</p>";
    }
    void openedWithNothingDone()
    {
        QFETCH(QString, progId);
        QFETCH(QString, allText);
        QFETCH(QString, selectedText);
        QFETCH(QString, focus);
        QFETCH(QStringList, filled);
        QFETCH(QStringList, rows);
        QFETCH(QString, keys);
        QFETCH(QString, landed);
        useBuilder(progId);
        drive.appPath = programFolder;

        QString focused;
        bool inDialog = false;
        QStringList values;
        QStringList chosen;
        QStringList shownAtOpening;
        QString afterTyping;
        QString frame;
        const auto look = [&](QDialog* d) {
            QWidget* w = QApplication::focusWidget();
            focused = nameOf(w);
            inDialog = w && w->window() == d;
            frame = test::windowFrame(d);
            values = unexpectedValues(d, pairs(filled));
            chosen = chosenRows(d);
            shownAtOpening = messages();
            if (w)
                QTest::keyClicks(w, keys);
            const QString field = landed.section(QLatin1Char('='), 0, 0);
            auto* target = d->findChild<QWidget*>(field);
            afterTyping = field + QLatin1Char('=') + (target ? valueOf(target).value_or(QString()) : "<missing>");
            return int(QDialog::Rejected);
        };

        // The template builder has no program folder; the anchor chooser opens with the text.
        drive.create(allText, selectedText, !progId.startsWith(QLatin1String("default.")));
        if (progId == builderclient::kAnchorChooserProgId) {
            DialogSeam::answerDialog(look);
            builderclient::openAnchor(drive.builder.get(), allText);
        } else {
            drive.run(look);
        }
        QCOMPARE(DialogSeam::pendingAnswers(), 0); // the dialog was shown

        QCOMPARE(focused, focus);
        QVERIFY(inDialog);
        QCOMPARE(values.join(" | "), QString());
        QCOMPARE(chosen.join(" | "), rows.join(" | "));
        QCOMPARE(shownAtOpening.join(" | "), QString());
        QCOMPARE(afterTyping, landed);
        // No minimise or maximise box; only the image builder can be resized.
        QCOMPARE(frame, progId.startsWith(QLatin1String("TWBIMAGE.")) ? QStringLiteral("dialog title close")
                                                                      : QStringLiteral("dialog title close fixed"));
    }

    // Enter in the field that has the caret at opening presses the button
    // the builder makes its default, and nothing where it has none; Escape
    // presses nothing, as no builder has a cancel button. The same in a
    // light and a dark palette, on a plain desktop and on GNOME's (whose
    // theme let a group box around the field take the Enter).
    void enterAndEscapeActAsTheBuilderSays_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("allText");
        QTest::addColumn<QString>("pressed"); // by Enter; empty: none
        QTest::addColumn<test::Desktop>("desktop");

        const QString doc = QStringLiteral("<p>doc</p>");
        const struct {
            const char* row;
            const char* progId;
            QString allText;
            const char* pressed;
        } builders[] = {
            {"frame set", "TWBFrame.clsBuilder", QString(), ""},
            {"form", "TWBForm.clsBuilder", doc, ""},
            {"image", "TWBIMAGE.clsBuilder", doc, "Command3"},
            {"link", "TWBLINK.clsBuilder", doc, "Command3"},
            {"URL", "TWBURL.clsBuilder", doc, "Command2"},
            {"anchor chooser", "TWANCHOR.clsChooser", kTwoAnchors, "Command1"},
            {"marquee", "TWMarquee.clsBuilder", doc, ""},
            {"rule", "TWBHR.clsBuilder", doc, ""},
            {"sound", "TWSound.clsBuilder", doc, ""},
            {"document", "TWBDoc.clsBuilder", kDocument, "cmdOK"},
        };
        for (test::Desktop desktop : test::everyDesktop())
            for (const auto& b : builders)
                QTest::newRow(qPrintable(QString::fromLatin1(b.row) + ", " + test::desktopName(desktop)))
                    << QString::fromLatin1(b.progId) << b.allText << QString::fromLatin1(b.pressed) << desktop;
    }
    void enterAndEscapeActAsTheBuilderSays()
    {
        QFETCH(QString, progId);
        QFETCH(QString, allText);
        QFETCH(QString, pressed);
        QFETCH(test::Desktop, desktop);
        const test::DesktopLook look(desktop);
        useBuilder(progId);
        drive.appPath = programFolder;

        QStringList clicked;
        QStringList byEscape;
        bool openAfterEscape = false;
        const auto keys = [&](QDialog* d) {
            for (QPushButton* button : d->findChildren<QPushButton*>())
                connect(button, &QPushButton::clicked, d, [&clicked, button] { clicked << button->objectName(); });
            QWidget* field = QApplication::focusWidget();
            if (!field)
                return int(QDialog::Rejected);
            QTest::keyClick(field, Qt::Key_Escape);
            byEscape = clicked;
            openAfterEscape = d->isVisible();
            clicked.clear();
            QTest::keyClick(field, Qt::Key_Return);
            return int(QDialog::Rejected);
        };
        drive.create(allText, QString());
        if (progId == builderclient::kAnchorChooserProgId) {
            DialogSeam::answerDialog(keys);
            builderclient::openAnchor(drive.builder.get(), allText);
        } else {
            drive.run(keys);
        }
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QCOMPARE(byEscape, QStringList());
        QVERIFY(openAfterEscape);
        QCOMPARE(clicked.join(' '), pressed);
    }

    // With no folder of its own stored, a chooser starts in the active
    // document's folder, else the side bar's work folder, else home; never in
    // the program folder the builder was handed.
    void fileChoosersStartWhereTheUsersFilesAre_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("button");
        QTest::newRow("sound") << "TWSound.clsBuilder" << "Command5";
        QTest::newRow("frame set") << "TWBFrame.clsBuilder" << "Command8";
        QTest::newRow("form, picture") << "TWBForm.clsBuilder" << "Command23";
        QTest::newRow("link") << "TWBLINK.clsBuilder" << "Command2";
        QTest::newRow("image") << "TWBIMAGE.clsBuilder" << "Command5";
        QTest::newRow("image, low resolution") << "TWBIMAGE.clsBuilder" << "Command9";
        QTest::newRow("home page") << "TWBHome.clsBuilder" << "Command9";
    }
    void fileChoosersStartWhereTheUsersFilesAre()
    {
        QFETCH(QString, progId);
        QFETCH(QString, button);
        const QString documents = env.root() + QStringLiteral("docs/");
        const QString work = env.root() + QStringLiteral("work/");
        QDir().mkpath(documents);
        QDir().mkpath(work);
        const auto reset = qScopeGuard([] { workFolders() = WorkFolders{}; });
        struct Case {
            QString document;
            QString workFolder;
            QString start;
        };
        for (const Case& c : {Case{documents, work, documents}, Case{QString(), work, work},
                              Case{QString(), QString(), AppPaths::homePath()}}) {
            workFolders().htmlFolder = c.workFolder;
            workFolders().documentFolder = [c] { return c.document; };
            folder = std::make_unique<test::ComponentFolder>();
            folder->add(progId.section(QLatin1Char('.'), 0, 0));
            folder->addDouble(QStringLiteral("TWcomdlg")).addDouble(QStringLiteral("TWRecBuilder")).use();
            Components::call(recorder().get(), "resetRecording");
            drive.progId = progId;
            drive.appPath = programFolder;
            drive.open(QStringLiteral("<p>doc</p>"), QStringLiteral("sel"), [&](QDialog* d) {
                test::press(d, button.toLatin1());
                return int(QDialog::Rejected);
            });
            const QStringList args = recordedArgument("fileopen").split(QStringLiteral(", "));
            QCOMPARE(args.value(2), c.start);
        }
    }
};

TW_TEST_MAIN(TestBuilderSweep)
#include "test_buildersweep.moc"
