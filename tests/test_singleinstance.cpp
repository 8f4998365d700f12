// One instance per user: the framed hand-over over the local socket, what a
// broken or hostile sender gets, where the socket lives, that another user
// is neither answered nor told anything, and what the running instance does
// with handed-over command lines, also in a burst while a modal is open.
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "shell/CommandLine.h"
#include "platform/DialogSeam.h"
#include "platform/PrivateFolder.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "platform/TextCodec.h"
#include "shell/HandOvers.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QDialog>
#include <QtEndian>
#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw;

namespace {
// Builds the 4-byte big-endian length prefix that opens a hand-over frame, so malformed frames can
// be forged by hand; header(10) gives the bytes 00 00 00 0A.
QByteArray header(quint32 length)
{
    // Left uninitialized because qToBigEndian on the next line overwrites all four bytes.
    QByteArray h(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, h.data());
    return h;
}

// Runs a blocking sender on a thread of its own while this thread's event
// loop serves the socket, until the sender is done.
template <typename F>
void whileServing(F sender)
{
    // Atomic because the sender thread writes it while this thread's loop reads it.
    std::atomic<bool> done = false;
    // The lambda captures by reference; the join below keeps done and the sender's captures alive
    // for the thread's whole run.
    std::thread thread([&] {
        sender();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Events are processed in 20 ms slices so a server living on this thread can accept and read
    // while the sender blocks. After 20 s the loop stops serving, but the join still waits for the
    // sender.
    while (!done && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread.join();
    // One more pass delivers anything the server emitted for the last bytes, so a QSignalSpy sees
    // it before the caller counts.
    QCoreApplication::processEvents();
}

// The uid the child processes switch to, and the owner given to folders that must belong to
// someone else; those cases need root.
constexpr uid_t kOtherUser = 65534;

// A child process holding a socket at name as another user: it listens as
// that user, or connects as that user and sends a framed text. It ends by
// itself after a while; the destructor ends it earlier.
class OtherUser {
public:
    // Listens makes the child a listener that relays whatever it is sent; Sends makes it connect
    // and send one framed argument list.
    enum Role { Listens, Sends };
    OtherUser(Role role, const QString& name)
    {
        // The pipe carries the child's one-letter reports and relayed bytes to the parent. If it
        // cannot be made, no child is forked and both members stay -1.
        int report[2];
        if (::pipe(report) != 0)
            return;
        // Everything that allocates or touches Qt is done before fork; the child only uses the
        // bytes prepared here.
        const QByteArray path = QFile::encodeName(name);
        const QByteArray frame = frameArguments({"/from/another/user.htm"});
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only plain system calls from here: the parent has threads.
            ::close(report[0]);
            // Each report goes through the pipe; a failed write ends the child with status 3.
            const auto tell = [&](const char* bytes, size_t size) {
                if (::write(report[1], bytes, size) < 0)
                    ::_exit(3);
            };
            // Zero-initialized, so the copied path is followed by a NUL when it is shorter than
            // sun_path.
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // bind runs before setuid, while the child still has the rights to create the socket
            // file at the name; listen runs after it.
            if (role == Listens) {
                // The peer's user is taken when it listens.
                if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                    ::setuid(kOtherUser) != 0 || ::listen(fd, 8) != 0)
                    ::_exit(2);
                // "L" means listening. The squatter case waits for exactly this byte, and later
                // checks that nothing followed it.
                tell("L", 1);
                // Accepts forever and relays every received byte to the parent. Any bytes the code
                // under test sent to this listener would therefore show up after the "L". The
                // destructor's SIGKILL is what ends it.
                for (;;) {
                    const int peer = ::accept(fd, nullptr, nullptr);
                    char buffer[256];
                    ssize_t got;
                    while ((got = ::read(peer, buffer, sizeof buffer)) > 0)
                        tell(buffer, size_t(got));
                    ::close(peer);
                }
            }
            // Another user that may still open the socket file: the peer's
            // user is taken when it connects.
            if (::seteuid(kOtherUser) != 0)
                ::_exit(2);
            ::setfsuid(0);
            // "E" reports a refused connection, as distinct from a connection that was later cut
            // off.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                tell("E", 1);
                ::_exit(2);
            }
            ::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
            // "K" if the server sent back a byte, "C" if the read got none; the case that cuts off
            // another user expects "C".
            char answer = 0;
            tell(::read(fd, &answer, 1) == 1 ? "K" : "C", 1);
            ::_exit(0);
        }
        ::close(report[1]);
        // The parent keeps the read end, non-blocking so report() can poll it without stalling the
        // event loop.
        m_report = report[0];
        ::fcntl(m_report, F_SETFL, O_NONBLOCK);
    }
    // Kills and reaps the child, which never ends on its own when it listens, so no process or
    // zombie outlives the case.
    ~OtherUser()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
    }
    // What the child reported so far, after waiting for at least `atLeast` bytes.
    QByteArray report(int atLeast)
    {
        // Polls the pipe and spins the event loop for up to 10 s until atLeast bytes have arrived.
        // Being a do-while, report(0) makes exactly one pass. It returns everything reported so
        // far, not just the new bytes.
        QElapsedTimer timer;
        timer.start();
        do {
            char buffer[4096];
            ssize_t got;
            // On the non-blocking descriptor an empty pipe makes read return -1, which ends this
            // inner loop.
            while ((got = ::read(m_report, buffer, sizeof buffer)) > 0)
                m_reported.append(buffer, got);
            // Lets servers owned by this thread answer while the child waits on them.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (m_reported.size() < atLeast && timer.elapsed() < 10000);
        return m_reported;
    }

private:
    // -1 when no child was forked, so the destructor kills nothing.
    pid_t m_pid = -1;
    // Read end of the report pipe; -1 if the pipe was never made.
    int m_report = -1;
    // Accumulates across calls, so later report() calls include earlier bytes.
    QByteArray m_reported;
};

// Sets an environment variable for one scope.
class EnvValue {
public:
    // A null value unsets the variable, while an empty non-null one sets it to empty. The previous
    // value and whether it existed are taken before the change.
    EnvValue(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_had(qEnvironmentVariableIsSet(name))
    {
        // QByteArray() is null, and the data rows use it to mean an unset variable.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back the exact earlier state, including "was not set at all".
    ~EnvValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Uses lstat, so a symbolic link reports its own mode rather than its target's.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    // Keeps only permission, setuid, setgid and sticky bits, so a 0700 directory yields exactly
    // 0700. A path that cannot be stat'ed yields 0.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A folder per hand-over: applying one shows a message of its own, as it
// cannot be opened as a document.
QString unopenable(const QString& root, int n)
{
    // Makes root/burst/n, for example burst/7, which exists as a directory and so each hand-over
    // of it fails with its own message.
    const QString path = root + QStringLiteral("burst/%1").arg(n);
    QDir().mkpath(path);
    return path;
}

// Counts failed opens among the messages the dialog seam recorded; each applied burst hand-over
// adds exactly one.
QStringList openFailures()
{
    return test::messages().filter(QStringLiteral("could not be opened"));
}
} // namespace

// Each case builds its own server or shell; nothing but the environment and the serial counter
// carries over between cases.
class TestSingleInstance : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Shared by socket names and second-start folders, so no name is reused within a run.
    int serial = 0;

    // The first call gives root + "run/inst1", the next "run/inst2", and so on.
    QString testName() { return env.root() + QStringLiteral("run/inst%1").arg(++serial); }

private slots:
    // Without discarding, hand-overs still waiting from one case would be applied in the next.
    void cleanup()
    {
        // Hand-overs left waiting would otherwise be applied during the next case and open
        // documents or show messages there.
        discardHandOvers(); // nothing left for the next case
        DialogSeam::clearEvents();
    }

    void socketLivesInTheRuntimeFolderForThisUserOnly()
    {
        // The env's root/run folder serves as the runtime folder here, so the name must sit in it
        // under a fixed file name.
        QVERIFY(instanceSocketName().startsWith(env.root() + "run/"));
        QVERIFY(instanceSocketName().endsWith("/TARN2002_BRINDLESOFTWARE_APPLICATION_MUTEX"));
        InstanceServer server;
        QVERIFY(server.listen(instanceSocketName()));
        const QFileInfo info(instanceSocketName());
        QVERIFY(info.exists());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // No group or other bit may be set on the socket file.
        QCOMPARE(info.permissions() & others, QFile::Permissions());
    }

    // Arguments travel as raw bytes, so the rows include bytes that are not UTF-8 and an empty
    // argument, all of which must come back unchanged.
    void handOverArrivesWhole_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::newRow("empty") << QByteArrayList{};
        QTest::newRow("path with blanks") << QByteArrayList{"/home/u/My Pages/page one.htm"};
        QTest::newRow("switch and path") << QByteArrayList{"+DEVHELP", "/srv/a.htm"};
        QTest::newRow("non-ASCII") << QByteArrayList{"/home/u/Seiten/\xC3\xBC" "ber \xC3\xB1.htm"};
        QTest::newRow("quotes, commas, signs first") << QByteArrayList{"/w/q\"uote.html", "/w/c,\"q.html", "/w/+plus.html",
                                                                       "/w/-reverse", ""};
        QTest::newRow("not UTF-8") << QByteArrayList{"/w/caf\xE9.html", "/w/\xFF\xFE"};
        // One argument one byte short of kMaxHandOverBytes, which the row counts as exactly the
        // cap. The bad-sender rows drop the frame one byte over it.
        QTest::newRow("exactly the cap") << QByteArrayList{QByteArray(int(kMaxHandOverBytes - 1), 'a')};
    }
    void handOverArrivesWhole()
    {
        QFETCH(QByteArrayList, arguments);
        const QString name = testName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QSignalSpy received(&server, &InstanceServer::argumentsReceived);
        bool sent = false;
        // sendArguments blocks, so it runs on its own thread while this thread's loop serves the
        // connection.
        whileServing([&] { sent = sendArguments(name, arguments); });
        QVERIFY(sent);
        // Exactly one emission: the frame is neither split nor delivered twice.
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<QByteArrayList>(), arguments);
    }

