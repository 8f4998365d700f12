// The preview component: the kept text shown as coloured read-only source and
// rendered below it, the title label, the lexer's colouring, and the Help
// button's page found in a folder whose name holds "#" and a blank.
#include "tests/support/PageProcess.h"
#include "tests/support/TestEnv.h"

#include "components/common/PreviewClient.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

#include <csignal>
#include <functional>

using namespace tw;

namespace {
// Milliseconds, shared by every wait for a page to finish loading or to take its title; a wait
// that runs out falls through to reading whatever is shown.
const int RenderTimeout = 30000;

// Returns null when the component cannot be made, and prints the reason first so that a failing
// QVERIFY on the result shows why.
std::unique_ptr<QObject> newPreview()
{
    QString error;
    auto window = Components::create(preview::kProgId, &error);
    if (!window)
        qWarning("%s", qPrintable(error));
    return window;
}

// A null window gives null, so lookups can be chained without checks; findChild searches all
// descendants by object name.
template <typename T>
T* child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// What a scripted preview window showed.
struct Seen {
    QString window;
    QString source;
    bool readOnly = false;
    int caretLine = -1;
    int caretIndex = -1;
    QString title;
    QString renderedTitle;
    // The style number of every byte, concatenated; with styles below 10 this is one digit per
    // byte, as the lexer data rows expect.
    QString styles;
    QColor tagColour;
    QColor bangColour;
};

// Opens the preview through the component and reads the live window; `also`
// runs inside the modal window before it is answered.
Seen runPreview(QObject* object, const QString& folder, bool waitForRendering,
                const std::function<void(QDialog*)>& also = {})
{
    Seen seen;
    // The answer must be queued before preview::open, because the modal window runs its handler
    // from inside open and only returns once it is closed.
    DialogSeam::answerDialog([&](QDialog* dialog) {
        seen.window = dialog->objectName();
        auto* browser = child<QWidget>(dialog, "WebBrowser1");
        auto* source = child<QsciScintilla>(dialog, "txtTextNew");
        // The wait for rendering is skipped when not asked for, since it can take up to the full
        // timeout.
        if (waitForRendering && browser) {
            // The result of the wait is ignored: a page that never reports loading is still read,
            // and the title comparisons then fail.
            QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
            loaded.wait(RenderTimeout);
            // A title element in the body becomes the page's title.
            const QString label = child<QLabel>(dialog, "lblTitle")->text();
            // The browser's title can change after loading ends. An empty label, from text with no
            // title, has nothing to wait for.
            if (!label.isEmpty())
                QTest::qWaitFor([&] { return browser->property("title").toString() == label; }, RenderTimeout);
            seen.renderedTitle = browser->property("title").toString();
        }
        if (source) {
            seen.source = source->text();
            seen.readOnly = source->isReadOnly();
            source->getCursorPosition(&seen.caretLine, &seen.caretIndex);
            // Scintilla styles text lazily, so the whole range (0 to -1) is coloured first;
            // otherwise the bytes not yet drawn would read as unstyled.
            source->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
            // SCI_GETLENGTH counts bytes, not characters, which is why the styles string has one
            // entry per byte.
            const long length = source->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            for (long pos = 0; pos < length; ++pos)
                seen.styles += QString::number(source->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
            if (QsciLexer* lexer = source->lexer()) {
                // Styles 2 and 6 are the ones the data rows give to tag bytes and to "<!"
                // declaration and comment bytes.
                seen.tagColour = lexer->color(2);
                seen.bangColour = lexer->color(6);
            }
        }
        if (auto* title = child<QLabel>(dialog, "lblTitle"))
            seen.title = title->text();
        // This runs before Close is clicked, so the caller's steps see the preview window still
        // up.
        if (also)
            also(dialog);
        child<QPushButton>(dialog, "btnClose")->click();
        return int(QDialog::Rejected);
    });
    // Returns only after the handler above has closed the window, so seen is complete by then.
    const CallResult r = preview::open(object, folder);
    if (!r.ok)
        qWarning("openPreview failed: %s", qPrintable(r.description));
    return seen;
}
} // namespace

class TestPreview : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void cleanup()
    {
        // A queued answer left over means an expected window never appeared.
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
        DialogSeam::clearEvents();
        // Objects freed with deleteLater are destroyed here, before the next test runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void createdByProgIdWithItsVersion()
    {
        QVERIFY(newPreview());
        auto v = Components::create(QStringLiteral("TWprevw.clsDLLVersion"));
        QVERIFY(v);
        QCOMPARE(Components::value(v.get(), "dllVBVersion").toString(), QString("6.0"));
        QCOMPARE(Components::value(v.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(v.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(v.get(), "dllRevision").toInt(), 42);
        QCOMPARE(Components::value(v.get(), "dllAlive").toBool(), true);
    }

    void showsTheTextAndItsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("lower case title") << "<html><head><title>My Title</title></head><body>x</body></html>"
                                          << "My Title";
        QTest::newRow("mixed case") << "<TITLE>Shout</Title><p>y</p>" << "Shout";
        QTest::newRow("no title") << "<p>plain</p>" << "";
        // The closing tag comes before the opening one, so no title is taken and the label stays
        // empty.
        QTest::newRow("end before start") << "</title> <title>" << "";
    }
    void showsTheTextAndItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        auto window = newPreview();
        QVERIFY(preview::setText(window.get(), text).ok);
        const Seen seen = runPreview(window.get(), env.root(), true);
        QCOMPARE(seen.window, QString("frmPreview"));
        QCOMPARE(seen.source, text);
        QVERIFY(seen.readOnly);
        // The caret stays at the start of the first line.
        QCOMPARE(seen.caretLine, 0);
        QCOMPARE(seen.caretIndex, 0);
        QCOMPARE(seen.title, title);
        // The whole text went into the rendered page's body.
        if (!title.isEmpty())
            QCOMPARE(seen.renderedTitle, title);
        QCOMPARE(seen.tagColour, QColor(0, 0, 128));
        QCOMPARE(seen.bangColour, QColor(0, 128, 0));
    }

