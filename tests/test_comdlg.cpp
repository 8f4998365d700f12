// The common-dialog component, created by ProgID from the program's own
// TWDLL/ and driven through the dialog seam.
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnv.h"
#include "tests/support/FileChoice.h"

#include "components/services/TWcomdlg/ComDlgRules.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/SystemErrorText.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <cerrno>
#include <sys/stat.h>

using namespace tw;

namespace {
// NUL separates the parts of a converted filter and fills the custom colours text.
const QChar NUL(0);
QString nuls(int n) { return QString(n, NUL); }
// Drops one trailing slash but keeps "/" itself, matching the folder as the notice prints it:
// ".../closed/" becomes ".../closed".
QString withoutSlash(QString path)
{
    if (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// Descriptions and patterns alternate between bars, three pairs in all; a pair's patterns are
// split by ";".
const QString kWebFilter = QStringLiteral(
    "Web Documents (*.htm;*.html)|*.htm;*.html|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int kMainFlags = 7172; // file and path must exist, hide read-only
} // namespace

class TestComDlg : public QObject {
    Q_OBJECT
    test::TestEnv env;
    std::unique_ptr<QObject> dlg;
    QString site; // a folder with a few files, ending in "/"

    CallResult call(const QString& member, const QVariantList& args = {}, QObject* on = nullptr)
    {
        // Calls go to dlg unless another object is named; a failed call is logged with its error
        // number and text and still returned, so a test can check ok itself.
        const CallResult r = Components::call(on ? on : dlg.get(), member, args);
        if (!r.ok)
            qWarning("%s failed: %d %s", qPrintable(member), r.errorNumber, qPrintable(r.description));
        return r;
    }
    // Calls a member with no arguments and keeps only its value.
    QVariant get(const QString& member, QObject* on = nullptr) { return call(member, {}, on).value; }

    // The next dialog of type T is handed to fill, then confirmed or cancelled.
    template <typename T>
    void answer(std::function<void(T*)> fill, int result = QDialog::Accepted)
    {
        // Queues one answer for the next dialog the seam shows; a dialog of another type is logged
        // and not filled, but the result is still returned.
        DialogSeam::answerDialog([fill, result](QDialog* d) {
            if (T* typed = qobject_cast<T*>(d))
                fill(typed);
            else
                qWarning("unexpected dialog %s", d->metaObject()->className());
            return result;
        });
    }
    // Rejects the next dialog whatever its type.
    void cancelNext() { DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); }); }

    // Confirms an open dialog on the given file, in filter place `filter` (from 1).
    bool confirmOpen(const QString& file, int filter = 1)
    {
        answer<QFileDialog>([file, filter](QFileDialog* d) {
            test::chooseFile(d, file);
            // nameFilters counts from 0, so filter place 1 selects entry 0.
            d->selectNameFilter(d->nameFilters().value(filter - 1));
        });
        // A local copy because the call writes the converted filter back into its argument; the
        // sixth argument is the filter place.
        QString f = kWebFilter;
        return call("FileOpen", {"Open", f, site, 0, 0, 1}).value.toBool();
    }

private slots:
    void initTestCase()
    {
        // Built once for the whole run: index.htm and notes.txt at the top, deep.htm in sub.
        site = env.root() + "site/";
        env.writeFile("site/index.htm", "<html></html>");
        env.writeFile("site/notes.txt", "notes");
        env.writeFile("site/sub/deep.htm", "");
    }

    void init()
    {
        QString error;
        // A new object per test; error receives why creation failed.
        dlg = Components::create("TWcomdlg.clsComDlg", &error);
        QVERIFY2(dlg, qPrintable(error));
        DialogSeam::clearEvents();
    }

    void cleanup()
    {
        // Each queued answer must have been used: one left over means a dialog the test expected
        // was never shown.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        dlg.reset();
    }

