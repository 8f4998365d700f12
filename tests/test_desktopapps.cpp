// The desktop's default browser as the platform layer finds it: which
// mimeapps.list entry wins, which desktop entries count as installed, how
// an Exec line becomes a program and its arguments, and that the program
// really starts with exactly those arguments (no shell in between).
#include "tests/support/TestEnv.h"

#include "platform/DesktopApps.h"
#include "platform/FileReplace.h"
#include "platform/FileSizeSignal.h"
#include "platform/OpenFiles.h"
#include "platform/PathUtils.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#ifndef Q_MOC_RUN // moc needs none of QtTest (support/TestEnv.h)
#include <QtTest>
#endif

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace tw;

namespace {

// XDG folders of the test's own: config home, one config dir, data home,
// two data dirs.
class XdgFolders {
public:
    // Each test builds its own XdgFolders, so the XDG variables set here point at a fresh
    // temporary tree for that test and are set again by the next one; nothing here restores the
    // earlier values.
    XdgFolders()
    {
        const QString root = m_dir.path();
        // mkpath creates the missing parents too. The layout is config home, one config dir
        // ("etc"), data home, and two data dirs, sys1 and sys2, each data folder with its
        // applications subfolder.
        for (const char* sub : {"config", "etc", "data/applications", "sys1/applications", "sys2/applications"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/etc"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        // The colon-separated list puts sys1 before sys2, so a lookup that follows XDG_DATA_DIRS
        // order searches sys1 first.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/sys1:" + root + "/sys2"));
        // The first desktop name, lowercased, gives "test-mimeapps.list". The "desktop's own list
        // first" row relies on that name.
        qputenv("XDG_CURRENT_DESKTOP", "Test:Other");
    }
    // Joins only. It neither checks nor creates the file.
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

    // Creates the parent folders first, then truncates and writes the file. A failed open or a
    // short write stops the whole run with qFatal rather than letting a test read a half-written
    // fixture. It returns the absolute path so callers can pass it on, for example to commandFor
    // or setPermissions.
    QString write(const QString& relative, const QByteArray& bytes) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }
    // A desktop entry with that Exec line (and extra lines).
    QString entry(const QString& relative, const QByteArray& exec, const QByteArray& extra = {}) const
    {
        // Type and Name are always present, so only Exec and the extra lines differ between
        // entries. Extra lines go after Exec in the same [Desktop Entry] group; for example,
        // "Hidden=true\n" marks the entry hidden.
        return write(relative, "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n" + extra);
    }

private:
    // QTemporaryDir removes the folder and everything in it when the object is destroyed.
    QTemporaryDir m_dir;
};

using Lists = QList<QPair<QString, QByteArray>>;

// Builds one [Default Applications] group holding one key. Concatenating two results repeats the
// group header, as the "http when no html" row does.
QByteArray defaults(const QByteArray& mime, const QByteArray& ids)
{
    return "[Default Applications]\n" + mime + "=" + ids + "\n";
}

} // namespace

class TestDesktopApps : public QObject {
    Q_OBJECT

private slots:
    // A row with valid false expects splitExec to return no value. Field codes such as %u pass
    // through splitExec unchanged.
    void splitExec_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("plain") << "firefox --new-window %u" << true << QStringList{"firefox", "--new-window", "%u"};
        // Spaces and tabs both separate arguments, and leading and trailing blanks produce no
        // empty argument.
        QTest::newRow("runs of blanks") << "  a   b\tc " << true << QStringList{"a", "b", "c"};
        QTest::newRow("quoted blank") << "\"/opt/My Browser/run\" %f" << true << QStringList{"/opt/My Browser/run", "%f"};
        // After C++ unescaping the Exec text is "a\"b\`c\$d\\e" in quotes. Each backslash pair
        // inside the quotes keeps only its second character, giving one argument: a"b`c$d\e.
        QTest::newRow("escapes inside quotes") << "\"a\\\"b\\`c\\$d\\\\e\"" << true << QStringList{"a\"b`c$d\\e"};
        // A quoted empty string still counts as an argument, unlike a run of blanks.
        QTest::newRow("empty quoted argument") << "prog \"\" x" << true << QStringList{"prog", "", "x"};
        QTest::newRow("unterminated quote") << "\"prog %u" << false << QStringList{};
        QTest::newRow("empty") << "   " << false << QStringList{};
    }
    void splitExec()
    {
        QFETCH(QString, exec);
        QFETCH(bool, valid);
        QFETCH(QStringList, args);
        const std::optional<QStringList> got = DesktopApps::splitExec(exec);
        QCOMPARE(got.has_value(), valid);
        if (valid)
            QCOMPARE(*got, args);
    }