    void textIsKeptForEveryObject()
    {
        auto first = newPreview();
        QVERIFY(preview::setText(first.get(), "<b>kept</b>").ok);
        // The first object is gone before the second is made; the text set on the first must still
        // reach the second.
        first.reset();
        auto second = newPreview();
        QCOMPARE(runPreview(second.get(), env.root(), false).source, QString("<b>kept</b>"));
        // A second open shows the same text again, so opening does not consume it.
        QCOMPARE(runPreview(second.get(), env.root(), false).source, QString("<b>kept</b>"));
    }

    void lexerColoursEachByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles"); // one digit per byte; line ends are 0
        QTest::newRow("text and tag") << "ab<b>cd" << "1122211";
        // Inside a tag the line feed is styled 0 while the bytes on both sides stay 2.
        QTest::newRow("tag over two lines") << "<a href\n=x>" << "22222220222";
        QTest::newRow("server script") << "<%= x %>y" << "333333331";
        QTest::newRow("declaration") << "<!DOCTYPE html>" << "666666666666666";
        // "<!-- a >" is eight bytes styled 6; the declaration ends at that '>', so the six bytes
        // of " b -->" read as text, 1.
        QTest::newRow("comment ends at first >") << "<!-- a > b -->" << "66666666111111";
        // In "<%\nx\n%>z", each of the two line feeds is 0, everything from "<%" through "%>" is
        // 3, and the trailing z is 1.
        QTest::newRow("script over lines") << "<%\nx\n%>z" << "33030331";
        // é is two bytes in UTF-8, so "aé" gives three 1s before the three 2s of "<b>".
        QTest::newRow("bytes, not characters") << QString::fromUtf8("a\u00e9<b>") << "111222";
        // CR and LF each count as a line-end byte and are styled 0.
        QTest::newRow("crlf") << "<p\r\nq>" << "220022";
    }
    void lexerColoursEachByte()
    {
        QFETCH(QString, text);
        QFETCH(QString, styles);
        auto window = newPreview();
        QVERIFY(preview::setText(window.get(), text).ok);
        QCOMPARE(runPreview(window.get(), env.root(), false).styles, styles);
    }

