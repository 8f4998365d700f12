// Documents and their files, driven through the real shell, dispatcher and
// common-dialog component: byte-exact round trips, files that cannot be
// read, failed saves, the reload question, the open-document limit, Save As,
// Save All, Close All and the save state.
#include "tests/support/ChildProcess.h"
#include "tests/support/EntryLock.h"
#include "tests/support/TakenDescriptors.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/FileChoice.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "platform/FileSizeSignal.h"
#include "platform/OpenFiles.h"
#include "shell/DocumentFiles.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"
#include "model/FileTypeList.h"
#include "shell/MainWindow.h"
#include "shell/RecentFiles.h"
#include "shell/SaveDocument.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tw;

namespace {

// Reads the whole file. When it cannot be opened, the result is the marker "<unreadable>" rather
// than empty bytes, so a deleted file is told apart from an empty one. The deleted row of
// fileChangedOnDiskAsksBeforeSaving compares against that marker.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Builds the 256 bytes 0 through 255, once each and in order. The Windows-1252 row uses them to
// show that every byte value survives a round trip.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

// Keeps only the message-box events recorded by the dialog seam, in the order they were shown.
// Tests call clearEvents first when they want the boxes of one step alone.
QStringList messageTexts()
{
    QStringList texts;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            texts << e.text;
    return texts;
}

// Same walk as messageTexts, but keeps the texts recorded for dialogs. For the file dialogs these
// are the object names, such as "showSaveDialog".
QStringList dialogNames()
{
    QStringList names;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Dialog)
            names << e.text;
    return names;
}

// An effective user id of 0 reads files that have no read bit and may hand files to other users.
// One row is skipped for root, and one test runs only as root.
bool isRoot() { return ::geteuid() == 0; }

// A file larger than the piece a large file is read in (4 MiB): lines of
// markup with CR LF, the given bytes put in at the given offsets.
QByteArray largeFile(std::initializer_list<std::pair<qsizetype, QByteArray>> patches, qsizetype size = 5 << 20)
{
    // At 12 bytes a line and the default size of 5 << 20 = 5242880 bytes, the loop overshoots. The
    // truncate then cuts the last line short, so the file does not end in a break.
    const QByteArray line = "<p>abc</p>\r\n";
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes += line;
    bytes.truncate(size);
    for (const auto& [at, patch] : patches)
        bytes.replace(at < 0 ? size + at : at, patch.size(), patch);
    return bytes;
}

// Lines as the editor counts them: CR LF, a lone CR and a lone LF each end one.
int lineCount(QByteArrayView text)
{
    // Counting starts at one, so an empty text has one line. For example, "a\rb\r\nc\nd\n\re"
    // counts the CR after a, the LF of the CR LF, two LFs and the CR before e, giving 6.
    int lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR counts only when it is last or not followed by LF. The LF of a CR LF then counts
        // the pair once, and a lone LF counts on its own.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    return lines;
}

// The three ways openThrough reaches a file: openFileByPath directly, the OPEN command with its
// file dialog, or the first recent-file entry through TOOLBAR|RECENT1.
enum class Road { ByPath, Dialog, Recent };

} // namespace

// Registered so that addColumn and QFETCH can carry these enums in the data rows.
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(LineEnding)

