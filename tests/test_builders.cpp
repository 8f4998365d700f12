// The builder contract shared by every builder library: members called by
// name, library-wide inputs and results (shared inside one library, separate
// between libraries), the shared dialog parts and the nested-call helpers.
// Driven through TWRecBuilder's clsPlain (a small builder on the shared base)
// and the real table builder.
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"

#include "components/common/BuilderClient.h"
#include "components/common/BuilderColour.h"
#include "components/common/BuilderReturnType.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace tw;
using tw::test::messages;

namespace {
// The trailing slash matters: helpers append paths straight onto it, for example "help/100.htm"
// gives "/opt/tarnwick/help/100.htm".
const QString kAppPath = QStringLiteral("/opt/tarnwick/");
const QString kPlain = QStringLiteral("TWRecBuilder.clsPlain");
const QString kTable = QStringLiteral("TWBTable.clsBuilder");

// Returns null and logs the factory's error when the library cannot be created; callers either
// check the result or let a later call fail.
std::unique_ptr<QObject> make(const QString& progId)
{
    QString error;
    auto object = Components::create(progId, &error);
    if (!object)
        qWarning("%s", qPrintable(error));
    return object;
}

QVariant call(QObject* object, const char* member, const QVariantList& args = {})
{
    // Members are looked up by name at run time; a failure is logged and its value still returned,
    // so the comparison that follows shows the mismatch.
    const CallResult r = Components::call(object, QString::fromLatin1(member), args);
    if (!r.ok)
        qWarning("%s: %s", member, qPrintable(r.description));
    return r.value;
}

// The value of a contract call; a failed call is logged, as the test reads on.
QVariant checked(const CallResult& r)
{
    if (!r.ok)
        qWarning("%s", qPrintable(r.description));
    return r.value;
}

// Opens the builder's dialog; `act` works it and answers what the seam hands back
// (QDialog::Rejected stands for the title-bar close box).
void open(QObject* builder, std::function<int(QDialog*)> act)
{
    // The answer is registered before the open call, because the seam hands the dialog to it as
    // soon as the builder shows it; its return value stands as the dialog result.
    DialogSeam::answerDialog(std::move(act));
    checked(builderclient::openBuilder(builder));
}

void click(QDialog* dialog, const char* button)
{
    // Buttons are found by object name; a missing one fails the check inside this helper, and the
    // helper returns without clicking.
    auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(b, button);
    b->click();
}

QPlainTextEdit* textBox(QDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtText"));
}

// The recording library's log, read through an object of its own.
QStringList recordedCalls(const QString& progId)
{
    // A fresh object is enough, because the recording library keeps its log per library and not
    // per object; "<missing>" makes any comparison fail when the library cannot be made.
    auto recorder = make(progId);
    return recorder ? call(recorder.get(), "calls").toStringList() : QStringList{QStringLiteral("<missing>")};
}
} // namespace

// Slots run in declaration order, and the first one relies on coming before any other use of the
// libraries in this process.
class TestBuilders : public QObject {
    Q_OBJECT
    test::TestEnv env;

    // The recording library under its own name, plus the table builder.
    std::unique_ptr<test::ComponentFolder> baseFolder()
    {
        // The table builder is the real library, while TWRecBuilder is a recording double; each
        // caller keeps the returned folder in a local for as long as the check runs.
        auto folder = std::make_unique<test::ComponentFolder>();
        folder->add("TWBTable").addDouble("TWRecBuilder");
        folder->use();
        return folder;
    }

private slots:
    void init()
    {
        DialogSeam::clearEvents();
        Busy::clear();
    }

