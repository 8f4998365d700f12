// The builder launchers against recording components: the members and their
// order, what each accepted code does to the documents, the codes nobody
// accepts, missing components; the real table builder and URL manager; the
// tag-case rule; options, side-bar folders and the desktop entry.
#include "tests/support/ComponentFolder.h"
#include "tests/support/FifoTrap.h"
#include "tests/support/ProgramState.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "platform/AppPaths.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "shell/BuilderLaunchers.h"
#include "shell/CommandDispatcher.h"
#include "shell/EditVerb.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "shell/Startup.h"
#include "model/TagCase.h"
#include "shell/commands/OptionsCommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

using namespace tw;
using tw::test::messages;

namespace {

struct Launch {
    const char* name;
    void (*run)();
    const char* library;
    int accepted;
};

const QList<Launch>& launchers()
{
    static const QList<Launch> all = {
        {"BuilderURL", BuilderURL, "TWBURL", 2},
        {"goListBuilder", goListBuilder, "TWBLIST", 2},
        {"goHrBuilder", goHrBuilder, "TWBHR", 2},
        {"goStyleBuilder", goStyleBuilder, "TWStyle", 2},
        {"BuilderLink", BuilderLink, "TWBLINK", 2},
        {"goImageBuilder", goImageBuilder, "TWBIMAGE", 2},
        {"goTableBuilder", goTableBuilder, "TWBTable", 2},
        {"goFontBuilder", goFontBuilder, "TWBFont", 2},
        {"goMarqueeBuilder", goMarqueeBuilder, "TWMarquee", 2},
        {"goSoundBuilder", goSoundBuilder, "TWSound", 2},
        {"goDocBuilder", goDocBuilder, "TWBDoc", 3},
        {"goHomeBuilder", goHomeBuilder, "TWBHome", 3},
        {"goFormBuilder", goFormBuilder, "TWBForm", 2},
        {"goFrameBuilder", goFrameBuilder, "TWBFrame", 3},
    };
    return all;
}

const Launch& launcher(const QString& name)
{
    for (const Launch& l : launchers())
        if (name == QLatin1String(l.name))
            return l;
    qFatal("no launcher %s", qPrintable(name));
}

bool opensNewDocument(const QString& name)
{
    return name == "goHomeBuilder" || name == "goFrameBuilder";
}

QStringList dialogs()
{
    QStringList names;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Dialog)
            names.append(e.text);
    return names;
}

const QString kUnknown = QStringLiteral("Don't Know What to Do with Builder Return!");
const QString kDocument = QStringLiteral("<p>one</p>\n<p>two</p>\n");

// The URLs the URL manager's list shows.
QStringList urlsListed(QDialog* d)
{
    QStringList urls;
    auto* list = d->findChild<QListWidget*>("lstURLs");
    for (int i = 0; i < list->count(); ++i)
        urls << list->item(i)->text();
    return urls;
}

} // namespace

class TestLaunchers : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    std::unique_ptr<test::ComponentFolder> folder;
    DocumentWindow* doc = nullptr;
    QString recordingLibrary = QStringLiteral("TWBTable");

    // Every builder library as the one recording library, except `without`.
    void useDoubles(const QString& without = QString())
    {
        folder = std::make_unique<test::ComponentFolder>();
        // Any present name reaches the one recording library.
        recordingLibrary = without == QLatin1String("TWBTable") ? QStringLiteral("TWBForm") : QStringLiteral("TWBTable");
        for (const Launch& l : launchers())
            if (without != QLatin1String(l.library))
                folder->addDouble(QString::fromLatin1(l.library));
        folder->use();
        auto r = recorder();
        Components::call(r.get(), "resetRecording");
    }

    std::unique_ptr<QObject> recorder() { return Components::create(recordingLibrary + ".clsBuilder"); }

    QStringList calls() { return Components::value(recorder().get(), "calls").toStringList(); }
    QString argument(const char* member)
    {
        return Components::value(recorder().get(), "lastArgument", {QString::fromLatin1(member)}).toString();
    }
    void script(int code, const QString& text)
    {
        Components::call(recorder().get(), "scriptReturn", {code, text});
    }

    // A document "<p>one</p>..." with "one" selected.
    DocumentWindow* openDocument()
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(kDocument);
        w->setSel(3, 0, 6, 0);
        w->dirty = false;
        return w;
    }

