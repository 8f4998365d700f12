// The folder picker: where it starts, what each way out answers, the drive
// list and a volume that is not ready.
#include "tests/support/DialogControls.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "shell/HelpAccess.h"
#include "tools/FolderPicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

using namespace tw;
using tw::test::messages;

namespace {

QString withoutSlash(QString path)
{
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

class TestFolderPicker : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

private slots:
    void init() { QVERIFY(shell.start({.scripted = true})); }
    void cleanup() { shell.endCleanly(); }


    // The picker starts at the start folder (or its nearest existing parent,
    // or home), on the volume that holds it, lists folders only; OK answers
    // the folder with "/", Close and the title-bar close the marker.
    void pickerAnswers_data()
    {
        QTest::addColumn<QString>("start");   // under the test root
        QTest::addColumn<QString>("shown");   // under the test root; "~": home
        QTest::addColumn<QString>("exit");    // "ok", "close", "window"
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK unchanged") << "pick/" << "pick/" << "ok" << "pick/";
        QTest::newRow("gone folder: its parent") << "pick/gone/deeper/" << "pick/" << "ok" << "pick/";
        QTest::newRow("Close") << "pick/" << "pick/" << "close" << QString(kFolderCancel);
        QTest::newRow("title-bar close") << "pick/" << "pick/" << "window" << QString(kFolderCancel);
        QTest::newRow("relative: home") << "relative/x/" << "~" << "ok" << "~";
    }
    void pickerAnswers()
    {
        QFETCH(QString, start);
        QFETCH(QString, shown);
        QFETCH(QString, exit);
        QFETCH(QString, answer);
        const QString root = env.root();
        QDir(root).mkpath("pick/sub");
        env.writeFile("pick/file.htm", "x");
        const auto full = [&](const QString& p) {
            return p == "~" ? AppPaths::homePath() : p == QString(kFolderCancel) ? p : root + p;
        };
        QString text;
        QString drive;
        QStringList folders;
        bool okDefault = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* picker = qobject_cast<FolderPickerDialog*>(d);
            text = picker->Text1->text();
            drive = picker->Drive1->currentData().toString();
            for (int i = 0; i < picker->Dir1->count(); ++i)
                folders << picker->Dir1->item(i)->text().trimmed();
            okDefault = picker->cmdOK->isDefault();
            if (exit == "ok")
                test::press(d, "cmdOK");
            else if (exit == "close")
                test::press(d, "cmdClose");
            else
                d->close();
            return d->result();
        });
        const QString result = browseForFolder(start == "relative/x/" ? start : root + start);
        QVERIFY(okDefault);
        QCOMPARE(text, full(shown));
        QCOMPARE(result, full(answer));
        QCOMPARE(drive, volumeOf(withoutSlash(full(shown)), tw::pickerVolumes()));
        if (shown == "pick/") {
            QVERIFY(folders.contains("sub"));
            QVERIFY(!folders.contains("file.htm"));
        }
        QCOMPARE(DialogSeam::events().last().text, QString("frmBrowserFolder"));
    }

    // Letters typed into the picker as it opens move the folder list to the
    // first folder after the open one whose name starts with them, letter
    // case ignored, as in any list; the path box follows the highlight, and
    // OK (clicked, or Enter in the list) takes the highlighted folder.
    void typedLettersFindAFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("enter");
        QTest::newRow("first letter") << "b" << "beta" << false;
        QTest::newRow("first letters") << "br" << "Bravo" << true;
        QTest::newRow("other case") << "AL" << "alpha" << false;
    }
    void typedLettersFindAFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, current);
        QFETCH(bool, enter);
        for (const char* name : {"alpha", "beta", "Bravo", "charlie"})
            QDir(env.root()).mkpath(QStringLiteral("find/") + name);
        QString found;
        QString pathBox;
        QString answer;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* picker = qobject_cast<FolderPickerDialog*>(d);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            if (const QListWidgetItem* item = picker->Dir1->currentItem())
                found = item->text();
            pathBox = picker->Text1->text();
            if (enter)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                test::press(d, "cmdOK");
            return d->result();
        });
        answer = browseForFolder(env.root() + "find/");
        QCOMPARE(found, current);
        QCOMPARE(pathBox, env.root() + "find/" + current + "/");
        QCOMPARE(answer, env.root() + "find/" + current + "/");
    }

    // A click highlights a folder and OK takes it; the open folder stays
    // the answer while nothing else is highlighted.
    void clickedFolderIsTheAnswer()
    {
        QDir(env.root()).mkpath(QStringLiteral("click/site"));
        QString answer;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* picker = qobject_cast<FolderPickerDialog*>(d);
            const QList<QListWidgetItem*> items = picker->Dir1->findItems("site", Qt::MatchExactly);
            if (items.size() == 1)
                QTest::mouseClick(picker->Dir1->viewport(), Qt::LeftButton, {},
                                  picker->Dir1->visualItemRect(items.first()).center());
            test::press(d, "cmdOK");
            return d->result();
        });
        answer = browseForFolder(env.root() + "click/");
        QCOMPARE(answer, env.root() + "click/site/");
    }

    // A volume that is not ready says so and both lists go back home; Help
    // shows page 195; the caption and buttons.
    void pickerDriveAndHelp()
    {
        QString message;
        QString folder;
        QString title;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* picker = qobject_cast<FolderPickerDialog*>(d);
            title = d->windowTitle();
            picker->chooseDrive("/no-such-volume-here");
            message = messages().value(0);
            folder = picker->Text1->text();
            test::press(d, "cmdHelp");
            return int(QDialog::Rejected);
        });
        DialogSeam::clearEvents();
        browseForFolder(env.root());
        QCOMPARE(title, QString("Browse for Folder"));
        QCOMPARE(message, QString("Device not ready!"));
        QCOMPARE(folder, AppPaths::homePath());
        QCOMPARE(lastHelpContext(), 195);
    }

    // The drive list holds mounted volumes, not the system's pseudo ones;
    // a path belongs to the longest mount folder above it.
    void volumes()
    {
        const QStringList volumes = tw::pickerVolumes();
        QVERIFY(volumes.contains("/"));
        for (const QString& v : volumes)
            QVERIFY2(!v.startsWith("/proc") && !v.startsWith("/sys"), qPrintable(v));
        const QStringList mounts = {"/", "/media/usb", "/home"};
        QCOMPARE(volumeOf("/media/usb/web", mounts), QString("/media/usb"));
        QCOMPARE(volumeOf("/media/usbstick", mounts), QString("/"));
        QCOMPARE(volumeOf("/home", mounts), QString("/home"));
    }
};

TW_TEST_MAIN(TestFolderPicker)
#include "test_folderpicker.moc"
