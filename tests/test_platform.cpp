// Settings store, per-user folders, busy pointer, the dialog seam and the
// list whose rows only the user chooses.
#include "tests/support/ChildProcess.h"
#include "tests/support/DesktopLooks.h"
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/ChoiceList.h"
#include "platform/DialogSeam.h"
#include "platform/FileSizeSignal.h"
#include "platform/SeamBoxes.h"
#include "platform/Settings.h"

#include <QClipboard>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/mount.h>

using namespace tw;

namespace {
// One write of text to a file under /proc (a namespace's id maps).
bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}
} // namespace

Q_DECLARE_METATYPE(tw::MsgButtons)
Q_DECLARE_METATYPE(tw::MsgDefault)

class TestPlatform : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void settingsLiveUnderXdgConfigHomeAsText()
    {
        Settings::set("TARN2002", "Options", "Auto Sugest", true);
        Settings::set("TARN2002", "Settings", "MainWidth", 12000LL);
        Settings::set("TARN2002", "Recent Files", "0", QString("/home/u/a b.htm"));
        QCOMPARE(Settings::filePath("TARN2002"), env.root() + "config/Tarnwick/TARN2002.ini");

        // Read back by a fresh store: values are the stated texts, not Qt's.
        Settings::reset();
        QCOMPARE(Settings::get("TARN2002", "Options", "Auto Sugest"), QString("True"));
        QCOMPARE(Settings::get("TARN2002", "Settings", "MainWidth"), QString("12000"));
        QCOMPARE(Settings::get("TARN2002", "Recent Files", "0"), QString("/home/u/a b.htm"));
        // Written to the file once the current event is handled.
        Settings::set("TARN2002", "Options", "Auto Check Tags", false);
        const auto fileText = [] {
            QFile f(Settings::filePath("TARN2002"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(!fileText().contains("Auto%20Check%20Tags"));
        QTRY_VERIFY(fileText().contains("Auto%20Check%20Tags=False"));
        const QByteArray raw = fileText();
        QVERIFY(raw.contains("True"));
        QVERIFY(!raw.contains("true"));
    }

    void settingsKeysAreCaseSensitiveAndAppsSeparate()
    {
        Settings::set("TARN2001", "Table", "Rows", QString("3"));
        QCOMPARE(Settings::get("TARN2001", "Table", "rows", "none"), QString("none"));
        QCOMPARE(Settings::get("TARNHELP", "Table", "Rows", "none"), QString("none"));
        QVERIFY(Settings::contains("TARN2001", "Table", "Rows"));
        Settings::remove("TARN2001", "Table", "Rows");
        QVERIFY(!Settings::contains("TARN2001", "Table", "Rows"));
        Settings::set("TARN2001", "Gone", "a", QString("1"));
        Settings::set("TARN2001", "Gone", "b", QString("2"));
        QCOMPARE(Settings::keys("TARN2001", "Gone").size(), 2);
        Settings::removeSection("TARN2001", "Gone");
        QVERIFY(Settings::keys("TARN2001", "Gone").isEmpty());
    }

    // A file that does not read as settings is kept as "<name>.bak" before
    // anything is written over it, and told (once, and to a handler set
    // only later); what reads of it stays. Where no copy can be kept, the
    // file is left as it is and the settings last for the run.
    void damagedSettingsFileIsKeptBeforeItIsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("copyBlocked");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("width"); // the stored MainWidth as read
        QByteArray noise(4096, Qt::Uninitialized);
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        const QByteArray badLine = "[Settings]\nMainWidth=12000\nnot a setting\n[Opt\xe9ons]\nAuto Sugest=True\n";
        QTest::newRow("noise") << noise << false << true << "none";
        QTest::newRow("a line that does not read") << badLine << false << true << "12000";
        QTest::newRow("no copy can be kept") << badLine << true << true << "none";
        QTest::newRow("sound, with a comment") << QByteArray("[Settings]\n; mine\nMainHeight=1\nMainWidth=12000\n") << false
                                               << false << "12000";
        // The key every file of this application holds is gone, or cut.
        QTest::newRow("emptied") << QByteArray() << false << true << "none";
        QTest::newRow("cut short before its section") << QByteArray("[Options]\nAuto Sugest=True\nFo") << false
                                                      << true << "none";
        QTest::newRow("cut short before the key") << QByteArray("[Options]\nAuto Sugest=True\n[Settings]\nMainWidth=12000\n")
                                                  << false << true << "12000";
        QTest::newRow("cut in the key's name")
            << QByteArray("[Options]\nAuto Sugest=True\n[Settings]\nMainWidth=12000\nMainHei") << false << true
            << "12000";
        QTest::newRow("cut in a key's name after it")
            << QByteArray("[Options]\nAuto Sugest=True\n[Settings]\nMainHeight=9000\nMainWidth=12000\nToolbar%20Ver")
            << false << true << "12000";
        // As some editors save a hand edit: every line reads, the last one whole.
        QTest::newRow("no line break after the last line")
            << QByteArray("[Options]\nAuto Sugest=True\n[Settings]\nMainHeight=9000\nMainWidth=12000") << false
            << false << "12000";
    }

    void damagedSettingsFileIsKeptBeforeItIsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, copyBlocked);
        QFETCH(bool, damaged);
        QFETCH(QString, width);
        const QString app = "TWDAMAGED";
        // The key its owner always writes, as below.
        Settings::expectKey(app, "Settings", "MainHeight");
        const QString path = Settings::filePath(app);
        const QString copy = path + ".bak";
        Settings::reset();
        QDir(copy).removeRecursively();
        QFile::remove(copy);
        env.writeFile("config/Tarnwick/TWDAMAGED.ini", bytes);
        if (copyBlocked)
            QVERIFY(QDir().mkpath(copy));
        std::vector<SettingsDamage> told;

        QCOMPARE(Settings::get(app, "Settings", "MainWidth", "none"), width);
        Settings::setDamageHandler([&told](const SettingsDamage& d) { told.push_back(d); });
        Settings::set(app, "Settings", "MainHeight", QString("9000"));
        QString error;
        const bool saved = Settings::sync(app, &error);
        Settings::reset();
        // Read again: a file left damaged would be told again.
        const QString widthAfter = copyBlocked ? QString() : Settings::get(app, "Settings", "MainWidth", "none");
        Settings::setDamageHandler({});
        Settings::reset();

        QCOMPARE(told.size(), size_t(damaged ? 1 : 0));
        if (!damaged) {
            QVERIFY(saved);
            QVERIFY(!QFile::exists(copy));
            return;
        }
        QCOMPARE(told[0].file, path);
        if (copyBlocked) {
            QVERIFY(!saved);
            QVERIFY2(error.startsWith(path + ": it is damaged, and no copy of it could be kept"), qPrintable(error));
            QCOMPARE(told[0].copy, QString());
            QVERIFY(!told[0].reason.isEmpty());
            QCOMPARE(test::bytesOf(path), bytes);
            QDir(copy).removeRecursively();
            return;
        }
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(told[0].copy, copy);
        QCOMPARE(test::bytesOf(copy), bytes);
        QCOMPARE(QFile::permissions(copy) & 0x0077, QFile::Permissions());
        // Written again as settings, with what read and nothing that did not.
        QCOMPARE(widthAfter, width);
        QSettings rewritten(path, QSettings::IniFormat);
        QCOMPARE(rewritten.status(), QSettings::NoError);
        QCOMPARE(rewritten.value("Settings/MainHeight").toString(), QString("9000"));
        for (const QString& key : rewritten.allKeys())
            QVERIFY2(key.startsWith("Settings/") || key == "Options/Auto Sugest", qPrintable(key));
        // A whole line before the cut reads.
        if (bytes.startsWith("[Options]"))
            QCOMPARE(rewritten.value("Options/Auto Sugest").toString(), QString("True"));
        QFile::remove(copy);
    }

    // What a write tells is that write's own: one that failed earlier in the
    // run (gathered for the event loop, so nobody was told) leaves nothing
    // to tell once the file can be written again, and that write holds
    // every setting of the run. A write that fails is told.
    void aWriteTellsOnlyItsOwnFailure()
    {
        const QString app = "TWWRITES";
        const QString path = Settings::filePath(app);
        Settings::set(app, "Settings", "MainWidth", QString("12000"));
        QCOMPARE(Settings::syncFailure(app), QString());
        QVERIFY(QFile::remove(path) && QDir().mkpath(path)); // a folder in the file's place
        Settings::set(app, "Settings", "MainHeight", QString("9000"));
        Settings::flush();
        QVERIFY(QDir(path).exists());
        QVERIFY(QDir(path).removeRecursively());
        QCOMPARE(Settings::syncFailure(app), QString());
        QSettings written(path, QSettings::IniFormat);
        QCOMPARE(written.value("Settings/MainWidth").toString(), QString("12000"));
        QCOMPARE(written.value("Settings/MainHeight").toString(), QString("9000"));

        QVERIFY(QFile::remove(path) && QDir().mkpath(path));
        Settings::set(app, "Settings", "MainHeight", QString("1"));
        QVERIFY(!Settings::syncFailure(app).isEmpty());
        QVERIFY(QDir(path).removeRecursively());
        Settings::reset();
    }

    // A write the disk refuses is told in the system's words: a full disk
    // (a small file system of the writing process's own, where this user
    // may mount one) and the file size limit, which fails a write alike.
    // The file keeps what it held: also where the disk has room for part of
    // the new file, or the limit lies inside it, so that a write cut short
    // would be renamed over it; as root and as a user without it.
    void aFailedWriteNamesTheSystemsReason_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("partly"); // a file of 12 KB there, and room or a limit for part of it
        QTest::addColumn<bool>("asUser");
        QTest::newRow("full disk") << ENOSPC << false << false;
        QTest::newRow("file size limit") << EFBIG << false << false;
        QTest::newRow("nearly full disk") << ENOSPC << true << false;
        QTest::newRow("file size limit inside the file") << EFBIG << true << false;
        QTest::newRow("nearly full disk, as a user") << ENOSPC << true << true;
        QTest::newRow("file size limit inside the file, as a user") << EFBIG << true << true;
    }
    void aFailedWriteNamesTheSystemsReason()
    {
        QFETCH(int, error);
        QFETCH(bool, partly);
        QFETCH(bool, asUser);
        if (asUser && ::geteuid() != 0)
            QSKIP("the test runs without root: the rows above are a user's");
        const QString app = "TWFULL";
        const QString path = Settings::filePath(app);
        const QString folder = QFileInfo(path).absolutePath();
        Settings::set(app, "Settings", "MainWidth", QString("12000"));
        QCOMPARE(Settings::syncFailure(app), QString());
        const QByteArray before = test::bytesOf(path);
        const test::ChildRun run = test::runInChild([&]() -> QByteArray {
            catchFileSizeSignal();
            if (error == ENOSPC || asUser) {
                // Mounted for this process alone, and gone with it; in a
                // user namespace of its own where the user may not mount.
                const QByteArray at = QFile::encodeName(folder);
                const uid_t uid = ::geteuid();
                const gid_t gid = ::getegid();
                const bool ownNamespace = uid != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0
                                          && writeProcFile("/proc/self/setgroups", "deny")
                                          && writeProcFile("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1")
                                          && writeProcFile("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1");
                const QByteArray options = error == ENOSPC ? "size=32k,mode=0777" : "size=1m,mode=0777";
                if ((!ownNamespace && ::unshare(CLONE_NEWNS) != 0)
                    || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                    || ::mount("tmpfs", at.constData(), "tmpfs", 0, options.constData()) != 0)
                    return "no mount";
            }
            if (asUser) {
                // The folders on the way open to the user; the file system
                // mounted there is the child's own.
                for (QDir up(folder); up.cdUp() && up.path().startsWith(env.root().chopped(1));)
                    ::chmod(QFile::encodeName(up.path()).constData(), 0755);
                constexpr uid_t nobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0
                    || ::setresuid(nobody, nobody, nobody) != 0)
                    return "no user";
            }
            // What the file holds as the child sees it (none on a file system
            // mounted over its folder).
            QByteArray held = test::bytesOf(path);
            if (partly) {
                // A settings file of 12 KB, as 30 recent files make it.
                for (int i = 0; i < 30; ++i)
                    Settings::set(app, "Recent Files", QString::number(i), "/home/u/site/" + QString(380, QChar('a' + i)) + ".htm");
                if (const QString failed = Settings::syncFailure(app); !failed.isEmpty())
                    return "not written: " + failed.toUtf8();
                held = test::bytesOf(path);
                if (held.size() < 12000)
                    return "too small: " + QByteArray::number(held.size());
                if (error == EFBIG && !test::lowerFileSizeLimit(8 * 1024))
                    return "no limit";
            } else if (error == EFBIG && !test::lowerFileSizeLimit(before.size() + 64)) {
                return "no limit";
            }
            if (error == ENOSPC) {
                QFile filler(folder + "/filler");
                if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                    return "no filler";
                while (filler.write(QByteArray(512, 'f')) > 0) {
                }
                // Room for a page of the new file, where it has a few.
                if (partly && !filler.resize(std::max<qint64>(0, filler.size() - 4096)))
                    return "no room made";
            }
            Settings::set(app, partly ? "Settings" : "Recent Files", "0", partly ? QString("9000") : QString(4096, 'a'));
            const QByteArray failure = Settings::syncFailure(app).toUtf8();
            return failure + "\n" + (test::bytesOf(path) == held ? "kept" : "changed to " + QByteArray::number(test::bytesOf(path).size()) + " bytes");
        });
        QVERIFY2(run.exitedNormally(), run.how().constData());
        if (run.answer == "no mount")
            QSKIP("this user cannot mount a file system of its own");
        QCOMPARE(QString::fromUtf8(run.answer), QString::fromLocal8Bit(std::strerror(error)) + "\nkept");
        // The child's own file where it wrote one here.
        if (partly)
            test::writeBytes(path, before);
        QCOMPARE(test::bytesOf(path), before);
        Settings::reset();
    }

    // A write killed before its rename leaves its temporary file beside the
    // settings file: the next read removes it, and nothing beside it that
    // may be the user's (a name of one case, digits, another length or
    // file, a link) or another running write's (touched just now).
    void aKilledWriteLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<QStringList>("removed"); // beside TWLEFT.ini
        QTest::addColumn<QStringList>("kept");    // "link:" a link, "new:" touched just now
        QTest::newRow("the file's")
            << QStringList{"TWLEFT.ini.qHxBoN"}
            << QStringList{"TWLEFT.ini.backup", "TWLEFT.ini.BACKUP", "TWLEFT.ini.Bak123", "TWLEFT.ini.qHxBoNz",
                           "TWOTHER.ini.qHxBoN", "link:TWLEFT.ini.aBcDeF", "new:TWLEFT.ini.ZyXwVu"};
        QTest::newRow("its kept copy's") << QStringList{"TWLEFT.ini.bak.KtwRsa"} << QStringList{"TWLEFT.ini.bak.keepit"};
    }
    void aKilledWriteLeavesNoTemporaryFile()
    {
        QFETCH(QStringList, removed);
        QFETCH(QStringList, kept);
        const QString app = "TWLEFT";
        const QString folder = QFileInfo(Settings::filePath(app)).absolutePath() + "/";
        Settings::reset();
        env.writeFile("config/Tarnwick/TWLEFT.ini", "[Settings]\nMainWidth=12000\n");
        const QString target = env.writeFile("config/Tarnwick/target", "[Settings]\nMainWidth=1\n");
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        const struct timespec old[2] = {{hourAgo.toSecsSinceEpoch(), 0}, {hourAgo.toSecsSinceEpoch(), 0}};
        QStringList paths;
        for (const QString& entry : removed + kept) {
            const QString path = folder + entry.section(':', -1);
            paths << path;
            if (entry.startsWith("link:"))
                QVERIFY(QFile::link(target, path));
            else
                test::writeBytes(path, "[Settings]\nMainWi");
            if (!entry.startsWith("new:"))
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, AT_SYMLINK_NOFOLLOW), 0);
        }

        QCOMPARE(Settings::get(app, "Settings", "MainWidth"), QString("12000"));
        QStringList wrong;
        for (qsizetype i = 0; i < paths.size(); ++i)
            if ((QFileInfo(paths[i]).isSymLink() || QFileInfo::exists(paths[i])) != (i >= removed.size()))
                wrong << paths[i].section('/', -1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
        QVERIFY(QFileInfo::exists(target));
        for (const QString& path : std::as_const(paths))
            QFile::remove(path);
        QFile::remove(target);
        Settings::reset();
    }

    void boolTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("junk") << "maybe" << false << false;
    }
    void boolTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        QCOMPARE(Settings::toBool(text, fallback), expected);
    }

    void userDataFileIsSeededOnceFromProgramFolder()
    {
        const QString programFolder = env.root() + "prog/";
        env.writeFile("prog/filetypes.dat", "shipped");
        AppPaths::setAppPath(programFolder);
        const QString userCopy = AppPaths::userDataFile("filetypes.dat");
        QCOMPARE(userCopy, env.root() + "data/Tarnwick/filetypes.dat");
        QFile f(userCopy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.readAll(), QByteArray("shipped"));
        f.seek(0);
        f.write("edited!");
        f.close();
        // A later request keeps the user's own copy.
        AppPaths::userDataFile("filetypes.dat");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("edited!"));
        AppPaths::setAppPath(TW_PROGRAM_DIR);
        QVERIFY(AppPaths::appPath().endsWith('/'));
        QCOMPARE(AppPaths::componentPath(), AppPaths::appPath() + "TWDLL/");
    }

    void busyIsAbsoluteNotNested()
    {
        Busy::set();
        Busy::set();
        QVERIFY(Busy::isBusy());
        Busy::clear();
        QVERIFY(!Busy::isBusy());
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            BusyScope scope;
            QVERIFY(Busy::isBusy());
            throw 1;
        } catch (int) {
        }
        QVERIFY(!Busy::isBusy());
    }

    void seamRecordsAndAnswersMessages()
    {
        DialogSeam::clearEvents();
        DialogSeam::answerMessage(MsgNo);
        QCOMPARE(DialogSeam::message("Save changes?", MsgButtons::YesNoCancel), int(MsgNo));
        // With no answer given, what Enter would answer: the first button,
        // or No where Yes throws text away.
        QCOMPARE(DialogSeam::message("Done", MsgButtons::Ok, MsgIcon::None, "Error"), int(MsgOk));
        QCOMPARE(DialogSeam::message("Lose them?", MsgButtons::YesNo, MsgIcon::Question, QString(), nullptr,
                                     MsgDefault::No),
                 int(MsgNo));
        const auto events = DialogSeam::events();
        QCOMPARE(events.size(), 3);
        QCOMPARE(events[0].title, QString("Tarnwick 2002"));
        QCOMPARE(events[0].text, QString("Save changes?"));
        QCOMPARE(events[0].byEnter, int(MsgYes));
        QCOMPARE(events[1].title, QString("Error"));
        QCOMPARE(events[2].byEnter, int(MsgNo));
    }

    void seamAnswersInputsAndDialogs()
    {
        DialogSeam::answerInput(QString("42"));
        QCOMPARE(DialogSeam::input("Line?").value_or(""), QString("42"));
        QVERIFY(!DialogSeam::input("Line?").has_value());

        QDialog dialog;
        dialog.setObjectName("frmGoto");
        auto* edit = new QLineEdit(&dialog);
        edit->setObjectName("txtLine");
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("txtLine")->setText("7");
            return int(QDialog::Accepted);
        });
        QCOMPARE(DialogSeam::exec(&dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QString("7"));
        QCOMPARE(DialogSeam::exec(&dialog), int(QDialog::Rejected));
        QCOMPARE(DialogSeam::events().last().text, QString("frmGoto"));
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    // A message box as the user meets it: the button with the focus is the
    // first of its set (the save question's Yes), or No in a question whose
    // Yes throws text away, and Enter presses it; Escape presses Cancel, or
    // OK where it stands alone, and nothing in a box without either. The
    // same in a light and a dark palette, on a plain desktop and on GNOME's,
    // which shows Cancel first.
    void messageBoxKeys_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgDefault>("asked");
        QTest::addColumn<test::Desktop>("desktop");
        QTest::addColumn<int>("byEnter");
        QTest::addColumn<int>("byEscape"); // 0: the box stays open
        const struct {
            const char* row;
            MsgButtons buttons;
            MsgDefault asked;
            int byEnter;
            int byEscape;
        } sets[] = {
            {"save question", MsgButtons::YesNoCancel, MsgDefault::First, MsgYes, MsgCancel},
            {"Yes and No", MsgButtons::YesNo, MsgDefault::First, MsgYes, 0},
            {"Yes that throws away, and No", MsgButtons::YesNo, MsgDefault::No, MsgNo, 0},
            {"Yes that throws away, No and Cancel", MsgButtons::YesNoCancel, MsgDefault::No, MsgNo, MsgCancel},
            {"OK", MsgButtons::Ok, MsgDefault::First, MsgOk, MsgOk},
            {"OK and Cancel", MsgButtons::OkCancel, MsgDefault::First, MsgOk, MsgCancel},
            {"Retry and Cancel", MsgButtons::RetryCancel, MsgDefault::First, MsgRetry, MsgCancel},
            {"Abort, Retry, Ignore", MsgButtons::AbortRetryIgnore, MsgDefault::First, MsgAbort, 0},
        };
        for (test::Desktop desktop : test::everyDesktop())
            for (const auto& set : sets)
                QTest::newRow(qPrintable(QString::fromLatin1(set.row) + ", " + test::desktopName(desktop)))
                    << set.buttons << set.asked << desktop << set.byEnter << set.byEscape;
    }
    void messageBoxKeys()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgDefault, asked);
        QFETCH(test::Desktop, desktop);
        QFETCH(int, byEnter);
        QFETCH(int, byEscape);
        const test::DesktopLook look(desktop);
        DialogSeam::stopScript();
        const auto script = qScopeGuard([] { DialogSeam::startScript(); });

        // Shows the box, types the key where the focus is; answers what the
        // box answered, or 0 when the key left it open, and the focused
        // button's text.
        const auto answerTo = [&](Qt::Key key, QString* focused) {
            bool leftOpen = false;
            QTimer::singleShot(0, this, [&] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box && QTest::qWaitForWindowActive(box));
                auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
                *focused = button ? button->text().remove('&') : QString("<no button>");
                QTest::keyClick(QApplication::focusWidget(), key);
                if (box->isVisible()) {
                    leftOpen = true;
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
            });
            const int answer = DialogSeam::message("Do you want to save changes to page.htm", buttons,
                                                   MsgIcon::Warning, "Tarnwick 2002", nullptr, asked);
            return leftOpen ? 0 : answer;
        };
        QString focused;
        QCOMPARE(answerTo(Qt::Key_Return, &focused), byEnter);
        const QMap<int, QString> names {
            {MsgOk, "OK"}, {MsgYes, "Yes"}, {MsgNo, "No"}, {MsgRetry, "Retry"}, {MsgAbort, "Abort"}};
        QCOMPARE(focused, names.value(byEnter));
        QCOMPARE(answerTo(Qt::Key_Escape, &focused), byEscape);
    }

    // Ctrl+C copies a message box whole: title, text and buttons.
    void messageBoxCopiesWithCtrlC()
    {
        DialogSeam::stopScript();
        const auto script = qScopeGuard([] { DialogSeam::startScript(); });
        QApplication::clipboard()->clear();
        QTimer::singleShot(0, this, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box && QTest::qWaitForWindowActive(box));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(DialogSeam::message("Quit Frame Builder ?\r\nAll changes go.", MsgButtons::OkCancel,
                                     MsgIcon::Question, "Are you sure ?"),
                 int(MsgCancel));
        const QString rule = "---------------------------\n";
        QCOMPARE(QApplication::clipboard()->text(), rule + "Are you sure ?\n" + rule
                     + "Quit Frame Builder ?\r\nAll changes go.\n" + rule + "OK   Cancel\n" + rule);
    }

    // A box shows its text as written: a searched tag, markup and a page's
    // link or picture are letters, never drawn, followed or loaded.
    void boxesShowTheirTextAsWritten_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("searched tag") << false << "Cannot find \"<td>\"";
        QTest::newRow("markup and ampersand") << false << "<i>nothing</i> & <br>";
        QTest::newRow("link and picture") << false
            << "See <a href=\"http://example.com/\">this link</a> <img src=\"/usr/share/logo.gif\">";
        QTest::newRow("prompt") << true << "Name <b>too</b> short";
    }
    void boxesShowTheirTextAsWritten()
    {
        QFETCH(bool, input);
        QFETCH(QString, text);
        std::unique_ptr<QDialog> box;
        if (input)
            box = makeInputBox(text, "Tarnwick 2002", QString(), nullptr);
        else
            box = makeMessageBox(text, MsgButtons::Ok, MsgIcon::Information, "Tarnwick 2002", nullptr);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QLabel* label = nullptr;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text() == text)
                label = l;
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The text the label lays out, read back through a selection of it all.
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
        QTest::keySequence(label, QKeySequence::SelectAll);
        QCOMPARE(label->selectedText(), text);
    }

    // A scripted dialog is met as a user meets it: shown, active, its first
    // focus set, typed keys landing there. Closing it by its own button
    // answers what it closed with; one left open ends with the script's answer.
    void seamShowsScriptedDialogsBeforeActing()
    {
        QDialog dialog;
        auto* first = new QLineEdit(&dialog);
        first->setObjectName("txtFirst");
        auto* ok = new QPushButton("OK", &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(first);
        layout->addWidget(ok);

        bool shown = false;
        QString focused;
        DialogSeam::answerDialog([&](QDialog* d) {
            shown = d->isVisible() && QApplication::activeWindow() == d;
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClicks(QApplication::focusWidget(), "abc");
            ok->click();
            return int(QDialog::Rejected);
        });
        QCOMPARE(DialogSeam::exec(&dialog), int(QDialog::Accepted));
        QVERIFY(shown);
        QCOMPARE(focused, QString("txtFirst"));
        QCOMPARE(first->text(), QString("abc"));
        QVERIFY(!dialog.isVisible());

        DialogSeam::answerDialog([](QDialog*) { return 5; });
        QCOMPARE(DialogSeam::exec(&dialog), 5);
        QVERIFY(!dialog.isVisible());

        // Off, the script gets the dialog unshown and its answer stands.
        DialogSeam::setShowScripted(false);
        DialogSeam::answerDialog([&](QDialog* d) {
            shown = d->isVisible();
            ok->click();
            return int(QDialog::Rejected);
        });
        QCOMPARE(DialogSeam::exec(&dialog), int(QDialog::Rejected));
        QVERIFY(!shown);
        DialogSeam::setShowScripted(true);
    }

    // Each choice is told once: a click on a new row, a click on the row
    // already chosen, the arrow keys; the focus entering the list chooses
    // nothing.
    void choiceListTellsEachChoiceOnce()
    {
        QDialog window;
        auto* other = new QLineEdit(&window);
        auto* list = new ChoiceList(&window);
        list->addItems({"a", "b", "c"});
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(list, &ChoiceList::rowChosen);
        const auto click = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        const auto rows = [&chosen] {
            QList<int> told;
            for (const QList<QVariant>& args : chosen)
                told << args.at(0).toInt();
            chosen.clear();
            return told;
        };

        list->setFocus();
        QCOMPARE(rows(), QList<int>());
        click(1);
        QCOMPARE(rows(), QList<int>{1});
        click(1);
        QCOMPARE(rows(), QList<int>{1});
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(rows(), QList<int>{2});
        click(0);
        QCOMPARE(rows(), QList<int>{0});
    }
};

TW_TEST_MAIN(TestPlatform)
#include "test_platform.moc"