    // Runs first: the library's state starts empty.
    void firstUseClosedWithCloseBoxHandsBackNothing_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::newRow("plain") << kPlain;
        QTest::newRow("table") << kTable;
    }
    void firstUseClosedWithCloseBoxHandsBackNothing()
    {
        QFETCH(QString, progId);
        auto folder = baseFolder();
        auto builder = make(progId);
        QVERIFY(builder);
        // The calling order, members spelt in any letter case.
        const CallResult a = Components::call(builder.get(), "SETAPPPATH", {kAppPath});
        const CallResult b = Components::call(builder.get(), "setalltext", {"<p>doc</p>"});
        const CallResult c = Components::call(builder.get(), "SetSelectedText", {""});
        QVERIFY(a.ok && b.ok && c.ok);
        bool opened = false;
        // The close box on a first use must still show the dialog, which the flag records, and
        // must leave return type 0 and an empty text.
        open(builder.get(), [&](QDialog*) { opened = true; return int(QDialog::Rejected); });
        QVERIFY(opened);
        QCOMPARE(checked(builderclient::returnType(builder.get())).toInt(), 0);
        QCOMPARE(call(builder.get(), "GetReturnText").toString(), QString(""));
        // openAnchor belongs to the anchor chooser's contract, so a builder answers it with
        // ErrNoMember.
        QCOMPARE(Components::call(builder.get(), "openAnchor", {"x"}).errorNumber, int(ErrNoMember));
    }

    void inputsAndResultsAreSharedByObjectsOfOneLibrary()
    {
        auto folder = baseFolder();
        {
            auto first = make(kPlain);
            checked(builderclient::setAppPath(first.get(), kAppPath));
            checked(builderclient::setAllText(first.get(), "the document"));
            checked(builderclient::setSelectedText(first.get(), "the selection"));
        }
        auto second = make(kPlain);
        QString inputs;
        QString text;
        open(second.get(), [&](QDialog* d) {
            inputs = d->findChild<QLabel*>("lblInputs")->text();
            text = textBox(d)->toPlainText();
            // Command1 is the producing button: it takes the box text as the result, with
            // ReturnInsert.
            click(d, "Command1");
            return int(QDialog::Accepted);
        });
        // The label joins the application path and the selection with "|".
        QCOMPARE(inputs, kAppPath + "|the selection");
        QCOMPARE(text, QString("the document"));
        // Results outlive the object and are read without opening again.
        second.reset();
        auto third = make(kPlain);
        QCOMPARE(checked(builderclient::returnType(third.get())).toInt(), int(ReturnInsert));
        QCOMPARE(checked(builderclient::returnText(third.get())).toString(), QString("the document"));
        // Setting an input clears no result.
        checked(builderclient::setAllText(third.get(), "other"));
        QCOMPARE(checked(builderclient::returnType(third.get())).toInt(), int(ReturnInsert));
        QCOMPARE(checked(builderclient::returnText(third.get())).toString(), QString("the document"));
    }

    void eachLibraryKeepsItsOwnState()
    {
        auto folder = baseFolder();
        auto plain = make(kPlain);
        auto table = make(kTable);
        checked(builderclient::setAppPath(plain.get(), "/plain/"));
        checked(builderclient::setAllText(plain.get(), "plain text"));
        checked(builderclient::setSelectedText(plain.get(), "plain selection"));
        open(plain.get(), [](QDialog* d) { click(d, "Command1"); return int(QDialog::Accepted); });

        checked(builderclient::setAppPath(table.get(), "/table/"));
        checked(builderclient::setAllText(table.get(), "table text"));
        checked(builderclient::setSelectedText(table.get(), "table selection"));
        // cmdQuick on the table builder with no settings produces the bare one-cell table, with
        // "<!|!>" in its cell.
        open(table.get(), [](QDialog* d) { click(d, "cmdQuick"); return int(QDialog::Accepted); });
        QCOMPARE(checked(builderclient::returnText(table.get())).toString(),
                 QString("<table>\r\n<tr><td><!|!></td></tr>\r\n</table>"));

        // The table's use has not touched the plain library: its text and, below, its inputs are
        // still its own.
        QCOMPARE(checked(builderclient::returnText(plain.get())).toString(), QString("plain text"));
        QString inputs;
        open(plain.get(), [&](QDialog* d) {
            inputs = d->findChild<QLabel*>("lblInputs")->text();
            return int(QDialog::Rejected);
        });
        QCOMPARE(inputs, QString("/plain/|plain selection"));
        // The close box after a producing use: nothing, and the old text stays.
        QCOMPARE(checked(builderclient::returnType(plain.get())).toInt(), int(ReturnNothing));
        QCOMPARE(checked(builderclient::returnText(plain.get())).toString(), QString("plain text"));
        QCOMPARE(checked(builderclient::returnType(table.get())).toInt(), int(ReturnInsert));
    }

    void escapeDoesNothingAndNoButtonTakesEnter_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::newRow("plain") << kPlain;
        QTest::newRow("table") << kTable;
    }
    // Every button is focused in turn and both Return keys are pressed; since none is a default or
    // auto-default, nothing clicks. Escape after that must not finish the dialog either, so the
    // spy stays at 0 and no message appears.
    void escapeDoesNothingAndNoButtonTakesEnter()
    {
        QFETCH(QString, progId);
        auto folder = baseFolder();
        auto builder = make(progId);
        checked(builderclient::setAppPath(builder.get(), kAppPath));
        int finished = -1;
        QStringList defaults;
        open(builder.get(), [&](QDialog* d) {
            // The dialog is shown first so that the key events and focus changes reach it.
            d->show();
            QSignalSpy spy(d, &QDialog::finished);
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                if (b->autoDefault() || b->isDefault())
                    defaults << b->objectName();
                b->setFocus();
                QTest::keyClick(d, Qt::Key_Return);
                QTest::keyClick(d, Qt::Key_Enter);
            }
            QTest::keyClick(d, Qt::Key_Escape);
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        QCOMPARE(defaults, QStringList());
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(checked(builderclient::returnType(builder.get())).toInt(), int(ReturnNothing));
    }

    void confirmingCancelAsksOnlyAfterAnEdit_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // An answer of 0 scripts no reply, so the question box takes its default, Enter, which
        // keeps the dialog open.
        QTest::newRow("unchanged closes at once") << false << 0 << true;
        QTest::newRow("changed, No stays") << true << int(MsgNo) << false;
        QTest::newRow("changed, Yes closes") << true << int(MsgYes) << true;
        QTest::newRow("changed, Enter stays") << true << 0 << false;
    }
    void confirmingCancelAsksOnlyAfterAnEdit()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        auto folder = baseFolder();
        auto builder = make(kPlain);
        checked(builderclient::setAllText(builder.get(), "start"));
        // A producing use first, so that Cancel's ReturnNothing shows.
        open(builder.get(), [](QDialog* d) { click(d, "Command1"); return int(QDialog::Accepted); });
        int finished = -1;
        QString textAfter;
        open(builder.get(), [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            if (edit) {
                // Typing "!" at the end is the edit that turns the confirmation on; the box then
                // reads "start!".
                textBox(d)->moveCursor(QTextCursor::End);
                QTest::keyClicks(textBox(d), "!");
                if (answer)
                    DialogSeam::answerMessage(answer);
            }
            // Command2 is Cancel: with no edit it closes at once; after an edit it closes only on
            // Yes.
            click(d, "Command2");
            finished = spy.count();
            textAfter = textBox(d)->toPlainText();
            return int(QDialog::Rejected);
        });
        QCOMPARE(finished, closes ? 1 : 0);
        QCOMPARE(textAfter, QString(edit ? "start!" : "start"));
        const QList<SeamEvent> events = DialogSeam::events();
        // The question must appear exactly when there was an edit, with that text, title and
        // Yes/No buttons.
        const bool asked = std::any_of(events.begin(), events.end(), [](const SeamEvent& e) {
            return e.kind == SeamEvent::Message && e.text == "Quit Plain Builder ?" && e.title == "Are you sure ?"
                   && e.buttons == MsgButtons::YesNo;
        });
        QCOMPARE(asked, edit);
        // Even when Cancel closes after an edit, the result is ReturnNothing and the earlier text
        // "start" stays; the edit is thrown away.
        QCOMPARE(checked(builderclient::returnType(builder.get())).toInt(), int(ReturnNothing));
        QCOMPARE(checked(builderclient::returnText(builder.get())).toString(), QString("start"));
    }

    void multiLineTextKeepsLineEndings_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("typed"); // "\n" presses Enter
        QTest::addColumn<QString>("expected");
        // The box uses its own line breaks; the result must be restored to the ending found in the
        // given text.
        QTest::newRow("LF unedited") << "a\nb\n" << "" << "a\nb\n";
        QTest::newRow("CR LF unedited") << "a\r\nb" << "" << "a\r\nb";
        QTest::newRow("CR unedited") << "a\rb" << "" << "a\rb";
        QTest::newRow("mixed unedited") << "a\r\nb\nc\rd" << "" << "a\r\nb\nc\rd";
        QTest::newRow("no-break space and tab") << QString("a\u00a0b\tc\r\n") << "" << QString("a\u00a0b\tc\r\n");
        QTest::newRow("LF edited") << "a\nb" << "\nc" << "a\nb\nc";
        QTest::newRow("CR LF edited") << "a\r\nb" << "\nc" << "a\r\nb\r\nc";
        QTest::newRow("CR edited") << "a\rb" << "\nc" << "a\rb\rc";
        // Text with no line break yet takes CR LF for new lines.
        QTest::newRow("one line takes CR LF") << "ab" << "\nc" << "ab\r\nc";
        // Only the first ending found counts: "a\nb\r\nc" has LF first, so the CR LF between b and
        // c also comes back as LF, giving "a\nb\ncx".
        QTest::newRow("mixed takes the first") << "a\nb\r\nc" << "x" << "a\nb\ncx";
    }
    void multiLineTextKeepsLineEndings()
    {
        QFETCH(QString, given);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto folder = baseFolder();
        auto builder = make(kPlain);
        checked(builderclient::setAllText(builder.get(), given));
        open(builder.get(), [&](QDialog* d) {
            QPlainTextEdit* box = textBox(d);
            box->moveCursor(QTextCursor::End);
            // A newline is sent as the Return key, so the box makes its own break; other
            // characters are typed one at a time.
            for (QChar ch : typed) {
                if (ch == '\n')
                    QTest::keyClick(box, Qt::Key_Return);
                else
                    QTest::keyClicks(box, QString(ch));
            }
            click(d, "Command1");
            return int(QDialog::Accepted);
        });
        QCOMPARE(checked(builderclient::returnText(builder.get())).toString(), expected);
    }

    void helpButton_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("page");
        // Each builder opens its own help page, 100 for the plain builder and 265 for the table
        // builder, under the application path.
        QTest::newRow("plain, viewer missing") << kPlain << false << 100;
        QTest::newRow("plain, viewer present") << kPlain << true << 100;
        QTest::newRow("table, viewer missing") << kTable << false << 265;
        QTest::newRow("table, viewer present") << kTable << true << 265;
    }
    void helpButton()
    {
        QFETCH(QString, progId);
        QFETCH(bool, present);
        QFETCH(int, page);
        // The folder is built here rather than through baseFolder, because the help double is
        // added only in the rows that want it.
        test::ComponentFolder folder;
        folder.add("TWBTable").addDouble("TWRecBuilder");
        if (present)
            folder.addDouble("TWhelp");
        folder.use();
        auto recorder = make("TWRecBuilder.clsBuilder");
        // The recording is reset first, because the recording library keeps its log across objects
        // and across earlier slots.
        call(recorder.get(), "resetRecording");
        auto builder = make(progId);
        checked(builderclient::setAppPath(builder.get(), kAppPath));
        int finished = -1;
        bool busy = true;
        open(builder.get(), [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            click(d, "cmdHelp");
            finished = spy.count();
            // The busy mark is read while the dialog is still open, after help has returned; it
            // must already be cleared.
            busy = Busy::isBusy();
            return int(QDialog::Rejected);
        });
        QCOMPARE(finished, 0);
        QVERIFY(!busy);
        if (present) {
            QCOMPARE(messages(), QStringList());
            QCOMPARE(call(recorder.get(), "callLog").toStringList(),
                     QStringList{QString("clsHelp.openHtmlHelp(%1help/%2.htm)").arg(kAppPath).arg(page)});
        } else {
            // Without the help library, the user gets a message naming the missing DLL, and the
            // dialog stays open.
            QCOMPARE(messages(), QStringList{"Error can not open `TWhelp.DLL`"});
        }
    }

    void aFailingMemberCallIsReportedAndTheDialogStays()
    {
        test::ComponentFolder folder;
        folder.addDouble("TWRecBuilder").addDouble("TWhelp");
        folder.use();
        auto recorder = make("TWRecBuilder.clsBuilder");
        call(recorder.get(), "resetRecording");
        // The help double is scripted to fail openHtmlHelp with error 5; the builder must show
        // that failure's text and keep its dialog open.
        call(recorder.get(), "scriptRaise", {"openHtmlHelp", 5});
        auto builder = make(kPlain);
        int finished = -1;
        open(builder.get(), [&](QDialog* d) {
            QSignalSpy spy(d, &QDialog::finished);
            click(d, "cmdHelp");
            finished = spy.count();
            return int(QDialog::Rejected);
        });
        // The reset removes the scripted failure so that it cannot reach later slots through the
        // shared library state.
        call(recorder.get(), "resetRecording");
        QCOMPARE(finished, 0);
        QCOMPARE(messages(), QStringList{"openHtmlHelp failed as scripted"});
    }

    // The plain builder's "&URL" drives a nested builder (a separate library) and
    // its "&Anchor" the anchor chooser.
    void nestedBuilders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("progId");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("calls");
        // The order in which the plain builder calls the nested object; getReturnText is added
        // only when the nested code is 2.
        const QStringList urlOpen{"setAppPath", "setAllText", "setSelectedText", "openBuilder", "getReturnType"};
        const QStringList anchorOpen{"setAppPath", "openAnchor", "getReturnType"};
        // Code 2 replaces the box text with the nested result, code 0 leaves "doc", and codes 1
        // (URL) or 3 (anchor) leave it too but show a message.
        QTest::newRow("URL missing") << "cmdUrl" << "TWBURL" << "TWBURL.clsBuilder" << false << 0
                                     << "Error can not open `TWBURL.DLL`" << "doc" << QStringList{};
        QTest::newRow("URL taken") << "cmdUrl" << "TWBURL" << "TWBURL.clsBuilder" << true << 2 << ""
                                   << "http://example.org/" << urlOpen + QStringList{"getReturnText"};
        QTest::newRow("URL cancelled") << "cmdUrl" << "TWBURL" << "TWBURL.clsBuilder" << true << 0 << "" << "doc"
                                       << urlOpen;
        QTest::newRow("URL whole text") << "cmdUrl" << "TWBURL" << "TWBURL.clsBuilder" << true << 1
                                        << "Don't Know What to Do with Builder Return!" << "doc" << urlOpen;
        QTest::newRow("anchor missing") << "cmdAnchor" << "TWANCHOR" << "TWANCHOR.clsChooser" << false << 0
                                        << "Error can not open `TWANCHOR.DLL`" << "doc" << QStringList{};
        QTest::newRow("anchor taken") << "cmdAnchor" << "TWANCHOR" << "TWANCHOR.clsChooser" << true << 2 << ""
                                      << "http://example.org/" << anchorOpen + QStringList{"getReturnText"};
        QTest::newRow("anchor odd code") << "cmdAnchor" << "TWANCHOR" << "TWANCHOR.clsChooser" << true << 3
                                         << "Don't Know What to Do with Anchor Return!" << "doc" << anchorOpen;
    }
    void nestedBuilders()
    {
        QFETCH(QString, button);
        QFETCH(QString, library);
        QFETCH(QString, progId);
        QFETCH(bool, present);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, box);
        QFETCH(QStringList, calls);
        test::ComponentFolder folder;
        folder.addDouble("TWRecBuilder");
        if (present)
            folder.addDoubleCopy(library); // a library of its own, as the real one is
        folder.use();
        if (present) {
            // The nested double is scripted through a throwaway object; the script lives in the
            // library, so the object the plain builder makes later still follows it.
            auto nested = make(progId);
            call(nested.get(), "scriptReturn", {code, "http://example.org/"});
        }
        auto builder = make(kPlain);
        checked(builderclient::setAppPath(builder.get(), kAppPath));
        checked(builderclient::setAllText(builder.get(), "doc"));
        checked(builderclient::setSelectedText(builder.get(), "sel"));
        QString boxAfter;
        bool busy = true;
        open(builder.get(), [&](QDialog* d) {
            click(d, qPrintable(button));
            boxAfter = textBox(d)->toPlainText();
            busy = Busy::isBusy();
            return int(QDialog::Rejected);
        });
        QVERIFY(!busy);
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(boxAfter, box);
        if (!present)
            return;
        // A new object reads the calls the plain builder made through its own object, again
        // through the library's shared log.
        auto nested = make(progId);
        QCOMPARE(call(nested.get(), "calls").toStringList(), calls);
        QCOMPARE(call(nested.get(), "lastArgument", {"setAppPath"}).toString(), kAppPath);
        // The URL builder gets the document and the selection as its inputs, while the anchor
        // chooser gets the document as the openAnchor argument.
        if (library == "TWBURL") {
            QCOMPARE(call(nested.get(), "lastArgument", {"setAllText"}).toString(), QString("doc"));
            QCOMPARE(call(nested.get(), "lastArgument", {"setSelectedText"}).toString(), QString("sel"));
        } else {
            QCOMPARE(call(nested.get(), "lastArgument", {"openAnchor"}).toString(), QString("doc"));
        }
    }

    void fileChoiceThroughTheCommonDialogs_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::newRow("missing") << false << "" << "Can't Open 'TWcomdlg.dll'" << "doc";
        // When a file is chosen, the box becomes the path and its folder joined by "|".
        QTest::newRow("chosen") << true << "/home/u/site/pic.gif" << "" << "/home/u/site/pic.gif|/home/u/site/";
        QTest::newRow("cancelled") << true << "" << "" << "doc";
    }
    void fileChoiceThroughTheCommonDialogs()
    {
        QFETCH(bool, present);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(QString, box);
        test::ComponentFolder folder;
        folder.addDouble("TWRecBuilder");
        if (present)
            folder.addDouble("TWcomdlg");
        folder.use();
        auto recorder = make("TWRecBuilder.clsBuilder");
        call(recorder.get(), "resetRecording");
        call(recorder.get(), "scriptFileChoice", {chosen});
        auto builder = make(kPlain);
        checked(builderclient::setAppPath(builder.get(), kAppPath));
        checked(builderclient::setAllText(builder.get(), "doc"));
        QString boxAfter;
        qlonglong owner = -1;
        open(builder.get(), [&](QDialog* d) {
            // The dialog's window id is captured so the fileopen call can be checked for that
            // owner.
            owner = qlonglong(d->window()->internalWinId());
            click(d, "cmdFile");
            boxAfter = textBox(d)->toPlainText();
            return int(QDialog::Rejected);
        });
        QCOMPARE(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(boxAfter, box);
        if (present)
            QCOMPARE(call(recorder.get(), "lastArgument", {"fileopen"}).toString(),
                     "File ?, All Files (*.*)|*.*, " + kAppPath + ", " + QString::number(owner) + ", 7172");
        // The reset clears the scripted file choice so later slots start with an empty recording.
        call(recorder.get(), "resetRecording");
    }

    void colourValues_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QString>("hex");
        // Values are stored as 0x00BBGGRR, so 0x000000FF is pure red and its hex comes out as
        // "FF0000".
        QTest::newRow("white") << 0x00FFFFFF << 255 << 255 << 255 << "FFFFFF";
        QTest::newRow("red") << 0x000000FF << 255 << 0 << 0 << "FF0000";
        // 0x00000123 splits into red 0x23, green 0x01 and blue 0x00, and each part is written as
        // two digits, giving "230100".
        QTest::newRow("few digits") << 0x00000123 << 0x23 << 0x01 << 0x00 << "230100";
        QTest::newRow("black") << 0 << 0 << 0 << 0 << "000000";
        // A system colour read through its eight digits: the first six count.
        QTest::newRow("system colour") << int(0x80000005u) << 0 << 0 << 128 << "000080";
    }
    void colourValues()
    {
        QFETCH(int, value);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QString, hex);
        const colour::Rgb rgb = colour::vbColourToRgb(value);
        QCOMPARE(rgb.red, red);
        QCOMPARE(rgb.green, green);
        QCOMPARE(rgb.blue, blue);
        // toHex pads to two uppercase digits, so green 0x01 gives "01" and black gives "000000".
        QCOMPARE(colour::toHex(rgb.red) + colour::toHex(rgb.green) + colour::toHex(rgb.blue), hex);
    }
};

// TW_TEST_MAIN runs the slots in declaration order, which the first slot depends on.
TW_TEST_MAIN(TestBuilders)
#include "test_builders.moc"
