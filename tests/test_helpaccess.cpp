// Help access of the main program, driven through the real shell: the help
// commands, the one shared help window, modal and modeless requests, page
// names that are refused, tag pages, and the preview window launch.
#include "tests/support/ComponentFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "components/common/HelpClient.h"
#include "editor/DocumentWindow.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "shell/FaultReport.h"
#include "model/Options.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QUrl>

using namespace tw;

namespace {
// Milliseconds that QTRY_COMPARE_WITH_TIMEOUT waits for the help title to render, so 30000 gives
// 30 seconds.
const int RenderTimeout = 30000;

// Joins the page name unchanged onto the program's help folder, which is fixed at build time by
// TW_PROGRAM_DIR. No extension is added, so "155" gives ".../help/155" and matches what
// lastHelpPage() records, while "155.htm" matches the file the browser loaded.
QString programHelp(const QString& page)
{
    return QStringLiteral(TW_PROGRAM_DIR "help/") + page;
}

// Hidden frmHelp windows are skipped, so a help window that was closed but not yet deleted does
// not count as open. A top-level frmHelp widget that is not a QDialog is appended as null by
// qobject_cast.
QList<QDialog*> helpWindows()
{
    QList<QDialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp") && w->isVisible())
            found.append(qobject_cast<QDialog*>(w));
    return found;
}

// Returns null when there are zero or several visible help windows. Each QVERIFY on the result
// therefore also checks that exactly one help window is shown.
QDialog* helpWindow()
{
    const QList<QDialog*> windows = helpWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// The page the help window's browser was last asked for. The browser lives
// in the help library, so it is read by property, not by type.
QString requestedPage(QWidget* window)
{
    // Both a null window and a window without a helpBrowser child give an empty string, not a
    // crash.
    QWidget* browser = window ? window->findChild<QWidget*>(QStringLiteral("helpBrowser")) : nullptr;
    // toLocalFile() gives an empty string for a URL that is not a local file, so such a request
    // never equals a programHelp() path.
    return browser ? browser->property("requestedUrl").toUrl().toLocalFile() : QString();
}

// help::isOpen answers with an optional, and an empty answer is counted as closed.
bool helpIsOpen(QObject* viewer)
{
    return help::isOpen(viewer).value_or(false);
}

// Real installs the preview component, Missing leaves it out of the folder, and FailingCall
// installs a copy of the double that is scripted to raise when openPreview is called.
enum class PreviewSetup { Real, Missing, FailingCall };
} // namespace
// Lets PreviewSetup be stored as a QTest data column in goPreview_data.
Q_DECLARE_METATYPE(PreviewSetup)

class TestHelpAccess : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // The running shell; it is started again in each init and ended in cleanup or in the case
    // itself.
    test::ShellFixture shell;

    // QVERIFY returns from the function that contains it, so the start is checked inside this void
    // helper.
    void startShell()
    {
        QVERIFY(shell.start());
    }

    // The main window's status text, where refused pages and a missing help component are
    // reported.
    QString status() const { return shell->mainWindow()->statusText(); }

private slots:
    void init()
    {
        // Document hooks go back to their defaults before each case, so one case's hooks cannot
        // reach the next.
        documentHooks() = DocumentHooks{};
        startShell();
        QVERIFY(shell->helpViewer());
    }

    void cleanup()
    {
        // The shell can be null after a failed start or after a case ended it, and helpViewer() is
        // null when the help component did not load.
        if (shell && shell->helpViewer())
            help::close(shell->helpViewer());
        shell.end();
        // Runs pending deleteLater() calls so that help windows are destroyed before the check
        // that none remain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(helpWindows().isEmpty());
        // Every answer queued with DialogSeam::answerDialog must have been used by a dialog.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        // Clears the fault report, so fault numbers set by goPreview do not carry over.
        FaultReport() = FaultReportRecord();
    }