    // Field codes for a file whose name needs percent-encoding.
    void commandFor_data()
    {
        // program is the first word of the expanded Exec line and args is everything after it.
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        const QString file = "/site/my page#1.html";
        // Worked example: the blank becomes %20 and '#' becomes %23. The file codes %f and %F get
        // the plain path instead.
        const QString url = "file:///site/my%20page%231.html";
        QTest::newRow("%u") << QByteArray("browser --new %u") << "browser" << QStringList{"--new", url};
        QTest::newRow("%U") << QByteArray("browser %U") << "browser" << QStringList{url};
        QTest::newRow("%f") << QByteArray("browser %f") << "browser" << QStringList{file};
        QTest::newRow("%F") << QByteArray("browser %F") << "browser" << QStringList{file};
        // With no file or URL code in the line, the URL is appended as a last argument.
        QTest::newRow("no file code: URL added") << QByteArray("browser --private") << "browser"
                                                 << QStringList{"--private", url};
        // %i, %c and %k vanish together with their arguments. %d is removed from inside "-x%d",
        // leaving "-x".
        QTest::newRow("other codes dropped") << QByteArray("browser %i %c %k -x%d %u") << "browser"
                                             << QStringList{"-x", url};
        // "%%" expands to a single '%'.
        QTest::newRow("percent sign") << QByteArray("browser --zoom=100%% %u") << "browser"
                                      << QStringList{"--zoom=100%", url};
        // The C++ literal gives the Exec value "/opt/a\\\\b/run" \s %u. The key-file escape pass
        // turns the four backslashes into two and \s into a space. Quoting then turns the two into
        // one, giving /opt/a\b/run. The space that came from \s only separates arguments, so no
        // argument comes from it.
        QTest::newRow("string escapes then quoting") << QByteArray("\"/opt/a\\\\\\\\b/run\" \\s %u") << "/opt/a\\b/run"
                                                     << QStringList{url};
        // A field code inside a word is replaced in place, so the result stays a single argument.
        QTest::newRow("code inside an argument") << QByteArray("browser --url=%u") << "browser"
                                                 << QStringList{"--url=" + url};
    }
    void commandFor()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        XdgFolders xdg;
        // The entry is written under data home, and commandFor gets the path of that file
        // directly.
        const QString file = xdg.entry("data/applications/b.desktop", exec);
        const std::optional<DesktopCommand> command = DesktopApps::commandFor(file, "/site/my page#1.html");
        QVERIFY(command);
        QCOMPARE(command->program, program);
        QCOMPARE(command->arguments, args);
    }

    void commandForRefusesWhatCannotStart()
    {
        XdgFolders xdg;
        // An unterminated quote cannot be split into words.
        QVERIFY(!DesktopApps::commandFor(xdg.entry("data/applications/a.desktop", "\"broken %u"), "/x.html"));
        // Once %u is taken as the file code, no program word is left.
        QVERIFY(!DesktopApps::commandFor(xdg.entry("data/applications/b.desktop", "%u"), "/x.html"));
        // The Exec line is refused because the type is Link, not Application.
        QVERIFY(!DesktopApps::commandFor(xdg.write("data/applications/c.desktop",
                                                   "[Desktop Entry]\nType=Link\nURL=http://x/\nExec=b %u\n"),
                                         "/x.html"));
        // An Application entry with no Exec line at all.
        QVERIFY(!DesktopApps::commandFor(xdg.write("data/applications/d.desktop", "[Desktop Entry]\nName=d\n"),
                                         "/x.html"));
        // The Exec of another group does not count.
        QVERIFY(!DesktopApps::commandFor(xdg.write("data/applications/e.desktop",
                                                   "[Desktop Entry]\nName=e\n[Desktop Action new]\nExec=b %u\n"),
                                         "/x.html"));
        // A path to a file that does not exist.
        QVERIFY(!DesktopApps::commandFor(xdg.path("data/applications/missing.desktop"), "/x.html"));
    }

    // Which list and which entry wins.
    void choosesTheBrowser_data()
    {
        QTest::addColumn<Lists>("lists");
        QTest::addColumn<QStringList>("skip");
        // browserCommand is called with the skip column as its list of desktop ids to pass over.
        QTest::addColumn<QString>("expected"); // desktop id, "" for none
        const QByteArray html = "text/html";
        const QByteArray http = "x-scheme-handler/http";

        QTest::newRow("config home before system")
            << Lists{{"config/mimeapps.list", defaults(html, "one.desktop")},
                     {"sys1/applications/mimeapps.list", defaults(html, "two.desktop")}}
            << QStringList{} << "one.desktop";
        // Both lists are in config home; the desktop-named one is read before the plain
        // mimeapps.list.
        QTest::newRow("desktop's own list first")
            << Lists{{"config/mimeapps.list", defaults(html, "one.desktop")},
                     {"config/test-mimeapps.list", defaults(html, "two.desktop")}}
            << QStringList{} << "two.desktop";
        // The config dir "etc" outranks the applications folder of data home.
        QTest::newRow("config dirs before data home")
            << Lists{{"data/applications/mimeapps.list", defaults(html, "one.desktop")},
                     {"etc/mimeapps.list", defaults(html, "two.desktop")}}
            << QStringList{} << "two.desktop";
        // gone.desktop is installed nowhere, so the next id in list order wins, not the last or
        // the alphabetically first.
        QTest::newRow("first installed of a list")
            << Lists{{"config/mimeapps.list", defaults(html, "gone.desktop;two.desktop;one.desktop")}}
            << QStringList{} << "two.desktop";
        // A Default Applications entry in a lower-ranked list still beats an Added Association in
        // config home.
        QTest::newRow("default before added association")
            << Lists{{"config/mimeapps.list", "[Added Associations]\ntext/html=one.desktop;\n"},
                     {"sys2/applications/mimeapps.list", defaults(html, "two.desktop")}}
            << QStringList{} << "two.desktop";
        QTest::newRow("added association when no default")
            << Lists{{"config/mimeapps.list", "[Added Associations]\ntext/html=one.desktop;\n"}}
            << QStringList{} << "one.desktop";
        // A text/html association, even an added one in a system list, beats an http default in
        // config home.
        QTest::newRow("html before http")
            << Lists{{"config/mimeapps.list", defaults(http, "one.desktop")},
                     {"sys1/applications/mimeapps.list", "[Added Associations]\ntext/html=two.desktop\n"}}
            << QStringList{} << "two.desktop";
        // With no text/html entry, the http handler is used; the text/plain entry plays no part.
        QTest::newRow("http when no html")
            << Lists{{"config/mimeapps.list", defaults(http, "one.desktop") + defaults("text/plain", "two.desktop")}}
            << QStringList{} << "one.desktop";
        QTest::newRow("own entry skipped")
            << Lists{{"config/mimeapps.list", defaults(html, "tarnwick.desktop;one.desktop")}}
            << QStringList{"tarnwick.desktop"} << "one.desktop";
        QTest::newRow("hidden entry skipped")
            << Lists{{"config/mimeapps.list", defaults(html, "hidden.desktop;one.desktop")}}
            << QStringList{} << "one.desktop";
        // TryExec names a path that does not exist, so the entry does not count as installed.
        QTest::newRow("missing TryExec skipped")
            << Lists{{"config/mimeapps.list", defaults(html, "tryexec.desktop;two.desktop")}}
            << QStringList{} << "two.desktop";
        // The file applications/vendor/sub.desktop in sys2 has the id vendor-sub.desktop: the
        // subfolder's slash becomes a dash.
        QTest::newRow("entry in a subfolder")
            << Lists{{"config/mimeapps.list", defaults(html, "vendor-sub.desktop")}}
            << QStringList{} << "vendor-sub.desktop";
        // An empty expected id means browserCommand returns no value.
        QTest::newRow("only our own entry") << Lists{{"config/mimeapps.list", defaults(html, "tarnwick.desktop")}}
                                            << QStringList{"tarnwick.desktop"} << "";
        QTest::newRow("no list") << Lists{} << QStringList{} << "";
        QTest::newRow("nothing installed")
            << Lists{{"config/mimeapps.list", defaults(html, "gone.desktop") + defaults(http, "gone2.desktop")}}
            << QStringList{} << "";
    }
    void choosesTheBrowser()
    {
        QFETCH(Lists, lists);
        QFETCH(QStringList, skip);
        QFETCH(QString, expected);
        XdgFolders xdg;
        // Every row sees the same six entries, spread over data home and both data dirs, so rows
        // differ only in their lists and skip ids.
        xdg.entry("data/applications/one.desktop", "one %u");
        xdg.entry("sys2/applications/two.desktop", "two %u");
        xdg.entry("sys1/applications/tarnwick.desktop", "tarnwick %f");
        xdg.entry("sys1/applications/hidden.desktop", "hidden %u", "Hidden=true\n");
        xdg.entry("sys1/applications/tryexec.desktop", "tryexec %u", "TryExec=/nonexistent/tryexec\n");
        xdg.entry("sys2/applications/vendor/sub.desktop", "sub %u");
        for (const auto& [relative, bytes] : lists)
            xdg.write(relative, bytes);

        const std::optional<DesktopCommand> command = DesktopApps::browserCommand("/p/x.html", skip);
        // A missing command maps to a null QString, which compares equal to the empty expected id.
        QCOMPARE(command ? command->desktopId : QString(), expected);
        if (command)
            QCOMPARE(command->program, expected.section('.', 0, 0).section('-', -1));
    }

    // A user's hidden copy of an entry masks the system's one.
    void userCopyMasksSystemEntry()
    {
        XdgFolders xdg;
        xdg.entry("sys1/applications/one.desktop", "one %u");
        xdg.entry("data/applications/one.desktop", "one %u", "Hidden=true\n");
        xdg.write("config/mimeapps.list", defaults("text/html", "one.desktop"));
        // The hidden copy in data home shadows the one in sys1. The lookup does not fall through
        // to the visible sys1 file, so no path and no command result.
        QCOMPARE(DesktopApps::desktopFile("one.desktop"), QString());
        QVERIFY(!DesktopApps::browserCommand("/p/x.html"));
    }

    // An entry whose program is one to skip (the editor itself, under any
    // desktop id) is passed over.
    void programSkippedUnderAnyName()
    {
        XdgFolders xdg;
        // The running test binary stands for a program to skip. It is listed in browserCommand's
        // third argument, matched by program and not by desktop id.
        const QString self = QCoreApplication::applicationFilePath();
        xdg.entry("data/applications/other-name.desktop", "\"" + QFile::encodeName(self) + "\" %f");
        xdg.entry("data/applications/one.desktop", "one %u");
        xdg.write("config/mimeapps.list", defaults("text/html", "other-name.desktop;one.desktop"));
        const std::optional<DesktopCommand> command = DesktopApps::browserCommand("/p/x.html", {}, {self});
        QVERIFY(command);
        QCOMPARE(command->desktopId, QString("one.desktop"));
    }

    // The program starts with exactly the arguments, blanks and shell
    // characters included.
    void startsWithoutAShell()
    {
        XdgFolders xdg;
        const QString record = xdg.path("args.txt");
        // The folder name contains a blank. The script appends each argument on its own line to
        // "$0.out" and only then moves the file to the record name, so the record appears only
        // when complete.
        const QString script = xdg.write("bin/fake browser",
                                         "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$0.out\"; done\n"
                                         "mv \"$0.out\" \"" + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DesktopCommand command;
        command.program = script;
        // A shell would expand "$(touch pwned)" and split "two words". The record shows each of
        // the three arguments arrived as one line, unchanged.
        command.arguments = {"file:///a%20b.html", "$(touch pwned)", "two words"};
        QVERIFY(DesktopApps::start(command));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QString("file:///a%20b.html\n$(touch pwned)\ntwo words\n"));
        // No "pwned" file in the current folder shows the command substitution was never run.
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));

        command.program = xdg.path("bin/none");
        // start returns false when the program file does not exist.
        QVERIFY(!DesktopApps::start(command));
    }

    // A browser the editor starts gets SIGXFSZ at its default action, as
    // from any other program: the editor's own catch of the signal (set at
    // start, before any file is written) ends at exec. The started program
    // records its signal masks as the kernel shows them.
    void startedProgramHasTheDefaultFileSizeSignal()
    {
        XdgFolders xdg;
        const QString record = xdg.path("signals.txt");
        // The script copies the Sig lines of its own /proc status, which hold the kernel's masks
        // of ignored and caught signals.
        const QString script = xdg.write("bin/browser", "#!/bin/sh\ngrep '^Sig' /proc/$$/status > \"$0.out\"\n"
                                                        "mv \"$0.out\" \"" + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString saved = xdg.path("page.htm");

        // In a child of its own, which sets its signals up as the program
        // does and writes a file, as the program does, before the start.
        const test::ChildRun run = test::runInChild([&] {
            catchFileSizeSignal();
            // Exit codes 3 and 4 tell which step failed, and run.how() reports them.
            if (!replaceFileContents(saved, {QByteArrayView("<p>saved</p>")}).ok())
                ::_exit(3);
            DesktopCommand command;
            command.program = script;
            command.arguments = {DesktopApps::fileUrl(saved)};
            if (!DesktopApps::start(command))
                ::_exit(4);
            // Polls at most 1000 times 10 ms, that is 10 seconds, for the record. An empty answer
            // comes back if the record never appears.
            for (int waited = 0; waited < 1000 && !QFile::exists(record); ++waited)
                ::usleep(10000);
            QFile f(record);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        });

        QVERIFY2(run.exitedNormally(), run.how().constData());
        const QByteArray status = "\n" + run.answer;
        // SIGXFSZ must be in neither the ignored nor the caught set, which leaves it at its
        // default action.
        QVERIFY2(!test::inSignalSet(status, "SigIgn", SIGXFSZ), status.constData());
        QVERIFY2(!test::inSignalSet(status, "SigCgt", SIGXFSZ), status.constData());
    }

    // The editor raises its soft open-file limit at start; what it starts
    // gets the limits it was started with, so a program that uses select()
    // on its descriptors fails as it would anywhere, never writes past its
    // fd_set. Started browsers and the desktop's opener (an address opened)
    // alike; each records the limits it runs with.
    void startedProgramsHaveTheOpenFileLimitsOfTheStart_data()
    {
        QTest::addColumn<bool>("throughOpener");
        QTest::newRow("browser") << false;
        QTest::newRow("address opened") << true;
    }
    void startedProgramsHaveTheOpenFileLimitsOfTheStart()
    {
        QFETCH(bool, throughOpener);
        XdgFolders xdg;
        const QString record = xdg.path("limits.txt");
        // When going through the opener, the script is named xdg-open and the child puts its
        // folder first on PATH, so a lookup of that name by PATH finds this script.
        const QString script = xdg.write(throughOpener ? "bin/xdg-open" : "bin/browser",
                                         "#!/bin/sh\necho $(ulimit -Sn) $(ulimit -Hn) > \"$0.out\"\n"
                                         "mv \"$0.out\" \"" + QFile::encodeName(record) + "\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // In a child of its own, started with a soft limit below its hard
        // one, which then prepares its files as the program does.
        const test::ChildRun run = test::runInChild([&] {
            rlimit limit {};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            // Worked example: with a hard limit of 4096, the soft limit becomes min(2048, 1024) =
            // 1024; with a hard limit of 1024, it becomes 512. Either way the soft limit ends up
            // below the hard one.
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max / 2, 1024);
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(3);
            // Records "soft hard" as the child was started, before prepareOpenFiles changes them.
            const QByteArray atStart = QByteArray::number(quint64(limit.rlim_cur)) + ' '
                + QByteArray::number(quint64(limit.rlim_max));
            prepareOpenFiles();
            ::getrlimit(RLIMIT_NOFILE, &limit);
            // Unless the soft limit was really raised to the hard one, a match later would prove
            // nothing, so the child exits with 4.
            if (limit.rlim_cur != limit.rlim_max)
                ::_exit(4);
            if (throughOpener) {
                qputenv("PATH", QFile::encodeName(xdg.path("bin")) + ':' + qgetenv("PATH"));
                shellOpen(QStringLiteral("https://example.com/"));
            } else {
                DesktopCommand command;
                command.program = script;
                if (!DesktopApps::start(command))
                    ::_exit(5);
            }
            for (int waited = 0; waited < 1000 && !QFile::exists(record); ++waited)
                ::usleep(10000);
            QFile f(record);
            // The answer reads "soft hard | soft hard". "nothing" stands in when the script wrote
            // no record, which makes the comparison fail.
            return atStart + " | " + (f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("nothing"));
        });

        QVERIFY2(run.exitedNormally(), run.how().constData());
        const QList<QByteArray> sides = run.answer.split('|');
        QCOMPARE(sides.size(), 2);
        // The started program must see exactly the limits the child had at its start, not the
        // raised soft limit.
        QCOMPARE(sides[1].trimmed(), sides[0].trimmed());
    }
};

TW_TEST_MAIN(TestDesktopApps)
#include "test_desktopapps.moc"
