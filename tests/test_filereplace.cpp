// Replacing a file's contents: owner, group, mode and hard links kept, the
// in-place road where a rename cannot keep them, a full disk, and a save
// killed part-way leaving the old or the new text whole.
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/FileReplace.h"
#include "platform/FileSizeSignal.h"
#include "platform/SaveCopies.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TakenDescriptors.h"
#include "tests/support/TestEnv.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <QProcess>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <optional>
#include <thread>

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

// Whether a thread is asleep, by its stat file opened beforehand ("tid
// (name) S ..."): no descriptor may be left to open it when asked.
bool asleep(int statFile)
{
    char text[512];
    const ssize_t size = ::pread(statFile, text, sizeof text, 0);
    const QByteArray line(text, size > 0 ? size : 0);
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) == "S";
}

QByteArray attributeOf(const QString& path, const char* name)
{
    char value[512];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray("<none>") : QByteArray(value, size);
}

bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// An access list in the form the kernel keeps it: the owner rw, user 1234
// rw, the group r, mask rw, others r.
QByteArray accessList()
{
    QByteArray bytes;
    const auto add32 = [&bytes](quint32 v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto entry = [&bytes, &add32](quint16 tag, quint16 perm, quint32 id) {
        bytes.append(reinterpret_cast<const char*>(&tag), 2);
        bytes.append(reinterpret_cast<const char*>(&perm), 2);
        add32(id);
    };
    add32(2); // version
    entry(0x01, 6, quint32(-1));
    entry(0x02, 6, 1234);
    entry(0x04, 4, quint32(-1));
    entry(0x10, 6, quint32(-1));
    entry(0x20, 4, quint32(-1));
    return bytes;
}

// A small file system of its own, mounted until unmount() or the end of
// scope: a tmpfs of 64 KiB, or an ext2 image of 1 MiB on a loop device.
class SmallDisk {
public:
    ~SmallDisk() { unmount(); }
    // Empty when mounted, else why not.
    QString mount(const QString& kind, const QString& at, const QString& scratch)
    {
        const QByteArray at8 = QFile::encodeName(at);
        if (kind == "tmpfs") {
            if (::mount("tmpfs", at8.constData(), "tmpfs", 0, "size=64k") != 0)
                return "no tmpfs can be mounted here: " + QString::fromLocal8Bit(std::strerror(errno));
        } else {
            const QString image = scratch + "disk.img";
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(1024 * 1024))
                return "no disk image can be made";
            file.close();
            QProcess make;
            make.start("mkfs.ext2", {"-q", "-F", image});
            if (!make.waitForFinished(20000) || make.exitCode() != 0)
                return "mkfs.ext2 cannot make a file system here";
            if (QProcess::execute("mount", {"-o", "loop", image, at}) != 0)
                return "no loop device can be mounted here";
        }
        m_at = at;
        return {};
    }
    void unmount()
    {
        if (!m_at.isEmpty())
            ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
        m_at.clear();
    }

private:
    QString m_at;
};

// Takes every block left on the file system.
void fillUp(const QString& path)
{
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) > 0) {
    }
    filler.write(block.first(1));
}

// What replaceUnderLimit() saw: whether the child lived to answer, and its
// answer.
struct LimitedReplace {
    test::ChildRun run;
    FileReplaceResult result;
};

