// The file-type list: filetypes.dat in the per-user folder, its defaults,
// the file dialogs' filter and the side bar's pattern list.
#include "tests/support/TestEnv.h"
#include "tests/support/ProgramState.h"

#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "shell/FileTypes.h"
#include "model/FileTypeList.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSignalSpy>

using namespace tw;

namespace {

// Reads the whole file as bytes; a path that cannot be opened gives an empty array, so a missing
// file compares equal to an empty one in these checks.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The dialog filter the default list must give: every entry is followed by a bar, so the string
// also ends in "|" after "All Files". The "one line" row of filterAndPatternList shows the same
// rule for a single entry.
const QString kDefaultFilter = QStringLiteral(
    "Default (*.htm;*.html)|*.htm;*.html|"
    "Web Documents (*.htm;*.html)|*.htm;*.html|"
    "Secure HTML (*.shtml)|*.shtml|"
    "PC HTML (*.htm)|*.htm|"
    "UNIX HTML (*.html)|*.html|"
    "Mini HTML (*.h)|*.h|"
    "HTML+ (*.xbm)|*.xbm|"
    "Style Sheet (*.css)|*.css|"
    "ASP (*.asp)|*.asp|"
    "PHP (*.php)|*.php|"
    "XML (*.xml)|*.xml|"
    "XML Style Sheet (*.xsl)|*.xsl|"
    "Document Definition Table (*.dtd)|*.dtd|"
    "Text Document (*.txt)|*.txt|"
    "Template Document (*.tpl)|*.tpl|"
    "Tarnwick Document (*.tarn)|*.tarn|"
    "Backup File (*.bak)|*.bak|"
    "All Files (*.*)|*.*|");

// The side bar pattern the defaults must give: the part after the first bar of each entry, joined
// with ";". Repeats such as "*.htm" are kept, and the "All Files (*.*)" entry adds nothing.
const QString kDefaultPattern = QStringLiteral(
    "*.htm;*.html;*.htm;*.html;*.shtml;*.htm;*.html;*.h;*.xbm;*.css;*.asp;*.php;"
    "*.xml;*.xsl;*.dtd;*.txt;*.tpl;*.tarn;*.bak");

} // namespace

class TestFileTypes : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // The tests write the user copy as "data/Tarnwick/filetypes.dat" under the environment root,
    // so userDataPath() must name that folder and end in a separator for this plain concatenation
    // to work.
    QString userFile() const { return AppPaths::userDataPath() + QStringLiteral("filetypes.dat"); }

    // A program folder without a shipped list, so nothing seeds the user copy.
    void useEmptyProgramFolder()
    {
        // The folder is made before it is set as the program path, so it exists but holds no
        // filetypes.dat for start-up to copy.
        QDir().mkpath(env.root() + "emptyprogram");
        AppPaths::setAppPath(env.root() + "emptyprogram");
    }

