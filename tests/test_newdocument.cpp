// The new-document dialog and command, driven through the real shell and the
// dialog seam: templates in either tag case, the caret mark, the recent tab,
// Cancel, the home-page builder button and the open-document limit.
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocumentFiles.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/NewDocument.h"
#include "shell/RecentFiles.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace tw;

// Lets TextPos serve as a QTest data column in caretMarkRules_data.
Q_DECLARE_METATYPE(tw::TextPos)

namespace {

// Gathers, in order, the texts of the message boxes the dialog seam recorded, skipping other event
// kinds; tests clear the events first so that only the command's messages remain.
QStringList messageTexts()
{
    QStringList texts;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            texts << e.text;
    return texts;
}

// The HTML 3.2 page as the dialog hands it back with lower-case tags; the
// declaration stays as the template writes it, as XML readers want it.
QString html32Lower()
{
    // The lines are joined with CRLF, and the lone "|" line is the caret mark that the new
    // document removes.
    return QStringList{
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
        "<html>",
        "<head>",
        "<meta name=\"GENERATOR\" content=\"Tarnwick 2002 - \">",
        "<meta name=\"PROGID\" progid=\"Tarnwick.Editor.Document\">",
        "<title>Page Title</title></head>",
        "<body>",
        "|",
        "</body>",
        "</html>",
    }.join("\r\n");
}

} // namespace

// init gives every test an empty folder, a started shell and an empty recent-file table; cleanup
// ends the shell with endCleanly.
class TestNewDocument : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QString site;

    MainWindow* main() const { return shell->mainWindow(); }

    // Writes the bytes into the test folder and returns the full path, which the recent-file and
    // open checks compare against.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        test::writeBytes(site + name, bytes);
        return site + name;
    }

    // Runs the new-document command; the dialog is handed to `act`, which
    // works its controls and answers the dialog's result code.
    QString shownName;
    QString shownTitle;
    // Answers for the messages that follow the dialog are given after it.
    void runNew(std::function<int(QDialog*)> act, const QList<int>& answers = {})
    {
        DialogSeam::answerDialog([this, act](QDialog* d) {
            shownName = d->objectName();
            shownTitle = d->windowTitle();
            return act(d);
        });
        for (int answer : answers)
            DialogSeam::answerMessage(answer);
        shell->runmacro("NEW");
    }

    // A missing button stops the run with qFatal instead of dereferencing null; the dialog's
    // result is read after the click, so it holds whatever code the click set.
    static int click(QDialog* d, const char* name)
    {
        auto* b = d->findChild<QPushButton*>(name);
        if (!b)
            qFatal("no button %s", name);
        b->click();
        return d->result();
    }

    static QTreeWidget* templateList(QDialog* d) { return d->findChild<QTreeWidget*>("ListView1"); }

