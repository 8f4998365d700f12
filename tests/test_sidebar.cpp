// The side bar against the running program: its lists, the link and image
// tags it writes, the opening of files, the open-documents list and its
// menu, its Folder buttons.
#include "tests/support/ChildProcess.h"
#include "tests/support/DialogControls.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/PathUtils.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "platform/SystemErrorText.h"
#include "shell/DocumentFiles.h"
#include "shell/MainWindow.h"
#include "shell/RecentFiles.h"
#include "tools/FolderPicker.h"
#include "tools/SideBar.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using tw::test::messages;

namespace {

QStringList entries(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

QListWidgetItem* entry(QListWidget* list, const QString& name)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no entry %s", qPrintable(name));
    return found.first();
}

void writePicture(const QString& path, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
}

QString withoutSlash(QString path)
{
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

class TestSideBar : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    SideBar* bar = nullptr;

    void setLinkOptions(bool capital)
    {
        optionsStore().update([](Options& o) {
            o.convertMode = 0;
            o.convertSlash = true;
            o.addFile = false;
        });
        optionsStore().setCapitalTags(capital);
    }

    QString folderWithAPageAndAPicture()
    {
        const QString folder = test::freshFolder(env, "chosen");
        env.writeFile(folder.mid(env.root().size()) + "a.htm", "x");
        env.writeFile(folder.mid(env.root().size()) + "a.gif", "x");
        return folder;
    }

    // The list's Folder button, with the list, the setting, the run's folder
    // and the tooltip showing the folder.
    QPushButton* folderButtonShowing(bool pictures, const QString& folder)
    {
        Settings::set("TARN2002", keys::secFolders, pictures ? keys::picFolder : keys::htmlFolder, folder);
        (pictures ? workFolders().picFolder : workFolders().htmlFolder) = folder;
        if (!(pictures ? bar->setPictureFolder(folder) : bar->setHtmlFolder(folder)))
            qFatal("the list cannot show %s", qPrintable(folder));
        QPushButton* button = pictures ? bar->Command1 : bar->Command2;
        button->setToolTip(folder);
        return button;
    }

    QString documentText() { return activeDocument() ? activeDocument()->txtTextNew->text() : QString(); }

private slots:
    void init()
    {
        QVERIFY(shell.start({.scripted = true}));
        bar = qobject_cast<SideBar*>(shell.main()->toolWindow("frmSideBar"));
        QVERIFY(bar);
        QCOMPARE(SideBar::instance(), bar);
        setLinkOptions(false);
    }

    void cleanup()
    {
        shell.endCleanly();
    }

    // ---- the window ------------------------------------------------------

    // The window the band hosts, with the tab strip on "&Load", the named
    // controls and the menu; the list the refresh fills is the side bar's.
    void hostedWithItsControls()
    {
        QCOMPARE(bar->objectName(), QString("frmSideBar"));
        QCOMPARE(bar->side->count(), 3);
        QCOMPARE(bar->side->tabText(0), QString("&Open"));
        QCOMPARE(bar->side->tabText(1), QString("&Load"));
        QCOMPARE(bar->side->tabText(2), QString("&Pictures"));
        QCOMPARE(bar->side->currentIndex(), 1);
        QCOMPARE(bar->sidebar->palette().color(QPalette::Window), QColor("#008080"));
        QCOMPARE(bar->HTMLFile1->palette().color(QPalette::Base), QColor("#FFFFC0"));
        QCOMPARE(bar->PicFile1->palette().color(QPalette::Base), QColor("#C0FFC0"));
        QCOMPARE(bar->picfile->text(), QString("none"));
        QVERIFY(bar->previewpic->isHidden() && bar->picdetails->isHidden());
        QStringList actions;
        for (const QAction* a : bar->smnudocumebt->actions())
            actions << (a->isSeparator() ? QString("-") : a->objectName() + " " + a->text());
        QCOMPARE(actions, QStringList({"smnuHideOpen &Hide Open Files Bar", "smnuShowOpen &Show Open Files Bar", "-",
                                       "smnuCloseCurrent &Close Current Document"}));
        QCOMPARE(shell.main()->findChild<QListWidget*>("lstOpenFiles"), bar->lstOpenFiles);
    }

    // Start-up points both lists at the stored folders and sets the tooltips;
    // a stored folder that has gone makes both show the home folder.
    void startUpShowsTheStoredFolders_data()
    {
        QTest::addColumn<bool>("htmlGone");
        QTest::newRow("both there") << false;
        QTest::newRow("HTML folder gone") << true;
    }
    void startUpShowsTheStoredFolders()
    {
        QFETCH(bool, htmlGone);
        const QString web = test::freshFolder(env, "web");
        const QString pics = test::freshFolder(env, "pics");
        env.writeFile(web.mid(env.root().size()) + "a.htm", "a");
        const QString storedWeb = htmlGone ? env.root() + "gone/" : web;
        Settings::set("TARN2002", keys::secFolders, keys::htmlFolder, storedWeb);
        Settings::set("TARN2002", keys::secFolders, keys::picFolder, pics);
        QVERIFY(shell.start({.scripted = true}));
        bar = qobject_cast<SideBar*>(shell.main()->toolWindow("frmSideBar"));
        QVERIFY(bar);
        const QString html = htmlGone ? AppPaths::homePath() : web;
        const QString pic = htmlGone ? AppPaths::homePath() : pics;
        QCOMPARE(bar->htmlFolder(), addslash(html));
        QCOMPARE(bar->pictureFolder(), addslash(pic));
        QCOMPARE(bar->Command2->toolTip(), html);
        QCOMPARE(bar->Command1->toolTip(), pic);
        if (!htmlGone)
            QCOMPARE(entries(bar->HTMLFile1), QStringList{"a.htm"});
        // The stored setting stays for a later run.
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::htmlFolder), storedWeb);
    }

    // ---- the lists -------------------------------------------------------

    // Patterns split at ";" and matched without regard to case, name order,
    // no dot-files, no folders; odd names are listed. The lists follow the
    // saved file types and the signal after a save.
    void listsMatchTheirPatterns()
    {
        const QString folder = test::freshFolder(env, "mixed");
        const QString rel = folder.mid(env.root().size());
        for (const char* name : {"b.HTML", "a.htm", ".hidden.htm", "c.css", "IMG.JPG", "x.gif", "y.png",
                                 "q \"<&#%.htm", "line\nbreak.htm", "d.bmp"})
            env.writeFile(rel + name, "x");
        QDir(folder).mkdir("sub.htm");
        bar->setHtmlPattern("*.htm; *.HTML;;");
        QVERIFY(bar->setHtmlFolder(folder));
        QVERIFY(bar->setPictureFolder(folder));
        QCOMPARE(entries(bar->HTMLFile1), QStringList({"a.htm", "b.HTML", "line\nbreak.htm", "q \"<&#%.htm"}));
        QCOMPARE(entries(bar->PicFile1), QStringList({"d.bmp", "IMG.JPG", "x.gif"}));

        env.writeFile(rel + "new.htm", "x");
        QCOMPARE(bar->HTMLFile1->count(), 4);
        emit documentFilesNotifier()->htmlFilesChanged();
        QVERIFY(entries(bar->HTMLFile1).contains("new.htm"));

        fileTypeList().setEntries({"Styles|*.css", "All|*.*"});
        emit fileTypeList().changed();
        QCOMPARE(bar->htmlPattern(), QString("*.css"));
        QCOMPARE(entries(bar->HTMLFile1), QStringList{"c.css"});

        // A folder that goes away empties the list at the next refresh; one
        // that cannot be shown is refused and the list stays.
        QVERIFY(QDir(folder).removeRecursively());
        bar->refreshHtml();
        QCOMPARE(bar->HTMLFile1->count(), 0);
        QVERIFY(!bar->setPictureFolder(folder));
        env.writeFile("plainfile", "x");
        QVERIFY(!bar->setHtmlFolder(env.root() + "plainfile"));
        QCOMPARE(bar->pictureFolder(), folder);
    }

    // ---- links and image tags --------------------------------------------

    // The drag of an HTML file carries plain text only: a link in the tag
    // case, the path percent-encoded so that any name stays one attribute.
    void htmlDragCarriesALink_data()
    {
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::newRow("lower") << false << "a.htm" << "<a href=\"%1a.htm\"></a>";
        QTest::newRow("capital") << true << "a.htm" << "<A HREF=\"%1a.htm\"></A>";
        QTest::newRow("odd name") << false << "q \"<&#%.htm" << "<a href=\"%1q%20%22%3C%26%23%25.htm\"></a>";
        QTest::newRow("line break") << false << "line\nbreak.htm" << "<a href=\"%1line%0Abreak.htm\"></a>";
    }
    void htmlDragCarriesALink()
    {
        QFETCH(bool, capital);
        QFETCH(QString, name);
        QFETCH(QString, link);
        const QString folder = test::freshFolder(env, "drag");
        env.writeFile(folder.mid(env.root().size()) + name, "x");
        QVERIFY(bar->setHtmlFolder(folder));
        setLinkOptions(capital);
        std::unique_ptr<QMimeData> data(bar->HTMLFile1->dragData(entry(bar->HTMLFile1, name)));
        QVERIFY(data);
        QCOMPARE(data->formats(), QStringList{"text/plain"});
        QCOMPARE(data->text(), QString(link).replace("%1", folder));
        QCOMPARE(bar->HTMLFile1->defaultDropAction(), Qt::MoveAction);
    }

    // A click previews the picture and shows its natural size; a double-click
    // inserts the image tag with that size unless the setting says False,
    // and only beeps without a document. The drag carries the same tag.
    void picturesGiveImageTags_data()
    {
        QTest::addColumn<QString>("setting"); // null: missing
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("tag");
        QTest::newRow("sizes by default") << QString() << false << "<img src=\"%1p.bmp\" width=\"100\" height=\"50\">";
        QTest::newRow("sizes on, capital") << "True" << true << "<IMG SRC=\"%1p.bmp\" WIDTH=\"100\" HEIGHT=\"50\">";
        QTest::newRow("sizes off") << "False" << false << "<img src=\"%1p.bmp\">";
    }
    void picturesGiveImageTags()
    {
        QFETCH(QString, setting);
        QFETCH(bool, capital);
        QFETCH(QString, tag);
        const QString folder = test::freshFolder(env, "pics");
        writePicture(folder + "p.bmp", 100, 50, "BMP");
        QVERIFY(bar->setPictureFolder(folder));
        setLinkOptions(capital);
        if (!setting.isNull())
            Settings::set("TARN2002", keys::secSettings, keys::includeHeightAndWidth, setting);
        QListWidgetItem* item = entry(bar->PicFile1, "p.bmp");

        // No document: a beep, nothing else.
        bar->pictureDoubleClicked(item);
        QCOMPARE(openDocCount(), 0);

        newDocumentWindow();
        bar->pictureClicked(item);
        QCOMPARE(bar->picfile->text(), QString("p.bmp"));
        QCOMPARE(bar->picwidth->text(), QString("100"));
        QCOMPARE(bar->picheight->text(), QString("50"));
        QVERIFY(!bar->previewpic->isHidden() && !bar->picdetails->isHidden());
        QCOMPARE(bar->previewpic->geometry(), QRect(0, 18, 75, 38));
        QCOMPARE(bar->previewpic->pixmap().size(), QSize(75, 38));

        bar->pictureDoubleClicked(item);
        QCOMPARE(documentText(), tag.arg(folder));
        QVERIFY(activeDocument()->dirty);
        std::unique_ptr<QMimeData> data(bar->PicFile1->dragData(item));
        QCOMPARE(data->text(), tag.arg(folder));
    }

    // The preview: larger pictures scaled into the square keeping their
    // proportions, smaller ones kept, both centred.
    void previewPlacement_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("twice as wide") << QSize(200, 100) << QRect(0, 18, 75, 38);
        QTest::newRow("square, large") << QSize(300, 300) << QRect(0, 0, 75, 75);
        QTest::newRow("tall") << QSize(50, 200) << QRect(28, 0, 19, 75);
        QTest::newRow("small") << QSize(40, 20) << QRect(17, 27, 40, 20);
        QTest::newRow("exactly the square") << QSize(75, 75) << QRect(0, 0, 75, 75);
        QTest::newRow("thin line") << QSize(3000, 1) << QRect(0, 37, 75, 1);
    }
    void previewPlacement()
    {
        QFETCH(QSize, natural);
        QFETCH(QRect, placed);
        QCOMPARE(tw::previewPlacement(natural), placed);
    }

    // A picture that cannot be read gives no preview and 0 x 0, quickly and
    // without a huge buffer; a large JPEG is decoded at the preview's size.
    void unreadablePictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray huge("BM");
        const auto le32 = [](QByteArray& b, quint32 v) {
            for (int i = 0; i < 4; ++i)
                b.append(char((v >> (8 * i)) & 0xFF));
        };
        le32(huge, 54 + 16); le32(huge, 0); le32(huge, 54);
        le32(huge, 40); le32(huge, 100000); le32(huge, 100000);
        huge.append("\x01\x00\x18\x00", 4);
        le32(huge, 0); le32(huge, 0); le32(huge, 0); le32(huge, 0); le32(huge, 0); le32(huge, 0);
        huge.append(16, '\0');
        QTest::newRow("text named .gif") << QByteArray("GIF? no, just text\n");
        QTest::newRow("truncated GIF") << QByteArray("GIF89a\x64\x00\x32\x00", 10);
        QTest::newRow("header claims 100000 x 100000") << huge;
        QTest::newRow("empty") << QByteArray();
    }
    void unreadablePictures()
    {
        QFETCH(QByteArray, bytes);
        const QString folder = test::freshFolder(env, "bad");
        test::writeBytes(folder + "bad.gif", bytes);
        QElapsedTimer clock;
        clock.start();
        const PicturePreview preview = readPicturePreview(folder + "bad.gif");
        QVERIFY2(clock.elapsed() < 5000, "gave up late");
        QCOMPARE(preview.natural, QSize(0, 0));
        QVERIFY(preview.image.isNull());

        QVERIFY(bar->setPictureFolder(folder));
        bar->pictureClicked(entry(bar->PicFile1, "bad.gif"));
        QCOMPARE(bar->picfile->text(), QString("bad.gif"));
        QCOMPARE(bar->picwidth->text(), QString("0"));
        QCOMPARE(bar->picheight->text(), QString("0"));
        QVERIFY(bar->previewpic->isHidden());
        // Its tag carries no size that would hide it.
        QCOMPARE(bar->pictureTagText("bad.gif"), "<img src=\"" + folder + "bad.gif\">");
    }

    // A listed picture replaced by a FIFO or a device previews nothing, at
    // once: the program never waits on it. (The list itself shows only plain
    // files.)
    void specialFilesPreviewNothing()
    {
        const QString folder = test::freshFolder(env, "special");
        writePicture(folder + "pipe.gif", 10, 10, "PNG");
        writePicture(folder + "zero.gif", 10, 10, "PNG");
        QVERIFY(bar->setPictureFolder(folder));
        const test::FifoTrap fifo(folder + "pipe.gif");
        QVERIFY(QFile::remove(folder + "zero.gif") && QFile::link("/dev/zero", folder + "zero.gif"));
        for (const char* name : {"pipe.gif", "zero.gif"}) {
            bar->pictureClicked(entry(bar->PicFile1, name));
            QCOMPARE(bar->picfile->text(), QString(name));
            QCOMPARE(bar->picwidth->text(), QString("0"));
            QVERIFY(bar->previewpic->isHidden());
        }
        QVERIFY2(!fifo.sprung(), "blocked on the FIFO");
    }

    void largeJpegDecodedSmall()
    {
        const QString folder = test::freshFolder(env, "jpeg");
        writePicture(folder + "big.jpg", 4000, 3000, "JPG");
        const PicturePreview preview = readPicturePreview(folder + "big.jpg", 2.0);
        QCOMPARE(preview.natural, QSize(4000, 3000));
        QCOMPARE(preview.placed, QRect(0, 9, 75, 56));
        QCOMPARE(preview.image.size(), QSize(150, 112));
    }

    // ---- opening files ---------------------------------------------------

    // A double-click opens the file in a new window and puts it at the top
    // of the recent files; an open one asks the reload question (No keeps the
    // document, Yes reads the file again); at the limit nothing opens.
    void doubleClickOpensOrAsks()
    {
        const QString folder = test::freshFolder(env, "open");
        env.writeFile(folder.mid(env.root().size()) + "a.htm", "<p>file</p>");
        QVERIFY(bar->setHtmlFolder(folder));
        QListWidgetItem* item = entry(bar->HTMLFile1, "a.htm");

        bar->htmlDoubleClicked(item);
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), folder + "a.htm");
        QCOMPARE(documentText(), QString("<p>file</p>"));
        QCOMPARE(recentFiles()[0].filePath, folder + "a.htm");

        activeDocument()->txtTextNew->setText("changed");
        DialogSeam::clearEvents();
        DialogSeam::answerMessage(MsgNo);
        bar->htmlDoubleClicked(item);
        QList<SeamEvent> shown = DialogSeam::events();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QString("Reload?"));
        QCOMPARE(shown[0].text, "Document `" + folder + "a.htm` is already open.\r\n\r\n"
                                "Do you want to re-load this file and lose changes ?");
        QCOMPARE(shown[0].buttons, MsgButtons::YesNo);
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(documentText(), QString("changed"));

        DialogSeam::answerMessage(MsgYes);
        bar->htmlDoubleClicked(item);
        QCOMPARE(documentText(), QString("<p>file</p>"));

        // At the limit: the limit's message, and the open document keeps its file.
        env.writeFile(folder.mid(env.root().size()) + "b.htm", "<p>b</p>");
        bar->refreshHtml();
        test::setFact(&ProgramFacts::maxDocs, 1);
        DialogSeam::clearEvents();
        bar->htmlDoubleClicked(entry(bar->HTMLFile1, "b.htm"));
        QCOMPARE(messages(), QStringList{"Sorry Currently Limited To 1 Documents Open"});
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(activeDocument()->caption(), folder + "a.htm");
        QCOMPARE(documentText(), QString("<p>file</p>"));
    }

    // ---- the Folder buttons ----------------------------------------------

    // OK stores the chosen folder with "/" as the setting, the run's folder
    // and the tooltip, and the list shows it; Close changes nothing.
    void folderButtons_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("ok");
        QTest::newRow("HTML, OK") << false << true;
        QTest::newRow("HTML, Close") << false << false;
        QTest::newRow("pictures, OK") << true << true;
        QTest::newRow("pictures, Close") << true << false;
    }
    void folderButtons()
    {
        QFETCH(bool, pictures);
        QFETCH(bool, ok);
        const QString before = test::freshFolder(env, "before");
        const QString chosen = folderWithAPageAndAPicture();
        const auto key = pictures ? keys::picFolder : keys::htmlFolder;
        QPushButton* button = folderButtonShowing(pictures, before);
        QString start;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* picker = qobject_cast<FolderPickerDialog*>(d);
            start = picker->Text1->text();
            picker->openFolder(withoutSlash(chosen));
            test::press(d, ok ? "cmdOK" : "cmdClose");
            return d->result();
        });
        button->click();
        QCOMPARE(start, before);
        const QString expected = ok ? chosen : before;
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, key), expected);
        QCOMPARE(button->toolTip(), expected);
        QCOMPARE(pictures ? bar->pictureFolder() : bar->htmlFolder(), expected);
        QListWidget* list = pictures ? bar->PicFile1 : bar->HTMLFile1;
        QCOMPARE(list->count(), ok ? 1 : 0);
        if (ok)
            QCOMPARE(pictures ? workFolders().picFolder : workFolders().htmlFolder, chosen);
    }

    // A chosen folder the list cannot read is refused with a message: the
    // folder, its setting, the run's folder and the tooltip stay with the
    // list. (Root reads every folder: the permission case runs only for
    // other users; a folder gone by the time it is read is refused for all.)
    void unreadableFolderRefused_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("damage");
        QTest::newRow("HTML, gone") << false << "gone";
        QTest::newRow("pictures, gone") << true << "gone";
        QTest::newRow("HTML, no permission") << false << "noread";
        QTest::newRow("pictures, no permission") << true << "noread";
    }
    void unreadableFolderRefused()
    {
        QFETCH(bool, pictures);
        QFETCH(QString, damage);
        if (damage == "noread" && ::geteuid() == 0)
            QSKIP("root reads every folder");
        const QString before = folderWithAPageAndAPicture();
        const QString chosen = test::freshFolder(env, "chosen");
        const auto key = pictures ? keys::picFolder : keys::htmlFolder;
        QPushButton* button = folderButtonShowing(pictures, before);
        DialogSeam::answerDialog([&](QDialog* d) {
            qobject_cast<FolderPickerDialog*>(d)->openFolder(withoutSlash(chosen));
            test::press(d, "cmdOK");
            if (damage == "gone")
                QDir(chosen).removeRecursively();
            else
                QFile::setPermissions(chosen, QFile::WriteOwner);
            return d->result();
        });
        DialogSeam::clearEvents();
        button->click();
        QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(messages(), QStringList{"Can't read folder: " + chosen});
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, key), before);
        QCOMPARE(button->toolTip(), before);
        QCOMPARE(pictures ? bar->pictureFolder() : bar->htmlFolder(), before);
        QCOMPARE(pictures ? workFolders().picFolder : workFolders().htmlFolder, before);
        QCOMPARE(entries(pictures ? bar->PicFile1 : bar->HTMLFile1), QStringList{pictures ? "a.gif" : "a.htm"});
        // Links are still written from the folder the list shows.
        QVERIFY(pictures ? bar->pictureTagText("a.gif").contains(before + "a.gif")
                         : bar->htmlLinkText("a.htm").contains(before + "a.htm"));
    }

    // A folder a list shows whose files can be opened but not listed (mode
    // 311, to a user without root) shows no file, and the notice above the
    // list says why; once it lists again, so does the list, without a notice.
    void aFolderThatCannotBeListedIsTold_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("HTML") << false;
        QTest::newRow("pictures") << true;
    }
    void aFolderThatCannotBeListedIsTold()
    {
        QFETCH(bool, pictures);
        QTemporaryDir reachable; // another user reaches what is in it
        QVERIFY(::chmod(QFile::encodeName(reachable.path()).constData(), 0755) == 0);
        const QString folder = reachable.path() + "/closed/";
        const QString file = pictures ? "a.gif" : "a.htm";
        test::writeBytes(folder + file, "x");
        QVERIFY(pictures ? bar->setPictureFolder(folder) : bar->setHtmlFolder(folder));
        QListWidget* list = pictures ? bar->PicFile1 : bar->HTMLFile1;
        const auto* notice = bar->findChild<QLabel*>(pictures ? "lblPicNotice" : "lblLoadNotice");
        const auto shown = [&] {
            QString told = notice && !notice->isHidden() ? notice->text().remove(QChar(0x200B)) : "-";
            return QStringList{told} + entries(list);
        };
        const auto refresh = [&] { pictures ? bar->refreshPictures() : bar->refreshHtml(); };
        QCOMPARE(shown(), (QStringList{"-", file}));

        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0311) == 0);
        const test::ChildRun run = test::runWithoutRoot([&] {
            refresh();
            return shown().join('\n').toUtf8();
        });
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY2(run.exitedNormally(), run.how().constData());
        QCOMPARE(QString::fromUtf8(run.answer), "The folder '" + folder + "' cannot be listed ("
                                                    + systemErrorText(EACCES) + "): its files are not shown.");
        refresh();
        QCOMPARE(shown(), (QStringList{"-", file}));
    }

    // Files the file-name case tool renames show under their new names at
    // once, in both lists showing the folder, and open by double-click.
    void renamesByTheProgramShowInTheLists()
    {
        const QString folder = test::freshFolder(env, "renamed");
        env.writeFile(folder.mid(env.root().size()) + "About.Html", "<p>about</p>");
        env.writeFile(folder.mid(env.root().size()) + "Logo.GIF", "x");
        QVERIFY(bar->setHtmlFolder(folder));
        QVERIFY(bar->setPictureFolder(folder));
        workFolders().htmlFolder = folder;
        QStringList htmlWhileOpen;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* list = test::control<QListWidget>(d, "List1");
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Checked);
            DialogSeam::answerMessage(MsgYes);
            test::press(d, "Command");
            htmlWhileOpen = entries(bar->HTMLFile1);
            test::press(d, "cmdClose");
            return d->result();
        });
        shell->runmacro("FILENAMECASE");
        QCOMPARE(htmlWhileOpen, QStringList{"about.html"});
        QCOMPARE(entries(bar->HTMLFile1), QStringList{"about.html"});
        QCOMPARE(entries(bar->PicFile1), QStringList{"logo.gif"});
        DialogSeam::clearEvents();
        bar->htmlDoubleClicked(entry(bar->HTMLFile1, "about.html"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(activeDocument()->caption(), folder + "about.html");
    }

    // ---- open documents --------------------------------------------------

    // The refresh lists every document and selects the active one; a click
    // on another line brings that document forward with its path in the
    // status bar; the menu runs the strip's commands and closes the active
    // document, and does nothing without one.
    void openDocumentsListAndMenu()
    {
        const QString folder = test::freshFolder(env, "docs");
        const QString rel = folder.mid(env.root().size());
        env.writeFile(rel + "one.htm", "1");
        env.writeFile(rel + "two.htm", "2");
        QVERIFY(openFileByPath(folder + "one.htm"));
        QVERIFY(openFileByPath(folder + "two.htm"));
        shell.main()->resortdocs_Timer();
        const QStringList lines = entries(bar->lstOpenFiles);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(":one.htm") && lines[1].endsWith(":two.htm"));
        QCOMPARE(bar->lstOpenFiles->currentRow(), 1);
        QCOMPARE(activeDocument()->caption(), folder + "two.htm");

        // The refresh marks another document's line without choosing it: the
        // newer message stays.
        showStatus("kept", StatusKind::Plain);
        shell.main()->findChild<QMdiArea*>("documents")->setActiveSubWindow(documentWindows().first());
        shell.main()->resortdocs_Timer();
        QCOMPARE(bar->lstOpenFiles->currentRow(), 0);
        QCOMPARE(shell.main()->statusText(), QString("kept"));

        bar->openDocumentClicked(bar->lstOpenFiles->item(1));
        QCOMPARE(activeDocument()->caption(), folder + "two.htm");
        QCOMPARE(shell.main()->statusText(), folder + "two.htm");

        bar->smnudocumebt->findChild<QAction*>("smnuHideOpen")->trigger();
        QCOMPARE(Settings::get("TARN2002", keys::secSettings, keys::showOpenFileBar), QString("False"));
        bar->smnudocumebt->findChild<QAction*>("smnuShowOpen")->trigger();
        QCOMPARE(Settings::get("TARN2002", keys::secSettings, keys::showOpenFileBar), QString("True"));

        QAction* closeCurrent = bar->smnudocumebt->findChild<QAction*>("smnuCloseCurrent");
        closeCurrent->trigger();
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(documentWindows().first()->caption(), folder + "one.htm");
        closeCurrent->trigger();
        QCOMPARE(openDocCount(), 0);
        closeCurrent->trigger();
        QCOMPARE(openDocCount(), 0);
    }
};

TW_TEST_MAIN(TestSideBar)
#include "test_sidebar.moc"
