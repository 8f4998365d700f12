// The program's own dialogs and the service pickers as a user meets them:
// shown for real with nothing done, the focus is in the control that comes
// first, no list row is chosen by the opening, no field holds anything the
// dialog was not given, and keys typed at once reach the focused control.
// Help asked for from any of them comes over it, where the user can use it.
#include "tests/support/DialogControls.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowFrame.h"

#include "components/common/BuilderClient.h"
#include "components/common/ColourPickerClient.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/FileTypeList.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/SeamBoxes.h"
#include "shell/DocumentFiles.h"
#include "tools/DateTimeDialog.h"
#include "tools/EditMoreDialog.h"
#include "tools/FolderPicker.h"
#include "tools/ModifyCustomDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

using namespace tw;

namespace {

const QDateTime kChristmasAfternoon(QDate(2002, 12, 25), QTime(14, 5, 9));

// What a shown dialog offers before the user does anything, and what the
// focused control shows after the typed keys.
struct Seen {
    QString focus;        // the focused control's name
    QStringList chosen;   // "list:row" for each selected row, "list:row ticked" for each ticked one
    QStringList fields;   // "box=text" for each text box that holds text
    QString afterTyping;  // the focused control's text, selected row or tick after the keys
};

bool insideCombo(const QWidget* w, const QDialog* dialog)
{
    for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// The nearest widget with a name of the dialog's own (not one of Qt's inner parts).
QWidget* namedControl(QWidget* w, const QDialog* dialog)
{
    while (w && w != dialog && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w;
}

QStringList chosenRows(QDialog* d)
{
    QStringList chosen;
    for (QAbstractItemView* view : d->findChildren<QAbstractItemView*>()) {
        if (insideCombo(view, d) || !view->model())
            continue;
        QList<int> rows;
        if (view->selectionModel())
            for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
                if (!rows.contains(i.row()))
                    rows << i.row();
        std::sort(rows.begin(), rows.end());
        for (int row : rows)
            chosen << QStringLiteral("%1:%2").arg(view->objectName()).arg(row);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex i = view->model()->index(row, 0, view->rootIndex());
            if (i.data(Qt::CheckStateRole).toInt() == Qt::Checked)
                chosen << QStringLiteral("%1:%2 ticked").arg(view->objectName()).arg(row);
        }
    }
    return chosen;
}

QStringList filledFields(QDialog* d)
{
    QStringList fields;
    for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
        const QWidget* named = namedControl(box, d);
        if (!insideCombo(box, d) && !box->text().isEmpty())
            fields << named->objectName() + QLatin1Char('=') + box->text();
    }
    for (QPlainTextEdit* box : d->findChildren<QPlainTextEdit*>())
        if (!box->toPlainText().isEmpty())
            fields << box->objectName() + QLatin1Char('=') + box->toPlainText();
    fields.sort();
    return fields;
}

// What the control shows the user: a box its text, a check box its state,
// a list its chosen rows, a drop-down list its entry.
QString shownBy(QWidget* w, QDialog* d)
{
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
        return button->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        QStringList rows;
        for (const QString& c : chosenRows(d))
            if (c.startsWith(view->objectName() + QLatin1Char(':')))
                rows << c.mid(view->objectName().size() + 1);
        return rows.join(QLatin1Char(','));
    }
    return QStringLiteral("<%1>").arg(QString::fromLatin1(w->metaObject()->className()));
}

// Answers the next dialog: reads it as shown, types the keys into the
// focused control, reads that again, and closes it as a cancel.
void seeNextDialog(Seen& seen, const QString& keys)
{
    DialogSeam::answerDialog([&seen, keys](QDialog* d) {
        QWidget* focus = namedControl(QApplication::focusWidget(), d);
        seen.focus = focus ? focus->objectName() : QStringLiteral("<none>");
        seen.chosen = chosenRows(d);
        seen.fields = filledFields(d);
        if (QWidget* typedInto = QApplication::focusWidget()) {
            QTest::keyClicks(typedInto, keys);
            seen.afterTyping = focus ? shownBy(focus, d) : QString();
        }
        return int(QDialog::Rejected);
    });
}