    // Runs first: the library state as it stands before any dialog.
    void stateBeforeAnyDialog()
    {
        // Slots run in the order declared, so this sees the shared values before any other test
        // has confirmed a dialog.
        QCOMPARE(get("filepath").toString(), QString());
        QCOMPARE(get("filename").toString(), QString());
        QCOMPARE(get("filefolder").toString(), QString());
        QCOMPARE(get("lastfilter").toString(), QString("0"));
        QCOMPARE(get("returnfolder").toString(), QString());
        QCOMPARE(get("returncolour").toInt(), 0);
        // Sixty-four NULs: sixteen custom colours of four characters each, as colourDialog spells
        // out.
        QCOMPARE(get("customcolours").toString(), nuls(64));
        QCOMPARE(get("printCopies").toInt(), 0);
        QCOMPARE(get("printAll").toBool(), false);
        QCOMPARE(get("printPages").toInt(), 0);
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("filter");
        // The filter argument as the call leaves it: bars turned into NULs and two NULs added.
        QTest::addColumn<QString>("writtenBack");
        QTest::addColumn<QStringList>("shown"); // the dialog's name filters
        const QString z = NUL;
        // Three pairs give six parts joined by NULs; in the dialog each description gets its
        // patterns in brackets, ";" read as a blank and "*.*" shown as "*".
        QTest::newRow("open: main program's list")
            << "fileopen" << kWebFilter
            << "Web Documents (*.htm;*.html)" + z + "*.htm;*.html" + z + "Text Files (*.txt)" + z + "*.txt" + z
                   + "All Files (*.*)" + z + "*.*" + nuls(2)
            << QStringList{"Web Documents (*.htm;*.html) (*.htm *.html)", "Text Files (*.txt) (*.txt)",
                           "All Files (*.*) (*)"};
        QTest::newRow("open: empty") << "fileopen" << QString() << nuls(2) << QStringList{};
        // A filter holding NULs already is left alone by an open dialog, while a save dialog adds
        // two more NULs each time.
        QTest::newRow("open: converted already stays")
            << "fileopen" << "Text" + z + "*.txt" + nuls(2) << "Text" + z + "*.txt" + nuls(2)
            << QStringList{"Text (*.txt)"};
        QTest::newRow("save: converted already gets two more")
            << "filesave" << "Text" + z + "*.txt" + nuls(2) << "Text" + z + "*.txt" + nuls(4)
            << QStringList{"Text (*.txt)"};
        QTest::newRow("save: empty") << "filesave" << QString() << nuls(2) << QStringList{};
        // The trailing bar becomes a NUL of its own, so three NULs end the text.
        QTest::newRow("open: trailing bar") << "fileopen" << "Text|*.txt|" << "Text" + z + "*.txt" + nuls(3)
                                            << QStringList{"Text (*.txt)"};
        // A description with no pattern after it is shown matching everything.
        QTest::newRow("open: description without pattern")
            << "fileopen" << "Text|*.txt|Everything" << "Text" + z + "*.txt" + z + "Everything" + nuls(2)
            << QStringList{"Text (*.txt)", "Everything (*)"};
        // Blanks around patterns stay in the written-back text but are dropped in the dialog.
        QTest::newRow("open: blanks around patterns")
            << "fileopen" << "Pages| *.htm ; *.asp " << "Pages" + z + " *.htm ; *.asp " + nuls(2)
            << QStringList{"Pages (*.htm *.asp)"};
        // An empty first description leaves the dialog without filters, though the text is still
        // converted in full.
        QTest::newRow("open: empty first description ends the list")
            << "fileopen" << "|*.txt|Text|*.txt" << z + "*.txt" + z + "Text" + z + "*.txt" + nuls(2) << QStringList{};
    }
    void filterConversion()
    {
        QFETCH(QString, member);
        QFETCH(QString, filter);
        QFETCH(QString, writtenBack);
        QFETCH(QStringList, shown);
        // A value no dialog sets, so a case with no filters still proves that a dialog ran.
        QStringList seen{"not shown"};
        // Cancelled: the conversion still comes back to the caller.
        answer<QFileDialog>([&seen](QFileDialog* d) { seen = d->nameFilters(); }, QDialog::Rejected);
        // Open takes title, filter, folder, window and flags; save puts a proposed name before the
        // filter, so the filter sits at index 1 or 2.
        const QVariantList args = member == "fileopen" ? QVariantList{"Open", filter, site, 0, 0}
                                                       : QVariantList{"Save", "x", filter, site, 0, 0};
        const int filterArg = member == "fileopen" ? 1 : 2;
        const CallResult r = call(member, args);
        QVERIFY(r.ok);
        QCOMPARE(r.value.toBool(), false);
        // r.args carries the arguments as the call left them, even after a cancel.
        QCOMPARE(r.args.value(filterArg).toString(), writtenBack);
        if (shown.isEmpty())
            QVERIFY(seen.isEmpty() || seen == QStringList{QFileDialog::tr("All Files (*)")});
        else
            QCOMPARE(seen, shown);
    }

