// Replacing a file's contents: owner, group, mode and hard links kept, the
// in-place road where a rename cannot keep them, a full disk, and a save
// killed part-way leaving the old or the new text whole.
#include "platform/FileReplace.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw;

namespace {

struct stat statOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString cacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

bool isRoot() { return ::geteuid() == 0; }

// Runs as another user (effective ids only) until it goes out of scope.
struct AsUser {
    explicit AsUser(uid_t id) : ok(::setegid(id) == 0 && ::seteuid(id) == 0) {}
    ~AsUser()
    {
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            qFatal("cannot become root again");
    }
    bool ok;
};

} // namespace

class TestFileReplace : public QObject {
    Q_OBJECT
    test::TestEnv env;
    QString folder; // fresh for each test, ending in "/"
    int n = 0;

    const QByteArray oldText = QByteArray("<p>old</p>\n").repeated(500);
    const QByteArray newText = QByteArray("<p>new text</p>\n").repeated(700);

private slots:
    void init()
    {
        folder = env.root() + "f" + QString::number(++n) + "/";
        QVERIFY(QDir().mkpath(folder));
        QDir(cacheFolder()).removeRecursively();
    }

    void cleanup() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    void keepsOwnerGroupModeAndLinks_data()
    {
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("another user's 0664 file") << true << 0664 << false << false;
        QTest::newRow("private file") << false << 0600 << false << false;
        QTest::newRow("set-group-id file") << true << 02750 << false << false;
        QTest::newRow("second hard link") << true << 0664 << true << false;
        QTest::newRow("writable file in read-only folder") << false << 0644 << false << true;
    }

    void keepsOwnerGroupModeAndLinks()
    {
        QFETCH(bool, otherOwner);
        QFETCH(int, mode);
        QFETCH(bool, hardLink);
        QFETCH(bool, readOnlyFolder);
        if (otherOwner && !isRoot())
            QSKIP("giving a file to another user needs root");
        const QString path = folder + "page.htm";
        const QString other = folder + "other.htm";
        test::writeBytes(path, oldText);
        if (otherOwner)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 1234, 1234), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        const QStringList before = entries(folder);
        const struct stat old = statOf(path);