private slots:
    void init()
    {
        documentHooks() = DocumentHooks{};
        sideBarHooks() = SideBarHooks{};
        optionsDialog() = nullptr;
        QVERIFY(shell.start());
        doc = openDocument();
        DialogSeam::clearEvents();
        FaultReport() = FaultReportRecord();
        Busy::clear();
    }

    void cleanup()
    {
        folder.reset();
        shell.end();
    }

    // ---- members and their order ----------------------------------------

    void membersInTheirOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        const QStringList plain = {"setAppPath", "setAllText", "setSelectedText", "openBuilder", "getReturnType"};
        for (const Launch& l : launchers()) {
            QStringList expected = plain;
            if (QLatin1String(l.name) == QLatin1String("BuilderLink"))
                expected = {"setAppPath", "setcurfilepath", "setmyFILETYPES", "setAllText", "setSelectedText",
                            "openBuilder", "getReturnType"};
            if (QLatin1String(l.name) == QLatin1String("goImageBuilder"))
                expected = {"setAppPath", "setAllText", "setstrREGENTRY", "setSelectedText", "setPICFolder",
                            "openBuilder", "getPICFolder", "getReturnType"};
            QTest::newRow(l.name) << QString::fromLatin1(l.name) << expected;
        }
    }
    void membersInTheirOrder()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        useDoubles();
        workFolders().lastFolder = "/last/folder/";
        workFolders().picFolder = "/pictures/";
        // Nothing is scripted after the reset, and the checks below show the launcher then neither
        // messages nor changes the document.
        launcher(name).run();
        QCOMPARE(calls(), expected);
        QCOMPARE(argument("setAppPath"), programFacts().appPath);
        QVERIFY(programFacts().appPath.endsWith('/'));
        if (opensNewDocument(name)) {
            QCOMPARE(argument("setAllText"), QString());
            QCOMPARE(argument("setSelectedText"), QString());
        } else {
            QCOMPARE(argument("setAllText"), kDocument);
            QCOMPARE(argument("setSelectedText"), QString("one"));
        }
        if (name == "BuilderLink") {
            QCOMPARE(argument("setcurfilepath"), QString("/last/folder/"));
            QVERIFY(argument("setmyFILETYPES").endsWith('|'));
        }
        if (name == "goImageBuilder") {
            QCOMPARE(argument("setstrREGENTRY"), QString("TARN2002"));
            QCOMPARE(argument("setPICFolder"), QString("/pictures/"));
        }
        QVERIFY(messages().isEmpty());
        QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    void emptySelectionHandsEmptyText()
    {
        useDoubles();
        doc->txtTextNew->moveCaret(2, 1);
        goTableBuilder();
        QCOMPARE(argument("setSelectedText"), QString());
    }

    // ---- accepted codes ---------------------------------------------------

    void insertLaunchersPutTheTagCaseTextAtTheSelection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("expected");
        for (const Launch& l : launchers()) {
            if (l.accepted != 2)
                continue;
            QTest::addRow("%s upper", l.name) << QString::fromLatin1(l.name) << true
                                              << "<p><IMG SRC=\"Pics/A.gif\" ALT=\"A b\"></p>\n<p>two</p>\n";
            QTest::addRow("%s lower", l.name) << QString::fromLatin1(l.name) << false
                                              << "<p><img src=\"Pics/A.gif\" alt=\"A b\"></p>\n<p>two</p>\n";
        }
    }
    void insertLaunchersPutTheTagCaseTextAtTheSelection()
    {
        QFETCH(QString, name);
        QFETCH(bool, capital);
        QFETCH(QString, expected);
        useDoubles();
        optionsStore().setCapitalTags(capital);
        script(2, "<Img Src=\"Pics/A.gif\" Alt=\"A b\">");
        launcher(name).run();
        QCOMPARE(doc->txtTextNew->text(), expected);
        QVERIFY(doc->dirty);
        QCOMPARE(calls().last(), QString("getReturnText"));
        QVERIFY(messages().isEmpty());
    }

    void insertedResultTakesTheDocumentsLineEnding()
    {
        useDoubles();
        script(2, "<tr>\r\n<td><!|!></td>\r\n</tr>");
        goTableBuilder();
        QCOMPARE(doc->txtTextNew->text(), QString("<p><tr>\n<td></td>\n</tr></p>\n<p>two</p>\n"));
    }

    void documentBuilderReplacesTheTextAsOneUndoStep()
    {
        useDoubles();
        optionsStore().setCapitalTags(true);
        doc->txtTextNew->moveCaret(4, 1);
        script(3, "<html><Title>\"x\"</Title>\r\n<!|!><p>a</p></html>");
        goDocBuilder();
        SourceView* view = doc->txtTextNew;
        QCOMPARE(view->text(), QString("<HTML><TITLE>\"x\"</TITLE>\n<!|!><P>a</P></HTML>"));
        QCOMPARE(view->caret(), (TextPos{0, 0}));
        QVERIFY(doc->dirty);
        view->undo();
        QCOMPARE(view->text(), kDocument);
    }

    // The style builder's whole edited text replaces the document, case as written.
    void styleBuilderWholeTextReplacesTheDocument()
    {
        useDoubles();
        optionsStore().setCapitalTags(true);
        script(1, "<style>p { }</style>\n<p>one</p>\n");
        goStyleBuilder();
        SourceView* view = doc->txtTextNew;
        QCOMPARE(view->text(), QString("<style>p { }</style>\n<p>one</p>\n"));
        QVERIFY(messages().isEmpty());
        view->undo();
        QCOMPARE(view->text(), kDocument);
    }

    void newDocumentBuildersOpenAnUntitledWindowFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("documentOpen");
        QTest::newRow("home") << "goHomeBuilder" << true;
        QTest::newRow("frame") << "goFrameBuilder" << true;
        QTest::newRow("home, nothing open") << "goHomeBuilder" << false;
        QTest::newRow("frame, nothing open") << "goFrameBuilder" << false;
    }
    void newDocumentBuildersOpenAnUntitledWindowFirst()
    {
        QFETCH(QString, name);
        QFETCH(bool, documentOpen);
        useDoubles();
        if (!documentOpen) {
            delete doc;
            doc = nullptr;
            QCOMPARE(documentWindows().size(), 0);
        }
        const int before = documentWindows().size();
        optionsStore().setCapitalTags(true);
        script(3, "<html><!|!><Frameset Cols=\"a\"></frameset></html>");
        launcher(name).run();
        QCOMPARE(documentWindows().size(), before + 1);
        DocumentWindow* made = documentWindows().last();
        QVERIFY(made->isUntitled());
        QCOMPARE(activeDocument(), made);
        QCOMPARE(made->txtTextNew->text(), QString("<HTML><FRAMESET COLS=\"a\"></FRAMESET></HTML>"));
        if (doc)
            QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    // A refused window takes the text nowhere else.
    void newDocumentBuilderAtTheLimitStops()
    {
        useDoubles();
        test::setFact(&ProgramFacts::maxDocs, openDocCount());
        script(3, "<html></html>");
        goHomeBuilder();
        test::setFact(&ProgramFacts::maxDocs, 100);
        QCOMPARE(documentWindows().size(), 1);
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        QVERIFY(!calls().contains("getReturnText"));
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().startsWith("Sorry Currently Limited To"));
    }

    // ---- codes nobody accepts -------------------------------------------

    void otherCodesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("message");
        for (const Launch& l : launchers()) {
            QTest::addRow("%s 0", l.name) << QString::fromLatin1(l.name) << 0 << false;
            QTest::addRow("%s wrong code", l.name) << QString::fromLatin1(l.name) << (l.accepted == 2 ? 3 : 2)
                                                   << true;
            QTest::addRow("%s 7", l.name) << QString::fromLatin1(l.name) << 7 << true;
        }
        QTest::newRow("goTableBuilder 1") << "goTableBuilder" << 1 << true;
        QTest::newRow("goDocBuilder 1") << "goDocBuilder" << 1 << true;
    }
    void otherCodesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(bool, message);
        useDoubles();
        script(code, "<b>never</b>");
        const int windows = documentWindows().size();
        launcher(name).run();
        QCOMPARE(messages(), message ? QStringList{kUnknown} : QStringList{});
        QVERIFY(!calls().contains("getReturnText"));
        QCOMPARE(documentWindows().size(), windows);
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        QVERIFY(!doc->dirty);
    }

    // ---- missing components ---------------------------------------------

    void missingComponentIsReported_data()
    {
        QTest::addColumn<QString>("name");
        for (const Launch& l : launchers())
            QTest::newRow(l.name) << QString::fromLatin1(l.name);
    }
    void missingComponentIsReported()
    {
        QFETCH(QString, name);
        const Launch& l = launcher(name);
        useDoubles(QString::fromLatin1(l.library));
        launcher(name).run();
        const FaultReportRecord& r = FaultReport();
        QCOMPARE(r.Type, QString("Error can not open `%1.DLL`").arg(QString::fromLatin1(l.library)));
        QCOMPARE(r.Number, 100004);
        QCOMPARE(r.Module, QString("mdlBuilders"));
        QCOMPARE(r.Location, name);
        QCOMPARE(r.Command, name);
        QCOMPARE(r.Notes, QString("Please Check TARN Install!"));
        QCOMPARE(r.Serious, QString("Recoverable Fault"));
        QCOMPARE(dialogs(), QStringList{"frmError"});
        QVERIFY(!Busy::isBusy());
        QCOMPARE(documentWindows().size(), 1);
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        QVERIFY(calls().isEmpty());
    }

    // Each builder command reaches its own launcher (named by its fault report).
    void commandsReachTheirLaunchers_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("location");
        QTest::newRow("font") << "TOOLBAR|WIZFONTBUILDER" << "goFontBuilder";
        QTest::newRow("style") << "BUILDER|STYLE" << "goStyleBuilder";
        QTest::newRow("list") << "LISTBUILDER" << "goListBuilder";
        QTest::newRow("url") << "TOOLBAR|WIZURL" << "BuilderURL";
        QTest::newRow("link") << "BUILDER|LINK" << "BuilderLink";
        QTest::newRow("url manager") << "TOOL|URLMANAGER" << "goURLManager";
        QTest::newRow("image") << "IMAGEBUILDER" << "goImageBuilder";
        QTest::newRow("table") << "TOOLBAR|WIZTABLEBUILDER" << "goTableBuilder";
        QTest::newRow("hr") << "BUILDER|HORIZONTALRULE" << "goHrBuilder";
        QTest::newRow("marquee") << "MARQUEEBUILDER" << "goMarqueeBuilder";
        QTest::newRow("sound") << "MARQUEEMUSIC" << "goSoundBuilder";
        QTest::newRow("document") << "DOCBUILDER" << "goDocBuilder";
        QTest::newRow("home") << "HOMEPAGEBUILDER" << "goHomeBuilder";
        QTest::newRow("form") << "FORM" << "goFormBuilder";
        QTest::newRow("frame") << "BUILDER|FRAME" << "goFrameBuilder";
    }
    void commandsReachTheirLaunchers()
    {
        QFETCH(QString, command);
        QFETCH(QString, location);
        folder = std::make_unique<test::ComponentFolder>();
        folder->use();
        shell->dispatcher()->runmacro(command);
        QCOMPARE(FaultReport().Location, location);
        QCOMPARE(FaultReport().Number, 100004);
    }

    // Neither ships with the program.
    void listAndFontBuildersAreMissingFromTheProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("list") << "goListBuilder" << "Error can not open `TWBLIST.DLL`";
        QTest::newRow("font") << "goFontBuilder" << "Error can not open `TWBFont.DLL`";
    }
    void listAndFontBuildersAreMissingFromTheProgram()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        launcher(name).run();
        QCOMPARE(FaultReport().Type, type);
        QCOMPARE(FaultReport().Number, 100004);
        QVERIFY(!Busy::isBusy());
        QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    // ---- the real table builder -----------------------------------------

    void tableBuilderQuickTableLosesItsPlaceholder()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBTable").use();
        doc->txtTextNew->moveCaret(0, 2);
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QPushButton*>("cmdQuick")->click();
            return int(QDialog::Accepted);
        });
        shell->dispatcher()->runmacro("BUILDER|TABLE");
        QCOMPARE(doc->txtTextNew->text(), kDocument + "<table>\n<tr><td></td></tr>\n</table>");
        QCOMPARE(doc->txtTextNew->caret(), (TextPos{8, 4}));
    }

    void tableBuilderRemovedGivesTheFault()
    {
        useDoubles("TWBTable");
        shell->dispatcher()->runmacro("TABLEBUILDER");
        QCOMPARE(FaultReport().Type, QString("Error can not open `TWBTable.DLL`"));
        QCOMPARE(FaultReport().Number, 100004);
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        QVERIFY(!Busy::isBusy());
    }

    // ---- the real element builders ----------------------------------------

    // Each launcher with its real library: the dialog worked as a user would,
    // the result in the document, and Cancel leaving it alone.
    void elementBuildersEndToEnd_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("command");
        // "name=text" sets a line box, "name+" types a line at the end of a text box, "name" presses a button
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("marquee") << "TWMarquee" << "BUILDER|MARQUEE" << QStringList{"Command1"}
                                 << "<p><marquee direction=left>one</marquee></p>\n<p>two</p>\n"; // in the tag case
        QTest::newRow("rule") << "TWBHR" << "HRBUILDER" << QStringList{"Text1=2", "cmdOK"}
                              << "<p><hr size=2></p>\n<p>two</p>\n";
        QTest::newRow("rule quick") << "TWBHR" << "HRBUILDER" << QStringList{"cmdQuick"} << "<p><hr></p>\n<p>two</p>\n";
        QTest::newRow("sound") << "TWSound" << "BUILDER|SOUND" << QStringList{"Text1=a b.wav", "Command1"}
                               << "<p><bgsound src=\"a b.wav\" loop=\"\"></p>\n<p>two</p>\n";
        QTest::newRow("title") << "TWBDoc" << "BUILDER|DOC" << QStringList{"txtTitle=New", "cmdOK"}
                               << "\n<head>\n<title>New</title>\n</head>\n<p>one</p>\n<p>two</p>\n";
        QTest::newRow("style") << "TWStyle" << "BUILDER|STYLE" << QStringList{"txtALL+", "cmdToDoc"}
                               << "<p>one</p>\n<p>two</p>\n<P>y</P>\nz"; // LF kept, case as typed
    }
    void elementBuildersEndToEnd()
    {
        QFETCH(QString, library);
        QFETCH(QString, command);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        folder = std::make_unique<test::ComponentFolder>();
        folder->add(library).use();
        auto work = [](const QStringList& todo) {
            return [todo](QDialog* d) {
                for (const QString& step : todo) {
                    if (step.endsWith('+')) {
                        auto* box = d->findChild<QPlainTextEdit*>(step.chopped(1));
                        box->moveCursor(QTextCursor::End);
                        QTest::keyClicks(box, "<P>y</P>");
                        QTest::keyClick(box, Qt::Key_Return);
                        QTest::keyClicks(box, "z");
                    } else if (step.contains('=')) {
                        d->findChild<QLineEdit*>(step.section('=', 0, 0))->setText(step.section('=', 1));
                    } else {
                        d->findChild<QPushButton*>(step)->click();
                    }
                }
                return int(QDialog::Accepted);
            };
        };
        // Cancel first: nothing changes.
        DialogSeam::answerDialog([](QDialog* d) {
            for (const char* name : {"cmdCancel", "Command2", "cmdClose"})
                if (auto* b = d->findChild<QPushButton*>(name))
                    b->click();
            return int(QDialog::Rejected);
        });
        shell->dispatcher()->runmacro(command);
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        QVERIFY(!doc->dirty);

        DialogSeam::answerDialog(work(steps));
        shell->dispatcher()->runmacro(command);
        QCOMPARE(doc->txtTextNew->text(), expected);
        QVERIFY(doc->dirty);
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
        // One undo step takes it all back.
        doc->txtTextNew->undo();
        QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    // ---- image builder's picture folder ---------------------------------

    void imageBuilderTakesThePictureFolderBackEvenOnCancel()
    {
        useDoubles();
        QStringList bar;
        sideBarHooks().setPictureFolder = [&bar](const QString& f) { bar << "list " + f; return true; };
        sideBarHooks().setPictureFolderTip = [&bar](const QString& f) { bar << "tip " + f; };
        sideBarHooks().refreshPictures = [&bar] { bar << "refresh"; };
        workFolders().picFolder = "/old/";
        Components::call(recorder().get(), "scriptPICFolder", {"/new pics/"});
        script(0, QString());
        goImageBuilder();
        QCOMPARE(workFolders().picFolder, QString("/new pics/"));
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::picFolder), QString("/new pics/"));
        QCOMPARE(bar, (QStringList{"list /new pics/", "tip /new pics/", "refresh"}));
        QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    // ---- the real URL and image builders, end to end --------------------

    void urlBuilderCommandInsertsTheComposedUrl()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBURL").add("TWANCHOR").use();
        optionsStore().setCapitalTags(true);
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QListWidget*>("List1")->setCurrentRow(1);
            const std::pair<const char*, const char*> fields[] = {
                {"Text1", "example.org"}, {"Text2", "8080"}, {"Text3", "docs"}, {"Text4", "a.htm"}, {"Text5", "top"}};
            for (const auto& [box, text] : fields)
                d->findChild<QLineEdit*>(box)->setText(text);
            d->findChild<QPushButton*>("Command2")->click();
            return int(QDialog::Accepted);
        });
        shell->dispatcher()->runmacro("TOOLBAR|WIZURL");
        QCOMPARE(dialogs(), QStringList{"frmBuilder"});
        QCOMPARE(doc->txtTextNew->text(), QString("<p>http://example.org:8080/docs/a.htm#top</p>\n<p>two</p>\n"));
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
    }

    void imageBuilderCommandInsertsTheChosenPicture()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBIMAGE").addDouble("TWcomdlg").use();
        auto dialogs = Components::create("TWcomdlg.clsComDlg");
        Components::call(dialogs.get(), "resetRecording");
        Components::call(dialogs.get(), "scriptFileChoice", {"/tmp/pics/a b.png"});
        workFolders().picFolder = "/pictures/";
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QPushButton*>("Command5")->click();
            d->findChild<QPushButton*>("Command3")->click();
            return int(QDialog::Accepted);
        });
        shell->dispatcher()->runmacro("IMAGEBUILDER");
        QCOMPARE(doc->txtTextNew->text(), QString("<p><img src=\"/tmp/pics/a%20b.png\"></p>\n<p>two</p>\n"));
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::picFolder), QString("/tmp/pics/"));
        QCOMPARE(workFolders().picFolder, QString("/tmp/pics/"));
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
    }

    void linkBuilderCommandLinksTheSelection()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBLINK").use();
        optionsStore().setCapitalTags(false);
        QString linkText;
        DialogSeam::answerDialog([&linkText](QDialog* d) {
            linkText = d->findChild<QPlainTextEdit*>("Text2")->toPlainText();
            d->findChild<QLineEdit*>("Text1")->setText("index.htm");
            d->findChild<QPushButton*>("Command3")->click();
            return int(QDialog::Accepted);
        });
        BuilderLink();
        QCOMPARE(dialogs(), QStringList{"frmLinkBuilder"});
        QCOMPARE(linkText, QString("one"));
        QCOMPARE(doc->txtTextNew->text(), QString("<p><a href=\"index.htm\">one</a></p>\n<p>two</p>\n"));
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
    }

    void formBuilderCommandPutsTheFormAtTheCaretWithTheDocumentsLineEnds()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBForm").use();
        doc->txtTextNew->moveCaret(0, 2);
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("txtFormName")->setText("f");
            d->findChild<QLineEdit*>("Text1")->setText("a");
            d->findChild<QPushButton*>("Command17")->click();
            d->findChild<QPushButton*>("Command3")->click();
            return int(QDialog::Accepted);
        });
        goFormBuilder();
        QCOMPARE(dialogs(), QStringList{"Formwiz"});
        QCOMPARE(doc->txtTextNew->text(),
                 kDocument + "<form name=\"f\" method=post>\n<input name=\"a\" type=\"TEXT\">\n</form>\n");
        QVERIFY(messages().isEmpty());
        QVERIFY(!Busy::isBusy());
    }

    // Every attribute the form builder writes, with every field of every
    // kind filled, is one the program's Check Tag knows.
    void formBuilderAttributesPassCheckTag()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBForm").use();
        doc->txtTextNew->setTextClearingUndo(QString());
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("txtFormName")->setText("f");
            d->findChild<QLineEdit*>("Text7")->setText("/cgi");
            d->findChild<QComboBox*>("Combo4")->setCurrentIndex(0);
            for (const char* kind : {"Command4", "Command9", "Command5", "Command6", "Command13", "Command12",
                                     "Command14", "Command7", "Command8", "Command10", "Command11"}) {
                d->findChild<QPushButton*>(kind)->click();
                for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"})
                    if (auto* box = d->findChild<QLineEdit*>(field); !box->isHidden())
                        box->setText("2");
                for (const char* tick : {"Check1", "chkCheckStatus"})
                    if (auto* box = d->findChild<QCheckBox*>(tick); !box->isHidden())
                        box->setChecked(true);
                if (auto* wrap = d->findChild<QComboBox*>("Combo2"); !wrap->isHidden())
                    wrap->setCurrentIndex(1);
                d->findChild<QPushButton*>("Command17")->click();
            }
            d->findChild<QPushButton*>("Command3")->click();
            return int(QDialog::Accepted);
        });
        goFormBuilder();
        const QStringList lines = doc->txtTextNew->text().split('\n');
        QVERIFY2(lines.size() > 11, qPrintable(doc->txtTextNew->text()));

        QStringList checked;
        QStringList faults;
        for (int line = 0; line < lines.size(); ++line) {
            if (!lines[line].startsWith('<') || lines[line].startsWith("</") || lines[line].startsWith("<!--"))
                continue;
            doc->txtTextNew->moveCaret(1, line);
            DialogSeam::answerDialog([&](QDialog* d) {
                auto* list = d->findChild<QListWidget*>("lstTags");
                for (int i = 0; i < list->count(); ++i) {
                    checked << list->item(i)->text().section('\t', 0, 0);
                    if (!list->item(i)->text().endsWith("\tOK"))
                        faults << lines[line] + ": " + list->item(i)->text();
                }
                if (!d->findChild<QLabel*>("lblAttDescription")->text().startsWith("No Errors were found."))
                    faults << lines[line];
                return int(QDialog::Accepted);
            });
            goCheckTag();
        }
        QCOMPARE(faults, QStringList());
        for (const char* attribute : {"maxlength", "size", "cols", "rows", "wrap", "multiple", "checked", "src"})
            QVERIFY2(checked.contains(attribute), attribute);
        QVERIFY2(doc->txtTextNew->text().contains("wrap=virtual", Qt::CaseInsensitive), qPrintable(doc->txtTextNew->text()));
    }

    // ---- the real frame and home-page builders, nothing open ----------------

    void homePageWizardCommandOpensThePageAsANewDocument()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBHome").use();
        delete doc;
        doc = nullptr;
        DialogSeam::answerDialog([](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("File1");
            list->setCurrentItem(list->findItems("personal.tpl", Qt::MatchExactly).value(0));
            d->findChild<QPushButton*>("Command26")->click();
            d->findChild<QLineEdit*>("Text2")->setText("Ann's \"Page\" & é, 5 < 6 Rose Lane");
            for (const char* next : {"Command2", "Command3", "Command4", "Command7", "Command13"})
                d->findChild<QPushButton*>(next)->click();
            return d->result();
        });
        shell->dispatcher()->runmacro("HOMEPAGEBUILDER");
        QCOMPARE(dialogs(), QStringList{"Homewiz"});
        QVERIFY(messages().isEmpty());
        QCOMPARE(documentWindows().size(), 1);
        DocumentWindow* made = documentWindows().first();
        QVERIFY(made->isUntitled());
        const QString page = made->txtTextNew->text();
        // The host gives the tags its case; the title stays as typed.
        QVERIFY2(page.contains("<title>Ann's \"Page\" & é, 5 < 6 Rose Lane</title>\n"), qPrintable(page.left(400)));
        QVERIFY2(page.startsWith("<!-- Tarnwick home page template.", Qt::CaseInsensitive), qPrintable(page.left(200)));
        QVERIFY(!page.contains("@!"));
        QVERIFY(!page.contains('\r'));
        QVERIFY(!Busy::isBusy());
    }

    void frameBuilderCommandOpensTheFrameSetAsANewDocument()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBFrame").use();
        delete doc;
        doc = nullptr;
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("Text1")->setText("Frames");
            d->findChild<QPushButton*>("Command1")->click();
            return d->result();
        });
        shell->dispatcher()->runmacro("BUILDER|FRAME");
        QCOMPARE(dialogs(), QStringList{"Frame"});
        QCOMPARE(documentWindows().size(), 1);
        DocumentWindow* made = documentWindows().first();
        QVERIFY(made->isUntitled());
        const QString page = made->txtTextNew->text().toLower();
        QVERIFY(page.startsWith("<html>\n<head>\n<title>frames</title>\n"));
        QVERIFY(page.contains("<frame name=\"frame2\" scrolling=\"\" src=\"\">\n<frame name=\"frame1\""));
        QVERIFY(page.endsWith("</html>"));
    }

    void urlManagerSaysWhenItsListCannotBeSaved()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        // The list's file is a link into a folder that is not there: the write fails.
        const QString store = AppPaths::userDataPath() + "urls.txt";
        QFile::remove(store);
        QVERIFY(QFile::link(env.root() + "gone/urls.txt", store));
        DialogSeam::answerDialog([](QDialog* d) {
            d->findChild<QLineEdit*>("txtURL")->setText("kept.htm");
            d->findChild<QPushButton*>("cmdAdd")->click();
            d->findChild<QPushButton*>("cmdOK")->click();
            return int(QDialog::Accepted);
        });
        goURLManager();
        QFile::remove(store);
        QCOMPARE(messages().size(), 1);
        QVERIFY(messages().first().startsWith("The stored URLs could not be saved to " + store + ": "));
        QCOMPARE(doc->txtTextNew->text(), QString("<p>kept.htm</p>\n<p>two</p>\n"));
    }

    // ---- URL manager -----------------------------------------------------

    void urlManagerInsertsItsTextUnchanged()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        optionsStore().setCapitalTags(true);
        QString handed;
        DialogSeam::answerDialog([&handed](QDialog* d) {
            auto* url = d->findChild<QLineEdit*>("txtURL");
            handed = url->text();
            url->setText("Pages/<Mixed>.htm");
            d->findChild<QPushButton*>("cmdAdd")->click();
            d->findChild<QPushButton*>("cmdOK")->click();
            return int(QDialog::Accepted);
        });
        shell->dispatcher()->runmacro("URLMANAGER");
        QCOMPARE(handed, QString("one"));
        QCOMPARE(doc->txtTextNew->text(), QString("<p>Pages/<Mixed>.htm</p>\n<p>two</p>\n"));

        // The kept URL comes back next time; Cancel changes nothing.
        QStringList listed;
        DialogSeam::answerDialog([&listed](QDialog* d) {
            listed = urlsListed(d);
            d->findChild<QPushButton*>("cmdCancel")->click();
            return int(QDialog::Rejected);
        });
        goURLManager();
        QCOMPARE(listed, QStringList{"Pages/<Mixed>.htm"});
        QCOMPARE(doc->txtTextNew->text(), QString("<p>Pages/<Mixed>.htm</p>\n<p>two</p>\n"));
        QVERIFY(messages().isEmpty());
    }

    // The text handed over stays in the box until the user chooses a row,
    // with a click or the keys; the list opening with the focus chooses none.
    void urlManagerRowChosenOnlyByTheUser()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        test::writeBytes(AppPaths::userDataPath() + "urls.txt", "first.htm\nsecond.htm\n");
        QStringList seen;
        DialogSeam::answerDialog([&seen](QDialog* d) {
            auto* url = d->findChild<QLineEdit*>("txtURL");
            seen << QApplication::focusWidget()->objectName() << url->text();
            d->findChild<QPushButton*>("cmdRemove")->click(); // no row chosen: nothing to remove
            d->findChild<QPushButton*>("cmdOK")->click();
            return int(QDialog::Accepted);
        });
        goURLManager();
        QCOMPARE(seen, (QStringList{"lstURLs", "one"}));
        QCOMPARE(doc->txtTextNew->text(), QString("<p>one</p>\n<p>two</p>\n"));
        QCOMPARE(test::bytesOf(AppPaths::userDataPath() + "urls.txt"), QByteArray("first.htm\nsecond.htm\n"));

        doc->txtTextNew->setSel(0, 0, 0, 0);
        DialogSeam::answerDialog([](QDialog* d) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            d->findChild<QPushButton*>("cmdOK")->click();
            return int(QDialog::Accepted);
        });
        goURLManager();
        QCOMPARE(doc->txtTextNew->text(), QString("second.htm<p>one</p>\n<p>two</p>\n"));
    }

    // OK with no URL chosen or typed closes as Cancel, handing back nothing;
    // Enter in the URL box adds the URL to the list, as "&Add" does, and
    // leaves the dialog open.
    void urlManagerOkWithNothingClosesAndEnterAdds()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        test::writeBytes(AppPaths::userDataPath() + "urls.txt", "first.htm\n");
        doc->txtTextNew->setSel(0, 0, 0, 0);
        bool openAfterOk = true;
        DialogSeam::answerDialog([&openAfterOk](QDialog* d) {
            auto* ok = d->findChild<QPushButton*>("cmdOK");
            QTest::mouseClick(ok, Qt::LeftButton);
            openAfterOk = d->isVisible();
            return int(QDialog::Accepted);
        });
        goURLManager();
        QVERIFY(!openAfterOk);
        QCOMPARE(doc->txtTextNew->text(), QString("<p>one</p>\n<p>two</p>\n"));
        QVERIFY(messages().isEmpty());

        QStringList listed;
        bool openAfterEnter = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* url = d->findChild<QLineEdit*>("txtURL");
            url->setFocus();
            QTest::keyClicks(url, "typed.htm");
            QTest::keyClick(url, Qt::Key_Return);
            openAfterEnter = d->isVisible();
            listed = urlsListed(d);
            d->findChild<QPushButton*>("cmdCancel")->click();
            return int(QDialog::Rejected);
        });
        goURLManager();
        QVERIFY(openAfterEnter);
        QCOMPARE(listed, (QStringList{"first.htm", "typed.htm"}));
        QCOMPARE(test::bytesOf(AppPaths::userDataPath() + "urls.txt"), QByteArray("first.htm\ntyped.htm\n"));
        QCOMPARE(doc->txtTextNew->text(), QString("<p>one</p>\n<p>two</p>\n"));
    }

    // The kept list is read byte for byte: bytes that are not UTF-8 and the
    // file's own line breaks come back unchanged when a URL is added or
    // removed; a URL its encoding cannot hold turns the file into UTF-8.
    void urlManagerKeepsItsFileByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("added");   // empty: the first row is removed
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QByteArray>("after");
        const QString cafe = QString::fromUtf8("caf\xC3\xA9.htm");
        QTest::newRow("Windows-1252, CR LF: add") << QByteArray("caf\xE9.htm\r\nold.htm\r\n") << "new.htm"
                                                 << QStringList{cafe, "old.htm"}
                                                 << QByteArray("caf\xE9.htm\r\nold.htm\r\nnew.htm\r\n");
        QTest::newRow("Windows-1252: remove") << QByteArray("old.htm\ncaf\xE9.htm\n") << ""
                                             << QStringList{"old.htm", cafe} << QByteArray("caf\xE9.htm\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9.htm\n") << "new.htm"
                                        << QStringList{cafe}
                                        << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9.htm\nnew.htm\n");
        QTest::newRow("a URL Windows-1252 cannot hold") << QByteArray("caf\xE9.htm\n") << QString::fromUtf8("\xE6\x97\xA5.htm")
                                                        << QStringList{cafe}
                                                        << QByteArray("caf\xC3\xA9.htm\n\xE6\x97\xA5.htm\n");
        // Without the one stray byte the rest would read as other URLs.
        QTest::newRow("Windows-1252 that would read as UTF-8") << QByteArray("\xE9.htm\ncaf\xC3\xA9.htm\n") << ""
                                                               << QStringList{QString::fromUtf8("\xC3\xA9.htm"),
                                                                              QString::fromUtf8("caf\xC3\x83\xC2\xA9.htm")}
                                                               << QByteArray("caf\xC3\x83\xC2\xA9.htm\n");
    }
    void urlManagerKeepsItsFileByteForByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, added);
        QFETCH(QStringList, listed);
        QFETCH(QByteArray, after);
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        const QString store = AppPaths::userDataPath() + "urls.txt";
        test::writeBytes(store, before);
        QStringList shown;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstURLs");
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            if (added.isEmpty()) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
                d->findChild<QPushButton*>("cmdRemove")->click();
            } else {
                d->findChild<QLineEdit*>("txtURL")->setText(added);
                d->findChild<QPushButton*>("cmdAdd")->click();
            }
            return int(QDialog::Rejected);
        });
        goURLManager();
        QCOMPARE(shown, listed);
        QCOMPARE(test::bytesOf(store), after);
        QVERIFY(messages().isEmpty());
    }

    // A list file that cannot be read (a folder, a pipe, a file too large)
    // is reported as the manager opens and never written: Add and Remove
    // are off, and a URL can still be typed and taken.
    void urlManagerNeverWritesAListItCannotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("too large") << "large";
    }
    void urlManagerNeverWritesAListItCannotRead()
    {
        QFETCH(QString, kind);
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWURLMAN").use();
        const QString store = AppPaths::userDataPath() + "urls.txt";
        QFile::remove(store);
        const QByteArray large(5 * 1024 * 1024, 'u');
        std::optional<test::FifoTrap> trap; // a reader that blocks on it is freed, and fails below
        if (kind == "folder")
            QVERIFY(QDir().mkpath(store + "/held"));
        else if (kind == "pipe")
            trap.emplace(store);
        else
            test::writeBytes(store, large);
        bool addOn = true;
        bool removeOn = true;
        DialogSeam::answerDialog([&](QDialog* d) {
            addOn = d->findChild<QPushButton*>("cmdAdd")->isEnabled();
            removeOn = d->findChild<QPushButton*>("cmdRemove")->isEnabled();
            d->findChild<QLineEdit*>("txtURL")->setText("typed.htm");
            d->findChild<QPushButton*>("cmdAdd")->click();
            d->findChild<QPushButton*>("cmdOK")->click();
            return int(QDialog::Accepted);
        });
        goURLManager();
        QVERIFY(!trap || !trap->sprung());
        QVERIFY(!addOn);
        QVERIFY(!removeOn);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith("The stored URLs could not be read from " + store + ": "),
                 qPrintable(messages().first()));
        QCOMPARE(doc->txtTextNew->text(), QString("<p>typed.htm</p>\n<p>two</p>\n"));
        const QFileInfo after(store);
        if (kind == "folder")
            QVERIFY(after.isDir() && QFile::exists(store + "/held"));
        else if (kind == "pipe")
            QVERIFY(!after.isFile() && after.exists());
        else
            QCOMPARE(test::bytesOf(store), large);
        if (kind == "folder")
            QDir(store).removeRecursively();
        else
            QFile::remove(store);
    }

    void urlManagerMissingIsReported()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->use();
        goURLManager();
        QCOMPARE(FaultReport().Type, QString("Error can not open `TWURLMAN.DLL`"));
        QCOMPARE(FaultReport().Number, 100004);
        QCOMPARE(FaultReport().Module, QString("mdlRareUsed"));
        QCOMPARE(FaultReport().Location, QString("goURLManager"));
        QVERIFY(!Busy::isBusy());
        QCOMPARE(doc->txtTextNew->text(), kDocument);
    }

    // ---- tag case ----------------------------------------------------------

    void setTagCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted value kept") << "<p align=\"Center\">Text</p>" << true
                                           << "<P ALIGN=\"Center\">Text</P>";
        QTest::newRow("lower") << "<P ALIGN=\"Center\">Text</P>" << false << "<p align=\"Center\">Text</p>";
        QTest::newRow("no closing >") << "a <B Class=\"X\" id" << false << "a <b class=\"X\" id";
        QTest::newRow("ends with <") << "Text <" << true << "Text <";
        QTest::newRow("no tag") << "Plain Text" << true << "Plain Text";
        QTest::newRow("DOCTYPE as written") << "<!doctype html public \"-//W3C//DTD HTML 3.2//EN\"><p>" << true
                                            << "<!doctype html public \"-//W3C//DTD HTML 3.2//EN\"><P>";
        QTest::newRow("> inside quotes is part of the value") << "<a title=\"x>y\" Class=B>z" << true
                                                            << "<A TITLE=\"x>y\" CLASS=B>z";
        QTest::newRow("single quotes") << "<img alt='Our Shop' src=Logo.png title=\"a 'b'\">" << true
                                       << "<IMG ALT='Our Shop' SRC=Logo.png TITLE=\"a 'b'\">";
        // Values are the user's text, quoted or not; so is server code.
        QTest::newRow("unquoted values, upper") << "<a href=About.html onclick=showMenu()>Menu</a>" << true
                                                << "<A HREF=About.html ONCLICK=showMenu()>Menu</A>";
        QTest::newRow("unquoted values, lower") << "<A HREF=About.html\n\tONCLICK = showMenu() Hidden>" << false
                                                << "<a href=About.html\n\tonclick = showMenu() hidden>";
        for (const bool upper : {true, false}) {
            const QString b = upper ? "<B>x</B>" : "<b>x</b>";
            QTest::addRow("php, %s", upper ? "upper" : "lower")
                << "<?php if ($Total > $max) { echo \"<b>Big</b>\"; } ?><B>x</b>" << upper
                << "<?php if ($Total > $max) { echo \"<b>Big</b>\"; } ?>" + b;
            QTest::addRow("asp, %s", upper ? "upper" : "lower")
                << "<% If Total > Max Then Response.Write(\"<b>Big</b>\") %><b>x</B><%= Now %>" << upper
                << "<% If Total > Max Then Response.Write(\"<b>Big</b>\") %>" + b + "<%= Now %>";
        }
        QTest::newRow("server code never closed") << "<b><?php echo $A; <B>" << false << "<b><?php echo $A; <B>";
        // A quote that nothing closes is no quote: the tag ends at its first ">".
        QTest::newRow("unclosed quote") << "<a b=\"c><d e>" << true << "<A B=\"c><D E>";
        // Scripts, style sheets and comments are the user's text.
        QTest::newRow("script") << "<SCRIPT Type=\"text/javascript\">if (x<y) { document.getElementById(\"Menu\").focus(); }</SCRIPT >"
                                << false
                                << "<script type=\"text/javascript\">if (x<y) { document.getElementById(\"Menu\").focus(); }</script >";
        QTest::newRow("commented script and style") << "<script><!--\nalert(\"Hi\")\n// --></script><style><!-- p { color: red } --></style><p>"
                                                    << true
                                                    << "<SCRIPT><!--\nalert(\"Hi\")\n// --></SCRIPT><STYLE><!-- p { color: red } --></STYLE><P>";
        QTest::newRow("comment") << "<!-- Menu <b>Bold</b> --><B>x</B>" << false << "<!-- Menu <b>Bold</b> --><b>x</b>";
        QTest::newRow("script never closed") << "<script>var A = 1;<b>" << true << "<SCRIPT>var A = 1;<b>";
        QTest::newRow("not a script end tag") << "<style>a</styles><B></style><B>" << false << "<style>a</styles><B></style><b>";
        // "<" before anything but a letter, "/", "!" or "?" is text.
        QTest::newRow("less-than in text") << "5 < 6 Rose Lane. Call Ann & Bob." << false
                                           << "5 < 6 Rose Lane. Call Ann & Bob.";
        QTest::newRow("text and tags") << "<B>a<3 X</B> <=Y <-- <!DOCTYPE Html><?Xml V?>" << false
                                       << "<b>a<3 X</b> <=Y <-- <!DOCTYPE Html><?Xml V?>";
    }
    void setTagCase()
    {
        QFETCH(QString, text);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        QString argument = text;
        QCOMPARE(tw::setTagCase(argument, upper), expected);
        QCOMPARE(argument, expected);
        QCOMPARE(withTagCase(text, upper), expected);
    }

    void tagCaseFollowsCapitalTags()
    {
        optionsStore().setCapitalTags(true);
        QCOMPARE(tagCase("file://a\"B\""), QString("FILE://A\"B\""));
        optionsStore().setCapitalTags(false);
        QCOMPARE(tagCase("FILE://A"), QString("file://a"));
    }

    // ---- options and side-bar folders -----------------------------------

    void optionsReapplyEditorColoursToEveryDocument()
    {
        DocumentWindow* second = openDocument();
        bool shown = false;
        optionsDialog() = [&shown] { shown = true; };
        Options o = optionsStore().options();
        const Options saved = o;
        o.colourText = 0x010203;
        o.colourTag = 0x040506;
        o.colourComment = 0x070809;
        o.colourCode = 0x0A0B0C;
        o.colourBookmark = 0x0D0E0F;
        optionsStore().setOptions(o);
        doc->txtTextNew->setForegroundColor(7, 0x112233);
        shell->dispatcher()->runmacro("OPTIONS");
        QVERIFY(shown);
        for (DocumentWindow* w : {doc, second}) {
            SourceView* v = w->txtTextNew;
            QCOMPARE(v->foregroundColor(1), Colour(0x010203));
            QCOMPARE(v->foregroundColor(2), Colour(0x040506));
            QCOMPARE(v->foregroundColor(6), Colour(0x070809));
            QCOMPARE(v->foregroundColor(3), Colour(0x0A0B0C));
            QCOMPARE(v->bookmarkColor(), Colour(0x0D0E0F));
        }
        QCOMPARE(doc->txtTextNew->foregroundColor(7), Colour(0x112233));
        QCOMPARE(doc->txtTextNew->text(), kDocument);
        optionsStore().setOptions(saved);
    }

    void sideBarFolders_data()
    {
        QTest::addColumn<bool>("htmlShown");
        QTest::addColumn<bool>("picShown");
        QTest::newRow("both shown") << true << true;
        QTest::newRow("HTML folder gone") << false << true;
        QTest::newRow("picture folder gone") << true << false;
    }
    void sideBarFolders()
    {
        QFETCH(bool, htmlShown);
        QFETCH(bool, picShown);
        const QString home = QDir::homePath() + '/';
        workFolders().htmlFolder = "/web/";
        workFolders().picFolder = "/pics/";
        Settings::set("TARN2002", keys::secFolders, keys::htmlFolder, QString("/web/"));
        QStringList bar;
        sideBarHooks().setHtmlFolder = [&](const QString& f) {
            bar << "html " + f;
            return f != "/web/" || htmlShown;
        };
        sideBarHooks().setPictureFolder = [&](const QString& f) {
            bar << "pic " + f;
            return f != "/pics/" || picShown;
        };
        sideBarHooks().setHtmlFolderTip = [&](const QString& f) { bar << "html tip " + f; };
        sideBarHooks().setPictureFolderTip = [&](const QString& f) { bar << "pic tip " + f; };
        // The stored folder that is not shown is named where the home folder stands in.
        sideBarHooks().folderNotShown = [&](bool pictures, const QString& f) {
            bar << QString(pictures ? "pic" : "html") + " not shown " + f;
        };
        setSideBarFolders();
        sideBarHooks().folderNotShown = {};
        const bool ok = htmlShown && picShown;
        const QString html = ok ? QString("/web/") : home;
        const QString pic = ok ? QString("/pics/") : home;
        QCOMPARE(workFolders().htmlFolder, html);
        QCOMPARE(workFolders().picFolder, pic);
        QStringList expected = {"html /web/", "pic /pics/"};
        if (!ok)
            expected << "html " + home << "pic " + home;
        if (!htmlShown)
            expected << "html not shown /web/";
        if (!picShown)
            expected << "pic not shown /pics/";
        expected << "html tip " + html << "pic tip " + pic;
        QCOMPARE(bar, expected);
        QCOMPARE(Settings::get("TARN2002", keys::secFolders, keys::htmlFolder), QString("/web/"));
    }

    // ---- desktop entry ---------------------------------------------------

    void desktopEntryWrittenOnceAfterAnUpgrade()
    {
        shell.end();
        QFile::remove(editVerbFile());
        Settings::set("TARN2002", keys::secProgInfo, keys::version, QString("Version 4.0.0"));
        QVERIFY(shell.start());
        QFile entry(editVerbFile());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        entry.close();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nName=Tarnwick 2002\n"));
        QVERIFY(text.contains("\nComment=Edit with Tarnwick 2002\n"));
        QVERIFY(text.contains("\nMimeType=text/html;\n"));
        QVERIFY(text.contains("\nExec=" + editVerbCommand(programFacts().appPath + "tarnwick") + "\n"));
        QVERIFY(text.contains("\nIcon=" + programFacts().appPath + "tarnwick.svg\n"));
        QVERIFY(QFileInfo(programFacts().appPath + "tarnwick.svg").isFile());

        // The next start finds its own version: nothing is written.
        shell.end();
        QVERIFY(QFile::remove(editVerbFile()));
        QVERIFY(shell.start());
        QVERIFY(!QFile::exists(editVerbFile()));
        doc = openDocument();
    }

    void desktopEntryFirstStartWritesNothing()
    {
        shell.end();
        QFile::remove(editVerbFile());
        Settings::remove("TARN2002", keys::secProgInfo, keys::version);
        QVERIFY(shell.start());
        QVERIFY(!QFile::exists(editVerbFile()));
        doc = openDocument();
    }

    void desktopEntryRewriteKeepsOtherKeys()
    {
        env.writeFile("data/applications/tarnwick.desktop",
                      "[Desktop Entry]\nName=Old\nX-Other=kept\n\n[Desktop Action New]\nName=New\n");
        registerEditVerb();
        registerEditVerb();
        QFile entry(editVerbFile());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QCOMPARE(text.count("Name=Tarnwick 2002\n"), 1);
        QVERIFY(!text.contains("Name=Old"));
        QVERIFY(text.contains("\nX-Other=kept\n"));
        QVERIFY(text.contains("[Desktop Action New]\nName=New\n"));
        QCOMPARE(text.count("Exec="), 1);
        QVERIFY(text.indexOf("Exec=") < text.indexOf("[Desktop Action New]"));
    }

    void desktopEntryCommandQuotesTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks") << "/opt/My Tools/tarnwick" << "\"/opt/My Tools/tarnwick\" %f";
        QTest::newRow("specials") << "/a$b/c\"d/100%/e\\f" << "\"/a\\\\$b/c\\\\\"d/100%%/e\\\\\\\\f\" %f";
    }
    void desktopEntryCommandQuotesTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        QCOMPARE(editVerbCommand(program), expected);
    }
};

TW_TEST_MAIN(TestLaunchers)
#include "test_launchers.moc"