    void helpButtonFindsPage180InTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("page");
        // The folder name holds both "#" and a blank, which must survive the way from path to page
        // address.
        const QString site = env.root() + QStringLiteral("my #1 site");
        QTest::newRow("folder with slash") << site + "/" << true << site + "/help/180.htm";
        // Without the slash the folder name is joined directly to "help", so no page exists there
        // and the help window names the joined path.
        QTest::newRow("without the slash") << site << false << site + "help/180.htm";
        // From the TWDLL subfolder, the page is still looked for in the site folder above it.
        QTest::newRow("library folder") << site + "/TWDLL/" << true << site + "/help/180.htm";
    }
    void helpButtonFindsPage180InTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, found);
        QFETCH(QString, page);
        env.writeFile("my #1 site/help/180.htm",
                      "<html>\r\n<head>\r\n<title>Previewer help</title>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n");
        auto window = newPreview();
        QVERIFY(preview::setText(window.get(), "<p>x</p>").ok);

        QString helpWindow;
        QString shownTitle;
        QUrl shownUrl;
        QString missing;
        runPreview(window.get(), folder, false, [&](QDialog* dialog) {
            // The help comes up modal over the preview.
            DialogSeam::answerDialog([&](QDialog* help) {
                helpWindow = help->objectName();
                QWidget* browser = help->findChild<QWidget*>("helpBrowser");
                if (found) {
                    // The help page's title appearing is what shows that it has loaded.
                    QTest::qWaitFor([&] { return browser->property("title") == QString("Previewer help"); },
                                    RenderTimeout);
                    shownTitle = browser->property("title").toString();
                    shownUrl = browser->property("url").toUrl();
                } else {
                    missing = help->findChild<QLabel*>("lblFile")->text();
                }
                return int(QDialog::Rejected);
            });
            child<QPushButton>(dialog, "btnHELP")->click();
        });
        QCOMPARE(helpWindow, QString("frmHelp"));
        if (found) {
            QCOMPARE(shownTitle, QString("Previewer help"));
            // The URL is turned back into a local path, so "#" and the blank are compared as plain
            // characters.
            QCOMPARE(shownUrl.toLocalFile(), page);
        } else {
            QCOMPARE(missing, page);
        }
    }

    // A page whose process dies (a crash, memory run out) is told below it,
    // with only what its window offers to show it again: the preview window
    // has no Refresh, the help window over it previews nothing.
    void deadPageNamesWhatItsWindowOffers_data()
    {
        QTest::addColumn<bool>("inHelp");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("notNamed");
        QTest::newRow("preview window") << false << "preview again" << "Refresh";
        QTest::newRow("its help window") << true << "Refresh" << "preview";
    }
    void deadPageNamesWhatItsWindowOffers()
    {
        QFETCH(bool, inHelp);
        QFETCH(QString, named);
        QFETCH(QString, notNamed);
        env.writeFile("site/help/180.htm", "<html><head><title>Previewer help</title></head><body></body></html>");
        auto window = newPreview();
        QVERIFY(preview::setText(window.get(), "<title>alive</title><p>x</p>").ok);
        // Each step that fails returns its own marker text, so the message of the QVERIFY2 that
        // fails below shows which step it was.
        const auto noticeAfterDeath = [](QWidget* browser, const QString& title) {
            if (!browser || !QTest::qWaitFor([&] { return browser->property("title") == title; }, RenderTimeout))
                return QStringLiteral("<not shown>");
            auto* notice = browser->findChild<QLabel*>(QStringLiteral("pageNotice"));
            const qint64 pid = test::pageProcessPid(*browser);
            // SIGKILL ends the page process at once, as a crash would; if it cannot be sent, the
            // notice is never tested.
            if (!notice || pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
                return QStringLiteral("<no page process>");
            if (!QTest::qWaitFor([&] { return notice->isVisible(); }, RenderTimeout))
                return QStringLiteral("<nothing told>");
            return notice->text();
        };
        QString notice;
        // The "site/" folder is where the help page was written above, so that Help finds it.
        runPreview(window.get(), env.root() + "site/", false, [&](QDialog* dialog) {
            if (!inHelp) {
                notice = noticeAfterDeath(child<QWidget>(dialog, "WebBrowser1"), "alive");
                return;
            }
            DialogSeam::answerDialog([&](QDialog* help) {
                notice = noticeAfterDeath(help->findChild<QWidget*>("helpBrowser"), "Previewer help");
                return int(QDialog::Rejected);
            });
            child<QPushButton>(dialog, "btnHELP")->click();
        });
        QVERIFY2(notice.startsWith("The page stopped: it crashed or ran out of memory."), qPrintable(notice));
        QVERIFY2(notice.contains(named), qPrintable(notice));
        // This comparison ignores case, so in the help window's row neither "preview" nor
        // "Preview" may appear.
        QVERIFY2(!notice.contains(notNamed, Qt::CaseInsensitive), qPrintable(notice));
    }
};

TW_TEST_MAIN(TestPreview)

#include "test_preview.moc"
