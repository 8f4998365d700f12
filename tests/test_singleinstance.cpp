// One instance per user: the framed hand-over over the local socket, what a
// broken or hostile sender gets, and what the running instance does with a
// handed-over command line.
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "shell/CommandLine.h"
#include "shell/Globals.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>
#include <atomic>
#include <thread>

using namespace tw;

namespace {
QByteArray header(quint32 length)
{
    QByteArray h(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, h.data());
    return h;
}

// Runs a blocking sender on a thread of its own while this thread's event
// loop serves the socket, until the sender is done.
template <typename F>
void whileServing(F sender)
{
    std::atomic<bool> done = false;
    std::thread thread([&] {
        sender();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread.join();
    QCoreApplication::processEvents();
}
} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
    test::TestEnv env;
    int serial = 0;

    QString testName() { return env.root() + QStringLiteral("run/inst%1").arg(++serial); }

private slots:
    void cleanup()
    {
        flushHandOvers(); // nothing left for the next case
    }

    void socketLivesInTheRuntimeFolderForThisUserOnly()
    {
        QVERIFY(instanceSocketName().startsWith(env.root() + "run/"));
        QVERIFY(instanceSocketName().endsWith("/TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX"));
        InstanceServer server;
        QVERIFY(server.listen(instanceSocketName()));
        const QFileInfo info(instanceSocketName());
        QVERIFY(info.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(info.permissions() & others, QFile::Permissions());
    }

    void handOverArrivesWhole_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("empty") << QString();
        QTest::newRow("path with blanks") << QString("\"/home/u/My Pages/page one.htm\"");
        QTest::newRow("switch and path") << QString("/srv/a.htm+DEVHELP");
        QTest::newRow("non-ASCII") << QString("/home/u/Seiten/über ñ.htm");
        QTest::newRow("exactly the cap") << QString(int(kMaxHandOverBytes), QLatin1Char('a'));
    }
    void handOverArrivesWhole()
    {
        QFETCH(QString, commandLine);
        const QString name = testName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QSignalSpy received(&server, &InstanceServer::commandLineReceived);
        bool sent = false;
        whileServing([&] { sent = sendCommandLine(name, commandLine); });
        QVERIFY(sent);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), commandLine);
    }

    void noRunningInstanceTakesNothing()
    {
        QVERIFY(!sendCommandLine(testName(), "/a.htm", 500));
    }

    void secondServerOnTheSameNameIsRefused()
    {
        const QString name = testName();
        InstanceServer first;
        QVERIFY(first.listen(name));
        InstanceServer second;
        QVERIFY(!second.listen(name));
    }

    void leftoverSocketFileIsReplaced()
    {
        const QString name = testName();
        {
            QFile stale(name);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        InstanceServer server;
        QVERIFY(server.listen(name));
    }

    void badSendersAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing at all") << QByteArray();
        QTest::newRow("half a header") << QByteArray("\0\0", 2);
        QTest::newRow("frame cut short") << header(10) + QByteArray("abc");
        QTest::newRow("one byte over the cap") << header(quint32(kMaxHandOverBytes + 1)) +
                                                      QByteArray(int(kMaxHandOverBytes + 1), 'x');
        QTest::newRow("10 MB announced and sent") << header(10 * 1024 * 1024) + QByteArray(10 * 1024 * 1024, 'x');
        QTest::newRow("10 MB of junk") << QByteArray(10 * 1024 * 1024, '\xff');
    }
    void badSendersAreDropped()
    {
        QFETCH(QByteArray, bytes);
        const QString name = testName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QSignalSpy received(&server, &InstanceServer::commandLineReceived);
        bool cutOff = false;
        whileServing([&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(2000))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            // The running instance ends the connection; it never hangs.
            if (socket.state() == QLocalSocket::ConnectedState)
                socket.waitForDisconnected(10000);
            cutOff = socket.state() != QLocalSocket::ConnectedState;
        });
        QVERIFY(cutOff);
        QCOMPARE(received.count(), 0);
        // The server still takes a good message afterwards.
        bool sent = false;
        whileServing([&] { sent = sendCommandLine(name, "/x.htm"); });
        QVERIFY(sent);
        QCOMPARE(received.count(), 1);
    }

    // ---- the running instance ---------------------------------------------

    void handOverDuringStartUpOpensWhenStartUpEnds()
    {
        const QString path = env.writeFile("early.htm", "<p>early</p>");
        // Arrives before the main window exists: waits.
        receiveHandOver(joinArguments({path}, env.root()));
        QCOMPARE(pendingHandOvers().size(), 1);
        Shell shell;
        QVERIFY(shell.start(QString()));
        QVERIFY(pendingHandOvers().isEmpty());
        QCOMPARE(openDocCount, 1);
        QCOMPARE(activeDocument()->caption(), path);

        // And while start-up flags itself as running.
        const QString second = env.writeFile("second.htm", "<p>2</p>");
        globals().startingUp = true;
        receiveHandOver(second);
        QCOMPARE(openDocCount, 1);
        globals().startingUp = false;
        flushHandOvers();
        QCOMPARE(openDocCount, 2);
        QCOMPARE(activeDocument()->caption(), second);
    }

    void handOverParsesSwitchesOpensAndRaises()
    {
        const QString path = env.writeFile("sub dir/late, one.htm", "<p>late</p>");
        Shell shell;
        QVERIFY(shell.start(QString()));
        QCOMPARE(globals().maxDocs, 100);
        shell.mainWindow()->setWindowState(Qt::WindowMinimized);
        // A relative path resolves against the second start's folder.
        receiveHandOver(joinArguments({"+UNLIMITEDDOCS", "sub dir/late, one.htm"}, env.root()));
        QCOMPARE(globals().maxDocs, 9999);
        QCOMPARE(openDocCount, 1);
        QCOMPARE(activeDocument()->caption(), path);
        QVERIFY(!shell.mainWindow()->isMinimized());

        // An empty command line opens nothing and only raises the window.
        shell.mainWindow()->setWindowState(Qt::WindowMinimized);
        receiveHandOver(QString());
        QCOMPARE(openDocCount, 1);
        QVERIFY(!shell.mainWindow()->isMinimized());
    }

    void secondProcessHandsOverAndEnds()
    {
        const QString program = QStringLiteral(TW_PROGRAM_DIR) + "tarnwick";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        const QString path = env.writeFile("from second.htm", "<p>second</p>");
        Shell shell;
        QVERIFY(shell.start(QString()));
        InstanceServer server;
        QVERIFY(server.listen(instanceSocketName()));
        connect(&server, &InstanceServer::commandLineReceived, &receiveHandOver);

        QProcess second;
        second.setWorkingDirectory(env.root());
        second.start(program, {"from second.htm"});
        QSignalSpy finished(&second, &QProcess::finished);
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(openDocCount, 1);
        QCOMPARE(activeDocument()->caption(), path);
    }
};

TW_TEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
