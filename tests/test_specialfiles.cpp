// Files the user can name or replace, read by every reader of the program: a
// FIFO, a device or a huge sparse file is never read (nothing blocks, nothing
// fills the memory) and reads as the reader's "cannot load"; the helper they
// share keeps its bound while it reads.
#include "tests/support/FifoTrap.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/builders/TWBHome/HomePage.h"
#include "components/common/ColourPickerClient.h"
#include "components/common/PictureFile.h"
#include "components/services/TWhelp/HelpIndex.h"
#include "model/ProgramFacts.h"
#include "model/SnippetDatabase.h"
#include "model/TagDatabase.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DesktopApps.h"
#include "platform/DialogSeam.h"
#include "platform/PageSite.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"
#include "shell/FaultReport.h"
#include "shell/FileTypes.h"
#include "shell/Startup.h"
#include "shell/TipAbout.h"
#include "shell/commandbars/CommandBarControl.h"
#include "tools/FloatChars.h"
#include "tools/FloatColour.h"
#include "tools/FloatCustom.h"
#include "tools/ModifyCustomDialog.h"
#include "tools/SideBar.h"
#include "tools/TagPalette.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

using namespace tw;

namespace {

// A reader of the program, answering whether it loaded anything.
using Reader = std::function<bool(const QString& path)>;

const std::map<QString, Reader>& readers()
{
    static const std::map<QString, Reader> all = {
        {"shared helper", [](const QString& p) { return RegularFile::read(p, 1024 * 1024).has_value(); }},
        {"builder picture", [](const QString& p) { return !picture::readForDisplay(p, QSize(40, 40)).isNull(); }},
        {"builder picture size", [](const QString& p) { return picture::probeSize(p).isValid(); }},
        {"side bar preview", [](const QString& p) { return !readPicturePreview(p).image.isNull(); }},
        {"home-page template", [](const QString& p) { return homepage::readTemplate(p).has_value(); }},
        {"help page", [](const QString& p) { return !helpindex::readLines(p).isEmpty(); }},
        {"tips", [](const QString& p) { return TipDialog().LoadTips(p); }},
        {"file types", [](const QString& p) { return loadFileTypes(p) == FileTypesStatus::Loaded; }},
        {"toolbar layout",
         [](const QString& p) {
             QMainWindow window;
             return CommandBarControl(&window).loadLayout(p);
         }},
        {"desktop entry", [](const QString& p) { return DesktopApps::commandFor(p, "/tmp/a.htm").has_value(); }},
    };
    return all;
}

// An opener of a database file, run with the program folder and the per-user
// folder set; it answers what it told the user (or the reason it kept).
using Opener = std::function<QStringList()>;

// Every window and component that opens a database of its own.
const std::map<QString, Opener>& openers()
{
    static const std::map<QString, Opener> all = {
        {"tag database",
         [] {
             TagDatabase db;
             return db.open(programFacts().appPath + "tarnsrc.db") ? QStringList() : QStringList{db.errorString()};
         }},
        {"snippet database",
         [] {
             SnippetDatabase db("test");
             return db.open(SnippetDatabase::userPath()) ? QStringList() : QStringList{db.error().description};
         }},
        {"start",
         [] {
             Shell shell;
             return shell.start() ? QStringList() : QStringList{FaultReport().Type};
         }},
        {"tag palette", [] { TagPalette palette; return test::messages(); }},
        {"characters tab", [] { frmFloatChars tab; return test::messages(); }},
        {"colours tab", [] { frmFloatColour tab; return test::messages(); }},
        {"custom tab", [] { FloatCustom tab; return test::messages(); }},
        {"snippet editor", [] { ModifyCustomDialog editor; return test::messages(); }},
        {"colour picker",
         [] {
             // Without its colour list the picker still opens.
             auto picker = Components::create(colourpicker::kProgId);
             colourpicker::setAppPath(picker.get(), programFacts().appPath);
             DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); });
             colourpicker::open(picker.get());
             return test::messages();
         }},
    };
    return all;
}

// What a sparse file starts with: a PNG header, so that a reader that looked
// no further than the start would take it.
QByteArray pngHead() { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16); }

} // namespace