private slots:
    void init()
    {
        site = test::freshFolder(env);
        QVERIFY(shell.start());
        recentFiles() = RecentFileTable{};
        // The name is cleared so the checks after runNew can show that the dialog was shown during
        // this test.
        shownName.clear();
    }

    void cleanup()
    {
        shell.endCleanly();
    }

    // ---- templates ---------------------------------------------------------------

    void templateMakesDocumentWithCaretAtMark_data()
    {
        // A row of -1 means no template is clicked and OK is pressed at once.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("capitalTags");
        QTest::addColumn<QString>("text");   // the document's text afterwards
        QTest::addColumn<int>("caretLine");

        QString lower = html32Lower();
        lower.replace("\r\n|\r\n", "\r\n\r\n").replace("\r\n", "\n");
        QTest::newRow("OK at once: blank") << -1 << false << QString() << 0;
        QTest::newRow("HTML 3.2, lower-case tags") << 5 << false << lower << 7;
        // The capital-tag text differs only in tag and attribute names and in the Frameset
        // declaration of row 3; the doctype line is already in capitals.
        QString upper = QString(lower)
                            .replace("<html>", "<HTML>").replace("</html>", "</HTML>")
                            .replace("<head>", "<HEAD>").replace("</head>", "</HEAD>")
                            .replace("<meta name", "<META NAME").replace(" content=", " CONTENT=")
                            .replace(" progid=", " PROGID=")
                            .replace("<title>", "<TITLE>").replace("</title>", "</TITLE>")
                            .replace("<body>", "<BODY>").replace("</body>", "</BODY>")
                            .replace("3.2//EN", "4.0 Frameset//EN");
        QTest::newRow("HTML 4.0 Frameset, capital tags") << 3 << true << upper << 7;
    }

    void templateMakesDocumentWithCaretAtMark()
    {
        QFETCH(int, row);
        QFETCH(bool, capitalTags);
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        optionsStore().setCapitalTags(capitalTags);
        QString description;
        QString preview;
        runNew([&](QDialog* d) {
            QTreeWidget* list = templateList(d);
            // The item is made current and a click is also emitted, so the dialog reacts as it
            // would to a mouse click.
            if (row >= 0) {
                list->setCurrentItem(list->topLevelItem(row));
                emit list->itemClicked(list->topLevelItem(row), 0);
            }
            description = d->findChild<QLabel*>("lblDescriptionHelp")->text();
            preview = d->findChild<SourceView*>("txtText2")->text();
            return click(d, "cmdOK");
        });

        QCOMPARE(shownName, QString("frmNewDoc"));
        QCOMPARE(shownTitle, QString("New HTML Document"));
        // A row of -1 compares against template 0, the item that is current when the dialog opens.
        const DocumentTemplate& entry = documentTemplates().at(std::max(row, 0));
        QCOMPARE(description, entry.description);
        // The preview keeps the caret mark once for a clicked template and shows none when no
        // template is clicked.
        QCOMPARE(preview.count('|'), row >= 0 ? 1 : 0);
        QCOMPARE(openDocCount(), 1);
        DocumentWindow* w = activeDocument();
        QVERIFY(w && w->isUntitled());
        QCOMPARE(w->txtTextNew->text(), text);
        // TextPos takes the column first and the line second, so the caret is at the start of the
        // mark's line.
        QCOMPARE(w->txtTextNew->caret(), (TextPos{0, caretLine}));
        // Template text is loaded as the initial content, so there is nothing to undo.
        QVERIFY(!w->txtTextNew->canUndo());
    }

    void caretMarkRules_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextPos>("caret");
        QTest::newRow("several marks: the first goes") << "a\r\nb|c|d" << "a\nbc|d" << TextPos{1, 1};
        QTest::newRow("no mark: text unchanged") << "x\r\ny" << "x\ny" << TextPos{0, 0};
        QTest::newRow("mark first") << "|z" << "z" << TextPos{0, 0};
    }

    void caretMarkRules()
    {
        QFETCH(QString, result);
        QFETCH(QString, text);
        QFETCH(TextPos, caret);
        // Applies a dialog result string directly, without showing the dialog.
        applyNewDocumentResult(result);
        DocumentWindow* w = activeDocument();
        QVERIFY(w);
        QCOMPARE(w->txtTextNew->text(), text);
        QCOMPARE(w->txtTextNew->caret(), caret);
        QVERIFY(!w->txtTextNew->canUndo());
    }

    // Each Down key moves to the next template and updates the description label; Return then acts
    // as OK, so the dialog's result is read afterwards and template 2 becomes the document.
    void arrowKeysUpdateAndEnterActsAsOk()
    {
        QStringList descriptions;
        runNew([&](QDialog* d) {
            QTreeWidget* list = templateList(d);
            list->setFocus();
            auto* label = d->findChild<QLabel*>("lblDescriptionHelp");
            QTest::keyClick(list, Qt::Key_Down);
            descriptions << label->text();
            QTest::keyClick(list, Qt::Key_Down);
            descriptions << label->text();
            QTest::keyClick(list, Qt::Key_Return);
            return d->result();
        });
        QCOMPARE(descriptions, (QStringList{documentTemplates()[1].description, documentTemplates()[2].description}));
        DocumentWindow* w = activeDocument();
        QVERIFY(w);
        QVERIFY(w->txtTextNew->text().startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"));
    }

    void theTemplateListHasTheKeyboardWhenTheDialogOpens()
    {
        // The dialog is shown for real here, without the seam, so that actual window activation
        // and keyboard focus can be checked.
        NewDocDialog dialog(shell->mainWindow());
        dialog.setModal(true); // as the command shows it
        dialog.show();
        dialog.activateWindow();
        // Window activation is asynchronous, so the comparison is retried until it holds.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
        QTreeWidget* list = templateList(&dialog);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(list->currentItem()->isSelected());
        // One Down selects template 1, and Return accepts it through whichever widget has focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.strReturn().startsWith("<!DOCTYPE HTML PUBLIC \"Tarnwick Document\">"));
    }

    // ---- nothing made ------------------------------------------------------------------

    void cancelMakesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("title-bar box after a preview") << "close";
    }

    // Neither Cancel nor closing the dialog after a preview may open a document or show a message.
    void cancelMakesNothing()
    {
        QFETCH(QString, how);
        runNew([&](QDialog* d) {
            QTreeWidget* list = templateList(d);
            list->setCurrentItem(list->topLevelItem(2));
            if (how == "cancel")
                return click(d, "btnCancel");
            // Pressing Preview shows a second dialog, so a rejecting answer for it is queued
            // before the click; the outer dialog then returns Rejected, as its title-bar close
            // would.
            DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); }); // the preview
            d->findChild<QPushButton*>("comPreviewHTML")->click();
            return int(QDialog::Rejected);
        });
        QCOMPARE(shownName, QString("frmNewDoc"));
        QCOMPARE(openDocCount(), 0);
        QVERIFY(messageTexts().isEmpty());
    }

    // ---- recent tab ------------------------------------------------------------------

    void recentEntryOpensFile()
    {
        // second.htm is added first and first.htm last, so first.htm heads the list and row 1 is
        // second.htm.
        const QString first = write("first.htm", "<p>first</p>\n");
        const QString second = write("second.htm", "<p>second</p>\n");
        addRecentFile(second);
        addRecentFile(first);
        QStringList lines;
        runNew([&](QDialog* d) {
            d->findChild<QTabWidget*>("NewDocTabs")->setCurrentIndex(1);
            auto* recent = d->findChild<QListWidget*>("lstRecent");
            for (int i = 0; i < recent->count(); ++i)
                lines << recent->item(i)->text();
            recent->setCurrentRow(1);
            return click(d, "cmdOK");
        });
        // The expected lines use entry 1's date for both files.
        const QString date = recentFiles()[1].fileDate;
        QCOMPARE(lines, (QStringList{"first.htm ( " + first + " - " + date + " ) ",
                                     "second.htm ( " + second + " - " + date + " ) "}));
        DocumentWindow* w = activeDocument();
        QVERIFY(w);
        QCOMPARE(w->caption(), second);
        QCOMPARE(w->txtTextNew->text(), QString("<p>second</p>\n"));
        // Opening a file from the recent list moves it to the top of that list.
        QCOMPARE(recentFiles()[0].filePath, second);
    }

    void recentTabWithoutSelectionMakesNothing()
    {
        // With the recent tab shown but nothing selected, OK opens nothing and shows no message.
        addRecentFile(write("only.htm", "x"));
        runNew([&](QDialog* d) {
            d->findChild<QTabWidget*>("NewDocTabs")->setCurrentIndex(1);
            d->findChild<QListWidget*>("lstRecent")->clearSelection();
            return click(d, "cmdOK");
        });
        QCOMPARE(openDocCount(), 0);
        QVERIFY(messageTexts().isEmpty());
    }

    void recentFileOpenAlreadyAsksReload()
    {
        // The file is opened and edited, so choosing it again from the recent tab must ask whether
        // to reload it.
        const QString path = write("open.htm", "on disk");
        QVERIFY(openFileByPath(path));
        DocumentWindow* w = activeDocument();
        w->txtTextNew->insert(0, 0, "edited ");
        DialogSeam::clearEvents();
        // Answering No keeps the edited text and leaves a single window open.
        runNew(
            [&](QDialog* d) {
                d->findChild<QTabWidget*>("NewDocTabs")->setCurrentIndex(1);
                d->findChild<QListWidget*>("lstRecent")->setCurrentRow(0);
                return click(d, "cmdOK");
            },
            {MsgNo});
        QCOMPARE(messageTexts(), QStringList{"Document `" + path +
                                             "` is already open.\r\n\r\nDo you want to re-load this file and lose changes ?"});
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(w->txtTextNew->text(), QString("edited on disk"));
    }

    // ---- home page builder ---------------------------------------------------------------

    // The button starts the home-page wizard itself: no builder command the
    // user never typed in the history, and no refocus of the open document.
    void homePageBuilderButtonStartsTheWizardDirectly()
    {
        QVERIFY(openFileByPath(write("open.htm", "text")));
        int refocused = 0;
        // The editor refocus hook is replaced by a counter and restored once the command has run.
        const auto refocus = shell->dispatcher()->refocusEditor;
        shell->dispatcher()->refocusEditor = [&] { ++refocused; };
        const QStringList history = shell->dispatcher()->history();
        DialogSeam::clearEvents();
        QStringList wizard;
        // The answers are used in order: the first clicks the builder button on the new-document
        // dialog, and the second records the wizard that opens and rejects it.
        DialogSeam::answerDialog([&](QDialog* d) { return click(d, "cmdHomePageBuilder"); });
        DialogSeam::answerDialog([&](QDialog* d) {
            wizard << d->objectName();
            return int(QDialog::Rejected);
        });
        shell->runmacro("NEW");
        shell->dispatcher()->refocusEditor = refocus;
        QCOMPARE(wizard, QStringList{"Homewiz"});
        // The history gains only the NEW the test typed.
        QCOMPARE(shell->dispatcher()->history(), history + QStringList{"NEW"});
        QCOMPARE(refocused, 0);
        QCOMPARE(openDocCount(), 1);
        // The busy state must be cleared again after the wizard is cancelled.
        QVERIFY(!Busy::isBusy());
    }

    // ---- the open-document limit ------------------------------------------------------------

    void hundredAndFirstDocumentIsRefused()
    {
        QVERIFY(openFileByPath(write("mine.htm", "my text")));
        DocumentWindow* active = activeDocument();
        active->txtTextNew->insert(0, 0, "edited ");
        // Together with the file already open, this loop brings the count to maxDocs, the
        // assertions below show that to be 100.
        for (int i = 1; i < programFacts().maxDocs; ++i)
            QVERIFY(newDocumentWindow());
        // The edited document is made active again so the checks can show that the refused request
        // leaves it, its text and its undo history untouched.
        main()->documents()->setActiveSubWindow(active);
        DialogSeam::clearEvents();

        runNew([&](QDialog* d) {
            QTreeWidget* list = templateList(d);
            list->setCurrentItem(list->topLevelItem(1));
            return click(d, "cmdOK");
        });

        QCOMPARE(messageTexts(), QStringList{"Sorry Currently Limited To 100 Documents Open"});
        QCOMPARE(openDocCount(), 100);
        QCOMPARE(activeDocument(), active);
        QCOMPARE(active->txtTextNew->text(), QString("edited my text"));
        QVERIFY(active->txtTextNew->canUndo());
    }
};

TW_TEST_MAIN(TestNewDocument)
#include "test_newdocument.moc"
