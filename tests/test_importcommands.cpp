// The rich-text and plain-text import commands through the real shell, the
// common-dialog component and the import component: the page around the
// converted fragment, line endings, escaping, the save question of an
// imported document, a missing component and the open-document limit.
#include "tests/support/ComponentFolder.h"
#include "tests/support/RtfFixtures.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestEnv.h"
#include "tests/support/FileChoice.h"

#include "components/common/ImportClient.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"
#include "shell/DocumentFiles.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "shell/ImportCommands.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QTabBar>

using namespace tw;

namespace {

// Gathers the texts of the message boxes recorded by the dialog seam, in the order shown; file
// dialogs and other event kinds are skipped, and tests clear the events first so the list holds
// only what one command produced.
QStringList messageTexts()
{
    QStringList texts;
    for (const SeamEvent& e : DialogSeam::events())
        if (e.kind == SeamEvent::Message)
            texts << e.text;
    return texts;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // On a failed open this returns a visible marker rather than an empty array, so a missing file
    // cannot pass a comparison with empty expected bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The fragment the component makes of the text, as the import hands it over.
QString componentFragment(const QString& rtf, bool upper)
{
    // The component is run directly, with the source given CR LF line endings as the import hands
    // it over, so the expected fragment comes from the component itself rather than from text
    // written into the test.
    auto converter = Components::create(import::kProgId);
    import::setSource(converter.get(), TextCodec::convertLineEndings(rtf, LineEnding::CrLf), upper);
    import::convertRtf(converter.get());
    return import::resultText(converter.get());
}

} // namespace

// Each test runs in a new empty folder with a freshly started shell, so documents, options and
// dialog answers do not carry over between tests.
class TestImportCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QString site;

    MainWindow* main() const { return shell->mainWindow(); }

    // Returns the full path so that it can be passed straight to pick or compared with a caption.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        test::writeBytes(site + name, bytes);
        return site + name;
    }

    // The common dialog picks the file; its title is recorded.
    QString dialogTitle;
    // Answers the next dialog: a file dialog gets the path and is accepted, and any other dialog
    // is rejected; the title is kept so a test can tell which import command opened it.
    void pick(const QString& path)
    {
        DialogSeam::answerDialog([this, path](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd)
                return int(QDialog::Rejected);
            dialogTitle = fd->windowTitle();
            test::chooseFile(fd, path);
            return int(QDialog::Accepted);
        });
    }

    // The answer must be registered before the macro runs, because the dialog opens inside the
    // command. A null return means the document count did not rise, which is how the tests see
    // that nothing was made.
    DocumentWindow* import(const char* command, const QString& path)
    {
        pick(path);
        const int before = openDocCount();
        shell->runmacro(command);
        return openDocCount() > before ? activeDocument() : nullptr;
    }

    // The HTML work folder is pointed at the test folder, and the captions checked below are that
    // folder plus the page name; a restarted shell needs the setting again.
    void startShell()
    {
        QVERIFY(shell.start());
        workFolders().htmlFolder = site;
    }