    void convertingTwiceThroughOneVariable()
    {
        // The same caller variable: the open dialog converts it once, the
        // save dialog ends it again each time.
        QString filter = "Text|*.txt";
        // The first open turns "Text|*.txt" into Text, NUL, *.txt, NUL, NUL.
        CallResult r = call("FileOpen", {"Open", filter, site, 0, 0});
        // Passing that text through another open leaves it unchanged.
        r = call("FileOpen", {"Open", r.args.value(1), site, 0, 0});
        QCOMPARE(r.args.value(1).toString(), "Text" + QString(NUL) + "*.txt" + nuls(2));
        // Each save adds two NULs: two saves take the end from two NULs to six.
        r = call("FileSave", {"Save", "x", r.args.value(1), site, 0, 0});
        r = call("FileSave", {"Save", "x", r.args.value(2), site, 0, 0});
        QCOMPARE(r.args.value(2).toString(), "Text" + QString(NUL) + "*.txt" + nuls(6));
    }

    void moreThanAThousandBarsStopsWithAMessage()
    {
        // 1001 bars, one more than the conversion replaces.
        const QString filter = QString("x|").repeated(1001);
        const CallResult r = call("fileopen", {"Open", filter, site, 0, 0});
        // The first 1000 bars become NULs; the last "x|" stays as given, before the two added
        // NULs.
        QCOMPARE(r.args.value(1).toString(), QString("x" + QString(NUL)).repeated(1000) + "x|" + nuls(2));
        const QList<SeamEvent> events = DialogSeam::events();
        // Two events in order: the message, then the open dialog.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).kind, SeamEvent::Message);
        QCOMPARE(events.at(0).text, "Over 1000 replaces of '|' with '" + QString(NUL));
        // The dialog is shown all the same.
        QCOMPARE(events.at(1).kind, SeamEvent::Dialog);
        QCOMPARE(events.at(1).text, QString("showOpenDialog"));
    }

