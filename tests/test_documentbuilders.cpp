// The builders that work on the whole document: the title builder (its title
// search and the text it hands back), and the style and template builders
// (the whole text, edited or not, with its line endings).
#include "tests/support/BuilderDrive.h"
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "platform/Busy.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>

using namespace tw;
using tw::test::child;
using tw::test::messages;
using tw::test::press;

namespace {
// The program folder handed to the builders; the expected help paths are built from it.
const QString kAppPath = QStringLiteral("/opt/tarnwick/");
// The line ending used in the block the title builder inserts.
const QString kCrLf = QStringLiteral("\r\n");

// The block the title builder inserts when the document has no head to put a title into, e.g.
// headBlock("T") is CRLF <head> CRLF <title>T</title> CRLF </head> CRLF.
QString headBlock(const QString& title)
{
    return kCrLf + "<head>" + kCrLf + "<title>" + title + "</title>" + kCrLf + "</head>" + kCrLf;
}
} // namespace

class TestDocumentBuilders : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Replaced by useComponents for each test.
    std::unique_ptr<test::ComponentFolder> folder;
    // One driver for the title builder, reused by every title test.
    test::BuilderDrive title{QStringLiteral("TWBDoc.clsBuilder")};

    // The old folder is released before the new one is made, so two folders never exist at once.
    // The new one holds the three builder libraries, the recording double and one double for each
    // requested service.
    void useComponents(const QStringList& services)
    {
        folder.reset();
        folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBDoc").add("TWStyle").add("default").addDouble("TWRecBuilder");
        for (const QString& s : services)
            folder->addDouble(s);
        folder->use();
    }
    // Each call makes a new recorder object. Since init resets one instance and callLog reads
    // another, the tests rely on the recording being shared between instances.
    std::unique_ptr<QObject> recorder() { return Components::create("TWRecBuilder.clsBuilder"); }
    QStringList callLog() { return Components::value(recorder().get(), "callLog").toStringList(); }

    // The title builder on `text`: the box as it opened, then `typed` (when
    // not null) and "&To Doc".
    QString titleRoundTrip(const QString& text, const QString& typed, QString* shown = nullptr)
    {
        // Opens with selection "sel". The handler reads the box before typing anything, so shown
        // is what the builder put there.
        const int code = title.open(text, "sel", [&](QDialog* d) {
            auto* box = child<QLineEdit>(d, "txtTitle");
            if (shown)
                *shown = box->text();
            if (!typed.isNull())
                box->setText(typed);
            press(d, "cmdOK");
            return int(QDialog::Accepted);
        });
        // Any other code is only reported; the returned text still decides the test.
        if (code != 3)
            qWarning("code %d", code);
        return title.returnText();
    }