    void noRunningInstanceTakesNothing()
    {
        // Nobody listens at a fresh name, so the send fails instead of handing over, with 500
        // given as the third argument.
        QVERIFY(!sendArguments(testName(), {"/a.htm"}, 500));
    }

    void secondServerOnTheSameNameIsRefused()
    {
        const QString name = testName();
        InstanceServer first;
        QVERIFY(first.listen(name));
        InstanceServer second;
        // A name already held by a live server is not taken over.
        QVERIFY(!second.listen(name));
    }

    void leftoverSocketFileIsReplaced()
    {
        const QString name = testName();
        {
            // Scoped so the plain file is closed before listen; listen must replace it rather than
            // fail.
            QFile stale(name);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        InstanceServer server;
        QVERIFY(server.listen(name));
    }

    // Each row breaks a different framing rule. The junk row's first four bytes read as a length
    // of 0xFFFFFFFF. The 10 MB rows are 10485760 bytes, far past the cap.
    void badSendersAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing at all") << QByteArray();
        QTest::newRow("half a header") << QByteArray("\0\0", 2);
        QTest::newRow("frame cut short") << header(10) + QByteArray("abc");
        QTest::newRow("argument without its end") << header(3) + QByteArray("abc");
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
        QSignalSpy received(&server, &InstanceServer::argumentsReceived);
        bool cutOff = false;
        whileServing([&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            // If the connection fails, cutOff stays false and the case fails instead of passing
            // vacuously.
            if (!socket.waitForConnected(2000))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            // The running instance ends the connection; it never hangs.
            if (socket.state() == QLocalSocket::ConnectedState)
                socket.waitForDisconnected(10000);
            // True once the server has closed its end; a server that waited forever for more bytes
            // would leave this false.
            cutOff = socket.state() != QLocalSocket::ConnectedState;
        });
        QVERIFY(cutOff);
        // No malformed frame may reach argumentsReceived.
        QCOMPARE(received.count(), 0);
        // The server still takes a good message afterwards.
        bool sent = false;
        // The count going from 0 to 1 shows that a dropped sender did not stop the server.
        whileServing([&] { sent = sendArguments(name, {"/x.htm"}); });
        QVERIFY(sent);
        QCOMPARE(received.count(), 1);
    }

