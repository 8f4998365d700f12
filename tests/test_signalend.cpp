// SIGTERM and SIGHUP end the program as a session end that cannot ask: the
// preview copies go (an ended run's too), every document's file stays byte
// for byte as it was, and an open close question does not hold the end up.
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "shell/DocumentFiles.h"
#include "shell/PreviewTab.h"
#include "shell/SignalEnd.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <csignal>

using namespace tw;
using tw::test::bytesOf;
using tw::test::writeBytes;

class TestSignalEnd : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    // Runs the event loop as the program does until something ends it; a
    // loop that nothing ends fails after a while instead of hanging.
    static int runEventLoop()
    {
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        stuck.start(30000);
        return QCoreApplication::exec();
    }

private slots:
    void initTestCase() { QVERIFY(installSignalEnd()); }

    void cleanup()
    {
        shell.end();
        DialogSeam::startScript();
        DialogSeam::clearEvents();
        QDir(AppPaths::userDataPath()).removeRecursively();
    }

    void signalRemovesCopiesAndSavesNothing_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("duringCloseQuestion");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGTERM while the close question is open") << SIGTERM << true;
    }
    void signalRemovesCopiesAndSavesNothing()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, duringCloseQuestion);
        const QByteArray saved = "<html><body>as saved</body></html>\r\n";
        const QString file = test::freshFolder(env) + "page.htm";
        writeBytes(file, saved);
        QVERIFY(shell.start());
        QVERIFY(openFileByPath(file));
        QPointer<DocumentWindow> w = activeDocument();
        w->txtTextNew->setTextClearingUndo(QStringLiteral("<p>edited, not saved</p>"));
        w->dirty = true;
        const QString copy = previewCopyPath(w);
        QCOMPARE(writePreviewCopy(w, copy, true), CopyWrite::Written);
        QCOMPARE(bytesOf(copy), QByteArray("<p>edited, not saved</p>"));

        QTimer raiser;
        if (duringCloseQuestion) {
            // The question is shown for real and waits for a person.
            DialogSeam::stopScript();
            QTimer::singleShot(0, shell.main(), [this] { shell.main()->close(); });
            QObject::connect(&raiser, &QTimer::timeout, [&raiser, signalNumber] {
                if (QApplication::activeModalWidget()) {
                    raiser.stop();
                    ::raise(signalNumber);
                }
            });
            raiser.start(20);
        } else {
            QTimer::singleShot(0, [signalNumber] { ::raise(signalNumber); });
        }
        QCOMPARE(runEventLoop(), 0);

        QVERIFY(endRequestedBySignal());
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(bytesOf(file), saved);
        QVERIFY(w);
        QVERIFY(w->dirty);
        if (duringCloseQuestion) {
            QCOMPARE(test::messages(), QStringList{"Do you want to save changes to page.htm"});
        } else {
            QVERIFY(test::messages().isEmpty());
        }
        shell.end();
        QCOMPARE(bytesOf(file), saved);
    }

    // The program itself, started with a document beside a copy that an
    // earlier run left and a file of a copy's name that it did not write.
    void programEndsOnSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void programEndsOnSignal()
    {
        QFETCH(int, signalNumber);
        const QString program = QStringLiteral(TW_PROGRAM_DIR) + "tarnwick";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        const QString folder = test::freshFolder(env, "real");
        const QByteArray saved = "<html><body>as saved</body></html>\n";
        const QString file = folder + "page.htm";
        writeBytes(file, saved);
        const QString earlierCopy = folder + "TW41_tmpe.html";
        writeBytes(earlierCopy, "<p>left by an ended run</p>");
        rememberOwnCopy(earlierCopy);
        const QString theirs = folder + "TW42_tmpe.html";
        writeBytes(theirs, "someone else's page");

        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(program, {file});
        QVERIFY(run.waitForStarted(15000));
        // Listening for a second start: the handlers are in place.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(instanceSocketName()), 30000);
        QTest::qWait(1000);
        QCOMPARE(run.state(), QProcess::Running);
        QVERIFY(::kill(pid_t(run.processId()), signalNumber) == 0);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);

        QVERIFY(!QFile::exists(earlierCopy));
        QVERIFY(!QFile::exists(previewCopyRecordPath()));
        QCOMPARE(bytesOf(theirs), QByteArray("someone else's page"));
        QCOMPARE(bytesOf(file), saved);
    }
};

TW_TEST_MAIN(TestSignalEnd)

#include "test_signalend.moc"
