// The colour-code command against a recording colour picker: how the
// selection becomes the start colour, what each result code does to the
// document, the reload of the user swatches, and a missing picker. Also the
// hex-pair helper the selection is read with.
#include "tests/support/ComponentFolder.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "platform/SettingsKeys.h"
#include "model/ProgramFacts.h"
#include "shell/Startup.h"
#include "tools/ColourCode.h"
#include "tools/ColourHelpers.h"

using namespace tw;
using tw::test::messages;

namespace {

const QString kUnknown = QStringLiteral("Don't Know What to Do with Builder Return!");
const QString kMissing = QStringLiteral("Error can not open `TWColour.DLL`");

// Bytes that differ, so a swapped red and blue shows: red 0x56, green 0x34, blue 0x12.
constexpr int kChosen = 0x123456;

} // namespace

Q_DECLARE_METATYPE(Selection)

class TestColourCode : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    std::unique_ptr<test::ComponentFolder> folder;
    DocumentWindow* doc = nullptr;
    QList<UserColours> reloads;

    std::unique_ptr<QObject> recorder() { return Components::create("TWColour.clsPicker"); }
    QStringList calls() { return Components::value(recorder().get(), "calls").toStringList(); }
    QString argument(const char* member)
    {
        return Components::value(recorder().get(), "lastArgument", {QString::fromLatin1(member)}).toString();
    }

    void usePicker()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->addDouble("TWColour").use();
        Components::call(recorder().get(), "resetRecording");
    }
    void scriptPicker(int code, int colour)
    {
        auto r = recorder();
        Components::call(r.get(), "scriptReturnType", {code});
        Components::call(r.get(), "scriptReturnColour", {colour});
    }
    void openDocument(const QString& text, const Selection& sel)
    {
        doc = newDocumentWindow();
        doc->txtTextNew->setTextClearingUndo(text);
        doc->setSel(sel.startColumn, sel.startLine, sel.endColumn, sel.endLine);
        doc->dirty = false;
    }
    QString documentText() const { return doc->txtTextNew->text(); }