private slots:
    // Every test starts with components that have no services, no dialog events, the normal
    // pointer and an empty call log.
    void init()
    {
        useComponents({});
        DialogSeam::clearEvents();
        Busy::clear();
        Components::call(recorder().get(), "resetRecording");
    }

    void versionClassesCarryTheLibraryVersions_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("revision");
        QTest::newRow("title") << "TWBDoc" << 67;
        QTest::newRow("style") << "TWStyle" << 32;
        QTest::newRow("template") << "default" << 27;
    }
    void versionClassesCarryTheLibraryVersions()
    {
        QFETCH(QString, library);
        QFETCH(int, revision);
        // Version objects are created by name as the library name plus .clsDLLVersion.
        auto version = Components::create(library + ".clsDLLVersion");
        QVERIFY(version);
        QCOMPARE(Components::value(version.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(version.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(version.get(), "dllRevision").toInt(), revision);
    }

    // ---- title builder ---------------------------------------------------

    void titleDialogHasOneWorkingTab()
    {
        QString caption, tabs;
        bool okDefault = false, quickHidden = false, busy = true;
        Busy::set(); // as a caller may leave it: the dialog opens with the normal pointer
        const int code = title.open("", "", [&](QDialog* d) {
            busy = Busy::isBusy();
            // Window title, object name and heading label, joined with | for a single comparison.
            caption = d->windowTitle() + "|" + d->objectName() + "|" + child<QLabel>(d, "lblBuilderTitle")->text();
            auto* tab = child<QTabWidget>(d, "vsIndexTab1");
            for (int i = 0; i < tab->count(); ++i)
                tabs += tab->tabText(i) + (tab->isTabEnabled(i) ? "+" : "-") + ";";
            tabs += QString::number(tab->currentIndex());
            okDefault = child<QPushButton>(d, "cmdOK")->isDefault();
            quickHidden = child<QPushButton>(d, "cmdQuick")->isHidden();
            child<QLineEdit>(d, "txtTitle")->setText("typed");
            press(d, "cmdCancel");
            // Cancel gives code 0 even after text was typed.
            return int(QDialog::Rejected);
        });
        QCOMPARE(caption, QString("Document Builder|frmBuilder|Document Builder"));
        QCOMPARE(tabs, QString("Title+;Colour Scheme And Background-;Meta-;0"));
        QVERIFY(okDefault);
        QVERIFY(quickHidden);
        QVERIFY(!busy);
        QCOMPARE(code, 0);
        QVERIFY(messages().isEmpty()); // Cancel asks nothing
    }

    // What the box shows and where, counted from 1, the title lies.
    void titleIsReadFromTheDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("tagEnd");
        QTest::addColumn<int>("closeStart");
        // e.g. in "<title></title>" the '>' is at 7 and the close tag starts at 8. Here
        // "lang="en"" pushes the '>' to 29 and "Old" fills 30 to 32.
        QTest::newRow("attributes") << "<html><head><title lang=\"en\">Old</title></head></html>" << "Old" << 29 << 33;
        QTest::newRow("upper case") << "<HTML><HEAD><TITLE>Old &amp; \"new\"</TITLE>" << "Old &amp; \"new\"" << 19 << 35;
        QTest::newRow("empty element") << "<title></title>" << "" << 7 << 8;
        // <titles> is not taken as a title; the search goes on to <title>, whose '>' is at 25 (18
        // + 7), so y is at 26 and the close tag at 27.
        QTest::newRow("titles is not title") << "<titles>x</titles><title>y</title>" << "y" << 25 << 27;
        QTest::newRow("no >") << "<title lang=en" << "" << 0 << 0;
        QTest::newRow("no close") << "<title>x" << "" << 0 << 0;
        // A </title> that lies before the tag's '>' is not taken as its close.
        QTest::newRow("close before >") << "<title x=\"</title>\" >y" << "" << 0 << 0;
        QTest::newRow("none") << "<p>x</p>" << "" << 0 << 0;
    }
    void titleIsReadFromTheDocument()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, tagEnd);
        QFETCH(int, closeStart);
        QString box;
        qlonglong g = -1, c = -1;
        bool found = false;
        title.open(text, "", [&](QDialog* d) {
            box = child<QLineEdit>(d, "txtTitle")->text();
            // The dialog exposes the search result as properties.
            found = d->property("titleFound").toBool();
            g = d->property("titleTagEnd").toLongLong();
            c = d->property("titleCloseStart").toLongLong();
            return int(QDialog::Rejected);
        });
        QCOMPARE(box, shown);
        // The title counts as found exactly when its tag end is above 0.
        QCOMPARE(found, tagEnd > 0);
        QCOMPARE(g, qlonglong(tagEnd));
        QCOMPARE(c, qlonglong(closeStart));
    }

    void titleGoesIntoTheDocument_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed"); // null: left as it opened
        QTest::addColumn<QString>("expected");
        // Only the text between the tags changes; the attributes and tag case stay.
        QTest::newRow("replaced, attributes kept") << "<html><head><title lang=\"en\">Old</title></head></html>" << "New"
                                                   << "<html><head><title lang=\"en\">New</title></head></html>";
        QTest::newRow("upper case replaced") << "<HTML><HEAD><TITLE>Old</TITLE></HEAD>" << "New"
                                             << "<HTML><HEAD><TITLE>New</TITLE></HEAD>";
        QTest::newRow("emptied") << "a<title>Old</title>b" << "" << "a<title></title>b";
        // Typed text goes in as it stands, with no escaping of quotes, < or &.
        QTest::newRow("as typed") << "<title>x</title>" << "\"<&\u00e9" << "<title>\"<&\u00e9</title>";
        // A null entry means the box is left alone, and the text comes back unchanged, line
        // endings included.
        QTest::newRow("untouched, lines kept") << "<title>\r\n a\n\rb \r</title>\n" << QString()
                                               << "<title>\r\n a\n\rb \r</title>\n";
        // With a head but no title, the title goes right after the head's '>' with CRLF on each
        // side, followed by the document's own ending.
        QTest::newRow("head without title") << "<html>\r\n<head>\r\n</head>" << "T"
                                            << "<html>\r\n<head>" + kCrLf + "<title>T</title>" + kCrLf + "\r\n</head>";
        QTest::newRow("header is not head") << "<header>h</header><head lang=x><body>" << "T"
                                            << "<header>h</header><head lang=x>" + kCrLf + "<title>T</title>" + kCrLf + "<body>";
        QTest::newRow("upper-case head") << "<HEAD><BODY>" << "T" << "<HEAD>" + kCrLf + "<title>T</title>" + kCrLf + "<BODY>";
        // With neither head nor title, the whole headBlock goes right after the html tag's '>'.
        QTest::newRow("html only") << "<html lang=en><body></body></html>" << "T"
                                   << "<html lang=en>" + headBlock("T") + "<body></body></html>";
        QTest::newRow("htmlx is not html") << "<htmlx><p>" << "T" << headBlock("T") + "<htmlx><p>";
        // With none of the three tags, headBlock goes at the very start.
        QTest::newRow("empty document") << "" << "T" << headBlock("T");
        // No title and an empty box inserts nothing.
        QTest::newRow("no title, empty box") << "<html><head></head>" << "" << "<html><head></head>";
        // A head or html tag without '>' has nowhere to insert after, so the text is left
        // unchanged and the title dropped.
        QTest::newRow("head without >") << "<p><head" << "T" << "<p><head";
        QTest::newRow("html without >") << "<html" << "T" << "<html";
        // A title tag without '>' does not count as a title, so a new one goes after <head>.
        QTest::newRow("title without >") << "<head><title" << "T" << "<head>" + kCrLf + "<title>T</title>" + kCrLf + "<title";
        QTest::newRow("close before >") << "<title x=\"</title>\" >y" << "T" << headBlock("T") + "<title x=\"</title>\" >y";
    }
    void titleGoesIntoTheDocument()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(titleRoundTrip(text, typed), expected);
        QCOMPARE(builderclient::returnType(title.builder.get()).value.toInt(), 3);
    }

    // The builder's own result, read back with the program's capital tags: one title, not two.
    void aSecondUseFindsTheFirstUsesTitle()
    {
        // The first use gives headBlock("One") + "<p>x</p>". Once upper-cased, the search still
        // finds <TITLE>ONE</TITLE>, so the second use replaces only its content rather than adding
        // a second title.
        const QString first = titleRoundTrip("<p>x</p>", "One");
        QString shown;
        const QString second = titleRoundTrip(first.toUpper(), "Two", &shown);
        QCOMPARE(shown, QString("ONE"));
        QCOMPARE(second, headBlock("Two").toUpper().replace("<TITLE>TWO</TITLE>", "<TITLE>Two</TITLE>") + "<P>X</P>");
        // The close box after a use hands back nothing.
        QCOMPARE(title.open("<p>x</p>", "", [](QDialog*) { return int(QDialog::Rejected); }), 0);
        // The close box leaves the last result in returnText.
        QCOMPARE(title.returnText(), second);
    }

    void largeDocumentsKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("text");
        // 32 characters repeated 600000 times gives 19.2 million characters.
        const QString line = QString("<p class=\"a\">text &amp; more</p>").repeated(600000); // about 20 MB, one line
        QTest::newRow("one long line, no title") << line;
        QTest::newRow("title without >") << "<html><head><title" + line;
        QTest::newRow("head without >") << line + "<head";
        QTest::newRow("long title") << "<title>" + line + "</title>";
    }
    void largeDocumentsKeepEveryCharacter()
    {
        QFETCH(QString, text);
        QString shown;
        // Left unedited, even a very large text must come back identical.
        const QString back = titleRoundTrip(text, QString(), &shown);
        QVERIFY(back == text);
        // Only the long-title row shows anything: the whole text minus 7 for <title> and 8 for
        // </title>.
        QCOMPARE(shown.size(), text.startsWith("<title>") ? text.size() - 15 : 0);
    }

    void titlePreviewAndHelp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("log");
        // The preview gets the title inside <pre>, with the Page Title line left out when the
        // title is empty.
        QTest::newRow("preview") << "cmdPreview" << "A & B" << true << ""
                                 << QStringList{"clsPreview.setAllText(<pre>\r\nPage Title : A & B\r\n</pre>\r\n)",
                                                "clsPreview.openPreview(%1)"};
        QTest::newRow("preview, no title") << "cmdPreview" << "" << true << ""
                                           << QStringList{"clsPreview.setAllText(<pre>\r\n</pre>\r\n)",
                                                          "clsPreview.openPreview(%1)"};
        QTest::newRow("preview missing") << "cmdPreview" << "x" << false << "Error can not open `TWprevw.DLL`"
                                         << QStringList{};
        QTest::newRow("help") << "cmdHelp" << "" << true << ""
                              << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/280.htm)"};
        QTest::newRow("help missing") << "cmdHelp" << "" << false << "Error can not open `TWhelp.DLL`" << QStringList{};
    }
    void titlePreviewAndHelp()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(bool, present);
        QFETCH(QString, message);
        QFETCH(QStringList, log);
        // Only the one service the button needs is added as a double, or none to test the missing
        // case.
        useComponents(present ? QStringList{button == "cmdHelp" ? "TWhelp" : "TWprevw"} : QStringList{});
        int finished = -1;
        title.open("<title>Old</title>", "", [&](QDialog* d) {
            // The spy counts finished signals emitted while the button works; none means the
            // dialog stays open.
            QSignalSpy spy(d, &QDialog::finished);
            child<QLineEdit>(d, "txtTitle")->setText(typed);
            press(d, qPrintable(button));
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QStringList expected;
        // %1 stands for the component folder's path.
        for (const QString& line : log)
            expected << QString(line).replace("%1", folder->path());
        QCOMPARE(callLog(), expected);
        // The busy pointer is back to normal afterwards.
        QVERIFY(!Busy::isBusy());
    }

    // ---- style and template builders ----------------------------------------

    void wholeTextDialogs_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("caption");
        QTest::newRow("style") << "TWStyle.clsBuilder" << "Style Builder|frmStyle|Style Builder|Style Builder";
        QTest::newRow("template") << "default.clsBuilder" << "Template|frmBuilder|My Test Builder|Template";
    }
    void wholeTextDialogs()
    {
        QFETCH(QString, progId);
        QFETCH(QString, caption);
        test::BuilderDrive drive{progId};
        QString shown, texts;
        bool scrollBars = false;
        int margin = -1;
        const int code = drive.open("<p>all</p>\r\n", "sel", [&](QDialog* d) {
            shown = d->windowTitle() + "|" + d->objectName() + "|" + child<QLabel>(d, "Label1")->text() + "|"
                    + child<QLabel>(d, "lblBuilderTitle")->text();
            auto* all = child<QPlainTextEdit>(d, "txtALL");
            // The whole-text box shows CR LF as a single LF, while the selection box shows the
            // selection.
            texts = child<QLineEdit>(d, "txtSel")->text() + "|" + all->toPlainText();
            scrollBars = all->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                         && all->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
            for (const char* name : {"lblSelected", "lblAll", "frmBottomButtons", "cmdHelp", "cmdPreview", "cmdToDoc",
                                     "cmdClose", "shpTop"})
                child(d, name);
            // The picture keeps its 120-twip margin when the form is made wider.
            d->show();
            // A fixed size and processEvents let the layout run before the picture's right-hand
            // gap is measured.
            d->setFixedSize(900, 500);
            QApplication::processEvents();
            QWidget* down = child(d, "imgDown");
            margin = d->width() - (down->mapTo(d, QPoint(0, 0)).x() + down->width());
            d->hide();
            return int(QDialog::Rejected);
        }, progId.startsWith("TWStyle"));
        QCOMPARE(shown, caption);
        QCOMPARE(texts, QString("sel|<p>all</p>\n"));
        QVERIFY(scrollBars);
        // The expected gap is 120 / 15 = 8.
        QCOMPARE(margin, 120 / 15);
        QCOMPARE(code, 0);
    }

    // Unedited, the text comes back as it was given; edited, every line break
    // takes the ending of the text as given.
    void wholeTextComesBack_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("expected");
        for (const char* id : {"TWStyle.clsBuilder", "default.clsBuilder"}) {
            // Prefixes each row name with TWStyle or default.
            const QString p = QString::fromLatin1(id).section('.', 0, 0) + " ";
            QTest::newRow(qPrintable(p + "CR LF")) << id << "<p>\r\na</p>\r\n" << false << "<p>\r\na</p>\r\n";
            QTest::newRow(qPrintable(p + "LF")) << id << "<p>\na</p>\n" << false << "<p>\na</p>\n";
            QTest::newRow(qPrintable(p + "CR")) << id << "<p>\ra</p>\r" << false << "<p>\ra</p>\r";
            QTest::newRow(qPrintable(p + "mixed")) << id << "a\r\nb\nc\rd\n\r" << false << "a\r\nb\nc\rd\n\r";
            QTest::newRow(qPrintable(p + "empty")) << id << "" << false << "";
            QTest::newRow(qPrintable(p + "other characters")) << id << "\"<&\u00e9\u00a0\t\u2028x" << false
                                                              << "\"<&\u00e9\u00a0\t\u2028x";
            // An edit adds a break and z at the end. The break takes the text's own ending, e.g.
            // "a\r\nb" becomes "a\r\nb\r\nz".
            QTest::newRow(qPrintable(p + "edited CR LF")) << id << "a\r\nb" << true << "a\r\nb\r\nz";
            QTest::newRow(qPrintable(p + "edited LF")) << id << "a\nb" << true << "a\nb\nz";
            QTest::newRow(qPrintable(p + "edited CR")) << id << "a\rb" << true << "a\rb\rz";
            // An empty text has no ending of its own, and CR LF is used.
            QTest::newRow(qPrintable(p + "edited empty")) << id << "" << true << "\r\nz";
            // U+2028 is not taken as the ending: the new break is LF, and U+2028 comes back
            // unchanged.
            QTest::newRow(qPrintable(p + "edited separators")) << id << "a\u2028b\nc" << true << "a\u2028b\nc\nz";
        }
    }
    void wholeTextComesBack()
    {
        QFETCH(QString, progId);
        QFETCH(QString, text);
        QFETCH(bool, edit);
        QFETCH(QString, expected);
        test::BuilderDrive drive{progId};
        const int code = drive.open(text, "sel", [&](QDialog* d) {
            // What is typed into the selection box goes nowhere.
            child<QLineEdit>(d, "txtSel")->setText("ignored");
            if (edit) {
                auto* all = child<QPlainTextEdit>(d, "txtALL");
                all->moveCursor(QTextCursor::End);
                // Shift+Return adds a break within the paragraph; the test expects it back as the
                // text's ending.
                QTest::keyClick(all, Qt::Key_Return, Qt::ShiftModifier);
                QTest::keyClicks(all, "z");
            }
            press(d, "cmdToDoc");
            return int(QDialog::Accepted);
        }, progId.startsWith("TWStyle"));
        // To Doc gives code 1 for these builders.
        QCOMPARE(code, 1);
        QVERIFY(drive.returnText() == expected);
        // Cancel hands back nothing and keeps the text.
        QCOMPARE(drive.open("other", "", [](QDialog* d) { press(d, "cmdClose"); return int(QDialog::Rejected); },
                            progId.startsWith("TWStyle")),
                 0);
        // Close gives 0 and leaves the previous result in returnText.
        QVERIFY(drive.returnText() == expected);
    }

    void templateBuilderHasNoProgramFolder()
    {
        auto builder = Components::create("default.clsBuilder");
        QVERIFY(builder);
        const CallResult set = builderclient::setAppPath(builder.get(), kAppPath);
        // The template builder refuses setAppPath, while the text setters succeed.
        QVERIFY(!set.ok);
        QVERIFY(builderclient::setAllText(builder.get(), "a").ok);
        QVERIFY(builderclient::setSelectedText(builder.get(), "b").ok);
        // The handler answers the next dialog the builder opens.
        DialogSeam::answerDialog([](QDialog* d) { press(d, "cmdToDoc"); return int(QDialog::Accepted); });
        QVERIFY(builderclient::openBuilder(builder.get()).ok);
        QCOMPARE(builderclient::returnType(builder.get()).value.toInt(), 1);
        // To Doc hands back the whole text "a", not the selection "b".
        QCOMPARE(builderclient::returnText(builder.get()).value.toString(), QString("a"));
    }

    void wholeTextHelpAndPreview_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("log"); // "%1": the library's folder
        QTest::newRow("style help") << "TWStyle.clsBuilder" << "cmdHelp" << true << ""
                                    << QStringList{"clsHelp.openHtmlHelp(" + kAppPath + "help/315.htm)"};
        // Style help opens from the program folder, while template help opens from the library's
        // own folder.
        QTest::newRow("template help") << "default.clsBuilder" << "cmdHelp" << true << ""
                                       << QStringList{"clsHelp.openHtmlHelp(%1help/default.htm)"};
        QTest::newRow("template help missing") << "default.clsBuilder" << "cmdHelp" << false
                                               << "Error can not open `TWhelp.DLL`" << QStringList{};
        // The preview gets the whole text as given.
        QTest::newRow("style preview") << "TWStyle.clsBuilder" << "cmdPreview" << true << ""
                                       << QStringList{"clsPreview.setAllText(a\r\nb)", "clsPreview.openPreview(%1)"};
        QTest::newRow("template preview missing") << "default.clsBuilder" << "cmdPreview" << false
                                                  << "Error can not open `TWprevw.DLL`" << QStringList{};
    }
    void wholeTextHelpAndPreview()
    {
        QFETCH(QString, progId);
        QFETCH(QString, button);
        QFETCH(bool, present);
        QFETCH(QString, message);
        QFETCH(QStringList, log);
        useComponents(present ? QStringList{button == "cmdHelp" ? "TWhelp" : "TWprevw"} : QStringList{});
        test::BuilderDrive drive{progId};
        int finished = -1;
        drive.open("a\r\nb", "", [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            press(d, qPrintable(button));
            finished = spy.count();
            return int(QDialog::Rejected);
        }, progId.startsWith("TWStyle"));
        // Neither button closes the dialog; a missing library gives one message and no call.
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QStringList expected;
        for (const QString& line : log)
            expected << QString(line).replace("%1", folder->path());
        QCOMPARE(callLog(), expected);
    }
};

TW_TEST_MAIN(TestDocumentBuilders)
#include "test_documentbuilders.moc"
