// The link builder (TWBLINK.clsBuilder): its dialog driven through the dialog
// seam, the link it makes, the destination it fetches from the components it
// calls (and from them failing), the file dialog it opens and the credit block.
#include "tests/support/BuilderFixture.h"
#include "tests/support/SeamEvents.h"

#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace tw;
using tw::test::control;
using tw::test::messages;
using tw::test::press;
using tw::test::textOf;
using tw::test::type;

namespace {
// The page the builder is handed as its whole text. Its one anchor, named "sec", is the only entry
// the anchor chooser offers in anchorFromTheRealChooser, and the URL-builder rows expect the
// builder to pass this exact text on through setAllText.
const QString kDocument = QStringLiteral("<p><a name=\"sec\">s</a></p>");

// Sets the link text box directly rather than typing into it, so embedded line breaks arrive
// unchanged.
void setLinkText(QDialog* d, const QString& text) { control<QPlainTextEdit>(d, "Text2")->setPlainText(text); }
// Uses setEditText, so a target that is not one of the combo's items (such as "frame 2") can still
// be given.
void setTarget(QDialog* d, const QString& text) { control<QComboBox>(d, "Combo1")->setEditText(text); }
// Label3 is the internal-link note; it counts as shown whenever it is not hidden.
bool internalShown(QDialog* d) { return !control<QLabel>(d, "Label3")->isHidden(); }
} // namespace

// The fixture is inherited privately and set up for the TWBLINK component with kDocument as the
// page text.
class TestLinkBuilder : public QObject, private test::BuilderFixture {
    Q_OBJECT
public:
    TestLinkBuilder() : test::BuilderFixture("TWBLINK", kDocument) {}

private:
    // The recorder keeps two parallel lists: call names and their argument strings. The index of
    // the first "fileopen" call picks its arguments, which are joined by ", ", so splitting on
    // that separator gives them back one by one. The result is an empty list when the file dialog
    // was never called.
    QStringList fileOpenArguments()
    {
        const QStringList calls = Components::value(recorder().get(), "calls").toStringList();
        const QStringList args = Components::value(recorder().get(), "callArguments").toStringList();
        const qsizetype at = calls.indexOf("fileopen");
        return at < 0 ? QStringList() : args.at(at).split(", ");
    }

    // One use as the host makes it, with the selection, current folder and
    // file types it hands this builder.
    Result open(const std::function<int(QDialog*)>& act, const QString& selection = "sel",
                const QString& curFolder = QString(), const QString& fileTypes = "Text (*.txt)|*.txt|")
    {
        // Set before open so the fixture hands this selection to the builder.
        selectedText = selection;
        // The lambda captures curFolder and fileTypes by reference. They stay valid only while
        // this call runs, so the fixture must apply them before open returns.
        return BuilderFixture::open(act, [&](QObject* b) {
            builderclient::setCurrentFolder(b, curFolder);
            builderclient::setFileTypes(b, fileTypes);
        });
    }

private slots:
    void init()
    {
        // Qt Test runs init before every test slot, so each case starts fresh.
        startCase();
        // Clears the maker site so the "none" row of creditBlock, which writes no site, really
        // starts without one.
        Settings::remove(keys::appMain, keys::secWebLinks, keys::makerSite2);
    }

    void opensWithItsLoadValues()
    {
        QStringList missing, targets;
        QString caption, linkText, target;
        bool toDocDefault = false, internal = true;
        // The lambda only records what it sees. QCOMPARE returns from the enclosing function on
        // failure, which cannot compile inside a lambda that returns int, so all the checks are
        // made after open.
        open([&](QDialog* d) {
            caption = d->windowTitle() + "|" + d->objectName();
            for (const char* name : {"Text1", "Image1", "Label1", "Label3", "Command1", "Command10", "Command7",
                                     "Command2", "Command9", "Text3", "Combo1", "Text2", "cmdHelp", "Command4",
                                     "Command6", "Command3", "Command5"})
                if (!d->findChild<QWidget*>(name))
                    missing << name;
            auto* combo = control<QComboBox>(d, "Combo1");
            for (int i = 0; i < combo->count(); ++i)
                targets << combo->itemText(i);
            target = combo->currentText();
            linkText = control<QPlainTextEdit>(d, "Text2")->toPlainText();
            toDocDefault = control<QPushButton>(d, "Command3")->isDefault();
            internal = internalShown(d);
            // Rejecting makes the builder produce nothing; only the load values matter here.
            return int(QDialog::Rejected);
        });
        QCOMPARE(missing, QStringList());
        QCOMPARE(caption, QString("Link Builder|frmLinkBuilder"));
        QCOMPARE(targets, (QStringList{"_blank", "_self", "_parent", "_top"}));
        QCOMPARE(target, QString());
        QCOMPARE(linkText, QString("sel"));
        // The to-document button (Command3) is the dialog's default button.
        QVERIFY(toDocDefault);
        QVERIFY(!internal);
    }