// Runs replaceFileContents in a child process that catches SIGXFSZ as the
// program does from its start, with the file size limit lowered to `limit`
// bytes as write number `lowerAt` begins.
LimitedReplace replaceUnderLimit(const QString& path, const QByteArray& text, qint64 limit, int lowerAt)
{
    LimitedReplace seen;
    seen.run = test::runInChild([&] {
        catchFileSizeSignal();
        int calls = 0;
        const FileReplaceResult r = replaceFileContents(path, {text}, [&](QFileDevice& file, QByteArrayView bytes) {
            if (++calls == lowerAt && !test::lowerFileSizeLimit(limit))
                ::_exit(3);
            return writeAllBytes(file, bytes);
        });
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        const FileStamp stamp = r.stamp.value_or(FileStamp{});
        stream << r.error << r.keptCopy << bool(r.stamp) << stamp.device << stamp.inode << stamp.size
               << stamp.modifiedNs << stamp.changedNs;
        return out;
    });
    QDataStream stream(seen.run.answer);
    bool hasStamp = false;
    FileStamp stamp;
    stream >> seen.result.error >> seen.result.keptCopy >> hasStamp >> stamp.device >> stamp.inode >> stamp.size >>
        stamp.modifiedNs >> stamp.changedNs;
    if (hasStamp)
        seen.result.stamp = stamp;
    return seen;
}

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

    // The access list and the user's attributes stay, whichever road the
    // save takes.
    void keepsAccessListAndAttributes_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<bool>("folderDefault");
        QTest::newRow("user attribute") << false << false << false;
        QTest::newRow("attribute and access list") << true << false << false;
        QTest::newRow("both, second hard link") << true << true << false;
        QTest::newRow("no list, the folder's default list set later") << false << false << true;
    }

    void keepsAccessListAndAttributes()
    {
        QFETCH(bool, withList);
        QFETCH(bool, hardLink);
        QFETCH(bool, folderDefault);
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        if (!setAttribute(path, "user.note", "checked by Ann"))
            QSKIP("this file system takes no user attributes");
        if (withList && !setAttribute(path, "system.posix_acl_access", accessList()))
            QSKIP("this file system takes no access lists");
        // A new file there would be given the list: the saved one is not.
        if (folderDefault && !setAttribute(folder, "system.posix_acl_default", accessList()))
            QSKIP("this file system takes no access lists");
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);
        const struct stat old = statOf(path);
        const QByteArray list = attributeOf(path, "system.posix_acl_access");

        const FileReplaceResult result = replaceFileContents(path, {newText});

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(test::bytesOf(path), newText);
        QCOMPARE(attributeOf(path, "user.note"), QByteArray("checked by Ann"));
        QCOMPARE(attributeOf(path, "system.posix_acl_access"), list);
        QCOMPARE(statOf(path).st_mode, old.st_mode);
        QCOMPARE(entries(folder), hardLink ? QStringList({"b.htm", "page.htm"}) : QStringList{"page.htm"});
    }

    // A file with an attribute this user can read but not set: written in
    // place, so the attribute stays.
    void attributeThatCannotBeSetWritesInPlace()
    {
        if (!isRoot())
            QSKIP("setting a security attribute needs root");
        QTemporaryDir shared(QDir::tempPath() + "/twshared-XXXXXX");
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
        const QString path = shared.path() + "/page.htm";
        test::writeBytes(path, oldText);
        if (!setAttribute(path, "security.twcheck", "1") || !setAttribute(path, "user.note", "kept"))
            QSKIP("this file system takes no such attributes");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 1234, 1234), 0);
        const struct stat old = statOf(path);

        FileReplaceResult result;
        {
            AsUser user(1234);
            QVERIFY(user.ok);
            result = replaceFileContents(path, {newText});
        }

        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(test::bytesOf(path), newText);
        QCOMPARE(statOf(path).st_ino, old.st_ino);
        QCOMPARE(attributeOf(path, "security.twcheck"), QByteArray("1"));
        QCOMPARE(attributeOf(path, "user.note"), QByteArray("kept"));
        QCOMPARE(entries(shared.path()), QStringList{"page.htm"});
    }

    // A pipe, socket or device is refused and stays what it was; nothing
    // ever opens it (a pipe would wait for a reader).
    void specialFileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("socket") << "socket";
        QTest::newRow("device") << "device";
    }

    void specialFileIsNeverReplaced()
    {
        QFETCH(QString, kind);
        const QString path = folder + "page.htm";
        const QByteArray path8 = QFile::encodeName(path);
        if (kind == "pipe")
            QCOMPARE(::mkfifo(path8.constData(), 0644), 0);
        else if (kind == "socket")
            QVERIFY(test::makeSocketEntry(path));
        else if (!isRoot() || ::mknod(path8.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
            QSKIP("making a device needs root");
        const struct stat old = statOf(path);

        const FileReplaceResult result = replaceFileContents(path, {newText});

        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains("in the way; a save never replaces it"), qPrintable(result.error));
        const struct stat now = statOf(path);
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(now.st_mode, old.st_mode);
        QCOMPARE(entries(folder), QStringList{"page.htm"});
    }

    // Copies that earlier saves left are ours by name, plain files of this
    // user and held by no running save: the next save removes just those
    // that are spare (cut off before they were whole, or holding what the
    // file now holds); a whole one with another text stays.
    void nextSaveRemovesLeftCopies()
    {
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        QVERIFY(QDir().mkpath(cacheFolder()));
        const QString ours = folder + ".page.htm.tw-save-Ab12Cd";
        const QString oursInCache = saveCopyTemplate(path, cacheFolder() + "/", false).replace("XXXXXX", "Zz9y8X");
        const QString otherFolders = saveCopyTemplate(folder + "x/page.htm", cacheFolder() + "/", false)
                                         .replace("XXXXXX", "Zz9y8X");
        const QStringList kept = {".page.htm.Ab12Cd", ".page.htm.tw-save-Ab12", ".page.htm.tw-save-Ab12Cd~",
                                  ".other.htm.tw-save-Ab12Cd", "page.htm.tw-save-Ab12Cd"};
        for (const QString& name : kept + QStringList{".page.htm.tw-save-Lock12"})
            test::writeBytes(folder + name, "x");
        test::writeBytes(ours, "left");
        test::writeBytes(oursInCache, "left");
        test::writeBytes(otherFolders, "theirs");
        const QString wholeOther = folder + ".page.htm.tw-save-Whole1";
        const QString wholeSame = folder + ".page.htm.tw-save-Whole2";
        test::writeBytes(wholeOther, "<p>the text a cut-off save wrote</p>");
        test::writeBytes(wholeSame, newText);
        for (const QString& whole : {wholeOther, wholeSame})
            QVERIFY(QFile::setPermissions(whole, QFile::ReadOwner));
        QVERIFY(QFile::link(path, folder + ".page.htm.tw-save-Link12"));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + ".page.htm.tw-save-Pipe12").constData(), 0600), 0);
        // A save running elsewhere holds its copy.
        const int held = ::open(QFile::encodeName(folder + ".page.htm.tw-save-Lock12").constData(), O_RDONLY);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        if (isRoot()) {
            test::writeBytes(folder + ".page.htm.tw-save-User12", "x");
            QCOMPARE(::chown(QFile::encodeName(folder + ".page.htm.tw-save-User12").constData(), 1234, 1234), 0);
        }

        const FileReplaceResult result = replaceFileContents(path, {newText});
        ::close(held);

        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(!QFileInfo::exists(ours));
        QVERIFY(!QFileInfo::exists(oursInCache));
        QCOMPARE(test::bytesOf(otherFolders), QByteArray("theirs"));
        QStringList expected = kept + QStringList{".page.htm.tw-save-Link12", ".page.htm.tw-save-Lock12",
                                                  ".page.htm.tw-save-Pipe12", ".page.htm.tw-save-Whole1",
                                                  "page.htm"};
        if (isRoot())
            expected << ".page.htm.tw-save-User12";
        QStringList left = entries(folder);
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    // In place, the text past the old end goes first (after the copy): a
    // failure there leaves the file as it was and the copy spare; a failure
    // once the old text is being written over keeps the copy.
    void failedInPlaceWriteKeepsTheCopy_data()
    {
        QTest::addColumn<int>("failingWrite");
        QTest::newRow("past the old end") << 2;
        QTest::newRow("over the old text") << 3;
    }

    void failedInPlaceWriteKeepsTheCopy()
    {
        QFETCH(int, failingWrite);
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);
        const struct stat old = statOf(path);
        int calls = 0;
        const auto failOne = [&calls, failingWrite](QFileDevice& file, QByteArrayView bytes) {
            if (++calls == failingWrite) {
                file.write(bytes.data(), bytes.size() / 3);
                return QStringLiteral("No space left on device");
            }
            return writeAllBytes(file, bytes);
        };

        const FileReplaceResult result = replaceFileContents(path, {newText}, failOne);

        QCOMPARE(result.error, QString("No space left on device"));
        if (failingWrite == 2) {
            QCOMPARE(test::bytesOf(path), oldText);
            QCOMPARE(statOf(path).st_mtim.tv_nsec, old.st_mtim.tv_nsec);
            QCOMPARE(statOf(path).st_mtim.tv_sec, old.st_mtim.tv_sec);
            QCOMPARE(result.stamp, fileStamp(path));
            QVERIFY(result.keptCopy.isEmpty());
            QCOMPARE(entries(folder), QStringList({"b.htm", "page.htm"}));
            return;
        }
        QVERIFY(result.keptCopy.startsWith(folder + ".page.htm.tw-save-"));
        QCOMPARE(test::bytesOf(result.keptCopy), newText);
        QCOMPARE(QFileInfo(result.keptCopy).permissions() & 0x0077, QFile::Permissions());
        QVERIFY(!result.stamp);
    }

    // A kill at any point leaves the old or the new text whole, in the file
    // or in the copy beside it; the next save leaves no copy behind.
    void killedSaveLeavesOneTextWhole_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<int>("killAtWrite");
        QTest::newRow("renamed: killed writing the new file") << false << 1;
        QTest::newRow("in place: killed writing the copy") << true << 1;
        QTest::newRow("in place: killed writing past the old end") << true << 2;
        QTest::newRow("in place: killed writing over the old text") << true << 3;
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
        QVERIFY(file == oldText || file == newText || killAtWrite >= 2);
        QString wholeCopy;
        if (file != oldText && file != newText) {
            for (const QString& name : entries(folder))
                if (test::bytesOf(folder + name) == newText)
                    wholeCopy = folder + name;
            QVERIFY(!wholeCopy.isEmpty());
        }

        // The next save of another text leaves a whole copy that differs from
        // it (it may be the only whole text), and nothing else.
        QStringList files = hardLink ? QStringList({"b.htm", "page.htm"}) : QStringList{"page.htm"};
        if (!wholeCopy.isEmpty())
            files.prepend(QFileInfo(wholeCopy).fileName());
        QVERIFY(replaceFileContents(path, {oldText}).ok());
        QCOMPARE(entries(folder), files);
        QCOMPARE(entries(cacheFolder()), QStringList());
        // Once the file holds what the copy holds, the copy is spare.
        QVERIFY(replaceFileContents(path, {newText}).ok());
        QCOMPARE(entries(folder), hardLink ? QStringList({"b.htm", "page.htm"}) : QStringList{"page.htm"});
    }

    // A disk that cannot hold the new text refuses it, the file whole as it
    // was: a small tmpfs (which reserves room), a small ext2 image (which
    // reserves none: the text past the old end is written first), each full
    // to the last block; and, with no mount at all, a file size limit in a
    // process that catches SIGXFSZ as the program does (lowered once the
    // in-place road's temporary copy is written).
    void fullDiskKeepsTheOldText_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("renamed, tmpfs") << "tmpfs" << false;
        QTest::newRow("in place, tmpfs") << "tmpfs" << true;
        QTest::newRow("in place, ext2 image") << "ext2" << true;
        QTest::newRow("renamed, file size limit") << "limit" << false;
        QTest::newRow("in place, file size limit") << "limit" << true;
    }

    void fullDiskKeepsTheOldText()
    {
        QFETCH(QString, disk);
        QFETCH(bool, hardLink);
        QString at = folder + "disk";
        QVERIFY(QDir().mkpath(at));
        SmallDisk mounted;
        if (disk == "limit")
            at = folder;
        else if (const QString why = mounted.mount(disk, at, env.root()); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString path = at + "/page.htm";
        const QByteArray before = oldText.repeated(4).left(20000);
        test::writeBytes(path, before);
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(at + "/b.htm").constData()), 0);
        if (disk != "limit")
            fillUp(at + "/filler");
        const QStringList entriesBefore = entries(at);
        const struct stat old = statOf(path);
        const QByteArray big = newText.repeated(8); // larger than the room left

        FileReplaceResult result;
        if (disk == "limit") {
            // In place, once the copy is written.
            const LimitedReplace limited = replaceUnderLimit(path, big, before.size() + 1000, hardLink ? 2 : 1);
            QVERIFY2(limited.run.exitedNormally(), limited.run.how().constData());
            result = limited.result;
        } else {
            result = replaceFileContents(path, {big});
        }
        const QByteArray after = test::bytesOf(path);
        const struct stat now = statOf(path);
        const QStringList left = entries(at);
        mounted.unmount();

        QVERIFY(!result.ok());
        QCOMPARE(result.error, QString::fromLocal8Bit(std::strerror(disk == "limit" ? EFBIG : ENOSPC)));
        QCOMPARE(after, before);
        QVERIFY(result.keptCopy.isEmpty());
        QCOMPARE(left, entriesBefore);
        QCOMPARE(entries(cacheFolder()), QStringList());
        if (hardLink) {
            // Put back as it was, but for the change time.
            QCOMPARE(now.st_ino, old.st_ino);
            QCOMPARE(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
            QCOMPARE(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
            QCOMPARE(result.stamp, std::optional<FileStamp>(fileStamp(now)));
        }
    }

    // With no descriptor left to open, a save fails and says why, by its
    // text and by its number (which has it tried again, should some come
    // back), and the file and its folder are as they were.
    void noDescriptorLeftKeepsTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("new file") << "new";
        QTest::newRow("renamed over") << "renamed";
        QTest::newRow("in place, second hard link") << "linked";
    }

    void noDescriptorLeftKeepsTheFile()
    {
        QFETCH(QString, kind);
        const QString path = folder + "page.htm";
        if (kind != "new")
            test::writeBytes(path, oldText);
        if (kind == "linked")
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);
        const QStringList before = entries(folder);
        test::TakenDescriptors taken(256);
        const FileReplaceResult result = replaceFileContents(path, {newText});
        taken.release();

        QCOMPARE(taken.error(), EMFILE);
        QVERIFY(!result.ok());
        QCOMPARE(result.errorNumber, EMFILE);
        QVERIFY2(result.error.contains(QString::fromLocal8Bit(std::strerror(EMFILE))), qPrintable(result.error));
        QVERIFY(result.keptCopy.isEmpty());
        QCOMPARE(entries(folder), before);
        if (kind != "new")
            QCOMPARE(test::bytesOf(path), oldText);
        QCOMPARE(entries(cacheFolder()), QStringList());
    }

    // Descriptors given back while a save waits to try again (as the
    // engine's requests in flight end): the next try succeeds.
    void saveFindsDescriptorsGivenBack()
    {
        const QString path = folder + "page.htm";
        test::writeBytes(path, oldText);
        // Made by the first try, on its way to a temporary copy; the saving
        // thread asleep after that is waiting to try again.
        const QByteArray cache = QFile::encodeName(cacheFolder());
        const int saverState = ::open(QByteArray("/proc/self/task/" + QByteArray::number(::gettid()) + "/stat").constData(),
                                      O_RDONLY | O_CLOEXEC);
        QVERIFY(saverState >= 0);
        std::atomic<bool> saved = false;
        std::atomic<bool> allTaken = false;
        std::optional<test::TakenDescriptors> taken;
        // Started first: a thread starting finds its way through the
        // sanitizers' checks, which need descriptors of their own.
        std::thread giver([&] {
            while (!allTaken)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (!saved && !(::access(cache.constData(), F_OK) == 0 && asleep(saverState)))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            taken->release();
        });
        taken.emplace(256);
        allTaken = true;
        const FileReplaceResult result = replaceFileContents(path, {newText});
        saved = true;
        giver.join();
        ::close(saverState);

        QCOMPARE(taken->error(), EMFILE);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(test::bytesOf(path), newText);
    }

    // A per-user data file seeded past the file size limit (in a process
    // that catches SIGXFSZ as the program does): refused as on a full disk,
    // with the reason, and no part of it left to be read later.
    void seedingPastFileSizeLimitSaysWhy()
    {
        const QString target = AppPaths::userDataPath() + "filetypes.dat";
        QFile::remove(target);
        QVERIFY(QFileInfo(AppPaths::appPath() + "filetypes.dat").size() > 100);

        const test::ChildRun run = test::runInChild([&] {
            catchFileSizeSignal();
            DialogSeam::clearEvents();
            if (!test::lowerFileSizeLimit(100) || AppPaths::userDataFile("filetypes.dat") != target)
                ::_exit(3);
            QStringList said;
            for (const SeamEvent& event : DialogSeam::events())
                said << event.text;
            return said.join("\n--\n").toUtf8();
        });

        QVERIFY2(run.exitedNormally(), run.how().constData());
        QCOMPARE(QString::fromUtf8(run.answer),
                 "The file '" + target + "' could not be saved!\r\n\r\n" + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(!QFileInfo::exists(target));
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

        // Rewritten in place with as many bytes, the time set back: only the
        // change time tells (waiting for the clock to move on if need be).
        const std::optional<FileStamp> renamed = fileStamp(path);
        for (int tries = 0; tries < 200 && fileStamp(path)->changedNs == renamed->changedNs; ++tries) {
            ::usleep(2000);
            QFile same(path);
            QVERIFY(same.open(QIODevice::ReadWrite));
            same.write("xyz");
            same.close();
            QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
        }
        QCOMPARE(fileStamp(path)->size, renamed->size);
        QCOMPARE(fileStamp(path)->modifiedNs, renamed->modifiedNs);
        QCOMPARE(fileStamp(path)->inode, renamed->inode);
        QVERIFY(fileStamp(path) != renamed);

        QVERIFY(!fileStamp(folder + "missing.htm"));
    }
};

TW_TEST_MAIN(TestFileReplace)

#include "test_filereplace.moc"
