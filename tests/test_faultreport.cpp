// Fault reports: the record, the fault dialog and the text it copies.
#include "tests/support/TestEnv.h"
#include "tests/support/ProgramState.h"

#include "platform/DialogSeam.h"
#include "shell/FaultDialog.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "shell/HelpAccess.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>

using namespace tw;

namespace {

// Looks a child up by its object name and stops the whole test program through qFatal when it is
// missing. Every caller can therefore use the returned pointer without a null check, and a renamed
// control shows up as a named fatal message instead of a crash.
template <typename T>
T* control(QDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString labelText(QDialog* dialog, const char* name) { return control<QLabel>(dialog, name)->text(); }

// Shows the fault dialog for the current record and runs `inside` on the
// live dialog before it closes.
void withFaultDialog(const std::function<void(QDialog*)>& inside)
{
    // The answer is registered with DialogSeam before showFaultDialog runs, so it is ready when
    // the dialog appears. `inside` runs while the dialog is live, and the lambda then reports
    // Accepted as the dialog's result.
    DialogSeam::answerDialog([inside](QDialog* dialog) {
        inside(dialog);
        return int(QDialog::Accepted);
    });
    showFaultDialog();
}

// Clicks Copy To Clipboard. The tests expect this to replace the clipboard text with the report
// and to add one message to the seam's events.
void copy(QDialog* dialog) { control<QPushButton>(dialog, "cmdCopy")->click(); }

// These values are the ones spelled out line by line in the expected clipboard text of the copy
// test, so changing one means changing that text too.
FaultReportRecord sampleRecord()
{
    FaultReportRecord r;
    r.Number = 100000;
    r.Type = "Macro Command Fault";
    r.Module = "Macro";
    r.Location = "Sub - runmacro()";
    r.Command = "TOOLBAR|NOSUCHTOOL";
    r.Notes = "A Macro command was unable to successfully run.";
    r.Serious = "Recoverable Fault";
    return r;
}

} // namespace

class TestFaultReport : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    // The product title is both the report's second line and the title of the "now in clipboard"
    // message, and the tests compare against both.
    void initTestCase() { test::setFact(&ProgramFacts::productTitle, "Tarnwick 2002"); }

    // FaultReport() returns the shared record by reference, so assigning a default record clears
    // whatever the last test left. Events and clipboard are cleared too, because the tests count
    // events exactly and read the clipboard after copying.
    void cleanup()
    {
        test::setFact(&ProgramFacts::helpIdMode, false);
        FaultReport() = FaultReportRecord();
        DialogSeam::clearEvents();
        QGuiApplication::clipboard()->clear();
    }