private slots:
    // Each test starts with no per-user data folder, the built program folder, the program state
    // reset and no recorded dialog events. A user copy written by one test therefore cannot seed
    // or mask the next one.
    void init()
    {
        QDir(env.root() + "data").removeRecursively();
        AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
        test::resetProgramState();
        DialogSeam::clearEvents();
    }

    void shippedListSeedsTheUserCopy()
    {
        // The shipped list must equal the copy in the source tree and the built-in defaults, each
        // line ended by CR LF (the last one too), as Latin-1 bytes.
        const QByteArray shipped = readBytes(QStringLiteral(TW_PROGRAM_DIR "filetypes.dat"));
        QCOMPARE(shipped, readBytes(QStringLiteral(TW_SOURCE_DIR "data/filetypes.dat")));
        QCOMPARE(shipped, (defaultFileTypes().join("\r\n") + "\r\n").toLatin1());

        // With no user copy yet, start-up copies the shipped bytes unchanged into the per-user
        // folder, loads the defaults and shows nothing.
        loadStartupFileTypes();
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(fileTypeList().entries(), defaultFileTypes());
        QCOMPARE(fileTypeList().htmlFilePattern(), kDefaultPattern);
        QCOMPARE(readBytes(userFile()), shipped);
    }

    void userCopyWinsOverTheShippedOne()
    {
        // The same file userFile() names, written before start-up, so start-up reads it instead of
        // copying the shipped list.
        env.writeFile("data/Tarnwick/filetypes.dat", "Mine (*.m)|*.m\r\n");
        loadStartupFileTypes();
        QVERIFY(DialogSeam::events().isEmpty());
        QCOMPARE(fileTypeList().entries(), QStringList{"Mine (*.m)|*.m"});
    }

    // A missing list is reported as missing; one that is there but cannot be
    // read (a folder) as unreadable, and one that reads wrong as damaged,
    // with where it is kept (or that it is held), for start-up to say with
    // any other damage; the defaults stand either way. A list that is held
    // is not written over this run.
    void missingOrDamagedFileGivesMessageAndDefaults_data()
    {
        // "none" leaves no file, "folder" makes a folder at the file's path, "file" writes the
        // bytes, and "held" writes them and also puts a folder where the ".bak" copy would go.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << "none" << QByteArray();
        QTest::newRow("a folder of that name") << "folder" << QByteArray();
        QTest::newRow("only line ends") << "file" << QByteArray("\r\n\r\n");
        // The length 23 is given so the zero bytes stay in the array: 11 for "Web|*.htm\r\n", 3
        // for the three control bytes, 7 for "garbage" and 2 for the line end.
        QTest::newRow("binary") << "file" << QByteArray("Web|*.htm\r\n\x00\x01\x02garbage\r\n", 23);
        QTest::newRow("undefined cp1252 byte") << "file" << QByteArray("Web|*.h\x81tm\r\n");
        // Plain letters, one byte past 1 MiB, so only the size can make this list damaged.
        QTest::newRow("over 1 MiB") << "file" << QByteArray(1024 * 1024 + 1, 'a');
        QTest::newRow("damaged, no copy can be kept") << "held" << QByteArray("\x01\x02\x03");
    }

    void missingOrDamagedFileGivesMessageAndDefaults()
    {
        QFETCH(QString, setup);
        QFETCH(QByteArray, bytes);
        // Without a shipped list there is nothing to seed a missing user copy from, so every row
        // ends on the defaults held in code.
        useEmptyProgramFolder();
        const bool damaged = setup == "file" || setup == "held";
        if (setup == "folder")
            QDir().mkpath(userFile());
        else if (damaged)
            env.writeFile("data/Tarnwick/filetypes.dat", bytes);
        if (setup == "held")
            QVERIFY(QDir().mkpath(userFile() + ".bak"));   // a folder in the copy's place
        // An entry set beforehand shows that the loader replaces the whole list with the defaults
        // instead of leaving the previous entries in place.
        fileTypeList().setEntries(QStringList{"left over|*.x"});

        // The returned note carries the text for an unreadable or damaged list, for start-up to
        // show together with other messages. A missing list is reported through the dialog seam
        // instead, and then the note is empty.
        const QString note = loadStartupFileTypes();

        const auto events = DialogSeam::events();
        if (setup == "folder") {
            QCOMPARE(events.size(), 0);
            QCOMPARE(note, "The file-type list '" + userFile() + "' cannot be read (it is a folder): the default "
                           "file types are used and are not saved in this run.");
        } else if (damaged) {
            QCOMPARE(events.size(), 0);
            if (setup == "held")
                QVERIFY2(note.startsWith("The file-type list '" + userFile() + "' is damaged, and no copy of it "
                                         "could be kept (")
                             && note.endsWith(").\r\n\r\nThe file is left as it is: the default file types are "
                                              "used and are not saved in this run."),
                         qPrintable(note));
            else
                QCOMPARE(note, "The file-type list '" + userFile() + "' is damaged: the default file types are used."
                               "\r\n\r\nThe damaged file is kept as '" + userFile() + ".bak'.");
        } else {
            QCOMPARE(note, QString());
            QCOMPARE(events.size(), 1);
            QCOMPARE(events[0].kind, SeamEvent::Message);
            QCOMPARE(events[0].text, QString("That the filetypes.dat file was not found!, Using defaults"));
            QCOMPARE(events[0].buttons, MsgButtons::Ok);
        }
        // The defaults hold 18 entries, one for each piece of kDefaultFilter.
        QCOMPARE(fileTypeList().entries().size(), 18);
        QCOMPARE(fileTypeList().entries(), defaultFileTypes());
        QCOMPARE(fileTypesFilter(), kDefaultFilter);
        QCOMPARE(fileTypeList().htmlFilePattern(), kDefaultPattern);
        // Start-up never writes the file; a damaged one is also kept beside it.
        if (setup == "none")
            QVERIFY(!QFile::exists(userFile()));
        else if (damaged)
            QCOMPARE(readBytes(userFile()), bytes);
        // Only a damaged file that could be copied leaves a ".bak" file. In "held" the ".bak" path
        // is a folder, so isFile() is false there.
        QCOMPARE(QFileInfo(userFile() + ".bak").isFile(), setup == "file");
        if (setup == "file")
            QCOMPARE(readBytes(userFile() + ".bak"), bytes);
        if (setup == "held" || setup == "folder") {
            // Held: not written over this run, and the refusal says why.
            QString error;
            // The save is refused with a message made of the path, ": " and then a reason. In
            // "held" the damaged bytes are left as they were, and in "folder" the folder stays.
            QVERIFY(!saveFileTypes(&error));
            QVERIFY2(error.startsWith(userFile() + ": "), qPrintable(error));
            if (setup == "held")
                QCOMPARE(readBytes(userFile()), bytes);
            else
                QVERIFY(QFileInfo(userFile()).isDir());
            // Removes the folder that blocked the copy; the next line removes a ".bak" file left
            // by the "file" row.
            QDir(userFile() + ".bak").removeRecursively();
        }
        QFile::remove(userFile() + ".bak");
    }

    void everyLineEndingReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        const QStringList two{"A (*.a)|*.a", "B (*.b)|*.b"};
        QTest::newRow("CR LF") << QByteArray("A (*.a)|*.a\r\nB (*.b)|*.b\r\n") << two;
        QTest::newRow("LF") << QByteArray("A (*.a)|*.a\nB (*.b)|*.b\n") << two;
        QTest::newRow("CR") << QByteArray("A (*.a)|*.a\rB (*.b)|*.b\r") << two;
        QTest::newRow("no final line end") << QByteArray("A (*.a)|*.a\r\nB (*.b)|*.b") << two;
        // A LF followed by CR LF gives exactly one blank entry, so CR LF counts as one line end
        // and not as two.
        QTest::newRow("mixed, blank line kept")
            << QByteArray("A (*.a)|*.a\n\r\nB (*.b)|*.b\r") << QStringList{"A (*.a)|*.a", "", "B (*.b)|*.b"};
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xC3\x9C (*.u)|*.u\r\n")
                                        << QStringList{QString::fromUtf8("\xC3\x9C (*.u)|*.u")};
        QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 (*.c)|*.c\n")
                                      << QStringList{QString::fromUtf8("Caf\xC3\xA9 (*.c)|*.c")};
        // Entries are taken as they are, with no trimming of spaces or tabs.
        QTest::newRow("spaces and tabs kept") << QByteArray(" A |\t*.a \r\n") << QStringList{" A |\t*.a "};
    }

    void everyLineEndingReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        const QString path = env.writeFile("lists/filetypes.dat", bytes);
        // loadFileTypes accepts any path, reports Loaded and replaces the whole list with what it
        // read.
        QCOMPARE(loadFileTypes(path), FileTypesStatus::Loaded);
        QCOMPARE(fileTypeList().entries(), entries);
    }

    void saveWritesCrLfInTheEncodingItWasReadIn_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("written");
        const QByteArray shipped = readBytes(QStringLiteral(TW_PROGRAM_DIR "filetypes.dat"));
        QTest::newRow("shipped list") << shipped << shipped;
        QTest::newRow("LF becomes CR LF") << QByteArray("A|*.a\nB|*.b\n") << QByteArray("A|*.a\r\nB|*.b\r\n");
        QTest::newRow("Windows-1252 stays") << QByteArray("Caf\xE9|*.c\r\n") << QByteArray("Caf\xE9|*.c\r\n");
        // The byte order mark stays, and the lone CR at the end comes back as CR LF.
        QTest::newRow("UTF-8 with BOM stays")
            << QByteArray("\xEF\xBB\xBF\xC3\x9C|*.u\r") << QByteArray("\xEF\xBB\xBF\xC3\x9C|*.u\r\n");
        // Blank entries in the middle survive a save as empty lines.
        QTest::newRow("blank entries kept") << QByteArray("A|*.a\r\n\r\n\r\nB|*.b\r\n")
                                            << QByteArray("A|*.a\r\n\r\n\r\nB|*.b\r\n");
        // Windows-1252 of odd length starting "\xFF\xFE": with CR LF it would
        // have the even length of UTF-16 and read back as that.
        QTest::newRow("Windows-1252 that would read as UTF-16")
            << QByteArray("\xFF\xFE" "ab|*.x\n") << QByteArray("\xC3\xBF\xC3\xBE" "ab|*.x\r\n");
    }

    // The list is read from the user copy, saved, read again and saved again. The second save must
    // give the same bytes as the first, so the encoding chosen on save reads back to the same
    // entries.
    void saveWritesCrLfInTheEncodingItWasReadIn()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, written);
        env.writeFile("data/Tarnwick/filetypes.dat", read);
        QCOMPARE(loadFileTypes(fileTypesPath()), FileTypesStatus::Loaded);
        const QStringList list = fileTypeList().entries();

        QVERIFY(saveFileTypes());
        QCOMPARE(readBytes(userFile()), written);

        // And back again, unchanged.
        QCOMPARE(loadFileTypes(fileTypesPath()), FileTypesStatus::Loaded);
        QCOMPARE(fileTypeList().entries(), list);
        QVERIFY(saveFileTypes());
        QCOMPARE(readBytes(userFile()), written);
    }

    void saveReplacesTheListAndResetsTheFilterIndex()
    {
        useEmptyProgramFolder();
        // Neither a user copy nor a shipped list exists, so the load reports Missing.
        QCOMPARE(loadFileTypes(fileTypesPath()), FileTypesStatus::Missing);
        fileTypeList().setEntries(QStringList{"A (*.a)|*.a", QString::fromUtf8("\xE6\x97\xA5 (*.j)|*.j"), "All|*.*"});
        // The filter index is set away from 1 so that resetting it on save is visible.
        fileTypeList().setFilterIndex(4);
        // The spy is attached after the entries are set, so it counts only the changed signal sent
        // by the save.
        QSignalSpy saved(&fileTypeList(), &FileTypeList::changed);

        QVERIFY(saveFileTypes());
        // Windows-1252 cannot hold the second entry: the file is written as UTF-8.
        QCOMPARE(readBytes(userFile()), QByteArray("A (*.a)|*.a\r\n\xE6\x97\xA5 (*.j)|*.j\r\nAll|*.*\r\n"));
        QCOMPARE(fileTypeList().filterIndex(), 1);
        // The pattern is rebuilt from the saved list: "All|*.*" adds nothing, so only two patterns
        // remain.
        QCOMPARE(fileTypeList().htmlFilePattern(), QString("*.a;*.j"));
        QCOMPARE(saved.size(), 1);
        // A save writes only the per-user copy and never writes into the program folder.
        QVERIFY(!QFile::exists(AppPaths::appPath() + "filetypes.dat"));
    }

    // An empty list saves as an empty file. On the next start-up that file loads as an empty list,
    // not as missing or damaged, and the filter is empty too.
    void emptiedListStaysEmptyAfterARestart()
    {
        fileTypeList().setEntries(QStringList{});
        QVERIFY(saveFileTypes());
        QCOMPARE(readBytes(userFile()), QByteArray());
        fileTypeList().setEntries(QStringList{"left over|*.x"});

        loadStartupFileTypes();
        QVERIFY(DialogSeam::events().isEmpty());
        QVERIFY(fileTypeList().entries().isEmpty());
        QCOMPARE(fileTypesFilter(), QString());
    }

    void failedSaveReportsPathAndReason()
    {
        // A folder at the file's path makes the write fail.
        QDir().mkpath(userFile());  // a folder where the file should be
        fileTypeList().setEntries(QStringList{"A|*.a"});
        fileTypeList().setFilterIndex(3);
        QString error;
        QVERIFY(!saveFileTypes(&error));
        QVERIFY2(error.startsWith(userFile() + ": "), qPrintable(error));
        // Some reason text must follow the path and ": ".
        QVERIFY(error.size() > userFile().size() + 2);
        QVERIFY(QFileInfo(userFile()).isDir());
        QCOMPARE(fileTypeList().entries(), QStringList{"A|*.a"});
        // A failed save keeps the entries and still resets the filter index from 3 to 1.
        QCOMPARE(fileTypeList().filterIndex(), 1);
    }

    void filterAndPatternList_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("defaults") << defaultFileTypes() << kDefaultFilter << kDefaultPattern;
        QTest::newRow("one line") << QStringList{"Web (*.htm)|*.htm;*.html"} << "Web (*.htm)|*.htm;*.html|"
                                  << "*.htm;*.html";
        // An entry with no bar is a pattern as a whole. It goes into the filter unchanged and into
        // the pattern list whole.
        QTest::newRow("no bar: all patterns") << QStringList{"*.a;*.b", "X|*.x"} << "*.a;*.b|X|*.x|"
                                              << "*.a;*.b;*.x";
        // An entry whose patterns include "*.*" is left out of the pattern list entirely, not just
        // its "*.*" part.
        QTest::newRow("*.* beside others adds nothing")
            << QStringList{"Mixed|*.htm;*.*", "Css|*.css"} << "Mixed|*.htm;*.*|Css|*.css|" << "*.css";
        // Only the first bar splits an entry, so "*.a|*.b" reaches the pattern list with its bar.
        QTest::newRow("only the first bar splits")
            << QStringList{"A|*.a|*.b"} << "A|*.a|*.b|" << "*.a|*.b";
        QTest::newRow("empty list") << QStringList{} << "" << "";
    }

    // Each result is asked for twice, so a second call must give the same answer as the first.
    void filterAndPatternList()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, filter);
        QFETCH(QString, pattern);
        fileTypeList().setEntries(list);
        QCOMPARE(fileTypesFilter(), filter);
        QCOMPARE(fileTypeList().htmlFilePattern(), pattern);
        QCOMPARE(fileTypesFilter(), filter);
        QCOMPARE(fileTypeList().htmlFilePattern(), pattern);
    }
};

TW_TEST_MAIN(TestFileTypes)
#include "test_filetypes.moc"
