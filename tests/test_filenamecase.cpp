// The file-name case tool: renames that never replace or lose a file, the
// progress percentages, and the window as the command shows it.
#include "tests/support/DialogControls.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/DocumentWindow.h"
#include "model/FileTypeList.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/DocumentFiles.h"
#include "shell/HelpAccess.h"
#include "tools/FileNameCase.h"
#include "tools/FolderPicker.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

#include <unistd.h>

using namespace tw;
using tw::test::bytesOf;
using tw::test::messages;

namespace {

// Lists only files, hidden and system ones included, so subfolders stay out. QDir::Name without
// IgnoreCase sorts by case, which puts "D.txt" before "a.htm".
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Ticks every list item whose text is in `names`. Other items keep their state, and names not in
// the list are ignored.
void tick(QDialog* d, const QStringList& names)
{
    auto* list = test::control<QListWidget>(d, "List1");
    for (int i = 0; i < list->count(); ++i)
        if (names.contains(list->item(i)->text()))
            list->item(i)->setCheckState(Qt::Checked);
}

} // namespace

class TestFileNameCase : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    // Each file holds its own name as UTF-8 bytes, so after a rename the content shows which file
    // a name now belongs to. Names are appended to the returned path with no separator added.
    QString folderWith(const QStringList& names)
    {
        const QString folder = test::freshFolder(env, "case");
        for (const QString& name : names)
            test::writeBytes(folder + name, name.toUtf8());
        return folder;
    }