        const FileReplaceResult result = replaceFileContents(path, {newText.first(100), newText.sliced(100)});

        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(result.keptCopy.isEmpty());
        QCOMPARE(test::bytesOf(path), newText);
        const struct stat now = statOf(path);
        QCOMPARE(now.st_uid, old.st_uid);
        QCOMPARE(now.st_gid, old.st_gid);
        QCOMPARE(now.st_mode, old.st_mode);
        QCOMPARE(now.st_nlink, old.st_nlink);
        QCOMPARE(result.stamp, fileStamp(path));
        if (hardLink || readOnlyFolder)
            QCOMPARE(now.st_ino, old.st_ino); // written in place
        if (hardLink)
            QCOMPARE(test::bytesOf(other), newText);
        // No temporary file or copy is left anywhere.
        QCOMPARE(entries(folder), before);
        QCOMPARE(entries(cacheFolder()), QStringList());
    }

    // Without root: an owner that cannot be given back, a folder that really
    // refuses new files. Both are written in place.
    void asAnotherUserWritesInPlace_data()
    {
        QTest::addColumn<bool>("foreignFile");
        QTest::addColumn<bool>("lockedFolder");
        QTest::newRow("another user's writable file") << true << false;
        QTest::newRow("own file, folder refuses new files") << false << true;
    }

    void asAnotherUserWritesInPlace()
    {
        QFETCH(bool, foreignFile);
        QFETCH(bool, lockedFolder);
        if (!isRoot())
            QSKIP("switching users needs root");
        // A place the other user can reach (the test root is private).
        QTemporaryDir shared(QDir::tempPath() + "/twshared-XXXXXX");
        QVERIFY(QFile::setPermissions(shared.path(), QFile::Permissions(0x7777)));
        const QString dir = shared.path() + "/site/";
        const QString cache = shared.path() + "/cache";
        QVERIFY(QDir().mkpath(dir) && QDir().mkpath(cache));
        QCOMPARE(::chmod(QFile::encodeName(cache).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), lockedFolder ? 0755 : 0777), 0);
        const QString path = dir + "page.htm";
        test::writeBytes(path, oldText);
        const uid_t owner = foreignFile ? 1235 : 1234;
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const struct stat old = statOf(path);

        FileReplaceResult result;
        {
            AsUser user(1234);
            QVERIFY(user.ok);
            result = replaceFileContents(path, {newText});
        }
        qputenv("XDG_CACHE_HOME", savedCache);

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(test::bytesOf(path), newText);
        const struct stat now = statOf(path);
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(now.st_uid, owner);
        QCOMPARE(now.st_mode, old.st_mode);
        QCOMPARE(entries(dir), QStringList{"page.htm"});
    }

    void failedInPlaceWriteKeepsTheCopy()
    {
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);
        int calls = 0;
        const auto failSecond = [&calls](QFileDevice& file, QByteArrayView bytes) {
            if (++calls == 2) {
                file.write(bytes.data(), bytes.size() / 3);
                return QStringLiteral("No space left on device");
            }
            return writeAllBytes(file, bytes);
        };

        const FileReplaceResult result = replaceFileContents(path, {newText}, failSecond);

        QCOMPARE(result.error, QString("No space left on device"));
        QVERIFY(result.keptCopy.startsWith(folder + ".page.htm."));
        QCOMPARE(test::bytesOf(result.keptCopy), newText);
        QCOMPARE(QFileInfo(result.keptCopy).permissions() & 0x0077, QFile::Permissions());
    }

    // A kill at any point leaves the old or the new text whole, in the file
    // or in the copy beside it.
    void killedSaveLeavesOneTextWhole_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<int>("killAtWrite");
        QTest::newRow("renamed: killed writing the new file") << false << 1;
        QTest::newRow("in place: killed writing the copy") << true << 1;
        QTest::newRow("in place: killed writing the file") << true << 2;
    }

    void killedSaveLeavesOneTextWhole()
    {
        QFETCH(bool, hardLink);
        QFETCH(int, killAtWrite);
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            int calls = 0;
            replaceFileContents(path, {newText}, [&calls, killAtWrite](QFileDevice& file, QByteArrayView bytes) {
                if (++calls == killAtWrite) {
                    file.write(bytes.data(), bytes.size() / 2);
                    file.flush();
                    ::raise(SIGKILL);
                }
                return writeAllBytes(file, bytes);
            });
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const QByteArray file = test::bytesOf(path);
        QVERIFY(file == oldText || file == newText || killAtWrite == 2);
        if (file != oldText && file != newText) {
            bool copyWhole = false;
            for (const QString& name : entries(folder))
                copyWhole = copyWhole || test::bytesOf(folder + name) == newText;
            QVERIFY(copyWhole);
        }
    }

    // A real full disk: a tiny file system of its own, where one can be made.
    void fullDiskKeepsTheOldText_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("renamed") << false;
        QTest::newRow("in place") << true;
    }

    void fullDiskKeepsTheOldText()
    {
        QFETCH(bool, hardLink);
        const QString disk = folder + "disk";
        QVERIFY(QDir().mkpath(disk));
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("no small file system can be mounted here");
        const QString path = disk + "/page.htm";
        // A third of the disk, so the new text cannot fit beside it.
        const QByteArray before = oldText.repeated(4).left(20000);
        test::writeBytes(path, before);
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk + "/b.htm").constData()), 0);
        const QByteArray big = newText.repeated(8); // larger than the room left

        const FileReplaceResult result = replaceFileContents(path, {big});
        const QByteArray after = test::bytesOf(path);
        const QStringList left = entries(disk);
        ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);

        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains("space", Qt::CaseInsensitive), qPrintable(result.error));
        if (result.keptCopy.isEmpty()) {
            QCOMPARE(after, before);
        } else {
            // Copied whole to the cache folder first, then the file filled up.
            QVERIFY(result.keptCopy.startsWith(cacheFolder()));
            QCOMPARE(test::bytesOf(result.keptCopy), big);
        }
        QCOMPARE(left, hardLink ? QStringList({"b.htm", "page.htm"}) : QStringList{"page.htm"});
    }

    // Each of time, size and file alone tells a change.
    void stampTellsEveryKindOfChange()
    {
        const QString path = folder + "page.htm";
        const QByteArray path8 = QFile::encodeName(path);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 1}};
        test::writeBytes(path, "abc");
        QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
        const std::optional<FileStamp> first = fileStamp(path);
        QVERIFY(first);
        QCOMPARE(fileStamp(path), first);

        const struct timespec later[2] = {{0, UTIME_OMIT}, {1700000000, 2}};
        QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), later, 0), 0);
        QVERIFY(fileStamp(path) != first); // a nanosecond later

        test::writeBytes(path, "abcd");
        QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
        QVERIFY(fileStamp(path) != first); // longer, same time

        test::writeBytes(folder + "new.htm", "abc");
        QCOMPARE(::rename(QFile::encodeName(folder + "new.htm").constData(), path8.constData()), 0);
        QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
        QVERIFY(fileStamp(path) != first); // another file, same size and time

        QVERIFY(!fileStamp(folder + "missing.htm"));
    }
};

TW_TEST_MAIN(TestFileReplace)

#include "test_filereplace.moc"