    void toDocComposesTheLink_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The rows show how the link is composed. href always appears, even when empty. TARGET and
        // NAME appear only when non-empty, in that order. A double quote in href or NAME becomes
        // &quot;, while &, < and > stay as typed, so a?x=1&y="2" turns into a?x=1&y=&quot;2&quot;.
        // The link text keeps the selection exactly, CR LF or LF alike.
        QTest::newRow("href only") << "Home" << "index.htm" << "" << "" << "<a href=\"index.htm\">Home</a>";
        QTest::newRow("all, TARGET before NAME")
            << "Go" << "a.htm" << "_top" << "n1" << "<a href=\"a.htm\" TARGET=\"_top\" NAME=\"n1\">Go</a>";
        QTest::newRow("empty href kept") << "" << "" << "" << "x" << "<a href=\"\" NAME=\"x\"></a>";
        QTest::newRow("typed target") << "t" << "b" << "frame 2" << "" << "<a href=\"b\" TARGET=\"frame 2\">t</a>";
        QTest::newRow("as typed") << "Tom & \"Jerry\" <é>" << "a?x=1&y=\"2\"" << "<t>" << "ñ\""
                                  << "<a href=\"a?x=1&y=&quot;2&quot;\" TARGET=\"<t>\" NAME=\"ñ&quot;\">Tom & \"Jerry\" <é></a>";
        QTest::newRow("CR LF lines") << "one\r\ntwo\r\n" << "x" << "" << "" << "<a href=\"x\">one\r\ntwo\r\n</a>";
        QTest::newRow("LF lines") << "one\ntwo" << "x" << "" << "" << "<a href=\"x\">one\ntwo</a>";
    }
    void toDocComposesTheLink()
    {
        QFETCH(QString, selection);
        QFETCH(QString, href);
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const Result r = open(
            [&](QDialog* d) {
                type(d, "Text1", href);
                setTarget(d, target);
                type(d, "Text3", name);
                press(d, "Command3");
                return int(QDialog::Accepted);
            },
            selection);
        // 2 is the code for text to insert into the document; a cancel gives 0.
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, expected);
    }

    void typedLinkTextKeepsItsLineBreaks()
    {
        const Result r = open([&](QDialog* d) {
            setLinkText(d, "a\nb");
            press(d, "Command3");
            return int(QDialog::Accepted);
        });
        // The LF typed into the box comes out as CR LF. In contrast, the "LF lines" row passes an
        // LF selection through untouched.
        QCOMPARE(r.text, QString("<a href=\"\">a\r\nb</a>"));
    }

    void quickAndCancel()
    {
        auto fill = [](QDialog* d) {
            type(d, "Text1", "a.htm");
            type(d, "Text3", "n");
            setTarget(d, "_top");
            setLinkText(d, "text");
        };
        Result r = open([&](QDialog* d) {
            fill(d);
            // The quick button (Command6) ignores every filled field and still returns code 2 with
            // an empty link.
            press(d, "Command6");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QCOMPARE(r.text, QString("<a href=\"\"></a>"));
        r = open([&](QDialog* d) {
            fill(d);
            // Cancel (Command5) returns 0 and raises no message.
            press(d, "Command5");
            return int(QDialog::Rejected);
        });
        QCOMPARE(r.code, 0);
        QVERIFY(messages().isEmpty());
    }

    void internalNoteFollowsTheDestination()
    {
        QList<bool> seen;
        open([&](QDialog* d) {
            type(d, "Text1", "#top");
            seen << internalShown(d);
            setTarget(d, "_self");
            seen << internalShown(d);
            type(d, "Text1", "page.htm");
            seen << internalShown(d);
            setTarget(d, "");
            seen << internalShown(d);
            return int(QDialog::Rejected);
        });
        // The note follows the destination: it shows for "#top" with or without a target, and it
        // hides for "page.htm" whatever the target is.
        QCOMPARE(seen, (QList<bool>{true, true, false, false}));
    }

    void anchorFromTheRealChooser()
    {
        // TWANCHOR is named in the second list, and the test answers a chooser dialog that opens
        // from Command7, so the chooser is driven as a real dialog through DialogSeam.
        useComponents({}, {"TWANCHOR"});
        QString field;
        QStringList offered;
        bool internal = false;
        open([&](QDialog* d) {
            // The answer is registered before Command7 is pressed, so the chooser it opens is
            // handled by this lambda. The lambda picks the first anchor and confirms.
            DialogSeam::answerDialog([&](QDialog* chooser) {
                auto* list = control<QListWidget>(chooser, "List1");
                for (int i = 0; i < list->count(); ++i)
                    offered << list->item(i)->text();
                list->setCurrentRow(0);
                press(chooser, "Command1");
                return int(QDialog::Accepted);
            });
            type(d, "Text1", "old.htm");
            press(d, "Command7");
            field = textOf(d, "Text1");
            internal = internalShown(d);
            return int(QDialog::Rejected);
        });
        QCOMPARE(offered, QStringList{"sec"});
        // The chosen anchor replaces "old.htm" with a leading "#" added.
        QCOMPARE(field, QString("#sec"));
        QVERIFY(internal);
        QVERIFY(messages().isEmpty());
    }

    // What each fetching button does with each answer of the component it calls.
    void destinationFromNestedComponents_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("library"); // "" when it is missing
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");
        // Shown when a component returns a code the builder does not handle; the anchor chooser
        // has its own wording.
        const QString unknown = "Don't Know What to Do with Builder Return!";
        const QString unknownAnchor = "Don't Know What to Do with Anchor Return!";
        // The pattern of the rows: code 2 puts the answer into Text1, code 0 leaves "keep", any
        // other code shows the matching unknown-return message, and a missing library shows an
        // open error naming its DLL.
        QTest::newRow("url build") << "Command1" << "TWBURL" << 2 << "http://x.org/" << "http://x.org/" << QStringList{};
        QTest::newRow("url build cancelled") << "Command1" << "TWBURL" << 0 << "zz" << "keep" << QStringList{};
        QTest::newRow("url build odd code") << "Command1" << "TWBURL" << 3 << "zz" << "keep" << QStringList{unknown};
        QTest::newRow("url build missing") << "Command1" << "" << 0 << "" << "keep"
                                           << QStringList{"Error can not open `TWBURL.DLL`"};
        QTest::newRow("stored") << "Command10" << "TWURLMAN" << 2 << "s.htm" << "s.htm" << QStringList{};
        QTest::newRow("stored picture") << "Image1" << "TWURLMAN" << 2 << "p.htm" << "p.htm" << QStringList{};
        QTest::newRow("stored odd code") << "Command10" << "TWURLMAN" << 1 << "zz" << "keep" << QStringList{unknown};
        QTest::newRow("stored missing") << "Image1" << "" << 0 << "" << "keep"
                                        << QStringList{"Error can not open `TWURLMAN.DLL`"};
        // An anchor answer gets "#" prefixed unless it already starts with one.
        QTest::newRow("anchor gets #") << "Command7" << "TWANCHOR" << 2 << "top" << "#top" << QStringList{};
        QTest::newRow("anchor keeps #") << "Command7" << "TWANCHOR" << 2 << "#top" << "#top" << QStringList{};
        QTest::newRow("anchor odd code") << "Command7" << "TWANCHOR" << 1 << "x" << "keep" << QStringList{unknownAnchor};
        QTest::newRow("anchor missing") << "Command7" << "" << 0 << "" << "keep"
                                        << QStringList{"Error can not open `TWANCHOR.DLL`"};
        QTest::newRow("file dialog missing") << "Command2" << "" << 0 << "" << "keep"
                                             << QStringList{"Can't Open 'TWcomdlg.dll'"};
    }
    void destinationFromNestedComponents()
    {
        QFETCH(QString, button);
        QFETCH(QString, library);
        QFETCH(int, code);
        QFETCH(QString, answer);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        useComponents(library.isEmpty() ? QStringList{} : QStringList{library});
        // Scripts the code and text the called component will answer with.
        script(code, answer);
        QString after;
        bool open_ = false;
        const Result r = open([&](QDialog* d) {
            type(d, "Text1", "keep");
            // Image1 is a tool button, not a push button, so it is clicked directly.
            if (button == "Image1")
                control<QToolButton>(d, "Image1")->click();
            else
                press(d, qPrintable(button));
            after = textOf(d, "Text1");
            // The builder dialog must still be up after a fetch, whether or not it is answered by
            // script.
            open_ = !d->isHidden() || DialogSeam::scripted();
            return int(QDialog::Rejected);
        });
        QCOMPARE(after, field);
        QCOMPARE(messages(), shown);
        QVERIFY(open_);
        QCOMPARE(r.code, 0);
        // No fetch path may leave the busy flag set, failures included.
        QVERIFY(!Busy::isBusy());
        // The first four calls show the order in which the builder feeds the URL builder: app
        // path, whole page, selection, then openBuilder.
        if (library == "TWBURL")
            QCOMPARE(recordedLog().mid(0, 4),
                     (QStringList{"clsBuilder.setAppPath(/opt/tarnwick/)", "clsBuilder.setAllText(" + kDocument + ")",
                                  "clsBuilder.setSelectedText(sel)", "clsBuilder.openBuilder()"}));
    }

    void browseWritesTheFileAsALink()
    {
        useComponents({"TWcomdlg"});
        scriptFileChoice("/tmp/site/a b#é.htm");
        QString field;
        open(
            [&](QDialog* d) {
                press(d, "Command2");
                field = textOf(d, "Text1");
                return int(QDialog::Rejected);
            },
            "sel", env.root());
        // The chosen path comes back percent-encoded with its slashes kept. The space becomes %20,
        // "#" becomes %23, and é becomes its UTF-8 bytes %C3%A9.
        QCOMPARE(field, QString("/tmp/site/a%20b%23%C3%A9.htm"));
        const QStringList args = fileOpenArguments();
        QCOMPARE(args.value(0), QString("Link File"));
        // The builder's own HTML entry comes first, followed by the file types the host handed it.
        QCOMPARE(args.value(1), QString("Default (*.htm;*.html)|*.htm;*.html|Text (*.txt)|*.txt|"));
        // The start folder is the current folder passed to open.
        QCOMPARE(args.value(2), env.root());
        QCOMPARE(args.value(4), QString("7172"));

        // Cancel in the file dialog leaves the destination alone.
        Components::call(recorder().get(), "resetRecording");
        open([&](QDialog* d) {
            type(d, "Text1", "keep");
            press(d, "Command2");
            field = textOf(d, "Text1");
            return int(QDialog::Rejected);
        });
        QCOMPARE(field, QString("keep"));
        QVERIFY(messages().isEmpty());
    }

    // Odd file types and start folders: the real file dialog still opens.
    void browseOpensWithOddInput_data()
    {
        QTest::addColumn<QString>("fileTypes");
        QTest::addColumn<QString>("start"); // relative to the test folder; "-" for none
        QTest::addColumn<bool>("startIsHome");
        // startIsHome marks the rows where the dialog falls back to the home folder: no folder
        // given, a folder that does not exist, or a path to a file. An empty start names the test
        // folder itself.
        QTest::newRow("no types, no folder") << "" << "-" << true;
        QTest::newRow("lone bar") << "|" << "gone/" << true;
        QTest::newRow("odd parts") << "Web|*.htm|Text" << "file.txt" << true;
        QTest::newRow("empty patterns") << "Odd|;;|More|;*.x;;" << "" << false;
    }
    void browseOpensWithOddInput()
    {
        QFETCH(QString, fileTypes);
        QFETCH(QString, start);
        QFETCH(bool, startIsHome);
        env.writeFile("file.txt", "x");
        // TWcomdlg is in the second list, so the file dialog that opens is answered here and then
        // rejected.
        useComponents({}, {"TWcomdlg"});
        const QString folder = start == "-" ? QString() : env.root() + start;
        QString startedIn;
        bool shown = false;
        open(
            [&](QDialog* d) {
                DialogSeam::answerDialog([&](QDialog* files) {
                    shown = true;
                    // The dialog is checked before its directory is read; startedIn stays empty
                    // for any other kind of dialog.
                    if (auto* fd = qobject_cast<QFileDialog*>(files))
                        startedIn = fd->directory().absolutePath();
                    return int(QDialog::Rejected);
                });
                press(d, "Command2");
                return int(QDialog::Rejected);
            },
            "sel", folder, fileTypes);
        QVERIFY(shown);
        QCOMPARE(messages(), QStringList());
        const QString expected = startIsHome ? AppPaths::homePath() : env.root();
        // Both sides are compared as canonical paths, so links or trailing separators do not
        // matter.
        QCOMPARE(QDir(startedIn).canonicalPath(), QDir(expected).canonicalPath());
    }

    void creditBlock_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("link"); // "" for no link
        // A null site means no setting is written at all, unlike the whitespace-only row. A link
        // is expected only for a trimmed http or https address that has a host, contains no quote
        // and is not 10 KB long.
        QTest::newRow("none") << QString() << "";
        QTest::newRow("https") << "https://maker.example/" << "https://maker.example/";
        QTest::newRow("http, blanks around") << "  http://maker.example/home  " << "http://maker.example/home";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("10 KB") << "https://maker.example/" + QString(10240, 'a') << "";
        QTest::newRow("quote inside") << "https://maker.example/\"onclick=x" << "";
        QTest::newRow("no host") << "https:///path" << "";
    }
    void creditBlock()
    {
        QFETCH(QString, site);
        QFETCH(QString, link);
        if (!site.isNull())
            Settings::set(keys::appMain, keys::secWebLinks, keys::makerSite2, site);
        const Result r = open([&](QDialog* d) {
            type(d, "Text1", "ignored.htm");
            // Command9 inserts the credit block; the destination typed before it is not used.
            press(d, "Command9");
            return int(QDialog::Accepted);
        });
        QCOMPARE(r.code, 2);
        QVERIFY(r.text.endsWith("\r\n"));
        // The block is four CR LF-terminated lines: an empty line, a comment, the credit line and
        // another comment. Dropping the final CR LF and splitting therefore yields exactly four
        // parts, the first one empty.
        const QStringList lines = r.text.chopped(2).split("\r\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString());
        QVERIFY(lines[1].startsWith("<!--") && lines[1].endsWith("-->"));
        QVERIFY(lines[3].startsWith("<!--") && lines[3].endsWith("-->"));
        QVERIFY(lines[2].startsWith("<br>"));
        QVERIFY(lines[2].contains("Tarnwick"));
        // The credit line ends with today's date in the system locale's short format.
        QVERIFY(lines[2].endsWith(" " + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)));
        QCOMPARE(lines[2].contains("<a "), !link.isEmpty());
        if (!link.isEmpty())
            QVERIFY(lines[2].contains("<a href=\"" + link + "\">Tarnwick</a>"));
        QVERIFY(!r.text.contains("ignored.htm"));
    }

    void previewAndHelp()
    {
        useComponents({"TWprevw", "TWhelp"});
        open([&](QDialog* d) {
            type(d, "Text1", "p.htm");
            press(d, "Command4");
            press(d, "cmdHelp");
            return int(QDialog::Rejected);
        });
        const QStringList log = recordedLog();
        // The preview receives the link built from Text1 and the selection "sel".
        QCOMPARE(log.value(0), QString("clsPreview.setAllText(<a href=\"p.htm\">sel</a>)"));
        QVERIFY(log.value(1).startsWith("clsPreview.openPreview(/"));
        // Help opens page 230 under the app path's help folder.
        QCOMPARE(log.value(2), QString("clsHelp.openHtmlHelp(/opt/tarnwick/help/230.htm)"));
        // With no components available, each button raises its own missing-DLL message, in the
        // order pressed, and busy is cleared afterwards.
        useComponents();
        open(pressing({"Command4", "cmdHelp"}));
        QCOMPARE(messages(), (QStringList{"Error can not open `TWprevw.DLL`", "Error can not open `TWhelp.DLL`"}));
        QVERIFY(!Busy::isBusy());
    }
};

// Qt Test's main creates the application object and runs each private slot, calling init before
// each one.
QTEST_MAIN(TestLinkBuilder)
#include "test_linkbuilder.moc"