QStringList storedUrls() { return {"b.htm", "a.htm"}; }

// The help window as the user meets it, once it is up.
struct HelpSeen {
    QString page;         // the file its browser was asked for
    bool modal = false;
    bool active = false;  // shown and taking the keys
    bool onTop = false;   // the topmost modal window, so nothing covers it
    bool askerShown = false; // the dialog that asked is still open beneath
};

// The page the help window's browser was asked for, read by property: the
// browser lives in the help library.
QString requestedHelpFile(QWidget* window)
{
    QWidget* browser = window->findChild<QWidget*>(QStringLiteral("helpBrowser"));
    return browser ? QFileInfo(browser->property("requestedUrl").toUrl().toLocalFile()).fileName() : QString();
}

// Answers the dialogs reached by pressing `through` in turn from the first;
// in the last one, clicks `help` and reads the help window it brings up.
void askForHelp(QStringList through, const QString& help, HelpSeen& seen)
{
    DialogSeam::answerDialog([through, help, &seen](QDialog* d) mutable {
        if (!through.isEmpty()) {
            const QString button = through.takeFirst();
            askForHelp(through, help, seen);
            test::press(d, button.toLatin1());
            return int(QDialog::Rejected);
        }
        DialogSeam::answerDialog([&seen, d](QDialog* help) {
            seen.page = requestedHelpFile(help);
            seen.modal = help->isModal();
            seen.active = help->isVisible() && help->isActiveWindow();
            seen.onTop = QApplication::activeModalWidget() == help;
            seen.askerShown = d->isVisible();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(test::control<QPushButton>(d, help.toLatin1()), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
}

} // namespace

class TestDialogSweep : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    DocumentWindow* newDoc()
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(QString());
        w->txtTextNew->setTag(false);
        return w;
    }

    // Opens the named dialog the way the program does.
    void open(const QString& which)
    {
        const QString root = env.root();
        if (which == "anchor" || which == "date and time" || which == "options" || which == "file-name case"
            || which == "snippet editor" || which == "snippet editor with text") {
            newDoc();
            if (which == "snippet editor with text")
                newCustomText() = "<b>";
            const QMap<QString, QString> commands = {{"anchor", "HYPERTEXTANCHOR"},
                                                     {"date and time", "TIMEDATE"},
                                                     {"options", "OPTIONS"},
                                                     {"file-name case", "FILENAMECASE"},
                                                     {"snippet editor", "CUSTOMTEXT"},
                                                     {"snippet editor with text", "CUSTOMTEXT"}};
            shell->runmacro(commands.value(which));
        } else if (which == "check tag") {
            DocumentWindow* w = newDoc();
            w->txtTextNew->setTextClearingUndo("<table border=1>");
            w->txtTextNew->moveCaret(2, 0);
            shell->runmacro("CHECKTAG");
        } else if (which == "new document") {
            // As the user asks for it: Ctrl+N in the main window (shown).
            MainWindow* main = shell->mainWindow();
            main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(main));
            QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
        } else if (which == "edit more") {
            showEditMore("a long value");
        } else if (which == "folder picker") {
            browseForFolder(root + "pick/");
        } else if (which == "colour picker") {
            auto picker = Components::create(colourpicker::kProgId);
            QVERIFY(picker);
            colourpicker::setAppPath(picker.get(), QStringLiteral(TW_PROGRAM_DIR));
            colourpicker::setStartColour(picker.get(), 0x0080FF);
            colourpicker::open(picker.get());
        } else if (which.startsWith("url manager")) {
            auto manager = Components::create(builderclient::kUrlManagerProgId);
            QVERIFY(manager);
            builderclient::setAppPath(manager.get(), QStringLiteral(TW_PROGRAM_DIR));
            builderclient::setAllText(manager.get(), "one");
            builderclient::setSelectedText(manager.get(), "one");
            builderclient::openPicker(manager.get());
        } else {
            QFAIL(qPrintable("no such dialog: " + which));
        }
    }

private slots:
    void init()
    {
        QVERIFY(shell.start({.scripted = true}));
        dateTimeClock() = [] { return kChristmasAfternoon; };
        const QString root = env.root();
        QDir(root).mkpath("pick/sub");
        QDir(root).mkpath("pages");
        env.writeFile("pages/b.htm", "b");
        env.writeFile("pages/a.htm", "a");
        workFolders().htmlFolder = root + "pages/";
        QFile urls(AppPaths::userDataPath() + "urls.txt");
        QVERIFY(urls.open(QIODevice::WriteOnly));
        urls.write((storedUrls().join('\n') + '\n').toUtf8());
    }
    void cleanup()
    {
        dateTimeClock() = nullptr;
        newCustomText().clear();
        shell.endCleanly();
        QFile::remove(AppPaths::userDataPath() + "urls.txt");
    }

    void shownWithNothingDone_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("afterTyping");
        const QString pick = env.root() + "pick/";

        QTest::newRow("anchor") << "anchor" << "menu" << "Text1" << QStringList() << QStringList() << "menu";
        // The list opens on its first entry; typing finds an entry by its value.
        QTest::newRow("date and time") << "date and time" << "14:" << "List1" << QStringList{"List1:0"}
                                       << QStringList() << "12";
        // The file-type list opens on its first entry, on a page not shown.
        QTest::newRow("options") << "options" << " " << "Autot" << QStringList{"listFileTypes:0"} << QStringList()
                                 << "clear";
        // Space ticks the row the keys are on.
        QTest::newRow("file-name case") << "file-name case" << " " << "List1" << QStringList() << QStringList()
                                        << "0 ticked";
        QTest::newRow("snippet editor") << "snippet editor" << "Bold" << "txtDescription" << QStringList()
                                        << QStringList() << "Bold";
        // Opened by a drop: the dropped text begins the new item, whose description comes first.
        QTest::newRow("snippet editor with text") << "snippet editor with text" << "Bold" << "txtDescription"
                                                  << QStringList() << QStringList{"txtBegin=<b>"} << "Bold";
        // The whole value is selected: typing replaces it.
        QTest::newRow("edit more") << "edit more" << "new" << "txtInformation" << QStringList()
                                   << QStringList{"txtInformation=a long value"} << "new";
        // The open folder is the folder list's chosen row.
        // The folder list takes the keys: typed letters move to a folder.
        QTest::newRow("folder picker") << "folder picker" << "s" << "Dir1" << QStringList{"Dir1:?"}
                                       << QStringList{"Text1=" + pick} << "its folder sub";
        // The start colour's values; the colour value is selected, so typing replaces it.
        QTest::newRow("colour picker") << "colour picker" << "255" << "Text4" << QStringList()
                                       << QStringList{"Text2_0=FF", "Text2_1=80", "Text2_2=00", "Text3_0=255",
                                                      "Text3_1=128", "Text3_2=0", "Text4=33023"}
                                       << "255";
        // The text handed over stays; typing picks a stored URL by its first letters.
        QTest::newRow("url manager") << "url manager" << "b" << "lstURLs" << QStringList()
                                     << QStringList{"txtURL=one"} << "0";
    }

    void shownWithNothingDone()
    {
        QFETCH(QString, which);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, fields);
        QFETCH(QString, afterTyping);
        Seen seen;
        seeNextDialog(seen, keys);
        open(which);
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QCOMPARE(seen.focus, focus);
        if (which == "folder picker") {
            // The open folder is the last of the open folders listed from its volume's root down.
            const QString folder = QDir::cleanPath(env.root() + "pick");
            const QString volume = volumeOf(folder, pickerVolumes());
            const int row = int(folder.mid(volume.size()).split('/', Qt::SkipEmptyParts).size());
            chosen = {QStringLiteral("Dir1:%1").arg(row)};
            // Its only folder, "sub", follows it.
            afterTyping = QString::number(row + 1);
        }
        QCOMPARE(seen.chosen, chosen);
        QCOMPARE(seen.fields, fields);
        QCOMPARE(seen.afterTyping, afterTyping);
    }

    // Each dialog asks the window manager for a title and a close box, no
    // minimise or maximise box, and keeps its size.
    void frameHasNoMinimiseOrMaximiseBox_data()
    {
        QTest::addColumn<QString>("which");
        for (const char* which : {"anchor", "date and time", "options", "file-name case", "snippet editor", "edit more",
                                  "folder picker", "colour picker", "url manager", "check tag", "new document",
                                  "tip of the day", "about", "configure browsers", "fault", "goto line", "find"})
            QTest::newRow(which) << QString::fromLatin1(which);
    }
    void frameHasNoMinimiseOrMaximiseBox()
    {
        QFETCH(QString, which);
        QString frame;
        if (which == "find") {
            // Not modal: it stays open beside the document.
            newDoc();
            shell->runmacro("FIND");
            QApplication::processEvents();
            QWidget* find = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmFindReplace" && w->isVisible())
                    find = w;
            QVERIFY(find);
            frame = test::windowFrame(find);
            find->close();
        } else if (which == "goto line") {
            // The input box the seam shows.
            const std::unique_ptr<QInputDialog> box =
                makeInputBox("Line Number ?", "Goto Line Number", QString(), shell->mainWindow());
            box->show();
            QApplication::processEvents();
            frame = test::windowFrame(box.get());
        } else {
            DialogSeam::answerDialog([&frame](QDialog* d) {
                frame = test::windowFrame(d);
                return int(QDialog::Rejected);
            });
            const QMap<QString, QString> commands = {{"check tag", "CHECKTAG"},
                                                     {"new document", "NEW"},
                                                     {"tip of the day", "TIPS"},
                                                     {"about", "ABOUT"},
                                                     {"configure browsers", "CONFIGUREBROWSERS"},
                                                     {"fault", "NO SUCH COMMAND"}};
            if (commands.contains(which)) {
                newDoc()->txtTextNew->setTextClearingUndo("<p align=left>");
                shell->runmacro(commands.value(which));
            } else {
                open(which);
            }
            QCOMPARE(DialogSeam::pendingAnswers(), 0);
        }
        QCOMPARE(frame, QStringLiteral("dialog title close fixed"));
    }

    void helpComesOverTheDialogThatAsked_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("through"); // buttons that open the dialog asking, from the first
        QTest::addColumn<QString>("help");        // its help button
        QTest::addColumn<QString>("page");
        QTest::newRow("new document") << "new document" << QStringList() << "cmdHelp" << "170.htm";
        QTest::newRow("check tag, the tag's page") << "check tag" << QStringList() << "cmdHelp" << "table.htm";
        QTest::newRow("check tag") << "check tag" << QStringList() << "btnHelp" << "190.htm";
        QTest::newRow("edit more") << "edit more" << QStringList() << "btnHelp" << "185.htm";
        QTest::newRow("file-name case") << "file-name case" << QStringList() << "cmdHelp" << "200.htm";
        QTest::newRow("snippet editor") << "snippet editor" << QStringList() << "cmdHelp" << "275.htm";
        QTest::newRow("file type") << "options" << QStringList{"cmdAddFileType"} << "cmdHelp" << "300.htm";
        QTest::newRow("anchor") << "anchor" << QStringList() << "cmdHelp" << "225.htm";
        QTest::newRow("date and time") << "date and time" << QStringList() << "btnHelp" << "210.htm";
    }
    void helpComesOverTheDialogThatAsked()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, through);
        QFETCH(QString, help);
        QFETCH(QString, page);
        if (which == "new document")
            QVERIFY(shell.start({.scripted = true, .shown = true}));
        QVERIFY(shell->helpViewer());
        HelpSeen seen;
        askForHelp(through, help, seen);
        open(which);
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        QCOMPARE(seen.page, page);
        QVERIFY(seen.modal);
        QVERIFY(seen.active);
        QVERIFY(seen.onTop);
        QVERIFY(seen.askerShown);
    }
};

TW_TEST_MAIN(TestDialogSweep)
#include "test_dialogsweep.moc"