private slots:
    // Each test gets its own scripted shell, started here and ended in cleanup.
    void init() { QVERIFY(shell.start({.scripted = true})); }
    void cleanup() { shell.endCleanly(); }

    // progressPercent(n, count) is n of count as a whole percent, with halves rounded to the even
    // neighbour. For example, 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38, and 5 of 8
    // is 62.5 and gives 62. With 200 files, steps 1, 3 and 5 give 0.5, 1.5 and 2.5, which round to
    // 0, 2 and 2.
    void percentRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("percents");
        QTest::newRow("eight") << 8 << QList<int>{12, 25, 38, 50, 62, 75, 88, 100};
        QTest::newRow("three") << 3 << QList<int>{33, 67, 100};
        QTest::newRow("one") << 1 << QList<int>{100};
        QTest::newRow("two hundred, halves") << 200 << QList<int>{0, 1, 2, 2, 2, 3};
    }
    // Checks steps 1 up to the number of listed values, so the two-hundred row covers only its
    // first six steps.
    void percentRoundsHalfToEven()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, percents);
        for (int n = 1; n <= percents.size(); ++n)
            QCOMPARE(progressPercent(n, count), percents[n - 1]);
    }

    // A rename keeps every file: a name another file has is refused with the
    // reason, the same file under a second name (as a case-blind volume
    // shows it) stays under its first name, a vanished file is reported, a
    // link is renamed itself, a name the file system refuses is reported.
    void renamesNeverReplace_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("reason"); // part of it; "" for success
        QTest::newRow("lower") << QStringList{"Index.HTM"} << "Index.HTM" << "index.htm" << QStringList{"index.htm"} << "";
        QTest::newRow("upper") << QStringList{"Index.HTM"} << "Index.HTM" << "INDEX.HTM" << QStringList{"INDEX.HTM"} << "";
        QTest::newRow("same name") << QStringList{"a.htm"} << "a.htm" << "a.htm" << QStringList{"a.htm"} << "";
        QTest::newRow("taken by another file") << QStringList{"A.htm", "a.htm"} << "A.htm" << "a.htm"
                                               << QStringList{"A.htm", "a.htm"} << "a file named `a.htm` is there already";
        // The reason text is the system's error text for a missing file.
        QTest::newRow("vanished") << QStringList{} << "Gone.htm" << "gone.htm" << QStringList{}
                                  << "No such file or directory";
        QTest::newRow("hidden") << QStringList{".Hidden"} << ".Hidden" << ".hidden" << QStringList{".hidden"} << "";
        const QString longName = QString(120, QChar(0x01F0)) + ".htm";
        // The file system refuses the upper-cased name, and the file must stay under its first
        // name.
        QTest::newRow("name too long") << QStringList{longName} << longName << longName.toUpper()
                                       << QStringList{longName} << "too long";
    }
    void renamesNeverReplace()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, after);
        QFETCH(QString, reason);
        const QString folder = folderWith(files);
        // renameInFolder returns an empty string on success and a message holding the reason
        // otherwise.
        const QString result = renameInFolder(folder, from, to);
        if (reason.isEmpty())
            QCOMPARE(result, QString());
        else
            QVERIFY2(result.contains(reason), qPrintable(result));
        // Sorted to match the order namesIn returns.
        QStringList expected = after;
        expected.sort();
        QCOMPARE(namesIn(folder), expected);
        // Every file keeps its own text.
        for (const QString& name : files)
            if (QFile::exists(folder + name))
                QCOMPARE(bytesOf(folder + name), name.toUtf8());
        // After a successful rename the new name holds the old file's bytes; in the same-name row
        // this reads the untouched file.
        if (reason.isEmpty() && !files.isEmpty())
            QCOMPARE(bytesOf(folder + to), from.toUtf8());
    }

    void linksAndSecondNames()
    {
        // A link is renamed itself; its target keeps its name.
        const QString folder = folderWith({"target.htm"});
        // QFile::link makes symbolic links, one to an existing target and one to a path that does
        // not exist. Renaming the dangling one can only succeed if the link itself is renamed.
        QVERIFY(QFile::link(folder + "target.htm", folder + "Link.htm"));
        QVERIFY(QFile::link(folder + "nowhere", folder + "Dangling.htm"));
        QCOMPARE(renameInFolder(folder, "Link.htm", "link.htm"), QString());
        QCOMPARE(renameInFolder(folder, "Dangling.htm", "dangling.htm"), QString());
        QCOMPARE(QFileInfo(folder + "link.htm").symLinkTarget(), folder + "target.htm");
        QVERIFY(QFileInfo(folder + "dangling.htm").isSymLink());
        QCOMPARE(namesIn(folder), QStringList({"dangling.htm", "link.htm", "target.htm"}));

        // One file under two names (what a case-blind volume shows for "B.htm"
        // and "b.htm"): the rename goes aside and back; no name is lost.
        const QString twice = folderWith({"B.htm"});
        // ::link makes a hard link, giving one file two names, which is how a case-blind volume
        // presents "B.htm" and "b.htm".
        QVERIFY(::link(QFile::encodeName(twice + "B.htm").constData(), QFile::encodeName(twice + "b.htm").constData())
                == 0);
        const QString result = renameInFolder(twice, "B.htm", "b.htm");
        QVERIFY2(result.contains("there already"), qPrintable(result));
        QCOMPARE(namesIn(twice), QStringList({"B.htm", "b.htm"}));
    }

    void readOnlyFolderReported()
    {
        // The superuser can write into a read-only folder, so the rename would succeed and the
        // check would not hold.
        if (::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        const QString folder = folderWith({"A.htm"});
        // Read and search only: without write permission on the folder, no entry in it can be
        // renamed.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString result = renameInFolder(folder, "A.htm", "a.htm");
        // Write permission is restored before the check, so a failing QVERIFY2, which returns from
        // the test, does not leave the folder unwritable.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(result.contains("Permission denied"), qPrintable(result));
    }

    // ---- the window ------------------------------------------------------

    // The command shows the tool on the HTML folder with every file, hidden
    // ones included, unticked; the controls and the strip's first caption.
    void commandShowsTheFolder()
    {
        // The subfolder "sub" must not appear in the list, and ".hidden" must.
        const QString folder = folderWith({"b.htm", ".hidden", "A.css"});
        QDir(folder).mkdir("sub");
        // The tool opens on the HTML folder taken from workFolders().
        workFolders().htmlFolder = folder;
        QStringList listed;
        QMap<QString, QString> texts;
        bool closeDefault = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            texts["title"] = d->windowTitle();
            texts["path"] = test::control<QLabel>(d, "lblPath")->text();
            texts["flood"] = test::control<QProgressBar>(d, "flood")->format();
            texts["option"] = test::control<QRadioButton>(d, "Option1")->isChecked() ? "lower" : "upper";
            auto* list = test::control<QListWidget>(d, "List1");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "");
            closeDefault = test::control<QPushButton>(d, "cmdClose")->isDefault();
            // Help is pressed before Close so that help context 200 is recorded while the dialog
            // is live. The callback then returns the result that Close left.
            test::press(d, "cmdHelp");
            test::press(d, "cmdClose");
            return d->result();
        });
        shell->runmacro("FILENAMECASE");
        // The first seam event is the tool's dialog.
        QCOMPARE(DialogSeam::events().value(0).text, QString("frmFileNameCase"));
        QCOMPARE(texts["title"], QString("Change Filename Case"));
        QCOMPARE(texts["path"], folder);
        QCOMPARE(texts["flood"], QString("Select files to change case"));
        QCOMPARE(texts["option"], QString("lower"));
        QCOMPARE(listed, QStringList({".hidden", "A.css", "b.htm"}));
        QVERIFY(closeDefault);
        QCOMPARE(lastHelpContext(), 200);
    }

    // Convert: nothing ticked only says so; No to the question changes
    // nothing; Yes renames the ticked files in list order with the progress
    // captions, reports each file it could not rename with both names in one
    // message, and lists the folder again unticked.
    void convertCase()
    {
        // "A.htm" and "a.htm" are two separate files, so lowering "A.htm" must be refused. "D.txt"
        // is never ticked and keeps its case.
        const QString folder = folderWith({"A.htm", "a.htm", "B.HTM", "c.Htm", "D.txt"});
        workFolders().htmlFolder = folder;
        QStringList captions;
        QStringList shownMessages;
        int tickedAfter = -1;
        QStringList listedAfter;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* flood = test::control<QProgressBar>(d, "flood");
            // Records the strip's caption at every value change, giving the sequence of captions
            // that a conversion shows.
            QObject::connect(flood, &QProgressBar::valueChanged, d,
                             [&captions, flood] { captions << flood->format(); });
            // Nothing is ticked yet, so this press only shows the "not selected" message.
            test::press(d, "Command");
            shownMessages << messages();
            tick(d, {"A.htm", "B.HTM", "c.Htm"});
            // No answers the question, so this press renames nothing.
            DialogSeam::answerMessage(MsgNo);
            test::press(d, "Command");
            // Yes answers the question and Ok answers the report of files not renamed, in the
            // order the two messages appear.
            DialogSeam::answerMessage(MsgYes);
            DialogSeam::answerMessage(MsgOk);
            test::press(d, "Command");
            auto* list = test::control<QListWidget>(d, "List1");
            tickedAfter = 0;
            for (int i = 0; i < list->count(); ++i) {
                listedAfter << list->item(i)->text();
                tickedAfter += list->item(i)->checkState() == Qt::Checked;
            }
            return int(QDialog::Accepted);
        });
        shell->runmacro("FILENAMECASE");
        const QStringList all = messages();
        QCOMPARE(all.value(0), QString("You have not selected any files!"));
        QCOMPARE(all.value(1), QString("You will change the case of the selected files to 'Lowercase'\r\n\r\n"
                                       "Are your sure ?"));
        // Event 0 is the dialog and event 1 the first message, so event 2 is the question that was
        // answered No.
        QCOMPARE(DialogSeam::events().value(2).title, QString("Are you sure ?"));
        QCOMPARE(all.value(2), all.value(1));
        QCOMPARE(all.value(3), QString("These files were not renamed:\r\n\r\n"
                                       "`A.htm` to `a.htm`: a file named `a.htm` is there already"));
        // Three ticked files give 33, 67 and 100, and the refused "A.htm" still counts as a step.
        // After the run the strip returns to its first caption.
        QCOMPARE(captions, QStringList({"33%", "67%", "100%", "Select files to change case"}));
        // "B.HTM" and "c.Htm" were lowered, "A.htm" kept its name next to "a.htm", and the
        // unticked "D.txt" was left alone.
        QCOMPARE(namesIn(folder), QStringList({"A.htm", "D.txt", "a.htm", "b.htm", "c.htm"}));
        // "a.htm" still holds its own bytes, so it was not replaced, and "b.htm" holds the bytes
        // of the old "B.HTM".
        QCOMPARE(bytesOf(folder + "a.htm"), QByteArray("a.htm"));
        QCOMPARE(bytesOf(folder + "b.htm"), QByteArray("B.HTM"));
        QCOMPARE(tickedAfter, 0);
        // The list after the run is in case-blind order, unlike namesIn, and no item is ticked.
        QCOMPARE(listedAfter, QStringList({"A.htm", "a.htm", "b.htm", "c.htm", "D.txt"}));
    }

    // A file open in the program keeps its name: renaming it under the
    // document would make its next save write a second file.
    void openDocumentIsLeftAsItIs()
    {
        const QString folder = folderWith({"About.Html", "Other.HTM"});
        workFolders().htmlFolder = folder;
        // Opening About.Html gives the program a document window on it, which is what the rename
        // must leave alone.
        QVERIFY(openFileByPath(folder + "About.Html"));
        DialogSeam::answerDialog([&](QDialog* d) {
            tick(d, {"About.Html", "Other.HTM"});
            DialogSeam::answerMessage(MsgYes);
            DialogSeam::answerMessage(MsgOk);
            test::press(d, "Command");
            return int(QDialog::Accepted);
        });
        shell->runmacro("FILENAMECASE");
        // The other ticked file was still lowered; only the open one is skipped.
        QCOMPARE(namesIn(folder), QStringList({"About.Html", "other.htm"}));
        QCOMPARE(messages().last(), QString("These files were not renamed:\r\n\r\n"
                                            "`About.Html` to `about.html`: it is open in the program; close it first"));
        // The open document's window still shows the original path.
        QCOMPARE(documentWindows().last()->caption(), folder + "About.Html");
    }

    // Refresh with ticks asks first and No keeps them; Change Folder moves
    // the tool to the chosen folder without touching the HTML folder, and
    // its Close keeps the folder.
    void refreshAndChangeFolder()
    {
        const QString folder = folderWith({"x.htm"});
        const QString other = folderWith({"y.htm", "z.htm"});
        workFolders().htmlFolder = folder;
        // Stored so the test can show afterwards that changing folder did not write the setting.
        Settings::set("TARN2002", keys::secFolders, keys::htmlFolder, folder);
        QString question;
        bool stillTicked = false;
        QString pickerStart;
        QStringList afterClose;
        QStringList afterOk;
        QString path;
        DialogSeam::answerDialog([&](QDialog* d) {
            tick(d, {"x.htm"});
            // No to the refresh question, so the ticks must survive.
            DialogSeam::answerMessage(MsgNo);
            test::press(d, "cmdRefresh");
            question = messages().value(0);
            stillTicked = test::control<QListWidget>(d, "List1")->item(0)->checkState() == Qt::Checked;
            // The folder picker is answered from inside the tool's dialog. It starts on the tool's
            // current folder, and Close leaves the list as it was.
            DialogSeam::answerDialog([&](QDialog* picker) {
                pickerStart = qobject_cast<FolderPickerDialog*>(picker)->Text1->text();
                test::press(picker, "cmdClose");
                return picker->result();
            });
            test::press(d, "cmdChangeFolder");
            auto* list = test::control<QListWidget>(d, "List1");
            for (int i = 0; i < list->count(); ++i)
                afterClose << list->item(i)->text();
            DialogSeam::answerDialog([&](QDialog* picker) {
                // openFolder moves the picker to the other folder, and OK hands that folder to the
                // tool, which lists its files and shows its path.
                qobject_cast<FolderPickerDialog*>(picker)->openFolder(other);
                test::press(picker, "cmdOK");
                return picker->result();
            });
            test::press(d, "cmdChangeFolder");
            for (int i = 0; i < list->count(); ++i)
                afterOk << list->item(i)->text();
            path = test::control<QLabel>(d, "lblPath")->text();
            return int(QDialog::Accepted);
        });
        shell->runmacro("FILENAMECASE");
        QCOMPARE(question, QString("You will de-select selected items\r\n\r\nAre your sure ?"));
        QVERIFY(stillTicked);
        QCOMPARE(pickerStart, folder);
        QCOMPARE(afterClose, QStringList{"x.htm"});
        QCOMPARE(afterOk, QStringList({"y.htm", "z.htm"}));
        QCOMPARE(path, other);
        // Neither the work folder nor the stored setting follows the tool's change of folder.
        QCOMPARE(workFolders().htmlFolder, folder);
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::htmlFolder), folder);
    }
};

TW_TEST_MAIN(TestFileNameCase)
#include "test_filenamecase.moc"