    // ---- where the socket lives, and who may use it ----------------------

    void socketFolderIsPrivate_data()
    {
        QTest::addColumn<QByteArray>("runtime"); // under the test root; null: unset
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("private runtime folder") << QByteArray("run") << true;
        QTest::newRow("runtime folder unset") << QByteArray() << false;
        QTest::newRow("relative runtime folder") << QByteArray("relative") << false;
        QTest::newRow("runtime folder open to all") << QByteArray("open") << false;
        QTest::newRow("runtime folder a symbolic link") << QByteArray("link") << false;
        QTest::newRow("runtime folder of another user") << QByteArray("theirs") << false;
    }
    // Every row's folders are built each time: "open" with mode 0777, "link" pointing at the
    // private "run", and "theirs" owned by kOtherUser when root. Only "run" may serve as the
    // runtime folder; every other row must fall back to cache/Tarnwick.
    void socketFolderIsPrivate()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(bool, usesRuntime);
        const QString root = env.root();
        QDir().mkpath(root + "open");
        QCOMPARE(::chmod(QFile::encodeName(root + "open").constData(), 0777), 0);
        QFile::link(root + "run", root + "link");
        QDir().mkpath(root + "theirs");
        QFile::setPermissions(root + "theirs", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Without root the "theirs" folder stays this user's. Only the row that needs it is
        // skipped, and the other rows do not use it.
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(root + "theirs").constData(), kOtherUser, kOtherUser), 0);
        else if (runtime == "theirs")
            QSKIP("needs root to make a folder of another user");

        const EnvValue cache("XDG_CACHE_HOME", QFile::encodeName(root + "cache"));
        // Null leaves the variable unset, "relative" is passed as a relative path, and every other
        // row names an absolute folder under the root.
        const EnvValue runtimeDir("XDG_RUNTIME_DIR", runtime.isNull()        ? QByteArray()
                                                     : runtime == "relative" ? runtime
                                                                             : QFile::encodeName(root) + runtime);
        const QString name = instanceSocketName();
        const QString folder = QFileInfo(name).path();
        // The fallback is always the Tarnwick folder under XDG_CACHE_HOME, whatever made the
        // runtime folder unfit.
        QCOMPARE(folder, usesRuntime ? root + "run" : root + "cache/Tarnwick");
        // Falling back must never land in the shared temporary folder.
        QVERIFY(folder != QDir::cleanPath(QDir::tempPath()));
        // Whichever folder is chosen, it must itself be a 0700 directory, not a link to one.
        QCOMPARE(modeOf(folder), mode_t(0700));
        QVERIFY(PrivateFolder::isPrivate(folder));
        InstanceServer server;
        QVERIFY(server.listen(name));
    }

    void unsafeFolderOfOurOwnIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open to all") << "open";
        QTest::newRow("open to the group") << "group";
        QTest::newRow("symbolic link to a private folder") << "link";
        QTest::newRow("another user's") << "theirs";
        QTest::newRow("a file") << "file";
    }
    // With XDG_RUNTIME_DIR unset, cacheHome/Tarnwick is the only candidate, and it is made unfit
    // in the way the row names.
    void unsafeFolderOfOurOwnIsRefused()
    {
        QFETCH(QString, kind);
        const QString cacheHome = env.root() + "cache-" + kind;
        const QString own = cacheHome + "/Tarnwick";
        QDir().mkpath(cacheHome);
        if (kind == "link") {
            QDir().mkpath(env.root() + "elsewhere");
            QFile::setPermissions(env.root() + "elsewhere", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(QFile::link(env.root() + "elsewhere", own));
        } else if (kind == "file") {
            test::writeBytes(own, "x");
        } else {
            QVERIFY(QDir().mkpath(own));
            // open gives 0777, group gives 0750, and theirs gives 0700, whose only fault is its
            // owner.
            QCOMPARE(::chmod(QFile::encodeName(own).constData(), kind == "open" ? 0777 : kind == "group" ? 0750 : 0700), 0);
            if (kind == "theirs") {
                if (::geteuid() != 0)
                    QSKIP("needs root to make a folder of another user");
                QCOMPARE(::chown(QFile::encodeName(own).constData(), kOtherUser, kOtherUser), 0);
            }
        }
        // Taken before the refusal, to show that refusing does not chmod or otherwise repair
        // someone's folder.
        const mode_t before = modeOf(own);
        const EnvValue cache("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
        const EnvValue runtime("XDG_RUNTIME_DIR", QByteArray());
        QVERIFY(!PrivateFolder::make(own));
        // With no fit folder there is no socket name at all.
        QCOMPARE(instanceSocketName(), QString());
        // That start runs on its own: it neither hands over nor listens.
        QVERIFY(!sendArguments(QString(), {"/a.htm"}, 200));
        InstanceServer server;
        QVERIFY(!server.listen(QString()));
        QCOMPARE(modeOf(own), before);
    }

    void squatterOfAnotherUserIsToldNothing()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        const QString name = testName();
        // A child as kOtherUser already listens at the name before this start looks for a running
        // instance.
        OtherUser squatter(OtherUser::Listens, name);
        QCOMPARE(squatter.report(1), QByteArray("L"));
        // The listener belongs to another user, so the start must not send to it and counts as
        // finding no instance.
        QVERIFY(!sendArguments(name, {"/home/victim/secret.htm"}, 1000));
        // This start is the first instance: it takes the name over.
        InstanceServer server;
        // Listening still succeeds on the name the squatter holds.
        QVERIFY(server.listen(name));
        QSignalSpy received(&server, &InstanceServer::argumentsReceived);
        bool sent = false;
        whileServing([&] { sent = sendArguments(name, {"/mine.htm"}); });
        QVERIFY(sent);
        QCOMPARE(received.count(), 1);
        // Still only "L": not one byte of the secret path ever reached the squatter.
        QCOMPARE(squatter.report(0), QByteArray("L"));
    }

    void serverCutsOffAnotherUser()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        const QString name = testName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        QSignalSpy received(&server, &InstanceServer::argumentsReceived);
        OtherUser sender(OtherUser::Sends, name);
        // "C": the server closed the connection without answering.
        QCOMPARE(sender.report(1), QByteArray("C"));
        // Nothing from another user is emitted as arguments.
        QCOMPARE(received.count(), 0);
    }

    // ---- the running instance ---------------------------------------------

    void handOverDuringStartUpOpensWhenStartUpEnds()
    {
        const QString path = env.writeFile("early.htm", "<p>early</p>");
        // Arrives before the main window exists: waits.
        receiveHandOver({QFile::encodeName(path)});
        QCOMPARE(pendingHandOvers().size(), 1);
        Shell shell;
        QVERIFY(shell.start());
        // The queue is applied once start-up has finished, which opens the early file as the one
        // document.
        QTRY_VERIFY(pendingHandOvers().isEmpty());
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), path);

        // And while start-up flags itself as running.
        const QString second = env.writeFile("second.htm", "<p>2</p>");
        // While the starting-up flag is set, a hand-over must wait even though the main window
        // exists.
        Shell::instance()->setStartingUp(true);
        receiveHandOver({QFile::encodeName(second)});
        QTest::qWait(300);
        // Still one document 300 ms later: the second hand-over has not been applied.
        QCOMPARE(openDocCount(), 1);
        Shell::instance()->setStartingUp(false);
        // After the flag is cleared, resuming applies the waiting hand-over, and its file becomes
        // the active document.
        resumeHandOvers();
        QTRY_COMPARE(openDocCount(), 2);
        QCOMPARE(activeDocument()->caption(), second);
    }

    void handOverParsesSwitchesOpensAndRaises()
    {
        const QString path = env.writeFile("sub dir/late, one.htm", "<p>late</p>");
        Shell shell;
        QVERIFY(shell.start());
        // 100 is the limit before the switch; the hand-over must raise it to 9999.
        QCOMPARE(programFacts().maxDocs, 100);
        shell.mainWindow()->setWindowState(Qt::WindowMinimized);
        // A relative path resolves against the second start's folder.
        receiveHandOver(absoluteArguments({"+UNLIMITEDDOCS", "sub dir/late, one.htm"}, QFile::encodeName(env.root())));
        QTRY_COMPARE(programFacts().maxDocs, 9999);
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), path);
        // Applying a hand-over restores a minimized main window.
        QVERIFY(!shell.mainWindow()->isMinimized());

        // An empty command line opens nothing and only raises the window.
        shell.mainWindow()->setWindowState(Qt::WindowMinimized);
        // An empty argument list.
        receiveHandOver({});
        QTRY_VERIFY(!shell.mainWindow()->isMinimized());
        QCOMPARE(openDocCount(), 1);
    }

    void burstWhileAModalIsOpenWaitsForIt_data()
    {
        QTest::addColumn<bool>("throughSeam");
        QTest::newRow("scripted dialog of the seam") << true;
        QTest::newRow("dialog run by exec") << false;
    }
    // The burst is kMaxWaitingHandOvers plus 200 hand-overs, each a folder that cannot be opened,
    // so counting failure messages counts applied hand-overs. Each row opens a modal in a
    // different way and runs the burst inside it.
    void burstWhileAModalIsOpenWaitsForIt()
    {
        QFETCH(bool, throughSeam);
        Shell shell;
        QVERIFY(shell.start());
        const QString name = testName();
        InstanceServer server;
        QVERIFY(server.listen(name));
        // The server feeds receiveHandOver just as the running program's does, so hand-overs take
        // the program's queueing path.
        connect(&server, &InstanceServer::argumentsReceived, &receiveHandOver);
        DialogSeam::clearEvents();

        constexpr int kOver = 200;
        constexpr int kBurst = kMaxWaitingHandOvers + kOver;
        QStringList folders;
        for (int n = 0; n < kBurst; ++n)
            folders << unopenable(env.root(), n);
        int answered = 0;
        int appliedInside = -1;
        qsizetype waitingInside = -1;
        int droppedInside = -1;
        // Records what was applied, waiting and dropped while the modal is still open, before
        // anything can drain.
        const auto burst = [&] {
            whileServing([&] {
                for (int n = 0; n < kBurst; ++n)
                    answered += sendArguments(name, {QFile::encodeName(folders.at(n))}) ? 1 : 0;
            });
            appliedInside = int(openFailures().size());
            waitingInside = pendingHandOvers().size();
            droppedInside = droppedHandOvers();
        };
        QDialog dialog;
        if (throughSeam) {
            // The scripted answer runs the burst from inside DialogSeam::exec and then accepts.
            DialogSeam::answerDialog([&](QDialog*) {
                burst();
                return int(QDialog::Accepted);
            });
            DialogSeam::exec(&dialog);
        } else {
            // A modal loop of its own, as a component's dialog runs one.
            QTimer::singleShot(0, &dialog, [&] {
                burst();
                dialog.accept();
            });
            dialog.exec();
        }
        // Every sender was answered at once, none applied inside the modal.
        QCOMPARE(answered, kBurst);
        QCOMPARE(appliedInside, 0);
        // The queue stops at the cap: kMaxWaitingHandOvers wait and the remaining 200 are counted
        // as dropped.
        QCOMPARE(waitingInside, qsizetype(kMaxWaitingHandOvers));
        QCOMPARE(droppedInside, kOver);

        // Once the modal closes, all waiting hand-overs are applied.
        QTRY_VERIFY_WITH_TIMEOUT(pendingHandOvers().isEmpty(), 30000);
        const QStringList shown = openFailures();
        QCOMPARE(shown.size(), kMaxWaitingHandOvers);
        // Oldest first; the ones beyond the cap are the ones dropped.
        QVERIFY(shown.first().contains(folders.first() + "'"));
        QVERIFY(shown.last().contains(folders.at(kMaxWaitingHandOvers - 1) + "'"));
        // The counts in this text must agree with kOver and with the cap.
        QCOMPARE(shell.mainWindow()->statusText(),
                 QStringLiteral("200 hand-overs from other starts were dropped: more than 1000 were waiting"));
    }

    void waitingTextIsBounded()
    {
        // Without a running main window everything waits.
        const QByteArrayList big{QByteArray(int(kMaxHandOverBytes - 1), 'a')};
        // A byte bound, separate from the count cap. Integer division gives how many near-cap
        // hand-overs fit; if that were 4, 7 are sent, 4 wait and 3 are dropped.
        const int fit = int(kMaxWaitingBytes / kMaxHandOverBytes);
        for (int n = 0; n < fit + 3; ++n)
            receiveHandOver(big);
        QCOMPARE(pendingHandOvers().size(), fit);
        QCOMPARE(droppedHandOvers(), 3);
    }

    // Every argument of a second start is the program's and comes through
    // as the file system's bytes: a name of an existing file is that file,
    // whatever its characters. One that names nothing is read as a command
    // line where the second start runs, and its pieces are handed over.
    void secondProcessHandsOverAndEnds_data()
    {
        QTest::addColumn<QByteArray>("name"); // in the folder the second start runs in
        QTest::addColumn<QByteArrayList>("files"); // made there; "" stands for the name
        QTest::addColumn<QByteArrayList>("handed"); // "@" stands for the folder
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<bool>("helpIds");
        // Rows where the whole name exists as a file: it is created as is, handed over whole and
        // opened, with no switch taking effect.
        auto whole = [](const char* row, const QByteArray& name) {
            QTest::newRow(row) << name << QByteArrayList{""} << QByteArrayList{"@" + name} << name << false;
        };
        whole("blank", "from second.htm");
        whole("quote", "q\"uote.html");
        whole("comma and quote", "c,\"q.html");
        whole("plus first", "+plus.html");
        whole("a switch's name", "+TOOLBOX");
        whole("an option of Qt's", "-reverse");
        whole("Latin-1 byte", "caf\xE9.html");
        // Only a.htm exists, so the name splits into a path and the +DEVHELP switch, which turns
        // helpIdMode on.
        QTest::newRow("name then switch") << QByteArray("a.htm+DEVHELP") << QByteArrayList{"a.htm"}
                                          << QByteArrayList{"@a.htm", "+DEVHELP"} << QByteArray("a.htm") << true;
        // Both files open, and the last one, b.htm, is the active document that is checked.
        QTest::newRow("two names") << QByteArray("a.htm,b.htm") << QByteArrayList{"a.htm", "b.htm"}
                                   << QByteArrayList{"@a.htm", "@b.htm"} << QByteArray("b.htm") << false;
        // A file named exactly "a.htm+DEVHELP" exists as well, so the name is taken whole and not
        // split.
        QTest::newRow("a file named like name and switch")
            << QByteArray("a.htm+DEVHELP") << QByteArrayList{"a.htm", ""} << QByteArrayList{"@a.htm+DEVHELP"}
            << QByteArray("a.htm+DEVHELP") << false;
    }
    void secondProcessHandsOverAndEnds()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArrayList, files);
        QFETCH(QByteArrayList, handed);
        QFETCH(QByteArray, opened);
        QFETCH(bool, helpIds);
        const QString program = QStringLiteral(TW_PROGRAM_DIR) + "tarnwick";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        const QString folder = env.root() + QStringLiteral("second%1").arg(++serial);
        QVERIFY(QDir().mkpath(folder));
        // The folder's bytes plus a slash; '@' in the handed column is replaced by this.
        const QByteArray at = QFile::encodeName(folder) + '/';
        for (const QByteArray& file : files) {
            const QByteArray path = at + (file.isEmpty() ? name : file);
            // The file is created with its exact bytes, so that names which are not UTF-8, such as
            // the Latin-1 row, exist on disk as given.
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "<p>second</p>", 13), ssize_t(13));
            ::close(fd);
        }
        for (QByteArray& arg : handed)
            arg.replace('@', at);
        const QByteArray path = at + opened;

        Shell shell;
        QVERIFY(shell.start());
        QVERIFY(!programFacts().helpIdMode);
        InstanceServer server;
        // Listens at the real instance name, so the spawned program finds this instance and hands
        // over instead of starting its own window.
        QVERIFY(server.listen(instanceSocketName()));
        QSignalSpy received(&server, &InstanceServer::argumentsReceived);
        connect(&server, &InstanceServer::argumentsReceived, &receiveHandOver);
        DialogSeam::clearEvents();

        // Through the shell, so that the name reaches the program as its bytes.
        QString octal;
        // Each byte becomes an octal escape, for example 'a' (97) becomes "\0141". printf '%b'
        // turns the escapes back into the same bytes.
        for (char c : name)
            octal += QStringLiteral("\\0%1").arg(uchar(c), 3, 8, QLatin1Char('0'));
        QProcess second;
        second.setWorkingDirectory(folder);
        // $0 is the program and $1 the escaped name; exec makes the program the process whose exit
        // code is checked.
        second.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf '%b' \"$1\")\"", program, octal});
        QSignalSpy finished(&second, &QProcess::finished);
        QVERIFY(finished.wait(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The second start hands over exactly once, with relative names already made absolute.
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).value<QByteArrayList>(), handed);
        // A name that is not UTF-8 cannot become the program's text file name, so nothing opens
        // and one message explains why.
        if (TextCodec::isValidUtf8(name)) {
            QTRY_COMPARE(openDocCount(), 1);
            QCOMPARE(activeDocument()->caption(), QFile::decodeName(path));
            QVERIFY(test::messages().isEmpty());
        } else {
            // The program names its files by text: it says why it cannot.
            QTRY_COMPARE(test::messages().size(), 1);
            // The offending byte appears in the message as the escape text \xE9.
            QCOMPARE(test::messages().first(), "The file '" + QFile::decodeName(QFile::encodeName(folder)) +
                                                   "/caf\\xE9.html' could not be opened!\r\n\r\n"
                                                   "Its name is not UTF-8 text.");
            QCOMPARE(openDocCount(), 0);
        }
        QCOMPARE(programFacts().helpIdMode, helpIds);
        // A name is never taken for a switch.
        QVERIFY(!optionsStore().options().showToolboxAtStartup);
        // No row's switch raises the document limit.
        QCOMPARE(programFacts().maxDocs, 100);
    }

    // A named file that cannot be opened is said, at start-up and handed
    // over; a relative name is taken from the folder the start ran in.
    void namedFileThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("at start-up") << false;
        QTest::newRow("handed over") << true;
    }
    void namedFileThatCannotBeOpenedIsReported()
    {
        QFETCH(bool, handedOver);
        // "missing.html" is resolved against root/start as though the start ran there; no such
        // file is created.
        const QByteArrayList arguments = absoluteArguments({"missing.html"}, QFile::encodeName(env.root() + "start"));
        Shell shell;
        DialogSeam::clearEvents();
        if (handedOver) {
            QVERIFY(shell.start());
            receiveHandOver(arguments);
            QTRY_VERIFY(pendingHandOvers().isEmpty());
        } else {
            // Here the same arguments are given as the first start's own command line.
            QVERIFY(shell.start(arguments));
        }
        // Both paths report the file by its full resolved path.
        QVERIFY(test::messages().contains("File `" + env.root() + "start/missing.html` not found"));
        QCOMPARE(openDocCount(), 0);
    }
};

TW_TEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
