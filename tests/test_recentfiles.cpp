// The 30-entry recent-files list: order, the settings store, the band's
// tools and the check before a recent file is opened.
#include "tests/support/TestEnv.h"
#include "tests/support/ProgramState.h"

#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "model/ProgramFacts.h"
#include "model/FileTypeList.h"
#include "shell/RecentFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace tw;

// Each test drives the recent-files table, its change notifier and the settings store through the
// shell's free functions, and starts from the empty state that init() sets up.
class TestRecentFiles : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // The trailing slash lets file names be appended directly, as in docs() + "f1.html".
    QString docs() const { return env.root() + "docs/"; }

    // Creates docs/<name> and answers its path.
    QString makeFile(const QString& name) const { return env.writeFile("docs/" + name, "<html></html>\n"); }

    // Trailing slots with an empty path are dropped so that a short list compares equal to a plain
    // QStringList; an empty path between filled ones would stay in the list.
    static QStringList paths()
    {
        QStringList list;
        for (const RecentFile& e : recentFiles())
            list << e.filePath;
        while (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }

    // The key is one of keys::recentFileKey, recentPathKey or recentDateKey, so
    // stored(keys::recentPathKey, 3) reads the stored path of entry 3.
    static QString stored(QString (*key)(int), int n)
    {
        return Settings::get(keys::appMain, keys::secRecentFiles, key(n));
    }

    static QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

    // Fills entries 1..count with docs/f<n>.html (files not created), written
    // and read back as a stored list.
    void storeList(int count)
    {
        // Entries are numbered from 1. The 01/01/1999 date differs from today(), so a test can
        // tell an untouched entry from one that addRecentFile stamped again.
        for (int n = 1; n <= count; ++n) {
            Settings::set(keys::appMain, keys::secRecentFiles, keys::recentFileKey(n), QString("f%1.html").arg(n));
            Settings::set(keys::appMain, keys::secRecentFiles, keys::recentPathKey(n), docs() + QString("f%1.html").arg(n));
            Settings::set(keys::appMain, keys::secRecentFiles, keys::recentDateKey(n), QString("01/01/1999"));
        }
        // Reading the written values back makes the table match the store, as it would after a
        // fresh start.
        loadRecentFiles();
    }

private slots:
    void init()
    {
        Settings::flush(); // nothing pending may land in the fresh store
        // Both folders are removed before Settings::reset() so that the reset store finds no
        // earlier file and no earlier documents.
        QDir(env.root() + "config").removeRecursively();
        QDir(docs()).removeRecursively();
        Settings::reset();
        test::resetProgramState();
        // The tests read and write under keys::appMain, so the program's own entry name is set to
        // the same value and both use one settings file.
        test::setFact(&ProgramFacts::strREGENTRY, keys::appMain);
        recentFiles() = {};
        DialogSeam::clearEvents();
    }

    void storeWithoutTheSectionGivesAnEmptyList()
    {
        // The stale first entry shows that loading an empty store replaces the table instead of
        // keeping old entries, and that it still emits one change signal.
        recentFiles()[0] = {"x.html", "/x.html", "01/01/2000"};
        QSignalSpy changed(recentFilesNotifier(), &RecentFilesNotifier::recentFilesChanged);
        loadRecentFiles();
        QVERIFY(paths().isEmpty());
        QVERIFY(recentMenuTools().isEmpty());
        QCOMPARE(changed.size(), 1);
    }

    void newestFirstWrittenAtOnceAndReloaded()
    {
        // One file sits in a subfolder and the three have different extensions, which shows that
        // the list accepts any path.
        const QString a = makeFile("a.html"), b = makeFile("b.htm"), c = makeFile("sub/c.css");
        QSignalSpy changed(recentFilesNotifier(), &RecentFilesNotifier::recentFilesChanged);
        addRecentFile(a);
        addRecentFile(b);
        addRecentFile(c);
        QCOMPARE(paths(), (QStringList{c, b, a}));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(recentFiles()[0].fileName, QString("c.css"));
        QCOMPARE(recentFiles()[0].fileDate, today());

        // Already on disk, before anything else syncs the store.
        QFile ini(Settings::filePath(keys::appMain));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray onDisk = ini.readAll();
        QVERIFY(onDisk.contains("[Recent%20Files]"));
        QVERIFY(onDisk.contains("\nFILERecent1=c.css\n"));
        QVERIFY(onDisk.contains("\nFILERecent3=a.html\n"));

        // All 90 keys, the empty ones too.
        Settings::reset();
        // The count is 30 entries times three keys (file, path, date); every slot is written,
        // including the empty ones.
        QCOMPARE(Settings::keys(keys::appMain, keys::secRecentFiles).size(), 90);
        QCOMPARE(stored(keys::recentPathKey, 1), c);
        QCOMPARE(stored(keys::recentFileKey, 1), QString("c.css"));
        QCOMPARE(stored(keys::recentDateKey, 1), today());
        QCOMPARE(stored(keys::recentPathKey, 3), a);
        QVERIFY(Settings::contains(keys::appMain, keys::secRecentFiles, keys::recentFileKey(30)));
        QCOMPARE(stored(keys::recentFileKey, 30), QString());

        // The table is copied and then cleared, so the reload has to rebuild all 30 entries field
        // by field from the store alone.
        const RecentFileTable before = recentFiles();
        recentFiles() = {};
        loadRecentFiles();
        for (int i = 0; i < kRecentFileCount; ++i) {
            QCOMPARE(recentFiles()[i].fileName, before[i].fileName);
            QCOMPARE(recentFiles()[i].filePath, before[i].filePath);
            QCOMPARE(recentFiles()[i].fileDate, before[i].fileDate);
        }
    }

    void reopeningMovesTheEntryUp()
    {
        storeList(30);
        // Index 4 holds f5. Moving it to the top shifts f1 to f4 down by one and leaves f6 to f30
        // where they were.
        const QString fifth = recentFiles()[4].filePath;
        addRecentFile(fifth);

        QStringList expected;
        expected << fifth;
        for (int n : {1, 2, 3, 4})
            expected << docs() + QString("f%1.html").arg(n);
        for (int n = 6; n <= 30; ++n)
            expected << docs() + QString("f%1.html").arg(n);
        QCOMPARE(paths(), expected);
        QCOMPARE(recentFiles()[0].fileDate, today());
        QCOMPARE(recentFiles()[1].fileDate, QString("01/01/1999"));
        QCOMPARE(stored(keys::recentPathKey, 1), fifth);
        // Slot 5 now holds f4, which shows that the whole store is rewritten and not only the
        // table.
        QCOMPARE(stored(keys::recentPathKey, 5), docs() + "f4.html");
    }

    void theFirstEntryAgainChangesNothing()
    {
        storeList(3);
        QSignalSpy changed(recentFilesNotifier(), &RecentFilesNotifier::recentFilesChanged);
        // When the path is already first, there is no signal and its old date is kept.
        addRecentFile(docs() + "f1.html");
        QCOMPARE(changed.size(), 0);
        QCOMPARE(recentFiles()[0].fileDate, QString("01/01/1999"));
        QCOMPARE(paths().size(), 3);
    }

    void aNewFileDropsTheThirtieth()
    {
        // With the list full, the new file pushes f30 out and f29 ends up in slot 30.
        storeList(30);
        const QString fresh = makeFile("new.html");
        addRecentFile(fresh);
        QCOMPARE(paths().size(), 30);
        QCOMPARE(paths().first(), fresh);
        QCOMPARE(paths().last(), docs() + "f29.html");
        QVERIFY(!paths().contains(docs() + "f30.html"));
        QCOMPARE(stored(keys::recentPathKey, 30), docs() + "f29.html");
    }

    void pathsNameTheSameFileByCanonicalPath()
    {
        // On a case-sensitive file system these are two separate files, so both stay listed.
        const QString upper = makeFile("Index.html");
        const QString lower = makeFile("index.html");
        addRecentFile(upper);
        addRecentFile(lower);
        QCOMPARE(paths(), (QStringList{lower, upper}));

        // Another spelling of the same file moves it up and keeps the new spelling.
        const QString roundabout = docs() + "../docs/./Index.html";
        addRecentFile(roundabout);
        QCOMPARE(paths(), (QStringList{roundabout, lower}));

        // Through the link, linked/index.html resolves to the same file as the lower-case entry.
        QVERIFY(QFile::link(docs(), env.root() + "linked"));
        addRecentFile(env.root() + "linked/index.html");
        QCOMPARE(paths(), (QStringList{env.root() + "linked/index.html", roundabout}));

        // A file that is gone is still matched through its folder.
        QVERIFY(QFile::remove(upper));
        // The deleted file no longer resolves itself, but its folder does, so it still matches the
        // roundabout entry and replaces it.
        addRecentFile(upper);
        QCOMPARE(paths(), (QStringList{upper, env.root() + "linked/index.html"}));
    }

    void theBandShowsTheFirstTenFilledEntries()
    {
        storeList(12);
        // Only entry 3's file name is blanked and its path stays, yet the band skips it: entries
        // 1, 2 and 4 to 10 give 9 tools.
        Settings::set(keys::appMain, keys::secRecentFiles, keys::recentFileKey(3), QString());
        loadRecentFiles();

        const QList<RecentMenuTool> tools = recentMenuTools();
        QCOMPARE(tools.size(), 9);
        QCOMPARE(tools[0].name, QString("RECENT1"));
        QCOMPARE(tools[0].caption, QString("&1: f1.html"));
        // The entry number is appended to 30000 as digits, not added: entry 1 gives 300001 and
        // entry 10 gives 3000010.
        QCOMPARE(tools[0].id, 300001);
        QCOMPARE(tools[2].entry, 4);
        QCOMPARE(tools[2].name, QString("RECENT4"));
        QCOMPARE(tools[8].name, QString("RECENT10"));
        QCOMPARE(tools[8].caption, QString("&10: f10.html"));
        QCOMPARE(tools[8].id, 3000010);
    }

    void aRecentFileThatIsGoneStaysListed()
    {
        storeList(2);
        const QString kept = makeFile("f2.html");
        // A known value shows that a refused open leaves the last folder alone.
        workFolders().lastFolder = "/start/";

        // f1.html was never created, so the open is refused, but entry 1 stays both in the table
        // and in the store.
        QVERIFY(!recentFileToOpen(1));
        const auto events = DialogSeam::events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].text, QString("File no longer exists!"));
        QCOMPARE(events[0].buttons, MsgButtons::Ok);
        QCOMPARE(workFolders().lastFolder, QString("/start/"));
        QCOMPARE(paths().size(), 2);
        QCOMPARE(stored(keys::recentPathKey, 1), docs() + "f1.html");

        DialogSeam::clearEvents();
        const std::optional<RecentFile> entry = recentFileToOpen(2);
        QVERIFY(entry);
        QCOMPARE(entry->filePath, kept);
        // A successful open sets the last folder to the path returned for the file.
        QCOMPARE(workFolders().lastFolder, kept);
        QVERIFY(DialogSeam::events().isEmpty());

        // Entry 7 lies beyond the two filled entries and 0 lies below the 1-based numbering; both
        // give no entry.
        QVERIFY(!recentFileToOpen(7));  // an empty entry
        QVERIFY(!recentFileToOpen(0));
    }
};

TW_TEST_MAIN(TestRecentFiles)
#include "test_recentfiles.moc"