class TestDocumentFiles : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Started in init and ended cleanly in cleanup. shell-> reaches the running shell, which gives
    // runmacro and the main window.
    test::ShellFixture shell;
    QString site; // a fresh folder for each test, ending in "/"

    // The main window of the running shell. It holds the document area, the docs counter and the
    // status text the tests read.
    MainWindow* main() const { return shell->mainWindow(); }

    // Writes bytes under site, creating any parent folders first, and returns the full path. A
    // short or failed write ends the whole run with qFatal instead of failing one row.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = site + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The dialog of the common-dialog component picks the file and is
    // accepted; the start folder and proposed name are recorded.
    QString dialogFolder;
    // The file name of the dialog's first selected file, read before chooseFile changes the
    // selection. It is empty when nothing was selected, and is compared with the name Save As
    // proposes.
    QString dialogName;
    // The dialog's window title, such as "Open Document" or "Save Document As ?".
    QString dialogTitle;
    // How many name filters the dialog offered. openCommandCancelledOpensNothing compares it with
    // the file type list.
    int dialogFilters = 0;
    // Queues an answer for the next dialog. A dialog that is not a QFileDialog, or has another
    // object name, is rejected with a warning, so a wrong dialog shows up as a cancel. Folder,
    // title, filter count and proposed name are read before chooseFile changes the selection.
    void answerFileDialog(const QString& path, const char* objectName)
    {
        const QString expected = QString::fromLatin1(objectName);
        DialogSeam::answerDialog([this, path, expected](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd || d->objectName() != expected) {
                qWarning("unexpected dialog %s", qPrintable(d->objectName()));
                return int(QDialog::Rejected);
            }
            // A trailing "/" is added so the folder compares directly with site and the other
            // folder strings, which all end in one.
            dialogFolder = fd->directory().absolutePath() + "/";
            dialogTitle = fd->windowTitle();
            dialogFilters = int(fd->nameFilters().size());
            const QStringList chosen = fd->selectedFiles();
            dialogName = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
            test::chooseFile(fd, path);
            return int(QDialog::Accepted);
        });
    }
    // The open and save dialogs are told apart by these object names. A confirmOpen answer never
    // accepts a save dialog.
    void confirmOpen(const QString& path) { answerFileDialog(path, "showOpenDialog"); }
    void confirmSave(const QString& path) { answerFileDialog(path, "showSaveDialog"); }
    // Rejects whatever dialog comes next, the way a user presses Cancel. It records nothing.
    void cancelDialog()
    {
        DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); });
    }

    // Opens the file by one of the roads; the messages that follow get the
    // answers given.
    DocumentWindow* openThrough(Road road, const QString& path, const QList<int>& answers = {})
    {
        // The dialog answer is queued before the message answers and before the command runs, so
        // each is waiting when its dialog or box appears. Message answers are used in the order
        // given.
        if (road == Road::Dialog)
            confirmOpen(path);
        for (int answer : answers)
            DialogSeam::answerMessage(answer);
        switch (road) {
        case Road::ByPath: openFileByPath(path); break;
        case Road::Dialog: shell->runmacro("OPEN"); break;
        case Road::Recent:
            // The path goes into the recent files first, so that RECENT1 names it.
            addRecentFile(path);
            shell->runmacro("TOOLBAR|RECENT1");
            break;
        }
        // Returns whichever document is active afterwards. That may be a document already open
        // that was brought forward, not a new window.
        return activeDocument();
    }

    DocumentWindow* openPath(const QString& path)
    {
        // Null when openFileByPath reports failure, instead of whichever document happened to be
        // active.
        return openFileByPath(path) ? activeDocument() : nullptr;
    }

    // Inserts at the very start of the document. Typing "edit " into "first" therefore gives "edit
    // first", which the expected texts below rely on.
    static void type(DocumentWindow* w, const QString& text) { w->txtTextNew->insert(0, 0, text); }

    // Lists every entry of site, hidden and system ones included, so any temporary file a save
    // leaves behind shows up in the comparison.
    QStringList folderEntries() const
    {
        return QDir(site).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    // Hooks and recent files are reset before the shell starts on a fresh folder. Recent files are
    // reset again afterwards, so each test begins with an empty table whatever start() left in it.
    // lastFolder sends the file dialogs to site.
    void init()
    {
        documentHooks() = DocumentHooks{};
        recentFiles() = RecentFileTable{};
        site = test::freshFolder(env);
        QVERIFY(shell.start());
        recentFiles() = RecentFileTable{};
        workFolders().lastFolder = site;
    }

    void cleanup()
    {
        // Drops any write step a test installed, so the next test writes through the default step.
        setDocumentWriteStep({});
        shell.endCleanly();
    }

    // ---- byte round trips ----------------------------------------------------

    void unchangedFileSavesBackByteForByte_data()
    {
        // bytes is the file's content. encoding, bom and ending are what the opened document must
        // report. text is compared with the editor only when it is not empty.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text"); // the editor's text, when checked

        QTest::newRow("UTF-8 with BOM, CR LF")
            << QByteArray("\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n<p>\xE2\x82\xAC</p>\r\n") << TextEncoding::Utf8 << true
            << LineEnding::CrLf << QString::fromUtf8("<p>café</p>\r\n<p>€</p>\r\n");
        QTest::newRow("Windows-1252, LF, undefined 0x81")
            << QByteArray("<p>caf\xE9 \x80 \x81</p>\n<p>\x93q\x94</p>\n") << TextEncoding::Windows1252 << false
            << LineEnding::Lf << QString::fromUtf8("<p>café € \u0081</p>\n<p>“q”</p>\n");
        // The first break in these bytes is the lone CR after a, and the row expects Cr. Likewise,
        // each row's expected ending matches the first break in its bytes.
        QTest::newRow("mixed line endings")
            << QByteArray("a\rb\r\nc\nd\n\re") << TextEncoding::Utf8 << false << LineEnding::Cr
            << QString("a\rb\r\nc\nd\n\re");
        // The 256 values are not valid UTF-8, so the row expects Windows-1252. With no text to
        // compare, only the byte-exact round trip is checked.
        QTest::newRow("all 256 byte values") << allByteValues() << TextEncoding::Windows1252 << false
                                             << LineEnding::Lf << QString();
        // An empty file reports UTF-8 without a BOM and LF endings. Its save must write zero bytes
        // back.
        QTest::newRow("0 bytes") << QByteArray() << TextEncoding::Utf8 << false << LineEnding::Lf << QString();
        // Twelve bytes: the two-byte BOM and five characters of two bytes each.
        QTest::newRow("UTF-16 LE with BOM")
            << QByteArray("\xFF\xFE<\0p\0>\0\r\0\n\0", 12) << TextEncoding::Utf16LE << true << LineEnding::CrLf
            << QString("<p>\r\n");
        // NUL and control bytes are valid UTF-8, so the row expects UTF-8. fromLatin1 turns each
        // of these nine ASCII-range bytes into the same code point, which is what the editor must
        // hold.
        QTest::newRow("binary with NULs, valid UTF-8")
            << QByteArray("\0\x01\x02zip\0\n\x7F", 9) << TextEncoding::Utf8 << false << LineEnding::Lf
            << QString::fromLatin1("\0\x01\x02zip\0\n\x7F", 9);

        // Large files go into the editor a piece at a time while they are
        // UTF-8; the pieces meet inside a character or a CR LF.
        constexpr qsizetype piece = 4 << 20;
        // With piece = 4194304, the patch at piece - 1 puts a three-byte character at bytes
        // 4194303 to 4194305: one byte in the first piece, two in the second. The -4 patch fills
        // the last four bytes with a four-byte character.
        QTest::newRow("large UTF-8 with BOM, a character across pieces")
            << largeFile({{0, "\xEF\xBB\xBF"}, {piece - 1, "\xE2\x82\xAC"}, {-4, "\xF0\x9F\x98\x80"}})
            << TextEncoding::Utf8 << true << LineEnding::CrLf << QString();
        // The LF at offset 2 is the first break, so the document reports Lf. The CR at byte
        // 4194303 and its LF at 4194304 fall on either side of the piece boundary, and must still
        // count as one break.
        QTest::newRow("large UTF-8, CR LF across pieces, LF first")
            << largeFile({{2, "\n"}, {piece - 1, "\r\n"}}) << TextEncoding::Utf8 << false << LineEnding::Lf
            << QString();
        // The first bytes that are not UTF-8 lie 100 bytes past the first piece. The whole file
        // must still end up read as Windows-1252.
        QTest::newRow("large, not UTF-8 after the first piece")
            << largeFile({{piece + 100, "caf\xE9"}}) << TextEncoding::Windows1252 << false << LineEnding::CrLf
            << QString();
        // The last two bytes begin a three-byte character that never ends. The file is therefore
        // not UTF-8, and the row expects Windows-1252.
        QTest::newRow("large, a character cut off at the end")
            << largeFile({{-2, "\xE2\x82"}}) << TextEncoding::Windows1252 << false << LineEnding::CrLf << QString();
        // (4 << 20) + 2048 = 4196352 bytes, just over one piece, with the UTF-16 LE mark in front.
        // The row expects UTF-16 LE with a BOM.
        QTest::newRow("large UTF-16 LE with BOM")
            << largeFile({{0, "\xFF\xFE"}}, (4 << 20) + 2048) << TextEncoding::Utf16LE << true << LineEnding::Lf
            << QString();
    }

    // Opening must add no message, no undo step and no dirty flag, and must report the row's
    // format. Saving must then write back exactly the bytes that were read.
    void unchangedFileSavesBackByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, bom);
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);

        const QString path = write("page.htm", bytes);
        DocumentWindow* w = openPath(path);
        QVERIFY(w);
        QVERIFY(messageTexts().isEmpty());
        QCOMPARE(w->caption(), path);
        QCOMPARE(w->filename, path);
        QVERIFY(!w->dirty);
        QVERIFY(!w->txtTextNew->canUndo());
        QCOMPARE(w->txtTextNew->tag(), false);
        QCOMPARE(documentFormat(w), (DocumentFormat{encoding, bom}));
        QCOMPARE(w->txtTextNew->lineEnding(), ending);
        if (!text.isEmpty())
            QCOMPARE(w->txtTextNew->text(), text);
        // For UTF-8 rows with no text given, the expected text comes from the bytes. A BOM is the
        // first three bytes and is dropped, and the line count must follow lineCount's rule.
        if (text.isEmpty() && encoding == TextEncoding::Utf8) {
            const QByteArray body = bytes.sliced(bom ? 3 : 0);
            QVERIFY(w->txtTextNew->text() == QString::fromUtf8(body));
            QCOMPARE(w->txtTextNew->numLines(), lineCount(body));
        }
        // Opening by path puts the file first in the recent files.
        QCOMPARE(recentFiles()[0].filePath, path);

        // The file is replaced by a different one first, so that the save
        // really writes (after asking).
        write("page.htm", "something else");
        // The file on disk was just rewritten, so the save asks the changed-on-disk question; one
        // Yes is queued for it. Exactly one message is expected, so nothing else may be asked.
        DialogSeam::answerMessage(MsgYes);
        shell->runmacro("SAVE");
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(messageTexts().size(), 1);
        QVERIFY(messageTexts()[0].contains("has been changed by another program"));
        // A plain Save reports "<path> Saved!" in the status bar. Save As, in
        // untitledSaveAsksForAName, does not.
        QCOMPARE(main()->statusText(), path + " Saved!");
        QVERIFY(!w->dirty);
    }

    void editedTextKeepsTheFileFormat()
    {
        const QString path = write("page.htm", "\xEF\xBB\xBFone\r\ntwo\r\n");
        DocumentWindow* w = openPath(path);
        QVERIFY(w);
        // The inserted text lands at the start of the second line, and its LF is written as the
        // file's CR LF. The BOM stays in front.
        w->txtTextNew->insert(0, 1, "new\n"); // inserted text takes the document's break
        QVERIFY(w->dirty);
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBFone\r\nnew\r\ntwo\r\n"));
    }

    // ---- files that cannot be read --------------------------------------------

    void unreadableFileOpensNothing_data()
    {
        // Each row turns file.htm into something that cannot be read, and gives the reason line
        // the message must end with. Only one row goes through the dialog.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << Road::ByPath << "It is a folder, not a file.";
        QTest::newRow("pipe") << "pipe" << Road::ByPath << "It is not a plain file.";
        QTest::newRow("device") << "device" << Road::ByPath << "It is not a plain file.";
        QTest::newRow("no permission") << "noread" << Road::ByPath << "Permission denied";
        QTest::newRow("read error") << "ioerror" << Road::ByPath << "Input/output error";
        QTest::newRow("200 MB") << "huge" << Road::ByPath << "It is larger than the 128 MB a document can hold.";
        QTest::newRow("vanished after the dialog") << "vanish" << Road::Dialog << "It does not exist.";
    }

    void unreadableFileOpensNothing()
    {
        QFETCH(QString, kind);
        QFETCH(Road, road);
        QFETCH(QString, reason);

        // Every row uses this path except ioerror, which switches to a file of the running
        // process.
        QString path = site + "file.htm";
        if (kind == "folder") {
            QDir().mkpath(path);
        } else if (kind == "pipe") {
            // mkfifo must succeed, so the path becomes a named pipe.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == "noread") {
            if (isRoot())
                QSKIP("root reads every file");
            write("file.htm", "secret");
            // Only the owner's write bit is left, so any user but root fails to read the file.
            QFile::setPermissions(path, QFile::WriteOwner);
        } else if (kind == "device") {
            // A symbolic link to /dev/zero. Following it reaches a device, not a plain file.
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "ioerror") {
            path = "/proc/self/mem"; // a plain file whose first page cannot be read
        } else if (kind == "huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize on the empty file makes it 200,000,000 bytes without writing data, which is
            // above the 128 MB named in the reason.
            QVERIFY(f.resize(qint64(200) * 1000 * 1000)); // sparse
        } else if (kind == "vanish") {
            write("file.htm", "gone soon");
            // The file is chosen in the dialog and removed before the dialog returns. It exists
            // when it is picked, but is gone when the open reads it.
            DialogSeam::answerDialog([path](QDialog* d) {
                test::chooseFile(static_cast<QFileDialog*>(d), path);
                QFile::remove(path);
                return int(QDialog::Accepted);
            });
        }
        // The window's docs counter must not move when nothing opens.
        const int docsBefore = main()->docs;

        // The Dialog row goes through the OPEN command. Every other row calls openFileByPath,
        // which must report failure.
        if (road == Road::Dialog)
            shell->runmacro("OPEN");
        else
            QVERIFY(!openFileByPath(path));

        QCOMPARE(openDocCount(), 0);
        QCOMPARE(main()->docs, docsBefore);
        // The message is the quoted path, a blank line and the reason, with CR LF as separators.
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("The file '%1' could not be opened!\r\n\r\n%2").arg(path, reason)});
        // A failed open adds nothing to the recent files.
        QVERIFY(recentFiles()[0].isEmpty());
    }

    void missingFileByPathIsNotFound()
    {
        // A path that does not exist gets its own message, with the path in backquotes, instead of
        // the could-not-be-opened message.
        QVERIFY(!openFileByPath(site + "none.htm"));
        QCOMPARE(messageTexts(), QStringList{"File `" + site + "none.htm` not found"});
        QCOMPARE(openDocCount(), 0);
        // lastFolder takes the full path of the missing file, not its folder.
        // openCommandCancelledOpensNothing shows that the open dialog then starts in that path's
        // folder.
        QCOMPARE(workFolders().lastFolder, site + "none.htm");
    }

    void failedReloadKeepsTheDocument()
    {
        // The reload fails after the edit. The text, dirty flag, undo history and name must all
        // stay as the edit left them.
        const QString path = write("a.htm", "disk");
        DocumentWindow* w = openPath(path);
        type(w, "mine ");
        QVERIFY(QFile::remove(path));
        // The events are cleared so that only the reload's message is compared.
        DialogSeam::clearEvents();

        QVERIFY(!reloadDocument(path));
        QCOMPARE(messageTexts(),
                 QStringList{"The file '" + path + "' could not be opened!\r\n\r\nIt does not exist."});
        QCOMPARE(w->txtTextNew->text(), QString("mine disk"));
        QVERIFY(w->dirty);
        QVERIFY(w->txtTextNew->canUndo());
        QCOMPARE(w->filename, path);
        QCOMPARE(openDocCount(), 1);
    }

    void emptyPathOnlyFocuses()
    {
        DocumentWindow* w = newDocumentWindow();
        type(w, "x");
        // An empty path loads nothing, changes no text and shows no message.
        QVERIFY(!loadFileIntoDocument(w, QString()));
        QCOMPARE(w->txtTextNew->text(), QString("x"));
        QVERIFY(messageTexts().isEmpty());
    }

    // ---- opening a file that is open -------------------------------------------

    void openFileComesToFrontWithReloadQuestion_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("answer");
        QTest::newRow("by path, No") << Road::ByPath << int(MsgNo);
        QTest::newRow("by path, Yes") << Road::ByPath << int(MsgYes);
        QTest::newRow("dialog, No") << Road::Dialog << int(MsgNo);
        QTest::newRow("dialog, Yes") << Road::Dialog << int(MsgYes);
        QTest::newRow("recent, Yes") << Road::Recent << int(MsgYes);
        // With answer 0, no answer is queued, so the reload question takes Enter. Its byEnter is
        // No, so this row behaves like No.
        QTest::newRow("by path, Enter") << Road::ByPath << 0;
    }

    void openFileComesToFrontWithReloadQuestion()
    {
        QFETCH(Road, road);
        QFETCH(int, answer);
        const QString a = write("a.htm", "first");
        const QString b = write("b.htm", "other");
        // wb was opened last and is active. The open must bring wa to the front without a third
        // document.
        DocumentWindow* wa = openPath(a);
        DocumentWindow* wb = openPath(b);
        QCOMPARE(activeDocument(), wb);
        type(wa, "edit ");
        // The file changes on disk after wa's edit. Yes must show the disk text and drop the edit.
        write("a.htm", "changed on disk");
        DialogSeam::clearEvents();

        openThrough(road, a, answer ? QList<int>{answer} : QList<int>{});

        QCOMPARE(openDocCount(), 2);
        QCOMPARE(activeDocument(), wa);
        // The reload question must be the last event shown, after any dialog the road used.
        const QList<SeamEvent> events = DialogSeam::events();
        const SeamEvent question = events.last();
        QCOMPARE(question.text,
                 "Document `" + a + "` is already open.\r\n\r\nDo you want to re-load this file and lose changes ?");
        QCOMPARE(question.title, QString("Reload?"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.byEnter, int(MsgNo));
        // Yes reloads: text from disk, clean, no undo history. No keeps the edited text and the
        // dirty flag. wb is untouched either way.
        if (answer == MsgYes) {
            QCOMPARE(wa->txtTextNew->text(), QString("changed on disk"));
            QVERIFY(!wa->dirty);
            QVERIFY(!wa->txtTextNew->canUndo());
        } else {
            QCOMPARE(wa->txtTextNew->text(), QString("edit first"));
            QVERIFY(wa->dirty);
        }
        QCOMPARE(wb->txtTextNew->text(), QString("other"));
    }

    void lettersCaseNamesTwoFilesAndLinksOneFile()
    {
        // The two names differ only in letter case. The test expects two separate files and two
        // documents.
        const QString upper = write("Index.html", "upper");
        const QString lower = write("index.html", "lower");
        DocumentWindow* first = openPath(upper);
        DocumentWindow* second = openPath(lower);
        QVERIFY(first && second && first != second);
        QCOMPARE(first->txtTextNew->text(), QString("upper"));
        QCOMPARE(second->txtTextNew->text(), QString("lower"));
        QVERIFY(messageTexts().isEmpty());

        // A link to an open file names that file.
        QVERIFY(QFile::link(upper, site + "link.html"));
        // The link resolves to Index.html, which is open. The reload question comes, No keeps the
        // document, and no third document opens.
        DialogSeam::answerMessage(MsgNo);
        openFileByPath(site + "link.html");
        QCOMPARE(openDocCount(), 2);
        QCOMPARE(activeDocument(), first);
        QCOMPARE(messageTexts().size(), 1);
    }

    // ---- the open-document limit ---------------------------------------------------

    void hundredAndFirstDocumentIsRefused_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("by path") << Road::ByPath;
        QTest::newRow("dialog") << Road::Dialog;
        QTest::newRow("recent") << Road::Recent;
    }

    void hundredAndFirstDocumentIsRefused()
    {
        QFETCH(Road, road);
        // The loop below builds exactly this many documents, so the limit must be 100.
        QCOMPARE(programFacts().maxDocs, 100);
        const QString mine = write("mine.htm", "my text");
        DocumentWindow* active = openPath(mine);
        type(active, "edited ");
        // The one opened file plus 99 untitled windows makes 100 open documents.
        for (int i = 1; i < 100; ++i)
            QVERIFY(newDocumentWindow());
        // The edited document is made active again, so the test can see that the refusal leaves it
        // active, unchanged and still dirty.
        main()->documents()->setActiveSubWindow(active);
        QCOMPARE(openDocCount(), 100);
        const int docs = main()->docs;
        const QString path = write("new.htm", "the new file");
        // For the Recent road the file goes into the table before the snapshot. Only the first two
        // entries are compared with that snapshot afterwards.
        if (road == Road::Recent)
            addRecentFile(path);
        const RecentFileTable recentBefore = recentFiles();
        DialogSeam::clearEvents();

        openThrough(road, path);

        // Exactly one message: the limit refusal, with no open error or reload question.
        QCOMPARE(messageTexts(), QStringList{"Sorry Currently Limited To 100 Documents Open"});
        QCOMPARE(openDocCount(), 100);
        QCOMPARE(main()->docs, docs);
        QCOMPARE(activeDocument(), active);
        QCOMPARE(active->txtTextNew->text(), QString("edited my text"));
        QCOMPARE(active->caption(), mine);
        QCOMPARE(active->filename, mine);
        QVERIFY(active->dirty);
        QVERIFY(active->txtTextNew->canUndo());
        QCOMPARE(recentFiles()[0].filePath, recentBefore[0].filePath);
        QCOMPARE(recentFiles()[1].filePath, recentBefore[1].filePath);
    }

    // ---- failed saves ----------------------------------------------------------------

    void failedSaveSaysWhyAndStaysDirty_data()
    {
        // Each row makes the save fail in a different way; the expected message is built per row
        // below.
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only file") << "readonly";
        QTest::newRow("folder gone") << "gone";
        QTest::newRow("disk full") << "full";
        QTest::newRow("disk full, for real") << "realfull";
        QTest::newRow("folder in the way") << "folder";
    }

    void failedSaveSaysWhyAndStaysDirty()
    {
        QFETCH(QString, fault);
        const QByteArray old = QByteArray("<p>old</p>\n").repeated(1000);
        const QString folder = site + "sub";
        // The destructor detaches the small file system only when one was mounted. Being a local
        // object, it runs on every way out of the test, a QSKIP or failed check included.
        // MNT_DETACH lets it go even while something still uses it.
        struct Unmount {
            QString at;
            ~Unmount()
            {
                if (!at.isEmpty())
                    ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
            }
        } disk;
        // The real full-disk row needs a 64 KiB tmpfs at sub. Where mount fails, the row is
        // skipped.
        if (fault == "realfull") {
            QVERIFY(QDir().mkpath(folder));
            if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("no small file system can be mounted here");
            disk.at = folder;
        }
        // Written after any mount, so in that row the file lives on the small file system.
        QString path = write("sub/page.htm", old);
        DocumentWindow* w = openPath(path);
        type(w, "new ");

        QString expected;
        if (fault == "readonly") {
            // Read bits only, for everyone. The save must report the file as Read Only.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            expected = "The file '" + path + "' is Read Only!";
        } else if (fault == "gone") {
            // The folder and its file are gone. The message names the missing folder.
            QVERIFY(QDir(folder).removeRecursively());
            expected = "The file '" + path + "' could not be saved!\r\n\r\nThe folder '" + folder +
                       "' does not exist.";
        } else if (fault == "full") {
            // The write step writes half of what it is given, then returns the error text as its
            // result. The save must not leave the half-written data behind.
            setDocumentWriteStep([](QFileDevice& file, QByteArrayView bytes) {
                file.write(bytes.data(), bytes.size() / 2);
                return QStringLiteral("No space left on device");
            });
            expected = "The file '" + path + "' could not be saved!\r\n\r\nNo space left on device";
        } else if (fault == "realfull") {
            // What is left of the 64 KiB cannot hold a second copy.
            write("sub/filler", QByteArray(64 * 1024 - 2 * old.size(), 'f'));
            // old is 11 × 1000 = 11000 bytes, so the filler takes 65536 - 22000 = 43536 bytes. At
            // most 11000 bytes are left, less the file system's own use: too few for the 11004
            // bytes of the new text.
            expected = "The file '" + path + "' could not be saved!\r\n\r\nNo space left on device";
        } else {
            // The file is removed and a folder of the same name takes its place.
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path));
            expected = "The file '" + path + "' could not be saved!\r\n\r\nA folder of that name is in the way.";
        }
        // Lists the folder, hidden entries included, so a temporary copy left by the failed save
        // would show up in the comparison.
        const auto entries = [&folder] {
            return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList entriesBefore = entries();
        // Recent files, events and status text are cleared, so that only the save's own effects
        // are checked.
        recentFiles() = RecentFileTable{};
        DialogSeam::clearEvents();
        main()->showStatus(QString(), StatusKind::Plain);

        // Any result but Saved passes. The checks below hold for every row.
        QVERIFY(saveDocument(w) != SaveResult::Saved);

        QCOMPARE(messageTexts(), QStringList{expected});
        QVERIFY(w->dirty);
        QCOMPARE(w->caption(), path);
        // The save-state picture still shows that the document needs saving.
        QCOMPARE(saveStatePicture(), SaveStatePicture::NeedsSaving);
        QVERIFY(!main()->statusText().contains("Saved!"));
        QVERIFY(recentFiles()[0].isEmpty());
        // Only these rows keep a file at the path whose old bytes can be read. In the other two
        // the path holds nothing or a folder.
        if (fault == "readonly" || fault.endsWith("full"))
            QCOMPARE(readBytes(path), old);
        // No temporary file is left behind.
        QCOMPARE(entries(), entriesBefore);

        // The close question counts the failed save as Cancel.
        DialogSeam::clearEvents();
        // Yes to the close question asks for a save. The save fails, so the close is refused and
        // runState records a cancel.
        DialogSeam::answerMessage(MsgYes);
        QVERIFY(!w->close());
        QCOMPARE(openDocCount(), 1);
        QVERIFY(runState().closeCancelled);
    }

    // A save that fails while a page holds every descriptor the program may
    // have (the program's own reserve aside) shows its box with room to
    // draw it: the box's fonts and window need files of their own.
    void failedSaveBoxHasRoomWithEveryDescriptorTaken()
    {
        // Called before any descriptor is taken.
        prepareOpenFiles();
        const QString path = write("starved.htm", "<p>old</p>\n");
        DocumentWindow* w = openPath(path);
        type(w, "new ");
        // A write step that writes nothing and returns an error, so the save fails without
        // touching the file.
        setDocumentWriteStep([](QFileDevice&, QByteArrayView) { return QStringLiteral("No space left on device"); });
        int roomAtTheBox = -1;
        SaveResult saved = SaveResult::Saved;
        {
            // Takes descriptors until none is left; the last attempt must have failed with EMFILE.
            // Leaving the block gives them back after the save.
            const test::TakenDescriptors taken(1024);
            QCOMPARE(taken.error(), EMFILE);
            // The before-showing hook is removed when the block ends, even if a check inside it
            // fails.
            const auto unhook = qScopeGuard([] { DialogSeam::setBeforeShowing({}); });
            // Just before the box shows, counts how many descriptors can still be opened, up to 4.
            // Getting 4 means the box had room for at least that many.
            DialogSeam::setBeforeShowing([&roomAtTheBox] { roomAtTheBox = test::descriptorsFree(4); });
            DialogSeam::clearEvents();
            saved = saveDocument(w);
        }

        QVERIFY(saved != SaveResult::Saved);
        QCOMPARE(messageTexts(), QStringList{"The file '" + path + "' could not be saved!\r\n\r\nNo space left on device"});
        QCOMPARE(roomAtTheBox, 4);
        QVERIFY(w->dirty);
        // The failed save left the old bytes in the file.
        QCOMPARE(readBytes(path), QByteArray("<p>old</p>\n"));
    }

    // A file with a second name is written in place: on a disk with no
    // room for the longer text both names keep the old text whole, and once
    // there is room the next save writes it without asking about a change
    // that was the failed save's own.
    void fullDiskInPlaceKeepsBothNamesWhole()
    {
        // The file lives on a 64 KiB tmpfs mounted at sub; the test is skipped where mounting
        // fails.
        const QString folder = site + "sub";
        QVERIFY(QDir().mkpath(folder));
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("no small file system can be mounted here");
        // The file system is detached on every way out of the test.
        const auto unmount = qScopeGuard([&folder] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); });
        // Three blocks to their last byte: the typed text needs a fourth.
        const QByteArray old = QByteArray("<p>old</p>\n").repeated(1117);
        const QString path = write("sub/doc.html", old);
        const QString other = site + "sub/link.html";
        // A hard link gives the file a second name for the same inode. This is the case a save
        // writes in place.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        DocumentWindow* w = openPath(path);
        type(w, "new ");
        {
            QFile filler(folder + "/filler");
            // Unbuffered, so each write reaches the file system at once and the loop ends at the
            // first one that fails.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(4096, 'f')) > 0) {
            }
            // After whole blocks stop fitting, one more byte takes up what a partly used block may
            // still hold.
            filler.write("f");
        }
        DialogSeam::clearEvents();

        shell->runmacro("SAVE");

        QCOMPARE(messageTexts(), QStringList{"The file '" + path + "' could not be saved!\r\n\r\nNo space left on device"});
        QVERIFY(w->dirty);
        QCOMPARE(readBytes(path), old);
        // Both names reach the same inode, and both must still hold the whole old text.
        QCOMPARE(readBytes(other), old);

        // Removing the filler frees the space. The next save must ask nothing, write in place, and
        // show the new text through the second name.
        QVERIFY(QFile::remove(folder + "/filler"));
        DialogSeam::clearEvents();
        shell->runmacro("SAVE");
        QCOMPARE(messageTexts(), QStringList());
        QVERIFY(!w->dirty);
        QCOMPARE(readBytes(other), "new " + old);
    }

    void unencodableCharacterAsksToSaveAsUtf8()
    {
        // The lone high byte is not valid UTF-8, so the file opens as Windows-1252.
        const QString path = write("page.htm", "caf\xE9\n");
        DocumentWindow* w = openPath(path);
        QCOMPARE(documentFormat(w).encoding, TextEncoding::Windows1252);
        // The inserted characters have no byte in Windows-1252, so saving must ask.
        w->txtTextNew->insert(0, 0, QString::fromUtf8("€ 日本 "));

        // No refuses UTF-8. The file keeps its bytes and the document stays dirty.
        DialogSeam::answerMessage(MsgNo);
        QVERIFY(saveDocument(w) != SaveResult::Saved);
        QCOMPARE(messageTexts(), QStringList{"The file '" + path +
                                             "' holds characters that Windows-1252 cannot store.\r\n\r\n"
                                             "Do you want to save it as UTF-8 instead?"});
        QCOMPARE(DialogSeam::events().last().buttons, MsgButtons::YesNo);
        QCOMPARE(readBytes(path), QByteArray("caf\xE9\n"));
        QVERIFY(w->dirty);

        DialogSeam::clearEvents();
        // Yes saves the text as UTF-8 without a BOM. The document's format changes with it, so the
        // later save asks nothing.
        DialogSeam::answerMessage(MsgYes);
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QCOMPARE(readBytes(path), QString::fromUtf8("€ 日本 café\n").toUtf8());
        QCOMPARE(documentFormat(w), (DocumentFormat{TextEncoding::Utf8, false}));
        QVERIFY(!w->dirty);
        // From now on it is a UTF-8 document: no question.
        DialogSeam::clearEvents();
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QVERIFY(messageTexts().isEmpty());
    }

    // Windows-1252 bytes that a later read would take for UTF-16 or UTF-8
    // are not written: the save asks for UTF-8, as for a character the
    // encoding cannot hold.
    void saveThatWouldReadBackAsOtherTextAsks_data()
    {
        // The key is pressed after Ctrl+End. text is what the editor shows then, and asks says
        // whether the save question must appear.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("key"); // pressed at the end of the text
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asks");
        // Read as Windows-1252, the first two bytes show as ÿþ. Written back unchanged, they would
        // begin with the UTF-16 LE mark.
        QTest::newRow("starts as a UTF-16 BOM") << QByteArray("\xFF\xFE<p>caf\xE9</p>") << int(Qt::Key_X)
                                                 << QString::fromUtf8("ÿþ<p>café</p>x") << true;
        // Backspace removes the last character, ÿ. The two bytes left are valid UTF-8 and would
        // read back as é, not as the Ã© shown.
        QTest::newRow("becomes valid UTF-8") << QByteArray("\xC3\xA9\xFF") << int(Qt::Key_Backspace)
                                             << QString::fromUtf8("Ã©") << true;
        // A change that still reads back as Windows-1252: the save asks nothing and keeps the
        // encoding.
        QTest::newRow("stays Windows-1252") << QByteArray("caf\xE9") << int(Qt::Key_X)
                                            << QString::fromUtf8("caféx") << false;
    }
    void saveThatWouldReadBackAsOtherTextAsks()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, asks);
        const QString path = write("page.htm", file);
        DocumentWindow* w = openPath(path);
        QCOMPARE(documentFormat(w).encoding, TextEncoding::Windows1252);
        // Ctrl+End puts the cursor at the end of the text, so the key acts there.
        QTest::keyClick(w->txtTextNew, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w->txtTextNew, Qt::Key(key));
        QCOMPARE(w->txtTextNew->text(), text);
        DialogSeam::clearEvents();

        // Rows that ask get No on the first SAVE, which must leave the file and the dirty flag
        // alone. Yes is queued for the second SAVE.
        if (asks) {
            DialogSeam::answerMessage(MsgNo);
            shell->runmacro("SAVE");
            QCOMPARE(messageTexts(), QStringList{"The file '" + path +
                                                 "' would not read back as the same text if saved as "
                                                 "Windows-1252.\r\n\r\nDo you want to save it as UTF-8 instead?"});
            QCOMPARE(readBytes(path), file);
            QVERIFY(w->dirty);
            DialogSeam::clearEvents();
            DialogSeam::answerMessage(MsgYes);
        }
        shell->runmacro("SAVE");
        // One message, the Yes round's question, when the row asks; none otherwise.
        QCOMPARE(messageTexts().size(), asks ? 1 : 0);
        QVERIFY(!w->dirty);
        QCOMPARE(documentFormat(w).encoding, asks ? TextEncoding::Utf8 : TextEncoding::Windows1252);
        // What is on disk reads back as what the user saw.
        QCOMPARE(TextCodec::decode(readBytes(path)).text, text);
        // Closing and opening again checks the same thing through the editor itself.
        shell->runmacro("CLOSE");
        QCOMPARE(openPath(path)->txtTextNew->text(), text);
    }

    void saveWritesThroughLinksAndKeepsPermissions()
    {
        // The target gets owner read and write and group read. The check below compares these bits
        // after the save.
        const QString target = write("real/page.htm", "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QByteArray target8 = QFile::encodeName(target);
        // The extended attribute is set only where the file system takes it, and is checked only
        // then.
        const bool attributes = ::setxattr(target8.constData(), "user.note", "Ann", 3, 0) == 0;
        const QString link = site + "page.htm";
        // The document is opened through a symbolic link, and its caption is the link's path.
        QVERIFY(QFile::link(target, link));
        DocumentWindow* w = openPath(link);
        QCOMPARE(w->caption(), link);
        type(w, "new ");

        QCOMPARE(saveDocument(w), SaveResult::Saved);
        // After the save the link is still a link to the same target, so the save wrote through
        // it.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(readBytes(target), QByteArray("new old"));
        // Owner, group and others as before (the "user" bits depend on who runs).
        QCOMPARE(int(QFileInfo(target).permissions()) & 0x7077,
                 int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // getxattr returns the number of bytes read into note, and that length builds the compared
        // bytes.
        char note[8] = {};
        if (attributes)
            QCOMPARE(QByteArray(note, int(::getxattr(target8.constData(), "user.note", note, sizeof note))), "Ann");
        // site holds only the link and real, and real holds only page.htm: the save left no
        // temporary file in either folder.
        QCOMPARE(folderEntries(), (QStringList{"page.htm", "real"}));
        QCOMPARE(QDir(site + "real").entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
    }

    // Another program changed or removed the file since the document read or
    // last wrote it: the save asks; No keeps their change and the edits.
    void fileChangedOnDiskAsksBeforeSaving_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("appended") << "append";
        QTest::newRow("same bytes, newer time") << "touch";
        QTest::newRow("as many bytes, time set back") << "rewrite";
        QTest::newRow("replaced by another file") << "rename";
        QTest::newRow("deleted") << "delete";
    }

    void fileChangedOnDiskAsksBeforeSaving()
    {
        QFETCH(QString, change);
        const QString path = write("page.htm", "<p>old</p>\n");
        DocumentWindow* w = openPath(path);
        type(w, "mine ");
        QCOMPARE(saveDocument(w), SaveResult::Saved); // the check follows the file as last written
        QVERIFY(messageTexts().isEmpty());
        // The document is dirty again, holding "more mine <p>old</p>\n", while the file holds the
        // first save.
        type(w, "more ");

        QByteArray theirs = readBytes(path);
        if (change == "append") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::Append));
            f.write("<p>theirs</p>\n");
            theirs += "<p>theirs</p>\n";
        } else if (change == "touch") {
            // UTIME_OMIT leaves the access time alone. Only the modification time is set, to a
            // fixed earlier second; bytes and size stay the same.
            const struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        } else if (change == "rewrite") {
            // Only the change time tells; the clock may need a moment to move on.
            const QByteArray path8 = QFile::encodeName(path);
            // The file's state before the rewrite; its modification time is restored after each
            // rewrite below.
            struct stat saved {};
            QCOMPARE(::stat(path8.constData(), &saved), 0);
            const struct timespec times[2] = {{0, UTIME_OMIT}, saved.st_mtim};
            theirs.fill('t');
            struct stat now = saved;
            // Rewrites the same number of bytes, then restores the modification time, every 2 ms
            // for up to 200 tries, until the change time moves. The checks after the loop confirm
            // that inode, size and modification time are as before.
            for (int tries = 0; tries < 200 && now.st_ctim.tv_sec == saved.st_ctim.tv_sec &&
                                now.st_ctim.tv_nsec == saved.st_ctim.tv_nsec;
                 ++tries) {
                ::usleep(2000);
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(theirs);
                f.close();
                QCOMPARE(::utimensat(AT_FDCWD, path8.constData(), times, 0), 0);
                QCOMPARE(::stat(path8.constData(), &now), 0);
            }
            QCOMPARE(now.st_ino, saved.st_ino);
            QCOMPARE(now.st_size, saved.st_size);
            QCOMPARE(now.st_mtim.tv_nsec, saved.st_mtim.tv_nsec);
        } else if (change == "rename") {
            theirs.fill('x');
            write("theirs.htm", theirs);
            // rename puts a new inode at the path, with bytes of the same length.
            QVERIFY(::rename(QFile::encodeName(site + "theirs.htm").constData(), QFile::encodeName(path).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(path));
            // The path is gone, so readBytes gives its marker from now on.
            theirs = "<unreadable>";
        }
        // A deleted file asks whether to save there again. A changed file asks whether to replace
        // the other program's change.
        const QString question =
            change == "delete"
                ? "The file '" + path + "' has been deleted or moved by another program since it was opened or last "
                                        "saved.\r\n\r\nDo you want to save this document there again?"
                : "The file '" + path + "' has been changed by another program since it was opened or last "
                                        "saved.\r\n\r\nDo you want to replace it with this document and lose those changes?";
        DialogSeam::clearEvents();
        main()->showStatus(QString(), StatusKind::Plain);

        // Enter keeps their change; where the file went it writes it again.
        if (change != "delete") {
            // No answer is queued, so the question takes Enter, which is No for a change: the file
            // keeps their bytes. For a deleted file Enter is Yes and would write, so that row
            // skips this step.
            QVERIFY(saveDocument(w) != SaveResult::Saved);
            QCOMPARE(readBytes(path), theirs);
            QCOMPARE(messageTexts(), QStringList{question});
            DialogSeam::clearEvents();
        }
        DialogSeam::answerMessage(MsgNo);
        QVERIFY(saveDocument(w) != SaveResult::Saved);
        QCOMPARE(messageTexts(), QStringList{question});
        QCOMPARE(DialogSeam::events().first().buttons, MsgButtons::YesNo);
        // Enter means Yes for the deleted file and No for a changed one.
        QCOMPARE(DialogSeam::events().first().byEnter, int(change == "delete" ? MsgYes : MsgNo));
        QCOMPARE(readBytes(path), theirs);
        QVERIFY(w->dirty);
        QVERIFY(!main()->statusText().contains("Saved!"));

        // In the close question, No to replacing counts as Cancel.
        DialogSeam::answerMessage(MsgYes);
        // Yes is for the close question and No for the replace question that follows. The close is
        // refused and their file stays as it was.
        DialogSeam::answerMessage(MsgNo);
        QVERIFY(!w->close());
        QCOMPARE(readBytes(path), theirs);

        DialogSeam::clearEvents();
        // Yes replaces their change. The question still comes first, once.
        DialogSeam::answerMessage(MsgYes);
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QCOMPARE(messageTexts(), QStringList{question});
        // Both typed pieces stand in front of the old text.
        QCOMPARE(readBytes(path), QByteArray("more mine <p>old</p>\n"));
        QVERIFY(!w->dirty);
        DialogSeam::clearEvents();
        // The check now follows what the save itself wrote, so the next save asks nothing.
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QVERIFY(messageTexts().isEmpty());
    }

    // Saved as root: another user's file keeps its owner, group, mode and
    // links; a writable file in a read-only folder is written too.
    void saveKeepsOwnerGroupModeAndLinks_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("another user's 0664 file with a second link") << false;
        QTest::newRow("writable file in a read-only folder") << true;
    }

    void saveKeepsOwnerGroupModeAndLinks()
    {
        QFETCH(bool, readOnlyFolder);
        // Only root can give the file to another user, so other users skip the test.
        if (!isRoot())
            QSKIP("giving a file to another user needs root");
        const QString path = write("sub/page.htm", "<p>old</p>\n");
        const QString other = site + "sub/other.htm";
        const QByteArray path8 = QFile::encodeName(path);
        // The file is given to uid and gid 1234 with mode 0664, the values checked after the save.
        QCOMPARE(::chown(path8.constData(), 1234, 1234), 0);
        QCOMPARE(::chmod(path8.constData(), 0664), 0);
        // The second name exists only in the first row.
        if (!readOnlyFolder)
            QCOMPARE(::link(path8.constData(), QFile::encodeName(other).constData()), 0);
        DocumentWindow* w = openPath(path);
        type(w, "new ");
        // The folder becomes read-only after the file is opened, just before the save.
        if (readOnlyFolder)
            QCOMPARE(::chmod(QFile::encodeName(site + "sub").constData(), 0555), 0);
        DialogSeam::clearEvents();

        QCOMPARE(saveDocument(w), SaveResult::Saved);

        QVERIFY(messageTexts().isEmpty());
        QCOMPARE(readBytes(path), QByteArray("new <p>old</p>\n"));
        struct stat st {};
        QCOMPARE(::stat(path8.constData(), &st), 0);
        QCOMPARE(int(st.st_uid), 1234);
        QCOMPARE(int(st.st_gid), 1234);
        // The whole mode is compared, type bits included: a regular file with 0664.
        QCOMPARE(int(st.st_mode), int(S_IFREG | 0664));
        // The link count stays 2 where a second name was made and 1 otherwise. The entry count
        // below shows that no extra file was left.
        QCOMPARE(int(st.st_nlink), readOnlyFolder ? 1 : 2);
        if (!readOnlyFolder)
            QCOMPARE(readBytes(other), QByteArray("new <p>old</p>\n"));
        QCOMPARE(QDir(site + "sub").entryList(QDir::Files | QDir::Hidden).size(), readOnlyFolder ? 1 : 2);
        ::chmod(QFile::encodeName(site + "sub").constData(), 0755);
    }

    // Written in place and failed there: the message names the whole copy.
    void failedInPlaceSaveNamesTheCopy()
    {
        const QString path = write("page.htm", "<p>old</p>\n");
        // A second hard link makes the save write in place.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(site + "b.htm").constData()), 0);
        DocumentWindow* w = openPath(path);
        type(w, "new ");
        // The copy, the text past the old end, then the old text written over.
        int writes = 0;
        // Calls one and two go through writeAllBytes. The third writes two bytes and returns an
        // error, so the save stops partway through writing over the old text.
        setDocumentWriteStep([&writes](QFileDevice& file, QByteArrayView bytes) {
            if (++writes == 3) {
                file.write(bytes.data(), 2);
                return QStringLiteral("No space left on device");
            }
            return writeAllBytes(file, bytes);
        });
        DialogSeam::clearEvents();

        QVERIFY(saveDocument(w) != SaveResult::Saved);

        const QStringList texts = messageTexts();
        QCOMPARE(texts.size(), 1);
        const QString start = "The file '" + path + "' could not be saved!\r\n\r\nNo space left on device\r\n\r\n"
                              "The whole text is kept in '";
        // The copy is a hidden file beginning ".page.htm." in the document's own folder.
        QVERIFY2(texts[0].startsWith(start + site + ".page.htm."), qPrintable(texts[0]));
        // chopped(2) drops the two characters that close the message after the copy's path. The
        // copy must hold the whole new text.
        const QString copy = texts[0].mid(start.size()).chopped(2);
        QCOMPARE(readBytes(copy), QByteArray("new <p>old</p>\n"));
        QVERIFY(w->dirty);
    }

    // Past the process's file size limit a save is refused as on a full
    // disk, on either road. The save runs in a child process that catches
    // SIGXFSZ as the program does from its start: the signal must not end it.
    void saveOverFileSizeLimitIsRefusedLikeAFullDisk_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("renamed") << false;
        QTest::newRow("in place") << true;
    }

    void saveOverFileSizeLimitIsRefusedLikeAFullDisk()
    {
        QFETCH(bool, inPlace);
        // old is 11 × 400 = 4400 bytes, and the limit is 5400. The 200 typed lines add 2200 bytes,
        // making 6600, above the limit.
        const QByteArray old = QByteArray("<p>old</p>\n").repeated(400);
        const QString path = write("page.htm", old);
        // The second link sends this row down the in-place road.
        if (inPlace)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(site + "b.htm").constData()), 0);
        DocumentWindow* w = openPath(path);
        QVERIFY(w);
        type(w, QString("<p>new</p>\n").repeated(200));
        const QStringList entriesBefore = folderEntries();
        DialogSeam::clearEvents();

        // The save runs in a child, so the lowered limit leaves the test process alone. Exit 3
        // means the limit could not be lowered; exit 4 means the save succeeded or left the
        // document clean. Otherwise the joined message texts come back as the answer.
        const test::ChildRun run = test::runInChild([w, old] {
            // SIGXFSZ is caught, so going over the limit fails the write instead of ending the
            // child.
            catchFileSizeSignal();
            if (!test::lowerFileSizeLimit(old.size() + 1000))
                ::_exit(3);
            if (saveDocument(w) == SaveResult::Saved || !w->dirty)
                ::_exit(4);
            return messageTexts().join("\n--\n").toUtf8();
        });

        // Refused, the document still dirty, and the child alive to say so.
        QVERIFY2(run.exitedNormally(), run.how().constData());
        const QByteArray said = run.answer;
        // The message's reason is the system's text for EFBIG, the error a write past the limit
        // returns.
        QCOMPARE(QString::fromUtf8(said), "The file '" + path + "' could not be saved!\r\n\r\n" +
                                              QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readBytes(path), old);
        // Neither road left a temporary file in site.
        QCOMPARE(folderEntries(), entriesBefore);
    }

    // A save cut off while it wrote over the file in place leaves the file
    // torn and the whole new text in its copy. Opening the file offers the
    // copy, telling copies and file apart by size and time; the copy opened
    // is no recent file; a later save of another text leaves it. A copy
    // that holds what the file holds goes without a word, and is not asked
    // about when its folder takes no change.
    void cutOffSaveOffersItsCopyOnOpening_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<int>("answer");
        QTest::newRow("differs, opened") << "differs" << int(MsgYes);
        QTest::newRow("differs, kept for later") << "differs" << int(MsgNo);
        QTest::newRow("two copies") << "two" << int(MsgNo);
        QTest::newRow("same as the file") << "same" << 0;
        QTest::newRow("same as the file, in a folder that takes no change") << "same, locked" << 0;
    }

    void cutOffSaveOffersItsCopyOnOpening()
    {
        QFETCH(QString, copy);
        QFETCH(int, answer);
        // old is 4400 bytes and saving is 16 × 400 = 6400 bytes, so the new text runs past the old
        // end.
        const QByteArray old = QByteArray("<p>old</p>\n").repeated(400);
        const QByteArray saving = QByteArray("<p>new text</p>\n").repeated(400);
        const QString path = write("sub/page.htm", old);
        const QString folder = site + "sub/";
        // A hard link sends the save down the in-place road.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "b.htm").constData()), 0);

        // The copy, the text past the old end, then the old text written
        // over: killed halfway through that.
        const test::ChildRun run = test::runInChild([&] {
            // The third call is the one writing over the old text. Half of it is written and
            // flushed, then the child exits with 0, leaving the save cut off. Exit 1 means the
            // save ended without a third write.
            int writes = 0;
            replaceFileContents(path, {saving}, [&writes](QFileDevice& file, QByteArrayView bytes) {
                if (++writes == 3) {
                    file.write(bytes.data(), bytes.size() / 2);
                    file.flush();
                    ::_exit(0);
                }
                return writeAllBytes(file, bytes);
            });
            ::_exit(1);
            return QByteArray();
        });
        QVERIFY2(run.exitedNormally(), run.how().constData());
        // The file now holds neither the old nor the new text. Exactly one copy matching
        // ".page.htm.tw-save-" must remain, holding the whole new text.
        const QByteArray torn = readBytes(path);
        QVERIFY(torn != old && torn != saving);
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(".page.htm.tw-save-");
        QCOMPARE(left.size(), 1);
        QStringList copies{folder + left[0]};
        QCOMPARE(readBytes(copies[0]), saving);
        // The file is made to hold the copy's text, so the copy matches the file.
        if (copy.startsWith("same"))
            test::writeBytes(path, saving);
        // An earlier copy with other text is added: read-only, a day older, and prepended so it is
        // asked about first.
        if (copy == "two") {
            // An earlier cut-off save of another text, whole too.
            copies.prepend(folder + ".page.htm.tw-save-000000");
            test::writeBytes(copies[0], "<p>earlier</p>\n");
            QCOMPARE(::chmod(QFile::encodeName(copies[0]).constData(), 0400), 0);
            const struct timespec yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(copies[0]).constData(), yesterday, 0), 0);
        }
        std::optional<test::EntryLock> locked;
        // EntryLock makes the folder unchangeable. The row is skipped where that cannot be done.
        if (copy == "same, locked") {
            locked.emplace(folder);
            if (!locked->held())
                QSKIP("this file system or user cannot make a folder unchangeable");
        }
        recentFiles() = RecentFileTable{};
        // One unrelated entry, so the order of the table can be checked afterwards.
        addRecentFile(site + "elsewhere.htm");

        DialogSeam::clearEvents();
        // One answer is queued per copy, because each copy gets its own question.
        for (qsizetype n = 0; answer && n < copies.size(); ++n)
            DialogSeam::answerMessage(answer);
        QVERIFY(openFileByPath(path));
        DocumentWindow* w = findOpenDocument(path);
        QVERIFY(w);

        if (copy.startsWith("same")) {
            QCOMPARE(messageTexts(), QStringList());
            // A copy that matches the file is removed without a word, except in a locked folder,
            // where it stays.
            QCOMPARE(QFileInfo::exists(copies[0]), bool(locked));
            return;
        }
        // Builds the size and time text exactly as the question shows it.
        const auto sizeAndTime = [](const QString& file) {
            const QFileInfo info(file);
            return QString::number(info.size()) + " bytes, written " +
                   info.lastModified().toString("yyyy-MM-dd HH:mm:ss");
        };
        QStringList questions;
        for (qsizetype n = 0; n < copies.size(); ++n) {
            // "copy n of m: " appears only when more than one copy is asked about.
            const QString which =
                copies.size() > 1 ? QStringLiteral("copy %1 of %2: ").arg(n + 1).arg(copies.size()) : QString();
            questions << "A save of the file '" + path + "' was interrupted. The text it was saving is kept in '" +
                             copies[n] + "' (" + which + sizeAndTime(copies[n]) + "), which differs from the file (" +
                             sizeAndTime(path) + ").\r\n\r\n"
                             "The file itself may hold only part of that save. Do you want to open the copy beside "
                             "the document, to compare the two? No keeps it for later.";
        }
        QCOMPARE(messageTexts(), questions);
        // Yes opens the copy as a second document, beside the file's own.
        QCOMPARE(openDocCount(), answer == MsgYes ? 2 : 1);
        if (answer == MsgYes) {
            QCOMPARE(activeDocument()->caption(), copies[0]);
            QCOMPARE(activeDocument()->txtTextNew->text().toUtf8(), saving);
        }
        // The file is the recent file, not the copy.
        QCOMPARE(recentFiles()[0].filePath, path);
        // The file went first and the older entry second; the third slot is empty, so the copy was
        // never added.
        QCOMPARE(recentFiles()[1].filePath, site + "elsewhere.htm");
        QVERIFY(recentFiles()[2].filePath.isEmpty());
        for (const QString& c : copies)
            QVERIFY(QFileInfo::exists(c));

        // Another text saved over the torn file: the copy is not removed.
        type(w, "<p>mended by hand</p>\n");
        DialogSeam::clearEvents();
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QCOMPARE(messageTexts(), QStringList());
        // Saving another text over the torn file asks nothing, and the copy keeps the whole
        // cut-off text.
        QCOMPARE(readBytes(copies.last()), saving);
    }

    // ---- Save As ---------------------------------------------------------------------

    void untitledSaveAsksForAName()
    {
        // The first untitled window is named Untitled1.htm.
        DocumentWindow* w = newDocumentWindow();
        QCOMPARE(w->caption(), QString("Untitled1.htm"));
        type(w, "<p>hello</p>");
        const QString path = site + "hello.htm";
        confirmSave(path);
        // Called without a window, it saves the active document. An untitled one goes through the
        // Save As dialog.
        QCOMPARE(saveDocument(), SaveResult::Saved);

        QCOMPARE(dialogNames(), QStringList{"showSaveDialog"});
        QCOMPARE(dialogFolder, site);
        // The dialog starts in lastFolder, which init set to site, and proposes the caption as the
        // name.
        QCOMPARE(dialogName, QString("Untitled1.htm"));
        QCOMPARE(dialogTitle, QString("Save Document As ?"));
        QCOMPARE(readBytes(path), QByteArray("<p>hello</p>"));
        QCOMPARE(w->caption(), path);
        QCOMPARE(w->filename, path);
        QVERIFY(!w->dirty);
        QCOMPARE(recentFiles()[0].filePath, path);
        // Save As leaves no "Saved!" in the status text, unlike a plain Save.
        QVERIFY(!main()->statusText().contains("Saved!")); // Save As says nothing
        // After Save As, lastFolder is the folder that was saved into.
        QCOMPARE(workFolders().lastFolder, site);
    }

    void saveAsOverAnExistingFileAsks()
    {
        const QString path = write("taken.htm", "keep me");
        DocumentWindow* w = newDocumentWindow();
        type(w, "mine");

        // Enter (No) shows the dialog again; Cancel then writes nothing.
        confirmSave(path);
        confirmSave(path);
        // The first replace question gets no answer, so it takes Enter (No), and the dialog is
        // shown again. The second question gets Cancel, so two dialogs and two questions appear
        // and nothing is written.
        DialogSeam::answerMessage(MsgCancel);
        QCOMPARE(saveDocumentAs(w, w->caption()), SaveResult::Cancelled);
        QCOMPARE(dialogNames(), (QStringList{"showSaveDialog", "showSaveDialog"}));
        QCOMPARE(messageTexts(), QStringList(2, "Do you want to replace the existing `taken.htm`?"));
        QCOMPARE(DialogSeam::events().last().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(readBytes(path), QByteArray("keep me"));
        QCOMPARE(w->caption(), QString("Untitled1.htm"));

        // A cancelled dialog is a cancel too; Yes replaces.
        cancelDialog();
        // A rejected dialog is a cancel: no question is asked and nothing is written.
        QCOMPARE(saveDocumentAs(w, w->caption()), SaveResult::Cancelled);
        confirmSave(path);
        DialogSeam::answerMessage(MsgYes);
        // Yes to the replace question writes the document over the existing file.
        QCOMPARE(saveDocumentAs(w, w->caption()), SaveResult::Saved);
        QCOMPARE(readBytes(path), QByteArray("mine"));
    }

    // A pipe or socket is never replaced: Save As asks no replace question,
    // and neither it nor Save writes; the document stays dirty and keeps
    // its name.
    void specialFileIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("socket");
        QTest::newRow("Save As over a named pipe") << true << false;
        QTest::newRow("Save As over a socket") << true << true;
        QTest::newRow("Save of a file another program made a named pipe") << false << false;
    }

    void specialFileIsNeverReplaced()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, socket);
        const QString path = site + "pipe.htm";
        // Save As rows start from an untitled window. The Save row opens a plain file, which is
        // swapped for a pipe below.
        DocumentWindow* w = saveAs ? newDocumentWindow() : openPath(write("pipe.htm", "<p>old</p>"));
        const QString caption = w->caption();
        type(w, "mine ");
        // The plain file is removed so that the special file can take its name.
        if (!saveAs)
            QVERIFY(QFile::remove(path));
        if (socket) {
            QVERIFY(test::makeSocketEntry(path));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }
        struct stat before {};
        // lstat records the entry itself. Its inode and mode are compared after the save.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &before), 0);
        DialogSeam::clearEvents();

        if (saveAs)
            confirmSave(path);
        // Both roads must return Failed, not Cancelled.
        QCOMPARE(saveAs ? saveDocumentAs(w, caption) : saveDocument(w), SaveResult::Failed);

        const QString kind = socket ? "A socket" : "A named pipe";
        QCOMPARE(messageTexts(), QStringList{"The file '" + path + "' could not be saved!\r\n\r\n" + kind +
                                             " of that name is in the way; a save never replaces it."});
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(w->dirty);
        QCOMPARE(w->caption(), caption);
        // Only pipe.htm is left in site: no temporary file was made.
        QCOMPARE(folderEntries(), QStringList{"pipe.htm"});
    }

    void saveAsToReadOnlyFolderKeepsTheName_data()
    {
        QTest::addColumn<bool>("titled");
        QTest::newRow("untitled") << false;
        QTest::newRow("titled") << true;
    }

    void saveAsToReadOnlyFolderKeepsTheName()
    {
        QFETCH(bool, titled);
        DocumentWindow* w = titled ? openPath(write("a.htm", "a")) : newDocumentWindow();
        const QString caption = w->caption();
        const QString filename = w->filename;
        type(w, "changed ");
        const QString locked = site + "locked";
        QVERIFY(QDir().mkpath(locked));
        // Owner read and search only, so nothing can be created inside the folder.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        DialogSeam::clearEvents();

        confirmSave(locked + "/b.htm");
        // The write was reached: it failed, nobody cancelled.
        QCOMPARE(saveDocumentAs(), SaveResult::Failed);

        // The message names the folder, not the file.
        QCOMPARE(messageTexts(), QStringList{"The folder '" + locked + "' is Read Only!"});
        QCOMPARE(w->caption(), caption);
        QCOMPARE(w->filename, filename);
        QVERIFY(w->dirty);
        QVERIFY(!QFileInfo::exists(locked + "/b.htm"));
        // Write permission is given back afterwards.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void importedDocumentAsksBeforeReplacing()
    {
        const QString path = write("letter.htm", "an older page");
        QString name = "letter.htm";
        // A window named after an existing file holds different text and is marked imported. Its
        // first save must ask before replacing the file.
        DocumentWindow* w = newDocumentWindow(name, path);
        setImported(w, true);
        // The text is set with the undo history cleared.
        w->txtTextNew->setTextClearingUndo("<html>imported</html>");

        // Cancel leaves the file as it was, and the save reports Cancelled.
        DialogSeam::answerMessage(MsgCancel);
        QCOMPARE(saveDocument(w), SaveResult::Cancelled);
        QCOMPARE(messageTexts(), QStringList{"Do you want to replace the existing `letter.htm`?"});
        QCOMPARE(readBytes(path), QByteArray("an older page"));

        // Yes replaces the file, and the imported mark is dropped with the write.
        DialogSeam::answerMessage(MsgYes);
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QCOMPARE(readBytes(path), QByteArray("<html>imported</html>"));
        // Once written it is the document's own file.
        QVERIFY(!isImported(w));
        DialogSeam::clearEvents();
        QCOMPARE(saveDocument(w), SaveResult::Saved);
        QVERIFY(messageTexts().isEmpty());
    }

    // ---- Save All, Close, Close All ------------------------------------------------------

    void saveAllWritesEveryDocument()
    {
        const QString a = write("a.htm", "a");
        const QString b = write("b.htm", "b");
        DocumentWindow* wa = openPath(a);
        DocumentWindow* untitled = newDocumentWindow();
        DocumentWindow* wb = openPath(b);
        type(wa, "1");
        type(untitled, "2");
        // b changes on disk while its document is clean. Save All still writes b, after asking.
        write("b.htm", "changed on disk"); // written even when clean
        QList<DocumentWindow*> inFront;
        // Records which document is in front when a dialog shows. Rejecting it cancels the
        // untitled document's Save As.
        DialogSeam::answerDialog([&inFront](QDialog*) {
            inFront << activeDocument();
            return int(QDialog::Rejected);
        });
        // This Yes answers b's changed-on-disk question.
        DialogSeam::answerMessage(MsgYes); // replace the change on disk
        main()->showStatus(QString(), StatusKind::Plain);

        // The untitled document was not saved, so Save All reports false.
        QVERIFY(!saveAllDocuments());

        // Only the untitled document asked for a name, and it was brought to the front for its
        // dialog.
        QCOMPARE(inFront, QList<DocumentWindow*>{untitled});
        QCOMPARE(readBytes(a), QByteArray("1a"));
        QCOMPARE(readBytes(b), QByteArray("b"));
        QVERIFY(!wa->dirty);
        QVERIFY(untitled->dirty);
        QVERIFY(!wb->dirty);
        // wb, the last saved, ends active and first in the recent files.
        QCOMPARE(activeDocument(), wb);
        QVERIFY(main()->statusText().isEmpty());
        QCOMPARE(recentFiles()[0].filePath, b);
        QVERIFY(anyDocumentDirty());
    }

    void closeAllStopsAtCancel()
    {
        // QPointer becomes null when its window is deleted, which lets the checks tell closed
        // windows from open ones.
        QPointer<DocumentWindow> first = newDocumentWindow();
        QPointer<DocumentWindow> second = newDocumentWindow();
        QPointer<DocumentWindow> third = newDocumentWindow();
        type(first, "1");
        type(second, "2");
        // first is dirty and gets No, so it closes without saving. second gets Cancel, which stops
        // the rest. third is clean and never reached.
        DialogSeam::answerMessage(MsgNo);
        DialogSeam::answerMessage(MsgCancel);

        shell->runmacro("CLOSEALL");

        QCOMPARE(messageTexts().size(), 2);
        QCOMPARE(openDocCount(), 2);
        QVERIFY(second && second->isLoaded());
        QVERIFY(third && third->isLoaded());

        // Without a question to stop it, every window goes.
        second->dirty = false;
        // With second clean, nothing asks, so CLOSEALL closes both remaining windows.
        shell->runmacro("CLOSEALL");
        QCOMPARE(openDocCount(), 0);
    }

    // Between closes the strip is rebuilt: each later question is asked with
    // the closed documents already gone from it.
    void closeAllRebuildsTheStripBetweenCloses()
    {
        // Three untitled documents, each dirty.
        for (const char* text : {"1", "2", "3"})
            type(newDocumentWindow(), text);
        // The tab strip is found by its object name.
        auto* strip = main()->findChild<QTabBar*>("documentselector");
        QStringList stripAtQuestion;
        // Before each box shows, records the tab texts joined by spaces.
        DialogSeam::setBeforeShowing([&] {
            QStringList tabs;
            for (int i = 0; i < strip->count(); ++i)
                tabs << strip->tabText(i);
            stripAtQuestion << tabs.join(' ');
        });
        for (int i = 0; i < 3; ++i)
            DialogSeam::answerMessage(MsgNo);
        shell->runmacro("CLOSEALL");
        DialogSeam::setBeforeShowing({});
        QCOMPARE(openDocCount(), 0);
        QCOMPARE(stripAtQuestion.size(), 3);
        // The first record is skipped. The later ones show that each closed document was already
        // gone from the strip when the next question came.
        QCOMPARE(stripAtQuestion.mid(1), (QStringList{"2:Untitled2.htm 3:Untitled3.htm", "3:Untitled3.htm"}));
    }

    void newBlankAndCloseCommands()
    {
        // Both command names make a new blank document.
        shell->runmacro("NEWBLANK");
        shell->runmacro("DOCUMENT|NEWBLANK");
        QCOMPARE(openDocCount(), 2);
        QCOMPARE(activeDocument()->caption(), QString("Untitled2.htm"));
        // Closing the active Untitled2.htm leaves Untitled1.htm active.
        shell->runmacro("CLOSE");
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), QString("Untitled1.htm"));
    }

    void openCommandCancelledOpensNothing()
    {
        // Counts htmlFilesChanged emissions.
        QSignalSpy refresh(documentFilesNotifier(), &DocumentFilesNotifier::htmlFilesChanged);
        cancelDialog();
        shell->runmacro("TOOLBAR|MNUOPEN");
        QCOMPARE(dialogNames(), QStringList{"showOpenDialog"});
        QCOMPARE(openDocCount(), 0);
        // The signal fires once even though the dialog was cancelled.
        QCOMPARE(refresh.count(), 1);

        // Confirmed: the dialog started in lastFolder, which becomes its
        // folder afterwards.
        const QString path = write("deep/page.htm", "x");
        // lastFolder holds a file path here. The dialog starts in that file's folder, and
        // lastFolder then becomes the folder, with a trailing "/".
        workFolders().lastFolder = site + "deep/page.htm"; // after an open by path
        confirmOpen(path);
        shell->runmacro("OPEN");
        QCOMPARE(dialogFolder, site + "deep/");
        QCOMPARE(dialogTitle, QString("Open Document"));
        // One name filter per entry of the file type list.
        QCOMPARE(dialogFilters, int(fileTypeList().entries().size()));
        QCOMPARE(activeDocument()->caption(), path);
        QCOMPARE(activeDocument()->filename, path);
        QCOMPARE(workFolders().lastFolder, site + "deep/");
    }

    // A fresh start has no stored folder: Open and Save As of an untitled
    // document start in the side bar's work folder, else in home; never in
    // the program folder. A document's own folder comes before both.
    void fileDialogsStartWhereTheUserWorks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("workFolder");
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("start");
        QTest::newRow("open, nothing known") << "OPEN" << false << false << "home";
        QTest::newRow("open, side bar folder") << "OPEN" << true << false << "work";
        QTest::newRow("open, document folder") << "OPEN" << true << true << "document";
        QTest::newRow("save as, nothing known") << "SAVEAS" << false << false << "home";
        QTest::newRow("save as, side bar folder") << "SAVEAS" << true << false << "work";
    }
    void fileDialogsStartWhereTheUserWorks()
    {
        QFETCH(QString, command);
        QFETCH(bool, workFolder);
        QFETCH(bool, document);
        QFETCH(QString, start);
        // home is the user's home, work the side-bar folder and document the opened page's folder,
        // keyed by the start column.
        const QMap<QString, QString> folders{
            {"home", AppPaths::homePath()}, {"work", site + "work/"}, {"document", site + "docs/"}};
        QDir().mkpath(folders["work"]);
        const QString page = write("docs/page.htm", "x");
        // The shell is started again, after the folders exist.
        QVERIFY(shell.start());
        // Without a side-bar folder, htmlFolder names a folder that does not exist, and the dialog
        // must start in home.
        workFolders().htmlFolder = workFolder ? folders["work"] : site + "gone/";
        if (document) {
            QVERIFY(openPath(page));
            // With lastFolder cleared, only the document's own folder can lead the dialog there.
            workFolders().lastFolder.clear(); // as if no dialog had named one yet
        } else {
            newDocumentWindow();
        }

        QString folder;
        // Records the folder the dialog starts in, then rejects it.
        DialogSeam::answerDialog([&folder](QDialog* d) {
            if (auto* fd = qobject_cast<QFileDialog*>(d))
                folder = fd->directory().absolutePath() + "/";
            return int(QDialog::Rejected);
        });
        shell->runmacro(command);
        QCOMPARE(folder, folders[start]);
        // The dialog never starts in the program's own folder.
        QVERIFY(folder != programFacts().appPath);
    }

    // ---- save state ---------------------------------------------------------------------

    void saveStateFollowsTheActiveDocument()
    {
        // Each emission carries whether the active document needs saving.
        QSignalSpy shown(documentFilesNotifier(), &DocumentFilesNotifier::saveStateChanged);
        const QString path = write("a.htm", "a");
        DocumentWindow* w = openPath(path);
        QCOMPARE(saveStatePicture(), SaveStatePicture::Saved);
        QCOMPARE(shown.count(), 1);
        // Opening a clean file emits once, with false.
        QCOMPARE(shown.last().at(0).toBool(), false);

        // Updates that change nothing emit nothing.
        updateSaveState();
        updateSaveState();
        QCOMPARE(shown.count(), 1); // clean twice: nothing changes

        // Two edits give one emission, because only a change of state is emitted.
        type(w, "x");
        type(w, "y");
        QCOMPARE(saveStatePicture(), SaveStatePicture::NeedsSaving);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.last().at(0).toBool(), true);

        shell->runmacro("SAVE");
        QCOMPARE(saveStatePicture(), SaveStatePicture::Saved);
        // SAVE makes the document clean, which is the third emission.
        QCOMPARE(shown.count(), 3);
        QCOMPARE(kNeedsSavingTip, QLatin1String("Current Document Needs Saving"));
        QCOMPARE(kSavedTip, QLatin1String("Current Document Does Not Need Saving"));
    }

    // ---- start-up ------------------------------------------------------------------------

    // The program itself, started under a file size limit smaller than the
    // snippet database it seeds: it catches SIGXFSZ from its start (caught,
    // not ignored, so that what it starts gets the default back), so it
    // lives on (a message says why the file is missing), leaves no part of
    // the file, and still ends in good order.
    void programStartedUnderTinyFileSizeLimitLives()
    {
        // The program binary is looked for in TW_PROGRAM_DIR, and the test is skipped when it is
        // not there.
        const QString program = QStringLiteral(TW_PROGRAM_DIR) + "tarnwick";
        if (!QFileInfo(program).isExecutable())
            QSKIP("the program is not built");
        // The limit is half of Custom.db's size and must exceed filetypes.dat. The smaller file
        // can then be written, and its arrival shows that seeding has begun.
        const qint64 limit = QFileInfo(QStringLiteral(TW_PROGRAM_DIR) + "Custom.db").size() / 2;
        QVERIFY(limit > QFileInfo(QStringLiteral(TW_PROGRAM_DIR) + "filetypes.dat").size());
        // Per-user folders of its own: its data files are seeded afresh.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString own = site + "own/";
        // Each XDG folder is fresh and open only to its owner, so the program seeds its own data
        // files there.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            QVERIFY(QDir().mkpath(own + name));
            QVERIFY(QFile::setPermissions(own + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            environment.insert(name, own + name);
        }
        const QString data = own + "XDG_DATA_HOME/Tarnwick/";

        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.setProcessEnvironment(environment);
        // The modifier runs in the child before the program starts, so only the program gets the
        // lower limit.
        run.setChildProcessModifier([limit] { test::lowerFileSizeLimit(limit); });
        run.start(program, {});
        QVERIFY(run.waitForStarted(15000));
        const pid_t pid = pid_t(run.processId());
        // Waits up to 30 s for filetypes.dat or an early end, then 3 s more for the program to
        // reach the larger file.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + "filetypes.dat") || run.state() != QProcess::Running, 30000);
        QTest::qWait(3000);

        // The program must still be running. Otherwise the message says whether a signal ended it
        // or which exit code it gave.
        QVERIFY2(run.state() == QProcess::Running,
                 qPrintable(run.exitStatus() == QProcess::CrashExit ? QString("ended by a signal")
                                                                    : "exit status " + QString::number(run.exitCode())));
        QFile status(QString("/proc/%1/status").arg(pid));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        // The status lines list signal masks. SIGXFSZ must be among those caught and not among
        // those ignored.
        QVERIFY2(test::inSignalSet(text, "SigCgt", SIGXFSZ), text.constData());
        QVERIFY2(!test::inSignalSet(text, "SigIgn", SIGXFSZ), text.constData());
        // No part of Custom.db was left.
        QVERIFY(!QFileInfo::exists(data + "Custom.db"));

        // SIGTERM must end the program with a normal exit within 30 s.
        QCOMPARE(::kill(pid, SIGTERM), 0);
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    }

    void startFileOpensAtStartUp()
    {
        const QString path = write("start.htm", "<p>start</p>");
        // The shell starts with the file's path as its only argument.
        QVERIFY(shell.start({.arguments = {QFile::encodeName(path)}}));
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), path);
        QCOMPARE(activeDocument()->txtTextNew->text(), QString("<p>start</p>"));
        // The start file is first in the recent files.
        QCOMPARE(recentFiles()[0].filePath, path);
    }
};

TW_TEST_MAIN(TestDocumentFiles)
#include "test_documentfiles.moc"
