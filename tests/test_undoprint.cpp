// Undo, redo and select all on the active document, and printing through
// the common-dialog component's print dialog.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/DocumentFiles.h"
#include "model/Options.h"
#include "shell/InstanceCommands.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

using namespace tw;

class TestUndoPrint : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QStringList jobs;      // each print job's text
    QStringList pdfFiles;  // where each job went

    SourceView* editor() { return activeDocument()->txtTextNew; }

    void openDocument(const QByteArray& text)
    {
        static int n = 0;
        QVERIFY(openFileByPath(env.writeFile(QStringLiteral("doc%1.htm").arg(++n), text)));
        DialogSeam::clearEvents();
    }

private slots:
    void init()
    {
        QVERIFY(shell.start());
        QVERIFY(shell->comDialog());
        DialogSeam::clearEvents();
        jobs.clear();
        pdfFiles.clear();
        static int run = 0;
        const QString folder = env.root() + QStringLiteral("print%1/").arg(++run);
        QDir().mkpath(folder);
        setPrintJobHook([this, folder](QPrinter& printer, const QString& jobText) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString file = folder + QStringLiteral("job%1.pdf").arg(jobs.size() + 1);
            printer.setOutputFileName(file);
            jobs << jobText;
            pdfFiles << file;
        });
    }

    void cleanup()
    {
        setPrintJobHook({});
        shell.end();
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    void undoAndRedoFollowTheEditorHistory()
    {
        openDocument("<p>one</p>");
        // A freshly opened document has nothing to undo.
        shell->runmacro("UNDO");
        QCOMPARE(editor()->text(), QString("<p>one</p>"));

        editor()->insert(0, 0, "X");
        QCOMPARE(editor()->text(), QString("X<p>one</p>"));
        shell->runmacro("UNDO");
        QCOMPARE(editor()->text(), QString("<p>one</p>"));
        shell->runmacro("UNDO"); // nothing left: silently nothing
        QCOMPARE(editor()->text(), QString("<p>one</p>"));
        shell->runmacro("REDO");
        QCOMPARE(editor()->text(), QString("X<p>one</p>"));
        shell->runmacro("REDO");
        QCOMPARE(editor()->text(), QString("X<p>one</p>"));
        QVERIFY(DialogSeam::events().isEmpty());
    }

    void selectAllSelectsTheWholeText()
    {
        openDocument("line one\r\nline two\r\n\r\nlast");
        editor()->moveCaret(3, 1);
        shell->runmacro("SELECTALL");
        QCOMPARE(getSelText(), QString("line one\r\nline two\r\n\r\nlast"));
        const Selection s = getSelection();
        QCOMPARE(s.startColumn, 0);
        QCOMPARE(s.startLine, 0);
        QCOMPARE(s.endLine, 3);
        QCOMPARE(s.endColumn, 4);
    }

    void print_data()
    {
        QTest::addColumn<bool>("haveDocument");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("selectionOnly");
        QTest::addColumn<bool>("selectSomething");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("expectedJobs");

        const QString whole = "\n<p>a</p>\n<p>b</p>";
        QTest::newRow("no document") << false << true << 1 << false << false
                                     << QString("You have no open documents!") << QStringList{};
        QTest::newRow("cancelled") << true << false << 1 << false << false << QString() << QStringList{};
        QTest::newRow("whole text, once") << true << true << 1 << false << false << QString() << QStringList{whole};
        QTest::newRow("three copies, three jobs") << true << true << 3 << false << false << QString()
                                                  << QStringList{whole, whole, whole};
        QTest::newRow("101 copies") << true << true << 101 << false << false << QString("Too Many Pages !")
                                    << QStringList{};
        QTest::newRow("selection") << true << true << 1 << true << true << QString() << QStringList{"\n<p>b</p>"};
        QTest::newRow("selection, nothing selected") << true << true << 1 << true << false
                                                     << QString("You have not selected any text!") << QStringList{};
    }
    void print()
    {
        QFETCH(bool, haveDocument);
        QFETCH(bool, accept);
        QFETCH(int, copies);
        QFETCH(bool, selectionOnly);
        QFETCH(bool, selectSomething);
        QFETCH(QString, message);
        QFETCH(QStringList, expectedJobs);

        if (haveDocument) {
            openDocument("<p>a</p>\n<p>b</p>");
            if (selectSomething)
                editor()->setSel(0, 1, 8, 1);
            else
                editor()->moveCaret(2, 0);
        }
        int offeredOptions = -1;
        if (haveDocument)
            DialogSeam::answerDialog([&](QDialog* d) {
                auto* dialog = qobject_cast<QPrintDialog*>(d);
                offeredOptions = int(dialog->options());
                dialog->printer()->setCopyCount(copies);
                dialog->printer()->setPrintRange(selectionOnly ? QPrinter::Selection : QPrinter::AllPages);
                return accept ? QDialog::Accepted : QDialog::Rejected;
            });
        shell->runmacro("PRINT");

        if (haveDocument) {
            // No page numbers are offered; the selection and a PDF file are.
            QVERIFY(offeredOptions != -1);
            const auto options = QAbstractPrintDialog::PrintDialogOptions::fromInt(offeredOptions);
            QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(options.testFlag(QAbstractPrintDialog::PrintToFile));
            QVERIFY(options.testFlag(QAbstractPrintDialog::PrintSelection));
        }
        QStringList messages;
        for (const SeamEvent& e : DialogSeam::events())
            if (e.kind == SeamEvent::Message)
                messages << e.text;
        QCOMPARE(messages, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(jobs, expectedJobs);
        for (const QString& file : pdfFiles) {
            QFile pdf(file);
            QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(file));
            QVERIFY(pdf.read(5) == "%PDF-");
        }
    }

    void printGoesWhereTheDialogSaysOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("file"); // under the test's root; empty: no printer
        QTest::addColumn<QString>("message");
        QTest::newRow("PDF file") << "chosen.pdf" << QString();
        QTest::newRow("no printer") << QString() << QString("No printer");
        QTest::newRow("file in a missing folder") << "missing/chosen.pdf" << QString("could not be written");
    }
    void printGoesWhereTheDialogSaysOrSaysWhyNot()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        setPrintJobHook({});
        openDocument("<p>a</p>");
        const QString path = file.isEmpty() ? QString() : env.root() + file;
        DialogSeam::answerDialog([&](QDialog* d) {
            QPrinter* printer = qobject_cast<QPrintDialog*>(d)->printer();
            printer->setPrinterName(QString()); // what Qt has without printers
            printer->setOutputFileName(path);
            return int(QDialog::Accepted);
        });
        shell->runmacro("PRINT");

        QStringList messages;
        for (const SeamEvent& e : DialogSeam::events())
            if (e.kind == SeamEvent::Message)
                messages << e.text;
        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(test::bytesOf(path).left(5), QByteArray("%PDF-"));
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].startsWith("Printing failed.\r\n\r\n"), qPrintable(messages[0]));
            QVERIFY2(messages[0].contains(message), qPrintable(messages[0]));
        }
    }

    void printerSetupShowsTheComponentsDialog()
    {
        shell->runmacro("PRINTSETUP");
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events().first().kind, SeamEvent::Dialog);
        QCOMPARE(DialogSeam::events().first().text, QString("showPrintSetupDialog"));
    }
};

TW_TEST_MAIN(TestUndoPrint)
#include "test_undoprint.moc"