    // asked is the name recorded as the last help request and page is the file the browser loaded.
    // For the reference row, asked is "155" and page is "155.htm". The contents command is given
    // in both upper and lower case.
    void helpCommandsOpenTheirPageModeless_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("page");
        QTest::newRow("contents") << "HELP|CONTENTS" << "contents.htm" << "contents.htm";
        QTest::newRow("contents tool") << "toolbar|mnucontents" << "contents.htm" << "contents.htm";
        QTest::newRow("reference") << "TOOLBAR|MNUHTMLREFERENCELIBRARY" << "155" << "155.htm";
        QTest::newRow("how to") << "HOWTOUSEHELP" << "helpuse.htm" << "helpuse.htm";
        QTest::newRow("search") << "HELP|SEARCH" << "helpsearch.htm" << "helpsearch.htm";
    }
    void helpCommandsOpenTheirPageModeless()
    {
        QFETCH(QString, command);
        QFETCH(QString, asked);
        QFETCH(QString, page);
        shell->runmacro(command);
        // Modeless: the command has returned and the window stays open.
        QDialog* window = helpWindow();
        QVERIFY(window);
        QVERIFY(!window->isModal());
        QVERIFY(helpIsOpen(shell->helpViewer()));
        QCOMPARE(requestedPage(window), programHelp(page));
        QCOMPARE(lastHelpPage(), programHelp(asked));
        // Nothing went through the dialog seam; the modal case below is answered through that
        // seam.
        QVERIFY(DialogSeam::events().isEmpty());
    }

    // Acceptance: the contents, then the reference page in the same window.
    void referenceReplacesContentsInTheSameWindow()
    {
        shell->runmacro("HELP|CONTENTS");
        // QPointer turns null if the window is deleted, so the later comparisons cannot read a
        // dangling pointer.
        QPointer<QDialog> first = helpWindow();
        QVERIFY(first);
        QCOMPARE(requestedPage(first), programHelp("contents.htm"));

        shell->runmacro("TOOLBAR|MNUHTMLREFERENCELIBRARY");
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(helpWindow(), first.data());
        QCOMPARE(requestedPage(first), programHelp("155.htm"));
        // Opening the reference library sets the help context to 155.
        QCOMPARE(lastHelpContext(), 155);
        auto* title = first->findChild<QLabel*>(QStringLiteral("lblHelpTitle"));
        QVERIFY(title);
        // The title label fills in after the page renders, so it is polled for up to
        // RenderTimeout.
        QTRY_COMPARE_WITH_TIMEOUT(title->text(), QString("HTML Reference Library"), RenderTimeout);
    }

    void modalRequestClosesTheModelessWindowFirst()
    {
        // showHelpContext opens the shared window modeless; openHelpContext below is the modal
        // request.
        QVERIFY(showHelpContext(110));
        QPointer<QDialog> modeless = helpWindow();
        QVERIFY(modeless);

        bool oldWindowGone = false;
        bool modal = false;
        QString shown;
        // The handler runs while the modal window is up. It records whether the modeless window
        // was already gone, then rejects so that openHelpContext can return.
        DialogSeam::answerDialog([&](QDialog* dialog) {
            // A deleted window (null pointer) and a hidden one both count as gone.
            oldWindowGone = !modeless || !modeless->isVisible();
            modal = dialog != modeless.data() && dialog->objectName() == QLatin1String("frmHelp");
            shown = requestedPage(dialog);
            return int(QDialog::Rejected);
        });
        QVERIFY(openHelpContext(125));
        QVERIFY(oldWindowGone);
        QVERIFY(modal);
        QCOMPARE(shown, programHelp("125.htm"));
        // The request is recorded as "125" without an extension, while the browser was given
        // "125.htm".
        QCOMPARE(lastHelpPage(), programHelp("125"));
        // The modal request returned only once its window had closed.
        QVERIFY(!helpIsOpen(shell->helpViewer()));
        QCOMPARE(lastHelpContext(), 125);
    }

    void missingPageShowsTheNotFoundPanel()
    {
        // A page that does not exist still opens the window and counts as success; the window then
        // shows the picNoFile panel and the path it looked for, with ".htm" added.
        QVERIFY(openHelpPage("nosuchpage"));
        QDialog* window = helpWindow();
        QVERIFY(window);
        auto* panel = window->findChild<QWidget*>(QStringLiteral("picNoFile"));
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), programHelp("nosuchpage.htm"));
    }

    void pageOutsideTheHelpFolderIsRefused_data()
    {
        QTest::addColumn<QString>("page");
        // Each row is a name that would leave the help folder or names no page: a parent path, an
        // absolute path, a sub-folder, the dot names and the empty string.
        QTest::newRow("parent") << "../tarnsrc.db";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("sub-folder") << "sub/155";
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("empty") << "";
    }
    void pageOutsideTheHelpFolderIsRefused()
    {
        QFETCH(QString, page);
        QVERIFY(helpPagePath(page).isEmpty());
        QVERIFY(!openHelpPage(page));
        QVERIFY(helpWindows().isEmpty());
        QVERIFY(!helpIsOpen(shell->helpViewer()));
        // On failure the actual status text is printed.
        QVERIFY2(status().startsWith("Help page refused"), qPrintable(status()));
    }

    void tagPageIsFoundInEitherTagCase_data()
    {
        QTest::addColumn<QString>("page");
        // Each spelling, including an upper-case extension, must resolve to the single lower-case
        // file table.htm.
        QTest::newRow("lower") << "table";
        QTest::newRow("upper") << "TABLE";
        QTest::newRow("upper with extension") << "TABLE.HTM";
    }
    void tagPageIsFoundInEitherTagCase()
    {
        QFETCH(QString, page);
        QVERIFY(openHelpPage(page));
        QCOMPARE(requestedPage(helpWindow()), programHelp("table.htm"));
    }

    // One page per tag of the database, in the format the Index and Search
    // tabs read: CR LF only, the title on its own line before the body.
    void everyTagHasAPage()
    {
        // Tag list kept in the source tree: blank lines and '#' lines are skipped, the first
        // remaining line is a header, and the tag is the text before the first tab. When a line
        // has no tab, indexOf gives -1 and left(-1) keeps the whole line.
        QFile tags(QStringLiteral(TW_SOURCE_DIR "data/tagdb/tags.tsv"));
        QVERIFY(tags.open(QIODevice::ReadOnly));
        int count = 0;
        bool header = true;
        while (!tags.atEnd()) {
            const QByteArray line = tags.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (header) {
                header = false;
                continue;
            }
            const QString tag = QString::fromUtf8(line.left(line.indexOf('\t')));
            QFile page(programHelp(tag.toLower() + ".htm"));
            QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
            const QByteArray bytes = page.readAll();
            // Every LF must belong to a CR LF pair and, on the next line, every CR as well, so no
            // line ends with a bare LF or CR.
            QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
            QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
            // For the tag "table" this looks for "\r\n<title>TABLE Tag</title>\r\n", so the title
            // must sit on a line of its own.
            const QByteArray titleLine = "\r\n<title>" + tag.toUpper().toUtf8() + " Tag</title>\r\n";
            QVERIFY2(bytes.contains(titleLine), qPrintable(tag));
            // When there is no "<body>", indexOf returns -1 and this check fails too.
            QVERIFY(bytes.indexOf(titleLine) < bytes.indexOf("<body>"));
            ++count;
        }
        // Passing needs more than 100 counted pages, so an empty or shortened tag file cannot
        // pass.
        QVERIFY(count > 100);
    }

    void withoutTheHelpComponentRequestsOnlySayItIsMissing()
    {
        // The shell from init is ended, then restarted from a component folder that holds only
        // TWcomdlg, so the help component cannot load.
        shell.end();
        test::ComponentFolder folder;
        folder.add("TWcomdlg").use();
        startShell();
        QVERIFY(!shell->helpViewer());
        shell->runmacro("HELP|CONTENTS");
        QCOMPARE(status(), QString("Help is not available: `TWhelp.DLL` could not be opened."));
        QVERIFY(!showHelpContext(110));
        QVERIFY(!openHelpContext(110));
        // The context is recorded even though nothing opened.
        QCOMPARE(lastHelpContext(), 110);
        QVERIFY(helpWindows().isEmpty());
        QVERIFY(DialogSeam::events().isEmpty());
        shell.end();
    }

    // fault is the FaultReport number each setup must leave: 0 when the preview is shown, 100004
    // when the component is missing and 100009 when its call fails.
    void goPreview_data()
    {
        QTest::addColumn<PreviewSetup>("setup");
        QTest::addColumn<int>("fault");
        QTest::newRow("shown") << PreviewSetup::Real << 0;
        QTest::newRow("component missing") << PreviewSetup::Missing << 100004;
        QTest::newRow("call fails") << PreviewSetup::FailingCall << 100009;
    }
    void goPreview()
    {
        QFETCH(PreviewSetup, setup);
        QFETCH(int, fault);
        test::ComponentFolder folder;
        folder.add("TWcomdlg").add("TWhelp");
        if (setup == PreviewSetup::Real)
            folder.add("TWprevw");
        else if (setup == PreviewSetup::FailingCall)
            folder.addDoubleCopy("TWprevw");
        folder.use();
        if (setup == PreviewSetup::FailingCall) {
            // Scripts the double before the launch: its recording is reset and it is told to raise
            // on openPreview with the argument 5.
            auto recorder = Components::create("TWprevw.clsPreview");
            QVERIFY(recorder);
            Components::call(recorder.get(), "resetRecording");
            Components::call(recorder.get(), "scriptRaise", {QString("openPreview"), 5});
        }

        QString html = QStringLiteral("<html><head><title>Shown</title></head><body>x</body></html>");
        QString shownIn;
        if (setup == PreviewSetup::Real) {
            // Only the Real setup shows a dialog; the handler records its object name and accepts
            // it.
            DialogSeam::answerDialog([&](QDialog* dialog) {
                shownIn = dialog->objectName();
                return int(QDialog::Accepted);
            });
        }
        tw::goPreview(html);
        // The HTML handed to goPreview must come back unchanged.
        QCOMPARE(html, QString("<html><head><title>Shown</title></head><body>x</body></html>"));
        QCOMPARE(FaultReport().Number, fault);
        switch (setup) {
        case PreviewSetup::Real:
            QCOMPARE(shownIn, QString("frmPreview"));
            break;
        case PreviewSetup::Missing:
            QCOMPARE(FaultReport().Type, QString("Error can not open `TWprevw.DLL`"));
            QCOMPARE(FaultReport().Module, QString("mdlMostUsed"));
            QCOMPARE(FaultReport().Location, QString("goPreview"));
            QCOMPARE(FaultReport().Command, QString("goPreview"));
            QCOMPARE(FaultReport().Notes, QString("Please Check TARN Install!"));
            QCOMPARE(FaultReport().Serious, QString("Recoverable Fault"));
            break;
        case PreviewSetup::FailingCall:
            QCOMPARE(FaultReport().Type, QString("Preview Fault"));
            QCOMPARE(FaultReport().Module, QString("Preview"));
            QCOMPARE(FaultReport().Location, QString("Sub - goPreview()"));
            QCOMPARE(FaultReport().Command, QString("goCreateClass"));
            QCOMPARE(FaultReport().Notes, QString("The Preview DLL could not me loaded."));
            QCOMPARE(FaultReport().Serious, QString("Recoverable Fault"));
            break;
        }
    }
};

TW_TEST_MAIN(TestHelpAccess)

#include "test_helpaccess.moc"