private slots:
    void init()
    {
        // Each test gets its own folder.
        site = test::freshFolder(env);
        startShell();
    }

    void cleanup()
    {
        shell.endCleanly();
    }

    // ---- rich text ---------------------------------------------------------------------

    void richTextBecomesPage_data()
    {
        // The first two rows share the same source and differ only in tag case. The third uses
        // bare LF breaks and a second paragraph, so that text after the first line is also carried
        // over.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("capitalTags");
        QTest::newRow("CR LF, lower case") << QByteArray("{\\rtf1 {\\b bold} plain\\par}\r\n") << false;
        QTest::newRow("CR LF, capital tags") << QByteArray("{\\rtf1 {\\b bold} plain\\par}\r\n") << true;
        QTest::newRow("LF only, lines kept")
            << QByteArray("{\\rtf1\n{\\b bold}\nplain\\par\nsecond line\\par\n}\n") << false;
    }

    void richTextBecomesPage()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, capitalTags);
        // The option is set before the import because it controls both the page's own tags and the
        // tags the component writes.
        optionsStore().setCapitalTags(capitalTags);
        const QString path = write("letter.rtf", rtf);

        DocumentWindow* w = import("IMPORT|RTF", path);

        QVERIFY(w);
        QCOMPARE(dialogTitle, QString("Import a Rich Text File"));
        QCOMPARE(w->caption(), site + "letter.htm");
        QVERIFY(!w->isUntitled());
        QVERIFY(isImported(w));
        const QString text = w->txtTextNew->text();
        // The document is split on LF only, so the index checks below depend on the first
        // assertion that no CR remains.
        QVERIFY2(!text.contains('\r'), "a new document has LF line breaks");
        const QStringList lines = text.split('\n');
        // The declaration and the values as written, in either case.
        QCOMPARE(lines[0], QString("<!doctype html public \"Tarnwick Document\">"));
        // Only the attribute name and the start of the value are checked, so the rest of the
        // generator value is left free.
        QVERIFY2(lines[3].contains("=\"GENERATOR\"") && lines[3].contains("=\"Tarnwick 2002 - "), qPrintable(lines[3]));
        QCOMPARE(lines[5], capitalTags ? QString("<TITLE>letter</TITLE></HEAD>")
                                       : QString("<title>letter</title></head>"));
        // The expected fragment uses the same tag case as the import, and it is converted to LF
        // because the document holds LF breaks.
        const QString fragment =
            TextCodec::convertLineEndings(componentFragment(QString::fromLatin1(rtf), capitalTags), LineEnding::Lf);
        QVERIFY(fragment.contains(capitalTags ? "<B>bold</B>" : "<b>bold</b>"));
        QVERIFY(fragment.contains("plain"));
        if (rtf.contains("second line"))
            QVERIFY(fragment.contains("second line"));
        // The whole text must be exactly the first seven page lines, the fragment and the two
        // closing tags, each ending in LF. Any extra or missing line between the parts makes this
        // fail, even when every earlier check passed.
        QCOMPARE(text, lines.mid(0, 7).join('\n') + '\n' + fragment + '\n' +
                           (capitalTags ? "</BODY>\n</HTML>\n" : "</body>\n</html>\n"));
        // A caret at the start and no undo step show that the page was loaded as the document's
        // starting text, not typed in as an edit.
        QCOMPARE(w->txtTextNew->caret(), (TextPos{0, 0}));
        QVERIFY(!w->txtTextNew->canUndo());
    }

    // The words of a word processor's file arrive in the new page whole.
    void wordProcessorRtfBecomesPage_data() { test::addWordProcessorRtfRows(); }
    void wordProcessorRtfBecomesPage()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        DocumentWindow* w = import("IMPORT|RTF", write("letter.rtf", rtf));
        QVERIFY(w);
        const QString text = w->txtTextNew->text();
        const QString bodyStart = "<body>\n";
        // If "<body>\n" is missing, indexOf gives -1 and from becomes -1 + 7 = 6. That is less
        // than the marker's length of 7, so the check below fails rather than slicing from the
        // wrong place.
        const qsizetype from = text.indexOf(bodyStart) + bodyStart.size();
        // The LF before the closing tag is left out of the compared body.
        const qsizetype to = text.lastIndexOf("\n</body>");
        QVERIFY2(from >= bodyStart.size() && to >= from, qPrintable(text));
        QCOMPARE(text.mid(from, to - from), TextCodec::convertLineEndings(expected, LineEnding::Lf));
    }

    // The imported document's tab and the status line name it at once,
    // not the document clicked before nor an empty name.
    void theStripAndStatusNameTheImportedDocument_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("rich text") << QByteArray("IMPORT|RTF") << "letter.rtf" << QByteArray("{\\rtf1 hello\\par}");
        QTest::newRow("plain text") << QByteArray("IMPORT|TEXT") << "notes.txt" << QByteArray("hello\n");
    }
    void theStripAndStatusNameTheImportedDocument()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, source);
        QFETCH(QByteArray, bytes);
        // Two documents are opened and the first tab is clicked, so the document active before the
        // import is not the last one opened.
        QVERIFY(openFileByPath(write("first.htm", "a")));
        QVERIFY(openFileByPath(write("second.htm", "b")));
        auto* strip = main()->findChild<QTabBar*>("documentselector");
        QTRY_COMPARE(strip->count(), 2);
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(main()->statusText(), site + "first.htm");

        DocumentWindow* w = import(command.constData(), write(source, bytes));
        QVERIFY(w);
        // completeBaseName drops only the last suffix, so "notes.txt" gives site + "notes.htm".
        const QString caption = site + QFileInfo(source).completeBaseName() + ".htm";
        QCOMPARE(w->caption(), caption);
        QCOMPARE(main()->statusText(), caption);
        QTRY_COMPARE(strip->count(), 3);
        // The tab strip is updated after the import returns, so the tab text is polled until it
        // appears in Tag:filename form.
        QTRY_COMPARE(strip->tabText(strip->currentIndex()), w->Tag + ":" + QFileInfo(caption).fileName());
        QCOMPARE(strip->toolTip(), caption);
    }

    // With a page of the same name already in the folder, saving an imported document must ask
    // first. Cancel keeps the old bytes, Yes writes the new text and clears the imported state,
    // and a third save asks nothing.
    void importedDocumentAsksBeforeSavingOverFile()
    {
        const QString path = write("letter.rtf", "{\\rtf1 hello\\par}");
        const QString target = write("letter.htm", "old page");
        DocumentWindow* w = import("IMPORT|RTF", path);
        QVERIFY(w);
        DialogSeam::clearEvents();

        DialogSeam::answerMessage(MsgCancel);
        shell->runmacro("SAVE");
        QCOMPARE(messageTexts(), QStringList{"Do you want to replace the existing `letter.htm`?"});
        QCOMPARE(readBytes(target), QByteArray("old page"));

        DialogSeam::clearEvents();
        DialogSeam::answerMessage(MsgYes);
        shell->runmacro("SAVE");
        // Only the replace question is shown: no error and no second prompt.
        QCOMPARE(messageTexts().size(), 1);
        QCOMPARE(QString::fromUtf8(readBytes(target)), w->txtTextNew->text());
        QVERIFY(!isImported(w));

        // Once saved it is an ordinary document: no more questions.
        DialogSeam::clearEvents();
        shell->runmacro("SAVE");
        QVERIFY(messageTexts().isEmpty());
    }

    // A word processor's file with accented, Greek and Cyrillic letters,
    // emoji and list bullets: the new document holds them and its first save
    // writes them as UTF-8, without a question and without a "?", a
    // replacement character or a private-use code in their place.
    void importedCharactersSaveAsUtf8_data()
    {
        QTest::addColumn<QString>("file");
        // Because the first expected entry begins with "<body>\n", no font or colour table text
        // can sit between the body tag and the first words.
        QTest::addColumn<QStringList>("words");   // the first: nothing of the file's tables comes before the text
        QTest::newRow("letters") << "libreoffice.rtf"
                                 << QStringList{"<body>\nUn café", "Un café au lait, l'été, naïve et <b>crème brûlée</b>.",
                                                "Καλημέρα κόσμε", "Привет, мир", "5 € &amp; 3 &lt; 4 — “quoted”"};
        QTest::newRow("emoji and bullets")
            << "libreoffice-lists.rtf"
            << QStringList{"<body>\nParty 🎉, smile 😀, rocket 🚀.", "•\tDisc one", "◦\tCircle two", "▪\tSquare three"};
    }
    void importedCharactersSaveAsUtf8()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        QFile fixture(QStringLiteral(TW_SOURCE_DIR "tests/data/rtf/") + file);
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QString path = write("letter.rtf", fixture.readAll());
        DocumentWindow* w = import("IMPORT|RTF", path);
        QVERIFY(w);
        const QString text = w->txtTextNew->text();
        for (const QString& expected : words)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        for (QChar c : text)
            QVERIFY2(c != QChar::ReplacementCharacter && c.category() != QChar::Other_PrivateUse, qPrintable(text));
        // The imported document is given the UTF-8 format before its first save, and that is why
        // the save below asks no encoding question.
        QCOMPARE(documentFormat(w), (DocumentFormat{TextEncoding::Utf8, false}));

        DialogSeam::clearEvents();
        shell->runmacro("SAVE");
        QVERIFY(messageTexts().isEmpty());
        // The saved bytes must equal the UTF-8 of the document text exactly, and a '?' anywhere
        // would mean that a character could not be encoded.
        QCOMPARE(readBytes(site + "letter.htm"), text.toUtf8());
        QVERIFY(!readBytes(site + "letter.htm").contains('?'));
    }

    void withoutComponentFaultReportAndNothingMade()
    {
        // The running shell is ended so that it starts again with a component folder holding only
        // the common-dialog component, leaving the import component absent.
        shell.end();
        test::ComponentFolder folder;
        folder.add("TWcomdlg").use();
        startShell();
        // The fault record is reset so that the fields compared below come from this attempt
        // alone.
        FaultReport() = FaultReportRecord{};
        const QString path = write("letter.rtf", "{\\rtf1 x}");

        QVERIFY(!import("RTF", path));

        const FaultReportRecord& r = FaultReport();
        QCOMPARE(r.Number, 100004);
        QCOMPARE(r.Type, QString("Error can not open `TWImport.DLL`"));
        QCOMPARE(r.Module, QString("mdlDocumentHandling"));
        QCOMPARE(r.Location, QString("importRTF"));
        QCOMPARE(r.Notes, QString("Please Check TARN Install!"));
        // The error form is the last thing the seam records, after the fault was filled in.
        QCOMPARE(DialogSeam::events().last().text, QString("frmError"));
        QCOMPARE(openDocCount(), 0);
        shell.end();
    }

    // ---- plain text ----------------------------------------------------------------------

    void plainTextBecomesLines_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("capitalTags");
        QTest::addColumn<QString>("text");
        // The rows cover these cases: a tab becomes five non-breaking spaces, and every line,
        // including an empty file's single line, ends in a break tag and LF. Markup characters are
        // escaped, a blank line gives a lone break, and a lone CR in Windows-1252 text still ends
        // a line with é decoded.
        QTest::newRow("tab") << QByteArray("a\tb") << false
                             << "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b<br>\n";
        QTest::newRow("capital tags") << QByteArray("a\r\nb\r\n") << true << "a<BR>\nb<BR>\n";
        QTest::newRow("empty file") << QByteArray() << false << "<br>\n";
        QTest::newRow("markup characters escaped") << QByteArray("x<y & z>w\n\n<b>\n") << false
                                                   << "x&lt;y &amp; z&gt;w<br>\n<br>\n&lt;b&gt;<br>\n";
        QTest::newRow("Windows-1252 text") << QByteArray("caf\xE9\r") << false << QString::fromUtf8("café<br>\n");
    }

    void plainTextBecomesLines()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, capitalTags);
        QFETCH(QString, text);
        optionsStore().setCapitalTags(capitalTags);
        const QString path = write("notes.txt", source);

        DocumentWindow* w = import("IMPORT|TEXT", path);

        QVERIFY(w);
        // The expected title has two spaces, and the comparison is exact.
        QCOMPARE(dialogTitle, QString("Import a  Text File"));
        QCOMPARE(w->txtTextNew->text(), text);
        QCOMPARE(w->caption(), site + "notes.htm");
        QVERIFY(!w->isUntitled());
        QVERIFY(isImported(w));
        QVERIFY(!w->txtTextNew->canUndo());
    }

    // ---- nothing made ------------------------------------------------------------------------

    void cancelledDialogMakesNothing()
    {
        // Every dialog is rejected, so the command must open no document and show no message.
        DialogSeam::answerDialog([](QDialog*) { return int(QDialog::Rejected); });
        shell->runmacro("TXT");
        QCOMPARE(openDocCount(), 0);
        QVERIFY(messageTexts().isEmpty());
    }

    void hundredAndFirstDocumentIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("rich text") << "RICHTEXT";
        QTest::newRow("plain text") << "TEXT";
    }

    void hundredAndFirstDocumentIsRefused()
    {
        QFETCH(QString, command);
        // One opened file plus maxDocs - 1 new windows fills the limit. The counts checked below
        // are written as 100, so this test assumes maxDocs is 100.
        QVERIFY(openFileByPath(write("mine.htm", "my text")));
        DocumentWindow* active = activeDocument();
        // The active document is edited, so any change the refused import made to it would show in
        // its text.
        active->txtTextNew->insert(0, 0, "edited ");
        for (int i = 1; i < programFacts().maxDocs; ++i)
            QVERIFY(newDocumentWindow());
        // The edited document is made active again, because the new windows took the focus.
        main()->documents()->setActiveSubWindow(active);
        // The same bytes serve both rows, since the refusal is what this test checks, not the
        // conversion.
        const QString path = write(command == "TEXT" ? "in.txt" : "in.rtf", "{\\rtf1 text\\par}");
        DialogSeam::clearEvents();

        import(qPrintable(command), path);

        // Only the limit message is shown, and the count, active window, caption, text and
        // imported state all stay as they were before the command.
        QCOMPARE(messageTexts(), QStringList{"Sorry Currently Limited To 100 Documents Open"});
        QCOMPARE(openDocCount(), 100);
        QCOMPARE(activeDocument(), active);
        QCOMPARE(active->caption(), site + "mine.htm");
        QCOMPARE(active->txtTextNew->text(), QString("edited my text"));
        QVERIFY(!isImported(active));
    }
};

TW_TEST_MAIN(TestImportCommands)
#include "test_importcommands.moc"