class TestSpecialFiles : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void init() { test::resetProgramState(); }
    void cleanup() { test::resetProgramState(); }

    void readersRefuseSpecialFiles_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        for (const auto& [name, reader] : readers())
            for (const char* kind : {"FIFO", "device", "sparse 1 GiB"})
                QTest::newRow(qPrintable(name + ", " + kind)) << name << QString(kind);
    }
    void readersRefuseSpecialFiles()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        QString path = env.root() + "special.htm";
        QFile::remove(path);
        std::optional<test::FifoTrap> trap;
        if (kind == "FIFO")
            trap.emplace(path);
        else if (kind == "device")
            path = "/dev/zero";
        else
            test::writeSparse(path, qint64(1) << 30, pngHead());

        QElapsedTimer clock;
        clock.start();
        const bool loaded = readers().at(reader)(path);
        const qint64 took = clock.elapsed();
        QVERIFY2(!trap || !trap->sprung(), "blocked on the FIFO");
        QVERIFY(!loaded);
        QVERIFY2(took < 1000, qPrintable(QString("took %1 ms").arg(took)));
    }

    // The helper: a plain file is read whole; its kinds of refusal; the bound
    // holds for a file that tells no size.
    void helperReadsOnlyPlainFilesWithinTheBound()
    {
        const QString plain = env.writeFile("plain.txt", "twelve bytes");
        FileRefusal why = FileRefusal::Unreadable;
        QCOMPARE(RegularFile::read(plain, 12, &why), std::optional<QByteArray>("twelve bytes"));
        QCOMPARE(why, FileRefusal::None);
        QVERIFY(!RegularFile::read(plain, 11, &why));
        QCOMPARE(why, FileRefusal::TooLarge);

        const OpenedFile opened = RegularFile::open(plain, 100);
        QVERIFY(opened);
        QCOMPARE(opened.size, 12);
        QCOMPARE(opened.file->readAll(), QByteArray("twelve bytes"));
        // An opened file's bytes take the room of its size, not of the bound.
        OpenedFile small = RegularFile::openWithoutLinks(PageSite::resolved(plain), 8 * 1024 * 1024);
        const std::optional<QByteArray> bytes = RegularFile::readOpened(small, 8 * 1024 * 1024);
        QCOMPARE(bytes, std::optional<QByteArray>("twelve bytes"));
        QVERIFY2(bytes->capacity() < 1024, qPrintable(QString::number(bytes->capacity())));

        QCOMPARE(RegularFile::open(env.root() + "gone.txt", 100).refusal, FileRefusal::Missing);
        QCOMPARE(RegularFile::open(plain + "/below", 100).refusal, FileRefusal::Missing);
        QCOMPARE(RegularFile::open(env.root(), 100).refusal, FileRefusal::Folder);
        QCOMPARE(RegularFile::open("/dev/null", 100).refusal, FileRefusal::NotPlain);
        QVERIFY(!RegularFile::isReadable("/dev/zero", 100));
        QVERIFY(RegularFile::isReadable(plain, 100));
        {
            const test::FifoTrap trap(env.root() + "pipe");
            QCOMPARE(RegularFile::open(trap.path(), 100).refusal, FileRefusal::NotPlain);
            QVERIFY(!trap.sprung());
        }

        // A system file tells no size (0) yet has text; it is read, up to the bound.
        const std::optional<QByteArray> status = RegularFile::read("/proc/self/status", 1024 * 1024);
        QVERIFY(status && status->startsWith("Name:"));
        QVERIFY(!RegularFile::read("/proc/self/status", 10, &why));
        QCOMPARE(why, FileRefusal::TooLarge);
    }

    // A FIFO (or a file far too large) in place of a database is that
    // opener's "cannot open", before the engine could wait on it for good.
    void databaseOpenersRefuseSpecialFiles_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("file"); // the database in question
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told"); // what the user is told; %1 the file
        const QString tagDb = "The tag database %1 is not a readable file.";
        const QString snippets = "The snippet database %1 is not a file.";
        const QString loadStep = "Error in Form_Load '%1': %2 - ";
        QTest::newRow("tag database, FIFO") << "tag database" << "tag" << "FIFO" << tagDb;
        QTest::newRow("tag database, sparse 2 GiB") << "tag database" << "tag" << "sparse" << tagDb;
        QTest::newRow("snippet database, FIFO") << "snippet database" << "snippets" << "FIFO" << snippets;
        QTest::newRow("snippet database, sparse 2 GiB") << "snippet database" << "snippets" << "sparse" << snippets;
        QTest::newRow("snippets seeded from a FIFO")
            << "snippet database" << "shipped snippets" << "FIFO" << "The snippet database %1 does not exist.";
        QTest::newRow("start") << "start" << "tag" << "FIFO" << tagDb;
        QTest::newRow("tag palette") << "tag palette" << "tag" << "FIFO"
                                     << loadStep.arg("9:Open Database").arg(3343) + tagDb;
        QTest::newRow("tag palette, snippets") << "tag palette" << "snippets" << "FIFO"
                                               << loadStep.arg("16:Custom Tags").arg(3343) + snippets;
        QTest::newRow("characters tab") << "characters tab" << "tag" << "FIFO"
                                        << loadStep.arg("9:Open Database").arg(3024) + tagDb;
        QTest::newRow("colours tab") << "colours tab" << "tag" << "FIFO"
                                     << loadStep.arg("9:Open Database").arg(3024) + tagDb;
        QTest::newRow("custom tab") << "custom tab" << "snippets" << "FIFO" << loadStep.arg("").arg(14) + snippets;
        QTest::newRow("snippet editor") << "snippet editor" << "snippets" << "FIFO" << snippets;
        QTest::newRow("colour picker") << "colour picker" << "tag" << "FIFO" << QString();
    }
    void databaseOpenersRefuseSpecialFiles()
    {
        QFETCH(QString, opener);
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, told);
        // A program folder with the shipped files but the one in question.
        const QString program = env.root() + "program/";
        QDir(program).removeRecursively();
        QVERIFY(QDir().mkpath(program));
        for (const char* name : {"tarnsrc.db", "Custom.db", "filetypes.dat"})
            QVERIFY(QFile::copy(TW_PROGRAM_DIR + QString(name), program + name));
        test::setFact(&ProgramFacts::appPath, program);
        AppPaths::setAppPath(program);
        AppPaths::setComponentPath(TW_PROGRAM_DIR "TWDLL/");
        const QString userSnippets = AppPaths::userDataPath() + "Custom.db";
        QFile::remove(userSnippets);
        QString path = file == "tag" ? program + "tarnsrc.db" : file == "snippets" ? userSnippets : program + "Custom.db";
        QFile::remove(path);
        std::optional<test::FifoTrap> trap;
        if (kind == "FIFO")
            trap.emplace(path);
        else
            test::writeSparse(path, qint64(2) << 30, "SQLite format 3");
        if (file == "shipped snippets")
            path = userSnippets;
        DialogSeam::clearEvents();

        const QStringList shown = openers().at(opener)();
        DialogSeam::clearEvents();
        const bool sprung = trap && trap->sprung();
        trap.reset();
        AppPaths::setComponentPath(QString());
        AppPaths::setAppPath(TW_PROGRAM_DIR);
        QFile::remove(userSnippets);

        QVERIFY2(!sprung, "blocked on the FIFO");
        if (told.isEmpty())
            QCOMPARE(shown, QStringList());
        else
            QVERIFY2(shown.contains(told.arg(path)), qPrintable(shown.join("\n")));
    }

    // A settings file that is a FIFO, a device or huge is left alone: the
    // settings start from the defaults, hold what is set for the run, and a
    // sync reports them unsaved; the file is the same afterwards.
    void settingsFileThatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "FIFO";
        QTest::newRow("device") << "device";
        QTest::newRow("sparse 1 GiB") << "sparse 1 GiB";
    }
    void settingsFileThatIsNoPlainFile()
    {
        QFETCH(QString, kind);
        Settings::reset();
        const QString app = "TWSPECIAL";
        const QString path = Settings::filePath(app);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        std::optional<test::FifoTrap> trap;
        if (kind == "FIFO")
            trap.emplace(path);
        else if (kind == "device" && !test::makeDevice(path))
            QSKIP("this user cannot make a device");
        else if (kind == "sparse 1 GiB")
            test::writeSparse(path, qint64(1) << 30, "[Section]\nKey=stored\n");

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Settings::get(app, "Section", "Key", "default"), QString("default"));
        Settings::set(app, "Section", "Key", QString("set"));
        QCOMPARE(Settings::get(app, "Section", "Key", "default"), QString("set"));
        QString error;
        QVERIFY(!Settings::sync(app, &error));
        QVERIFY2(error.startsWith(path + ": "), qPrintable(error));
        Settings::flush();
        QCOMPARE(Settings::get(app, "Section", "Key", "default"), QString("set"));
        QVERIFY2(clock.elapsed() < 1000, "slow");
        QVERIFY2(!trap || !trap->sprung(), "blocked on the FIFO");
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink() || !after.isFile() || after.size() == (qint64(1) << 30), true);

        // A plain file in its place is read again after a reset.
        Settings::reset();
        trap.reset();
        QFile::remove(path);
        test::writeBytes(path, "[Section]\nKey=plain\n");
        QCOMPARE(Settings::get(app, "Section", "Key", "default"), QString("plain"));
        QVERIFY(Settings::sync(app));
        Settings::reset();
    }
};

TW_TEST_MAIN(TestSpecialFiles)
#include "test_specialfiles.moc"