private slots:
    void init()
    {
        QVERIFY(shell.start());
        Settings::removeSection(programFacts().strREGENTRY, keys::secColors);
        reloads.clear();
        userColourSwatches() = [this](const UserColours& colours) { reloads.append(colours); };
        DialogSeam::clearEvents();
        Busy::clear();
    }

    void cleanup()
    {
        userColourSwatches() = nullptr;
        folder.reset();
        shell.end();
    }

    void hexToByteCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("after");
        QTest::newRow("lower case") << "a0" << 160 << "A0";
        QTest::newRow("ff") << "ff" << 255 << "FF";
        QTest::newRow("one digit is the high one") << "F" << 240 << "F";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("first not hex") << "Z9" << 0 << "Z9";
        QTest::newRow("second not hex") << "1g" << 0 << "1G";
        QTest::newRow("rest ignored") << "0Fzz" << 15 << "0FZZ";
    }
    void hexToByteCases()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, after);
        QCOMPARE(hexToByte(text), value);
        QCOMPARE(text, after);
    }

    // The start colour handed to the picker and what lands in the document.
    void pickerResult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Selection>("sel");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("shown");

        const QString line = QStringLiteral("<font color=\"#00ff80\">x</font>\n");
        const Selection hash{13, 0, 20, 0};
        // Red 0, green 255, blue 128.
        const int green = 0x80FF00;
        QTest::newRow("hash code, red chosen")
            << line << hash << 3 << 0x0000FF << green << "<font color=\"#FF0000\">x</font>\n" << QStringList{};
        QTest::newRow("hash code, bytes in code order")
            << line << hash << 3 << kChosen << green << "<font color=\"#563412\">x</font>\n" << QStringList{};
        QTest::newRow("bare code keeps no hash")
            << line << Selection{14, 0, 20, 0} << 3 << kChosen << green << "<font color=\"#563412\">x</font>\n"
            << QStringList{};
        QTest::newRow("eight characters are no code")
            << line << Selection{12, 0, 20, 0} << 3 << kChosen << 0 << "<font color=#563412\">x</font>\n"
            << QStringList{};
        QTest::newRow("other text is replaced with a hash")
            << line << Selection{22, 0, 23, 0} << 3 << kChosen << 0 << "<font color=\"#00ff80\">#563412</font>\n"
            << QStringList{};
        QTest::newRow("nothing selected inserts at the caret")
            << line << Selection{22, 0, 22, 0} << 3 << kChosen << 0 << "<font color=\"#00ff80\">#563412x</font>\n"
            << QStringList{};
        QTest::newRow("non-hex pair gives 0")
            << "#zz8000;" << Selection{0, 0, 7, 0} << 3 << kChosen << 0x008000 << "#563412;" << QStringList{};
        // Seven columns apart, but on two lines: never a hash code.
        QTest::newRow("hash over two lines")
            << "#00ff\n80abcdefg" << Selection{0, 0, 7, 1} << 3 << kChosen << 0 << "#563412fg" << QStringList{};
        // Six characters with a line break are a bare code; "\nf" is no hex pair.
        QTest::newRow("six characters over two lines")
            << "x0f\nf80y" << Selection{1, 0, 3, 1} << 3 << kChosen << 0x80000F << "x563412y" << QStringList{};
        QTest::newRow("cancel leaves the document")
            << line << hash << 0 << kChosen << green << line << QStringList{};
        QTest::newRow("unknown code")
            << line << hash << 2 << kChosen << green << line << QStringList{kUnknown};
    }
    void pickerResult()
    {
        QFETCH(QString, text);
        QFETCH(Selection, sel);
        QFETCH(int, code);
        QFETCH(int, chosen);
        QFETCH(int, start);
        QFETCH(QString, expected);
        QFETCH(QStringList, shown);
        usePicker();
        scriptPicker(code, chosen);
        openDocument(text, sel);

        goColourCode();

        QStringList members = {"setAppPath", "setMyColour", "openPicker", "getReturnType"};
        if (code == 3)
            members << "getReturnColour";
        QCOMPARE(calls(), members);
        QCOMPARE(argument("setAppPath"), programFacts().appPath);
        QCOMPARE(argument("setMyColour").toInt(), start);
        QCOMPARE(documentText(), expected);
        QCOMPARE(doc->dirty, code == 3);
        QCOMPARE(messages(), shown);
        QCOMPARE(reloads.size(), 1);
    }

    // The swatches get the settings' values whatever the picker answered;
    // missing or unreadable keys are white.
    void swatchesReloadFromSettings()
    {
        usePicker();
        scriptPicker(0, 0);
        const QString app = programFacts().strREGENTRY;
        Settings::set(app, keys::secColors, "0", 255LL);
        Settings::set(app, keys::secColors, "3", QString("not a colour"));
        Settings::set(app, keys::secColors, "9", 0x123456LL);
        openDocument("abc", {0, 0, 1, 0});

        goColourCode();

        QCOMPARE(reloads.size(), 1);
        UserColours expected;
        expected.fill(0xFFFFFF);
        expected[0] = 255;
        expected[9] = 0x123456;
        QCOMPARE(reloads.first(), expected);
        QCOMPARE(documentText(), QString("abc"));
    }

    // Without the colour window nothing is reloaded, and the colour still goes in.
    void noColourWindow()
    {
        userColourSwatches() = nullptr;
        usePicker();
        scriptPicker(3, kChosen);
        openDocument("#000000", {0, 0, 7, 0});
        goColourCode();
        QCOMPARE(documentText(), QString("#563412"));
    }

    void missingPicker()
    {
        folder = std::make_unique<test::ComponentFolder>();
        folder->use();
        const QString text = QStringLiteral("<font color=\"#00ff80\">");
        openDocument(text, {13, 0, 20, 0});

        goColourCode();

        QCOMPARE(messages(), QStringList{kMissing});
        QCOMPARE(documentText(), text);
        QVERIFY(!doc->dirty);
        QVERIFY(reloads.isEmpty());
        QVERIFY(!Busy::isBusy());
    }

    // Every alias of the command reaches the picker.
    void commandsReachThePicker_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"TOOLBAR|MNUCOLOURCODE", "COLOURCODE", "HTML|COLOURCODE", "TOOLBAR|MNUCOLORCODE",
                              "COLORCODE", "html|colorcode", "TOOLBAR|DROPMORECOLORS"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void commandsReachThePicker()
    {
        QFETCH(QString, command);
        usePicker();
        scriptPicker(3, kChosen);
        openDocument("ff0000", {0, 0, 6, 0});
        shell->runmacro(command);
        QCOMPARE(argument("setMyColour").toInt(), 0x0000FF);
        QCOMPARE(documentText(), QString("563412"));
    }
};

TW_TEST_MAIN(TestColourCode)
#include "test_colourcode.moc"