    void copyPutsWholeReportOnClipboard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        // The report opens and closes with a rule of 60 dashes and has a 30-dash rule after the
        // date, and every line ends in CRLF. The Command line comes after Location and before
        // Serious, and Serious comes before Notes. "<date>" is a placeholder swapped for the
        // dialog's date label at compare time, since the load time is not known here.
        const QString rule60(60, '-');
        const QString head = rule60 + "\r\n"
                             "Tarnwick 2002\r\n"
                             "Program Version : Version 4.3.1\r\n"
                             "Time And Date : <date>\r\n"
                             "------------------------------\r\n"
                             "Error Number : 100000\r\n"
                             "Error Type : Macro Command Fault\r\n"
                             "Error Modual : Macro\r\n"
                             "Error Location : Sub - runmacro()\r\n";
        const QString tail = "Error Serious : Recoverable Fault\r\n"
                             "Error Notes : A Macro command was unable to successfully run.\r\n"
                             + rule60 + "\r\n";
        QTest::newRow("with command") << "TOOLBAR|NOSUCHTOOL" << head + "Error Command : TOOLBAR|NOSUCHTOOL\r\n" + tail;
        // With an empty command the label line is still written, ending in the separator's
        // trailing space.
        QTest::newRow("empty command") << "" << head + "Error Command : \r\n" + tail;
    }
    void copyPutsWholeReportOnClipboard()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        FaultReport() = sampleRecord();
        FaultReport().Command = command;
        QString date;
        // Starts as "unset" so that the empty-command row fails if the callback never runs.
        QString commandBox = "unset";
        withFaultDialog([&](QDialog* dialog) {
            date = labelText(dialog, "lblDate");
            commandBox = control<QLineEdit>(dialog, "txtCommand")->text();
            copy(dialog);
        });
        // A non-empty date also shows that the callback ran.
        QVERIFY(!date.isEmpty());
        QCOMPARE(commandBox, command);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.replace("<date>", date));

        const QList<SeamEvent> events = DialogSeam::events();
        // Event 0 is the dialog itself, and event 1 is the message shown after copying, with an Ok
        // button only.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[1].kind, SeamEvent::Message);
        QCOMPARE(events[1].text, QString("Error details now in clipboard"));
        QCOMPARE(events[1].title, QString("Tarnwick 2002"));
        QCOMPARE(events[1].buttons, MsgButtons::Ok);
    }

    void copyKeepsLoadTimeAndReadsRecordWhenCopying()
    {
        FaultReport() = sampleRecord();
        QString date, first, second, afterChange;
        withFaultDialog([&](QDialog* dialog) {
            date = labelText(dialog, "lblDate");
            // Long enough for a copy-time clock to show another second.
            QTest::qWait(1100);
            copy(dialog);
            first = QGuiApplication::clipboard()->text();
            copy(dialog);
            second = QGuiApplication::clipboard()->text();
            FaultReport().Number = 100009;
            FaultReport().Notes = "The Preview DLL could not me loaded.";
            copy(dialog);
            afterChange = QGuiApplication::clipboard()->text();
        });
        // Two copies in a row give the same text.
        QCOMPARE(second, first);
        // The copied date equals the label set at load time even after more than a second has
        // passed, so copying does not read the clock again.
        QVERIFY(first.contains("\r\nTime And Date : " + date + "\r\n"));
        // Changes made to the shared record while the dialog is open do reach the next copy,
        // because the copy builds its text from the record at click time with the load-time date.
        // faultReportText with the same version and date gives the exact expected text.
        QCOMPARE(afterChange, faultReportText(FaultReport(), "Version 4.3.1", date));
        QVERIFY(afterChange.contains("\r\nError Number : 100009\r\n"));
        QVERIFY(afterChange.contains("\r\nError Notes : The Preview DLL could not me loaded.\r\n"));
    }

    void goFaultReportFillsRecordAndShowsDialog()
    {
        FaultReport() = sampleRecord();   // the last report is overwritten whole
        QString serious, location, commandBox, module, type, title;
        // A non-null placeholder, so that a null owner after the run proves both that the callback
        // ran and that the dialog had no parent widget.
        QWidget* owner = reinterpret_cast<QWidget*>(1);
        DialogSeam::answerDialog([&](QDialog* dialog) {
            serious = labelText(dialog, "lblSerious");
            location = labelText(dialog, "lblLocation");
            module = labelText(dialog, "lblModule");
            type = labelText(dialog, "lblType");
            commandBox = control<QLineEdit>(dialog, "txtCommand")->text();
            owner = dialog->parentWidget();
            return int(QDialog::Accepted);
        });
        // Arguments map to Type, Number, Module, Location and Notes in that order. Location is
        // also copied into Command, and Serious comes out as "Recoverable Fault".
        goFaultReport("Error can not open `TWBTable.DLL`", 100004, "mdlBuilders", "wizTable",
                      "Please Check TARN Install!");

        const FaultReportRecord& r = FaultReport();
        QCOMPARE(r.Number, 100004);
        QCOMPARE(r.Type, QString("Error can not open `TWBTable.DLL`"));
        QCOMPARE(r.Module, QString("mdlBuilders"));
        QCOMPARE(r.Location, QString("wizTable"));
        QCOMPARE(r.Command, QString("wizTable"));
        QCOMPARE(r.Notes, QString("Please Check TARN Install!"));
        QCOMPARE(r.Serious, QString("Recoverable Fault"));

        QCOMPARE(serious, QString("Recoverable Fault"));
        QCOMPARE(location, QString("wizTable"));
        QCOMPARE(commandBox, QString("wizTable"));
        QCOMPARE(module, QString("mdlBuilders"));
        QCOMPARE(type, QString("Error can not open `TWBTable.DLL`"));
        QCOMPARE(owner, nullptr);

        // Only the dialog is recorded, with no message before or after it.
        const QList<SeamEvent> events = DialogSeam::events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].kind, SeamEvent::Dialog);
        QCOMPARE(events[0].text, QString("frmError"));
        QCOMPARE(events[0].title, QString("Error"));
    }

    void controlsShowRecord()
    {
        FaultReportRecord r;
        r.Number = 3021;
        r.Type = "No current record.";
        r.Module = "mdlLaunch";
        r.Location = "Set htmlws or htmldb";
        r.Command = "Open workspace or open database";
        r.Notes = "Check the tag database.";
        r.Serious = "Tarnwick will not run!";
        FaultReport() = r;

        // Taken before the dialog loads, so the load time lies between this and the time read
        // inside the callback.
        const QDateTime before = QDateTime::currentDateTime();
        withFaultDialog([&](QDialog* dialog) {
            const QDateTime after = QDateTime::currentDateTime();
            QCOMPARE(labelText(dialog, "lblNumber"), QString("3021"));
            QCOMPARE(labelText(dialog, "lblErrorCaption"), QString("Error #"));
            QVERIFY(control<QLabel>(dialog, "lblNumber")->font().bold());
            QCOMPARE(labelText(dialog, "lblSerious"), r.Serious);
            QCOMPARE(labelText(dialog, "lblVersion"), QString("Version 4.3.1"));
            QCOMPARE(labelText(dialog, "lblType"), r.Type);
            QCOMPARE(labelText(dialog, "lblModule"), r.Module);
            QCOMPARE(labelText(dialog, "lblLocation"), r.Location);

            // The date is the time of loading, to the second.
            QStringList loadTimes;
            // Starts at `before` with its milliseconds dropped and steps one second while not past
            // `after`, collecting each formatted second the load could have fallen in. With before
            // 10:00:05.700 and after 10:00:06.200, the candidates are 10:00:05 and 10:00:06.
            for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
                loadTimes << FaultDialog::generalDateText(t);
            QVERIFY2(loadTimes.contains(labelText(dialog, "lblDate")), qPrintable(labelText(dialog, "lblDate")));

            auto* command = control<QLineEdit>(dialog, "txtCommand");
            QCOMPARE(command->text(), r.Command);
            QVERIFY(command->isReadOnly());
            QVERIFY(!command->hasFrame());
            auto* notes = control<QPlainTextEdit>(dialog, "txtNotes");
            QCOMPARE(notes->toPlainText(), r.Notes);
            QVERIFY(notes->isReadOnly());
            QCOMPARE(notes->frameShape(), QFrame::NoFrame);

            QCOMPARE(dialog->windowTitle(), QString("Error"));
            // Equal minimum and maximum sizes mean the dialog cannot be resized.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // Placed by its frame's corner: a shown window's frame moves the inside by its width.
            const QMargins frame = dialog->windowHandle() ? dialog->windowHandle()->frameMargins() : QMargins();
            // Allows 2 pixels of rounding, plus the frame's left and top margins, between the
            // dialog's centre and the centre of the available screen area.
            QVERIFY((dialog->geometry().center() - screen.center()).manhattanLength() <= 2 + frame.left() + frame.top());

            QCOMPARE(control<QPushButton>(dialog, "cmdCopy")->text(), QString("Copy &To Clipboard"));
            auto* close = control<QPushButton>(dialog, "cmdClose");
            QCOMPARE(close->text(), QString("&Close"));
            QVERIFY(close->isDefault());
        });
    }

    // In help id mode the Help caption carries the help context number, the same 115 that
    // helpOpensPage115 expects the button to open.
    void helpCaption_data()
    {
        QTest::addColumn<bool>("helpIdMode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("normal") << false << "&Help";
        QTest::newRow("help id mode") << true << "&Help 115";
    }
    void helpCaption()
    {
        QFETCH(bool, helpIdMode);
        QFETCH(QString, caption);
        test::setFact(&ProgramFacts::helpIdMode, helpIdMode);
        QString shown;
        withFaultDialog([&](QDialog* dialog) { shown = control<QPushButton>(dialog, "cmdHelp")->text(); });
        QCOMPARE(shown, caption);
    }

    void helpOpensPage115()
    {
        // Called with 0 first so that the later check for 115 depends on the Help click inside the
        // dialog.
        openHelpContext(0);
        withFaultDialog([](QDialog* dialog) { control<QPushButton>(dialog, "cmdHelp")->click(); });
        QCOMPARE(lastHelpContext(), 115);
        QCOMPARE(DialogSeam::events().size(), 1);   // no message on the way
    }

    // Escape must not end the dialog; only Close does, with Accepted as the result.
    void closeButtonEndsDialogButEscapeDoesNot()
    {
        int finishedAfterEscape = -1;
        int finishedAfterClose = -1;
        int result = -1;
        withFaultDialog([&](QDialog* dialog) {
            // The spy is made on the live dialog, so it counts finished signals only while the
            // callback runs.
            QSignalSpy finished(dialog, &QDialog::finished);
            QTest::keyClick(dialog, Qt::Key_Escape);
            finishedAfterEscape = finished.size();
            control<QPushButton>(dialog, "cmdClose")->click();
            finishedAfterClose = finished.size();
            // Read inside the callback, while the dialog still exists.
            result = dialog->result();
        });
        QCOMPARE(finishedAfterEscape, 0);
        QCOMPARE(finishedAfterClose, 1);
        QCOMPARE(result, int(QDialog::Accepted));
    }
};

TW_TEST_MAIN(TestFaultReport)
#include "test_faultreport.moc"