    void openConfirmedFillsSharedState()
    {
        // Created before the dialog, to show that results reach objects that already existed.
        auto other = Components::create("TWcomdlg.clsComDlg");
        QString title, directory, startFilter;
        // Start values the dialog would not have, so the comparisons prove the fill ran.
        QFileDialog::FileMode mode = QFileDialog::Directory;
        QFileDialog::AcceptMode accept = QFileDialog::AcceptSave;
        answer<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle();
            directory = d->directory().absolutePath() + "/";
            startFilter = d->selectedNameFilter();
            mode = d->fileMode();
            accept = d->acceptMode();
            test::chooseFile(d, site + "notes.txt");
            // Entry 2 is the third filter, "All Files", which lastfilter then reports as 3.
            d->selectNameFilter(d->nameFilters().value(2));
        });
        QString filter = kWebFilter;
        // Filter place 2 opens on "Text Files"; window 0 names no owner.
        const CallResult r = call("FileOpen", {"Open HTML File", filter, site, 0, kMainFlags, 2});
        QVERIFY(r.ok);
        QCOMPARE(r.value.toBool(), true);
        QCOMPARE(title, QString("Open HTML File"));
        QCOMPARE(directory, site);
        // Qt may append the pattern list to the name, so only the start is compared.
        QVERIFY2(startFilter.startsWith("Text Files (*.txt)"), qPrintable(startFilter));
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QCOMPARE(accept, QFileDialog::AcceptOpen);
        // Another object sees the same values, by the callers' spelling.
        QCOMPARE(get("FilePath", other.get()).toString(), site + "notes.txt");
        QCOMPARE(get("filename", other.get()).toString(), QString("notes.txt"));
        QCOMPARE(get("fileFolder", other.get()).toString(), site);
        QCOMPARE(get("lastfilter", other.get()).toString(), QString("3"));
    }

    void cancelLeavesStateAlone()
    {
        // A confirmed open on index.htm with the second filter sets the values checked below.
        QVERIFY(confirmOpen(site + "index.htm", 2));
        cancelNext();
        QString filter = kWebFilter;
        QCOMPARE(call("fileopen", {"Open", filter, site, 0, 0, 3}).value.toBool(), false);
        cancelNext();
        QCOMPARE(call("filesave", {"Save", "other.htm", filter, site, 0, 0, 3}).value.toBool(), false);
        // A confirmed dialog that hands back no file counts as a cancel.
        answer<QFileDialog>([](QFileDialog* d) { test::chooseFile(d, QString()); });
        QCOMPARE(call("fileopen", {"Open", filter, site, 0, kMainFlags}).value.toBool(), false);
        // All four still hold what the first confirmed open set.
        QCOMPARE(get("filepath").toString(), site + "index.htm");
        QCOMPARE(get("filename").toString(), QString("index.htm"));
        QCOMPARE(get("filefolder").toString(), site);
        QCOMPARE(get("lastfilter").toString(), QString("2"));
    }

    void filterIndex_data()
    {
        QTest::addColumn<QVariantList>("extra"); // the filter index argument, when given
        QTest::addColumn<int>("shown");
        // The sixth argument is left out or given; 0 and a place past the three filters both open
        // on the first.
        QTest::newRow("left out") << QVariantList{} << 1;
        QTest::newRow("0") << QVariantList{0} << 1;
        QTest::newRow("2") << QVariantList{2} << 2;
        QTest::newRow("3") << QVariantList{3} << 3;
        QTest::newRow("beyond the list") << QVariantList{9} << 1;
    }
    void filterIndex()
    {
        QFETCH(QVariantList, extra);
        QFETCH(int, shown);
        QStringList names;
        QString start;
        answer<QFileDialog>([&](QFileDialog* d) {
            names = d->nameFilters();
            start = d->selectedNameFilter();
            // index.htm is in the folder the dialog starts in, site.
            test::chooseFile(d, d->directory().absoluteFilePath("index.htm"));
        });
        QString filter = kWebFilter;
        const CallResult r = call("fileopen", QVariantList{"Open", filter, site, 0, 0} + extra);
        QCOMPARE(r.value.toBool(), true);
        // Descriptions sit at even places in the bar list, so filter 3 reads part 4, "All Files
        // (*.*)".
        const QString description = kWebFilter.split('|').value((shown - 1) * 2);
        QVERIFY2(start.startsWith(description), qPrintable(start));
        QCOMPARE(get("lastfilter").toString(), QString::number(shown));
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("home");
        // Only an existing folder is kept; a Windows drive path, an empty text, a missing folder
        // and a file all start at the home folder.
        QTest::newRow("the caller's folder") << "site/sub/" << false;
        QTest::newRow("old drive default") << "c:\\" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("gone") << "site/nothere/" << true;
        QTest::newRow("a file") << "site/index.htm" << true;
    }
    void startFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, home);
        // Rows under site are made absolute under the test root.
        if (folder.startsWith("site/"))
            folder = env.root() + folder;
        QString directory;
        answer<QFileDialog>([&](QFileDialog* d) { directory = d->directory().absolutePath() + "/"; },
                            QDialog::Rejected);
        QString filter = kWebFilter;
        call("fileopen", {"Open", filter, folder, 0, 0});
        // A slash is appended to the dialog's folder above, so both sides end in one.
        QCOMPARE(directory, home ? AppPaths::homePath() : folder);
    }

    // A folder whose files can be opened but not listed (mode 311, to a user
    // without root) says so under the dialog's controls, wherever the dialog
    // stands in it, and a file in it is still chosen by its typed name; a
    // folder that lists says nothing.
    void aFolderThatCannotBeListedIsTold_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void aFolderThatCannotBeListedIsTold()
    {
        QFETCH(bool, save);
        QTemporaryDir reachable; // another user reaches what is in it
        QVERIFY(::chmod(QFile::encodeName(reachable.path()).constData(), 0755) == 0);
        const QString closed = reachable.path() + "/closed/";
        const QString listed = reachable.path() + "/listed/";
        QVERIFY(QDir().mkpath(closed) && QDir().mkpath(listed));
        test::writeBytes(closed + "index.htm", "<html></html>");
        // Read and write for everyone, so the user without root can open the file by its name.
        QVERIFY(::chmod(QFile::encodeName(closed + "index.htm").constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(listed).constData(), 0755) == 0);
        // 0311: the owner may write and enter, others may only enter; nobody may list, so files
        // inside open only by name.
        QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0311) == 0);

        const test::ChildRun run = test::runWithoutRoot([&] {
            // A forked child has none of the threads painting uses: the
            // dialog is handed over unshown.
            DialogSeam::setShowScripted(false);
            // Collects one notice line per step: starting in closed, after moving to listed, and
            // back in closed.
            QByteArray seen;
            DialogSeam::answerDialog([&](QDialog* d) {
                auto* dialog = qobject_cast<QFileDialog*>(d);
                const auto notice = [d] {
                    auto* label = d->findChild<QLabel*>("folderNotice");
                    // "-" stands for no notice shown.
                    return label && !label->isHidden() ? label->text().toUtf8() : QByteArray("-");
                };
                seen += notice() + '\n';
                dialog->setDirectory(listed);
                seen += notice() + '\n';
                dialog->setDirectory(closed);
                seen += notice() + '\n';
                test::chooseFile(dialog, closed + "index.htm");
                return int(QDialog::Accepted);
            });
            QString filter = kWebFilter;
            // The save starts with an empty proposed name; both calls use filter place 1.
            const bool chosen = save ? call("FileSave", {"Save", "", filter, closed, 0, 0, 1}).value.toBool()
                                     : call("FileOpen", {"Open", filter, closed, 0, 0, 1}).value.toBool();
            // Restores shown dialogs for the rest of the run.
            DialogSeam::setShowScripted(true);
            // The child hands back the notices, then the chosen path or "not chosen".
            return seen + (chosen ? get("filepath").toString().toUtf8() : QByteArray("not chosen"));
        });
        // Gives the folder its read bit back before the temporary folder is removed at scope end,
        // since removing what is in it needs a listing.
        QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0755) == 0);
        QVERIFY2(run.exitedNormally(), run.how().constData());
        // The expected notice names the folder without its trailing slash and gives the system's
        // text for EACCES.
        const QString told = "The folder '" + withoutSlash(closed) + "' cannot be listed (" + systemErrorText(EACCES)
                             + "): its files are not shown. A file in it can still be chosen by typing its name.";
        // The notice in closed, "-" in listed, the notice again, then the file chosen by its name.
        QCOMPARE(QString::fromUtf8(run.answer).split('\n'),
                 (QStringList{told, "-", told, closed + "index.htm"}));
    }

    void fileInTheRootFolder()
    {
        // The file is never created; with flags 0 the open still returns true, and a file at the
        // root has "/" as its folder, slash kept.
        answer<QFileDialog>([](QFileDialog* d) { test::chooseFile(d, "/tw-comdlg-probe.htm"); });
        QString filter = kWebFilter;
        QCOMPARE(call("fileopen", {"Open", filter, site, 0, 0}).value.toBool(), true);
        QCOMPARE(get("filefolder").toString(), QString("/"));
        QCOMPARE(get("filepath").toString(), QString("/tw-comdlg-probe.htm"));
        QCOMPARE(get("filename").toString(), QString("tw-comdlg-probe.htm"));
    }

    void saveDialog_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed"); // empty: the proposal stands
        QTest::addColumn<QString>("saved");
        // Filter places count from 1: place 1 is "*.htm;*.html", place 2 "*.txt", place 3 "*.*".
        QTest::newRow("proposal stands") << "page.htm" << 1 << "" << "page.htm";
        // Trailing blanks on the proposal are dropped.
        QTest::newRow("padding dropped") << "page.htm   " << 1 << "" << "page.htm";
        // A typed name without an extension gets the first pattern's extension of the chosen
        // filter: ".htm" for place 1, ".txt" for place 2; "*.*" adds none.
        QTest::newRow("no extension takes the filter's") << "" << 1 << "page" << "page.htm";
        QTest::newRow("second filter's extension") << "" << 2 << "notes" << "notes.txt";
        QTest::newRow("typed extension kept") << "" << 2 << "page.html" << "page.html";
        QTest::newRow("all files adds nothing") << "" << 3 << "README" << "README";
    }
    void saveDialog()
    {
        QFETCH(QString, proposed);
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QString lineText;
        // Opposites of the expected values, so each comparison shows the dialog set it.
        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
        QFileDialog::FileMode mode = QFileDialog::Directory;
        bool confirmsOverwrite = true;
        QString title;
        answer<QFileDialog>([&](QFileDialog* d) {
            accept = d->acceptMode();
            mode = d->fileMode();
            confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
            title = d->windowTitle();
            // Read before any typing: the proposal appears as a full path under site.
            lineText = d->selectedFiles().value(0);
            if (!typed.isEmpty())
                test::chooseFile(d, typed);
        });
        QString filterText = kWebFilter;
        // Window 0, kMainFlags, then the filter place from the row.
        const CallResult r = call("FileSave", {"Save As", proposed, filterText, site, 0, kMainFlags, filter});
        QCOMPARE(r.value.toBool(), true);
        QCOMPARE(accept, QFileDialog::AcceptSave);
        QCOMPARE(mode, QFileDialog::AnyFile); // "file must exist" means nothing to a save dialog
        QCOMPARE(confirmsOverwrite, false);   // not asked for
        QCOMPARE(title, QString("Save As"));
        if (typed.isEmpty())
            QCOMPARE(lineText, site + saved);
        QCOMPARE(get("filepath").toString(), site + saved);
        QCOMPARE(get("filename").toString(), saved);
        QCOMPARE(get("filefolder").toString(), site);
        QCOMPARE(get("lastfilter").toString(), QString::number(filter));
    }

    void overwritePromptFlagAsksBeforeReplacing()
    {
        bool confirmsOverwrite = false;
        answer<QFileDialog>([&](QFileDialog* d) { confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite); },
                            QDialog::Rejected);
        QString filter = kWebFilter;
        // Flags 2, the overwrite prompt this test is named for, and no filter place argument.
        call("filesave", {"Save", "a.htm", filter, site, 0, 2});
        QVERIFY(confirmsOverwrite);
    }

    void dialogsBelongToTheWindowNamed()
    {
        QWidget owner, front;
        owner.show();
        front.show();
        // front is active, so the dialogs can only reach owner through its handle.
        QApplication::setActiveWindow(&front);
        const qlonglong handle = qlonglong(owner.winId());
        QList<QWidget*> parents;
        auto recordParent = [&parents] {
            DialogSeam::answerDialog([&parents](QDialog* d) {
                parents.append(d->parentWidget());
                return int(QDialog::Rejected);
            });
        };
        // One answer per dialog call below, seven in all, each recording the parent.
        for (int i = 0; i < 7; ++i)
            recordParent();
        QString filter = kWebFilter;
        call("fileopen", {"Open", filter, site, handle, 0});
        call("filesave", {"Save", "", filter, site, handle, 0});
        call("BrowseForFolder", {handle, "Pick"});
        // Window, the 64-character custom colours, a colour, flags.
        call("colour", {handle, nuls(64), 0, 0});
        call("choosefont", {handle, "Arial", 10, false, false, false});
        call("PrintSetup", {handle});
        call("DisplayPrint", {handle, 1, 1, 1, 1, 0});
        // Each of the seven dialogs is parented to owner although front was active.
        QCOMPARE(parents, QList<QWidget*>(7, &owner));

        QStringList names;
        for (const SeamEvent& e : DialogSeam::events())
            names.append(e.text);
        // The seam names each kind of dialog as it is shown, in call order.
        QCOMPARE(names, (QStringList{"showOpenDialog", "showSaveDialog", "showFolderDialog", "showColourDialog",
                                     "showFontDialog", "showPrintSetupDialog", "showPrintDialog"}));

        // No window, or one that is gone: the window in front (the dialogs
        // shown above took the activation away from it).
        QApplication::setActiveWindow(&front);
        QCOMPARE(QApplication::activeWindow(), &front);
        parents.clear();
        // 0 names no window and 987654 none that exists; both fall back to front.
        for (const qlonglong h : {qlonglong(0), qlonglong(987654)}) {
            // Activated again each time, since the dialog just shown took the activation.
            QApplication::setActiveWindow(&front);
            recordParent();
            call("fileopen", {"Open", filter, site, h, 0});
        }
        QCOMPARE(parents, QList<QWidget*>(2, &front));
    }

    void browseForFolder()
    {
        QString title;
        bool dirsOnly = false;
        answer<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle();
            // Both the directory mode and the dirs-only option must be set.
            dirsOnly = d->fileMode() == QFileDialog::Directory && d->testOption(QFileDialog::ShowDirsOnly);
            test::chooseFile(d, site + "sub");
        });
        // Arguments are window, then title.
        QCOMPARE(call("BrowseForFolder", {0, "Choose the site folder"}).value.toBool(), true);
        QCOMPARE(title, QString("Choose the site folder"));
        QVERIFY(dirsOnly);
        // The folder comes back without a trailing slash.
        QCOMPARE(get("returnfolder").toString(), site + "sub");

        // Cancel empties the chosen folder.
        cancelNext();
        QCOMPARE(call("BrowseForFolder", {0, "Again"}).value.toBool(), false);
        QCOMPARE(get("returnfolder").toString(), QString());
    }

    void colourDialog()
    {
        // Entry 0: 0x80 ("€" in the ANSI page) green with a stray high byte,
        // which an untouched entry keeps; entry 1: 0xE9 red.
        QString custom = nuls(64);
        custom[1] = QChar(0x20AC);
        custom[3] = QChar(0x7F);
        custom[4] = QChar(0xE9);
        // Entry k fills characters 4k to 4k+3 as red, green, blue, then a fourth byte: entry 0
        // uses characters 1 and 3, entry 1 uses character 4.
        QColor start, shownCustom0, shownCustom1;
        answer<QColorDialog>([&](QColorDialog* d) {
            start = d->currentColor();
            shownCustom0 = QColorDialog::customColor(0);
            shownCustom1 = QColorDialog::customColor(1);
            d->setCurrentColor(QColor(0x12, 0x34, 0x56));
            QColorDialog::setCustomColor(2, QColor(1, 2, 3));
        });
        // Window 0, the custom colours, 0x0000FF, flags 1; the value keeps red in its low byte, so
        // the dialog opens on pure red.
        const CallResult r = call("colour", {0, custom, 0x0000FF, 1});
        QCOMPARE(r.value.toBool(), true);
        QCOMPARE(start, QColor(0xFF, 0, 0));
        QCOMPARE(shownCustom0, QColor(0, 0x80, 0));
        QCOMPARE(shownCustom1, QColor(0xE9, 0, 0));
        // 0x12, 0x34, 0x56 come back as 0x563412.
        QCOMPARE(get("returncolour").toInt(), 0x563412);
        QString expected = custom;
        // Custom colour 2, set in the dialog, lands in characters 8 to 10; entries 0 and 1 come
        // back as they went, stray byte included.
        expected[8] = QChar(1);
        expected[9] = QChar(2);
        expected[10] = QChar(3);
        QCOMPARE(get("customcolours").toString(), expected);

        // Without CC_RGBINIT the dialog starts at black.
        answer<QColorDialog>([&](QColorDialog* d) { start = d->currentColor(); }, QDialog::Rejected);
        // Sixty-four characters, the full custom colours length.
        const QString mine = QString("ABCD").repeated(16);
        QCOMPARE(call("colour", {0, mine, 0x00FFFFFF, 0}).value.toBool(), false);
        QCOMPARE(start, QColor(Qt::black));
        // Cancel: the caller's colours stand, the chosen colour is the last one.
        QCOMPARE(get("customcolours").toString(), mine);
        QCOMPARE(get("returncolour").toInt(), 0x563412);

        // A new object starts the custom colours again, for every object.
        auto second = Components::create("TWcomdlg.clsComDlg");
        // The older object and the new one both see the cleared colours, while the chosen colour
        // survives.
        QCOMPARE(get("customcolours").toString(), nuls(64));
        QCOMPARE(get("customcolours", second.get()).toString(), nuls(64));
        QCOMPARE(get("returncolour", second.get()).toInt(), 0x563412);
    }

    void fontDialog()
    {
        bool isFontDialog = false;
        answer<QFontDialog>([&](QFontDialog*) { isFontDialog = true; });
        // The same arguments both times; only the ending differs.
        QCOMPARE(call("choosefont", {0, "Arial", 12, true, false, true}).value.toBool(), true);
        QVERIFY(isFontDialog);
        cancelNext();
        QCOMPARE(call("choosefont", {0, "Arial", 12, true, false, true}).value.toBool(), false);
    }

    void fontSizeFromTenths_data()
    {
        QTest::addColumn<int>("tenths");
        QTest::addColumn<int>("points");
        QTest::newRow("120") << 120 << 12;
        // Tenths are divided by ten and a half rounds to the even point: 10.5 gives 10, 11.5 gives
        // 12, and 106, which is 10.6, gives 11.
        QTest::newRow("105 to the even 10") << 105 << 10;
        QTest::newRow("115 to the even 12") << 115 << 12;
        QTest::newRow("104") << 104 << 10;
        QTest::newRow("106") << 106 << 11;
    }
    void fontSizeFromTenths()
    {
        QFETCH(int, tenths);
        QFETCH(int, points);
        QCOMPARE(comdlg::pointsFromTenths(tenths), points);
    }

    void printDialogStartsFromTheCallersRecord()
    {
        QAbstractPrintDialog::PrintDialogOptions options;
        QPrinter::PrintRange range = QPrinter::AllPages;
        // -1 page limits and zeros, values the dialog is expected to change.
        int from = 0, to = 0, copies = 0, minPage = -1, maxPage = -1;
        bool collate = false;
        answer<QPrintDialog>([&](QPrintDialog* d) {
            options = d->options();
            range = d->printer()->printRange();
            from = d->printer()->fromPage();
            to = d->printer()->toPage();
            copies = d->printer()->copyCount();
            collate = d->printer()->collateCopies();
            minPage = d->minPage();
            maxPage = d->maxPage();
        }, QDialog::Rejected);
        // Window, page count 10, copies 2, from 3, to 4, then flags.
        QCOMPARE(call("DisplayPrint", {0, 10, 2, 3, 4, comdlg::PD_PAGENUMS | comdlg::PD_COLLATE}).value.toBool(),
                 false);
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintSelection));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintToFile));
        QCOMPARE(range, QPrinter::PageRange);
        QCOMPARE(from, 3);
        QCOMPARE(to, 4);
        QCOMPARE(copies, 2);
        QVERIFY(collate);
        // Page limits run from 0 to one less than the page count.
        QCOMPARE(minPage, 0);
        QCOMPARE(maxPage, 9);

        // The main program's call offers no page range; the PDF file stays
        // offered, as the printer of a computer without one.
        answer<QPrintDialog>([&](QPrintDialog* d) { options = d->options(); }, QDialog::Rejected);
        call("DisplayPrint", {0, 1, 1, 1, 1, 524312});
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintToFile));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintSelection));
    }

    void printResults_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QVariantList>("expected"); // all, pages, selection, from, to, collate, file, copies
        // The selection row is followed by an all-pages run with the same flags; a range gives
        // printPages -1 with from 2 and to 5; the file row prints 3 copies to a file.
        QTest::newRow("selection") << 1 << 524312 << "selection"
                                   << QVariantList{false, 0, true, 0, 0, true, false, 1};
        QTest::newRow("then all pages") << 1 << 524312 << "" << QVariantList{true, 0, false, 0, 0, true, false, 1};
        QTest::newRow("pages 2 to 5") << 10 << 0 << "range" << QVariantList{false, -1, false, 2, 5, false, false, 1};
        QTest::newRow("copies to a file") << 10 << 0 << "file" << QVariantList{true, 0, false, 0, 0, false, true, 3};
    }
    void printResults()
    {
        QFETCH(int, pages);
        QFETCH(int, flags);
        QFETCH(QString, choice);
        QFETCH(QVariantList, expected);
        const QString pdf = env.root() + "out.pdf";
        answer<QPrintDialog>([&](QPrintDialog* d) {
            QPrinter* p = d->printer();
            // Changes made inside the dialog, which is then confirmed.
            if (choice == "selection")
                p->setPrintRange(QPrinter::Selection);
            if (choice == "range") {
                p->setPrintRange(QPrinter::PageRange);
                p->setFromTo(2, 5);
            }
            if (choice == "file") {
                p->setCopyCount(3);
                p->setOutputFileName(pdf);
            }
        });
        QCOMPARE(call("DisplayPrint", {0, pages, 1, 1, 1, flags}).value.toBool(), true);
        // Read through a second object, so the results come from the shared state.
        auto other = Components::create("TWcomdlg.clsComDlg");
        const QVariantList got{get("printAll", other.get()).toBool(), get("printPages", other.get()).toInt(),
                               get("printSelection", other.get()).toBool(), get("printFromPage", other.get()).toInt(),
                               get("printToPage", other.get()).toInt(), get("printCollate", other.get()).toBool(),
                               get("printFile", other.get()).toBool(), get("printCopies", other.get()).toInt()};
        QCOMPARE(got, expected);
        // Where the job goes: the chosen file, and then no printer.
        QCOMPARE(get("printFileName", other.get()).toString(), choice == "file" ? pdf : QString());
        if (choice == "file")
            QVERIFY(get("printerName", other.get()).toString().isEmpty());
    }

    void cancelledPrintDialogsChangeNothing()
    {
        answer<QPrintDialog>([](QPrintDialog* d) {
            d->printer()->setPrintRange(QPrinter::PageRange);
            d->printer()->setFromTo(2, 5);
        });
        // A confirmed range 2 to 5 sets the values the cancelled dialogs below must leave.
        QVERIFY(call("DisplayPrint", {0, 10, 1, 1, 1, 0}).value.toBool());
        answer<QPrintDialog>([](QPrintDialog* d) { d->printer()->setPrintRange(QPrinter::Selection); },
                             QDialog::Rejected);
        QCOMPARE(call("DisplayPrint", {0, 10, 1, 1, 1, 0}).value.toBool(), false);
        // A confirmed page setup leaves the print range alone as well.
        answer<QPageSetupDialog>([](QPageSetupDialog*) {});
        QCOMPARE(call("PrintSetup", {0}).value.toBool(), true);
        cancelNext();
        QCOMPARE(call("PrintSetup", {0}).value.toBool(), false);
        // printPages -1 with from 2 and to 5 is what the confirmed range left.
        QCOMPARE(get("printPages").toInt(), -1);
        QCOMPARE(get("printFromPage").toInt(), 2);
        QCOMPARE(get("printToPage").toInt(), 5);
        QCOMPARE(get("printSelection").toBool(), false);
        QCOMPARE(get("printAll").toBool(), false);
    }
};

TW_TEST_MAIN(TestComDlg)
#include "test_comdlg.moc"
