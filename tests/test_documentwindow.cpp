// The document window in the real main window: numbering, the caret
// position in the status bar, the dirty state, the close question and the
// open-document limit.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"
#include "tests/support/ProgramState.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "platform/Busy.h"
#include "platform/DialogSeam.h"
#include "shell/FaultReport.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/RunState.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace tw;

namespace {
enum class SaveHook { Unset, Succeeds, Fails, Throws };
}
Q_DECLARE_METATYPE(SaveHook)

class TestDocumentWindow : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;

    MainWindow* main() const { return shell->mainWindow(); }
    QString lineno() const { return main()->lineno()->text(); }

    // Makes a window through newDocumentWindow and returns it, or null when the open-document
    // limit refuses one. Given text, it loads that text with the undo history cleared, then clears
    // dirty so the loaded text does not count as an edit.
    DocumentWindow* newDoc(const QString& text = QString())
    {
        DocumentWindow* w = newDocumentWindow();
        if (w && !text.isEmpty()) {
            w->txtTextNew->setTextClearingUndo(text);
            w->dirty = false;
        }
        return w;
    }

private slots:
    // Hooks are reset before each test so that no lambda left from an earlier test, whose captured
    // locals are gone, is called. The shell must start for the test to run.
    void init()
    {
        documentHooks() = DocumentHooks{};
        QVERIFY(shell.start());
    }

    // After the shell ends, no document may remain open and every queued dialog answer must have
    // been used. A leftover answer means a question the test expected was never asked.
    void cleanup()
    {
        shell.end();
        QCOMPARE(openDocCount(), 0);
        QCOMPARE(DialogSeam::pendingAnswers(), 0);
    }

    // The colour option is set before the window exists, so the new editor takes it as foreground
    // style 2. The enabled counter counts calls to enableDocTools, one for each window made.
    void newWindowsAreNumberedAndNeverReuseNumbers()
    {
        tw::optionsStore().update([&](tw::Options& o) { o.colourTag = 0x0000FF; });
        int enabled = 0;
        documentHooks().enableDocTools = [&] { ++enabled; };

        QString name;
        // With an empty name, the window is untitled: name, caption and filename become
        // "UntitledN.htm", where N is its Tag. The second argument does not reach the caption.
        DocumentWindow* first = newDocumentWindow(name, QStringLiteral("ignored"));
        QVERIFY(first);
        QCOMPARE(name, QString("Untitled1.htm"));
        QCOMPARE(first->caption(), QString("Untitled1.htm"));
        QCOMPARE(first->filename, QString("Untitled1.htm"));
        QCOMPARE(first->Tag, QString("1"));
        QCOMPARE(first->objectName(), QString("frmDocument"));
        QVERIFY(first->isUntitled());
        QVERIFY(!first->dirty);
        QCOMPARE(first->txtTextNew->objectName(), QString("txtTextNew"));
        QCOMPARE(first->txtTextNew->foregroundColor(2), Colour(0x0000FF));
        QCOMPARE(first->doc->count(), 2);
        QCOMPARE(first->doc->tabText(0), QString("&Edit"));
        QCOMPARE(first->doc->tabText(1), QString("&Preview"));
        QCOMPARE(first->doc->currentIndex(), 0);
        QVERIFY(first->isMaximized());
        QCOMPARE(activeDocument(), first);
        QVERIFY(!runState().creatingDoc);
        QVERIFY(!Busy::isBusy());

        QString path = QStringLiteral("/site/a.htm");
        // A path as both name and title gives caption and filename that path; the Tag counts on to
        // 2.
        DocumentWindow* titled = newDocumentWindow(path, path);
        QCOMPARE(titled->caption(), path);
        QCOMPARE(titled->filename, path);
        QCOMPARE(titled->Tag, QString("2"));
        QVERIFY(!titled->isUntitled());
        QCOMPARE(activeDocument(), titled);
        QCOMPARE(openDocCount(), 2);
        QCOMPARE(enabled, 2);

        // A clean window closes without a question; its number is not reused.
        int disabled = 0;
        documentHooks().disableDocTools = [&] { ++disabled; };
        // Closing a clean window while another stays open asks nothing and does not call
        // disableDocTools.
        QVERIFY(first->close());
        QCOMPARE(openDocCount(), 1);
        QCOMPARE(disabled, 0);
        QVERIFY(DialogSeam::events().isEmpty());
        // The counter only rises, so the next untitled window is number 3 although number 1 is
        // free.
        DocumentWindow* third = newDoc();
        QCOMPARE(third->caption(), QString("Untitled3.htm"));
        QCOMPARE(documentWindows(), (QList<DocumentWindow*>{titled, third}));

        // The last window to go leaves the tools for no document.
        titled->close();
        // Only closing the last window calls disableDocTools, and only once.
        third->close();
        QCOMPARE(openDocCount(), 0);
        QCOMPARE(disabled, 1);
        QVERIFY(documentWindows().isEmpty());
    }

    void openDocumentLimitRefusesAndAnswersNull()
    {
        // With the fact set to 2, the third request below is the first over the limit.
        test::setFact(&ProgramFacts::maxDocs, 2);
        QVERIFY(newDoc());
        QVERIFY(newDoc());
        DialogSeam::clearEvents();
        QString name;
        // A refused request returns null, leaves name empty and shows one OK message naming the
        // limit. The counts stay at 2, and creatingDoc and the busy state are released on this
        // path too.
        QCOMPARE(newDocumentWindow(name), nullptr);
        QVERIFY(name.isEmpty());
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events().last().text, QString("Sorry Currently Limited To 2 Documents Open"));
        QCOMPARE(DialogSeam::events().last().buttons, MsgButtons::Ok);
        QCOMPARE(openDocCount(), 2);
        QCOMPARE(main()->docs, 2);
        QVERIFY(!runState().creatingDoc);
        QVERIFY(!Busy::isBusy());

        // One below the limit, a window is made again.
        activeDocument()->close();
        DocumentWindow* w = newDoc();
        QVERIFY(w);
        // The refused attempt did not use a number, so after windows 1 and 2 this one is 3.
        QCOMPARE(w->Tag, QString("3"));
    }

    void caretPositionShowsInStatusBar_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << 0 << 0 << "Pos 1-1";
        QTest::newRow("line 9 column 4") << 4 << 9 << "Pos 5-10";
        QTest::newRow("past line end") << 40 << 2 << "Pos 11-3";
    }

    void caretPositionShowsInStatusBar()
    {
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QCOMPARE(main()->lineno()->objectName(), QString("Lineno"));
        DocumentWindow* w = newDoc(QString("0123456789\n").repeated(12));
        w->txtTextNew->moveCaret(column, line);
        // QTRY_COMPARE waits because the label may update after the caret moves, not during the
        // call.
        QTRY_COMPARE(lineno(), expected);
    }

    void caretPositionFollowsTyping_data()
    {
        // Keys typed from (column, line) of a document of "0123456789"
        // lines, one of them long; the position shown after each key.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("characters, line break, backspace")
            << 4 << 2 << QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Up}
            << QStringList{"Pos 6-3", "Pos 7-3", "Pos 1-4", "Pos 7-3", "Pos 7-2"};
        QTest::newRow("on the long line") << 30000 << 5 << QList<int>{Qt::Key_A, Qt::Key_Return, Qt::Key_Backspace}
                                          << QStringList{"Pos 30002-6", "Pos 1-7", "Pos 30002-6"};
        QTest::newRow("at the end") << 10 << 11 << QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_X}
                                    << QStringList{"Pos 1-13", "Pos 1-14", "Pos 2-14"};
    }

    void caretPositionFollowsTyping()
    {
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, shown);
        QString text = QString("0123456789\n").repeated(12);
        text.insert(5 * 11, QString("<b>long</b> ").repeated(4000)); // line 5: 48 000 characters before its digits
        // Dropping the final newline leaves exactly 12 lines, the last without an empty line after
        // it.
        text.chop(1);
        DocumentWindow* w = newDoc(text);
        // Dirty starts false, so the final check proves that typing, not loading, set it.
        w->dirty = false;
        w->txtTextNew->moveCaret(column, line);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QTest::keyClick(w->txtTextNew, Qt::Key(keys[i]));
            // A plain QCOMPARE here requires the position to be shown as soon as each key is
            // handled.
            QCOMPARE(lineno(), shown[i]);
        }
        QVERIFY(w->dirty);
    }

    void activationShowsItsCaretAndRefreshesTheStrip()
    {
        DocumentWindow* first = newDoc(QString("abcdef\n").repeated(5));
        first->txtTextNew->moveCaret(2, 3);
        DocumentWindow* second = newDoc(QString("abcdef\n").repeated(5));
        second->txtTextNew->moveCaret(0, 1);
        QTRY_COMPARE(lineno(), QString("Pos 1-2"));

        // The test waits until the resort timer has stopped, so that isActive below can only come
        // from the activation.
        QTimer* resort = main()->resortdocs();
        QTRY_VERIFY(!resort->isActive());
        // closingDocument is set beforehand to show that activating a window clears it.
        runState().closingDocument = true;
        int saveStates = 0;
        documentHooks().updateSaveState = [&] { ++saveStates; };
        // Activating first shows its own caret, (2, 3) as Pos 3-4, calls updateSaveState once and
        // starts the resort timer. The timer then stops by itself after one run.
        main()->documents()->setActiveSubWindow(first);
        QCOMPARE(activeDocument(), first);
        QCOMPARE(lineno(), QString("Pos 3-4"));
        QVERIFY(!runState().closingDocument);
        QCOMPARE(saveStates, 1);
        QVERIFY(resort->isActive());
        QTRY_VERIFY(!resort->isActive()); // one rebuild per start
        QCOMPARE(first->filename, QString("Untitled1.htm"));
    }

    void firstChangeMakesDirtyAndShowsSaveStateOnce()
    {
        DocumentWindow* w = newDoc(QStringLiteral("<p>"));
        int saveStates = 0;
        documentHooks().updateSaveState = [&] { ++saveStates; };
        // Only the change from clean to dirty calls updateSaveState. The later inserts find the
        // window dirty already and call nothing.
        w->txtTextNew->insert(3, 0, QStringLiteral("a"));
        QVERIFY(w->dirty);
        QCOMPARE(saveStates, 1);
        w->txtTextNew->insert(4, 0, QStringLiteral("b"));
        w->txtTextNew->insert(5, 0, QStringLiteral("c"));
        QCOMPARE(saveStates, 1);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<SaveHook>("save");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("fault");

        // An answer of 0 queues no reply, because a clean window asks nothing. In the last row a
        // save that throws is expected to record fault number 100008 and keep the window.
        QTest::newRow("clean: no question") << false << 0 << SaveHook::Unset << true << 0;
        QTest::newRow("No closes unsaved") << true << int(MsgNo) << SaveHook::Fails << true << 0;
        QTest::newRow("Cancel keeps it") << true << int(MsgCancel) << SaveHook::Succeeds << false << 0;
        QTest::newRow("Yes, saved") << true << int(MsgYes) << SaveHook::Succeeds << true << 0;
        QTest::newRow("Yes, save refused") << true << int(MsgYes) << SaveHook::Fails << false << 0;
        QTest::newRow("Yes, no save yet") << true << int(MsgYes) << SaveHook::Unset << false << 0;
        QTest::newRow("Yes, internal error") << true << int(MsgYes) << SaveHook::Throws << false << 100008;
    }

    void closeQuestion()
    {
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(SaveHook, save);
        QFETCH(bool, closes);
        QFETCH(int, fault);

        QString path = QStringLiteral("/site/page.htm");
        // QPointer, because a closed window deletes itself; the closing rows then wait for it to
        // become null.
        QPointer<DocumentWindow> w = newDocumentWindow(path, path);
        w->dirty = dirty;
        int saves = 0;
        if (save != SaveHook::Unset) {
            // The hook copies save by value, counts its calls and throws if it is handed any
            // window other than w.
            documentHooks().saveDocument = [&, save](DocumentWindow* d) {
                ++saves;
                if (d != w)
                    throw std::logic_error("wrong window");
                if (save == SaveHook::Throws)
                    throw std::runtime_error("save failed");
                return save == SaveHook::Succeeds;
            };
        }
        // The fault record is reset so that only this close can fill it.
        FaultReport() = FaultReportRecord{};
        // Both flags start true so each row shows what close does to them: a completed close
        // clears closeCancelled and keeps shuttingDown, while a refusal sets closeCancelled and
        // clears shuttingDown.
        runState().shuttingDown = true;
        runState().closeCancelled = true;
        if (answer)
            DialogSeam::answerMessage(answer);

        QCOMPARE(w->close(), closes);

        QList<SeamEvent> events = DialogSeam::events();
        if (!dirty) {
            QVERIFY(events.isEmpty());
        } else {
            QVERIFY(!events.isEmpty());
            QCOMPARE(events.first().text, QString("Do you want to save changes to page.htm"));
            QCOMPARE(events.first().title, QString("Tarnwick 2002"));
            QCOMPARE(events.first().buttons, MsgButtons::YesNoCancel);
        }
        // The save hook runs only after Yes, and only if one is installed. Yes with no hook keeps
        // the window open.
        QCOMPARE(saves, answer == MsgYes && save != SaveHook::Unset ? 1 : 0);
        QCOMPARE(openDocCount(), closes ? 0 : 1);
        QCOMPARE(runState().closeCancelled, !closes);
        QCOMPARE(runState().shuttingDown, closes); // only a refusal clears it
        QVERIFY(!runState().closingDocument);
        QCOMPARE(FaultReport().Number, fault);
        // When saving throws, the close fails with a fault record naming the unload query, and an
        // error form is shown as the last dialog event.
        if (fault) {
            QCOMPARE(FaultReport().Type, QString("Error Query Unloading Tarnwick Document"));
            QCOMPARE(FaultReport().Location, QString("Form_QueryUnload"));
            QCOMPARE(events.last().text, QString("frmError"));
        }
        if (closes) {
            QTRY_VERIFY(w.isNull());
        } else {
            // A refused close leaves the window loaded, still dirty and still active.
            QVERIFY(w && w->isLoaded());
            QVERIFY(w->dirty);
            QCOMPARE(activeDocument(), w.data());
        }
        runState().shuttingDown = false;
    }

    void shutdownCancelledAtFirstDirtyDocumentKeepsAllOpen()
    {
        DocumentWindow* first = newDoc();
        DocumentWindow* second = newDoc();
        first->dirty = second->dirty = true;

        // EXIT asks about the first dirty document only. Cancel there stops the shutdown before
        // the second is asked, keeps both windows and the main window, and clears shuttingDown.
        DialogSeam::answerMessage(MsgCancel);
        shell->runmacro(QStringLiteral("EXIT"));
        QCOMPARE(DialogSeam::events().size(), 1);
        QCOMPARE(DialogSeam::events().first().text, QString("Do you want to save changes to Untitled1.htm"));
        QVERIFY(main()->isVisible());
        QCOMPARE(documentWindows(), (QList<DocumentWindow*>{first, second}));
        QVERIFY(!runState().shuttingDown);

        // No to both: every document closes, then the program.
        DialogSeam::answerMessage(MsgNo);
        DialogSeam::answerMessage(MsgNo);
        shell->runmacro(QStringLiteral("EXIT"));
        QCOMPARE(openDocCount(), 0);
        QVERIFY(!main()->isVisible());
    }

    // Escape in the editor, a cancelled close or undo and redo in between:
    // every way out still asks about every edited document, typed for real.
    void everyExitAsksAboutEveryEditedDocument_data()
    {
        QTest::addColumn<int>("escapes");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("exit");
        // escapes is the number of Escape presses in the second editor. before adds a cancelled
        // close or an undo and redo. exit picks the close box, the EXIT macro or endSession.
        QTest::newRow("Escape, close box") << 1 << "" << "close";
        QTest::newRow("two Escapes, Exit") << 2 << "" << "EXIT";
        QTest::newRow("Escape, session end") << 1 << "" << "session";
        QTest::newRow("Escape, undo and redo, close box") << 1 << "undo" << "close";
        QTest::newRow("document close cancelled, Exit") << 0 << "cancel" << "EXIT";
        QTest::newRow("close cancelled, Escape, session end") << 1 << "cancel" << "session";
    }

    void everyExitAsksAboutEveryEditedDocument()
    {
        QFETCH(int, escapes);
        QFETCH(QString, before);
        QFETCH(QString, exit);
        QList<QPointer<DocumentWindow>> windows;
        for (int i = 0; i < 2; ++i) {
            DocumentWindow* w = newDoc();
            w->txtTextNew->setFocus();
            // Typing into each window makes both dirty before any exit is tried.
            QTest::keyClicks(w->txtTextNew, QStringLiteral("typed"));
            QVERIFY(w->dirty);
            windows << w;
        }
        SourceView* editor = windows.last()->txtTextNew;
        // The second window's close is cancelled beforehand, so its refused state must not keep
        // the later exits from asking.
        if (before == "cancel") {
            DialogSeam::answerMessage(MsgCancel);
            QVERIFY(!windows.last()->close());
        }
        for (int i = 0; i < escapes; ++i)
            QTest::keyClick(editor, Qt::Key_Escape);
        // Undoing back to empty text does not clear dirty: the exit below still asks about
        // Untitled2.
        if (before == "undo") {
            while (editor->isUndoAvailable())
                editor->undo();
            editor->redo();
            editor->undo();
            QCOMPARE(editor->text(), QString());
        }
        // leave queues replies in the order they are used. A session end gets a Yes first, for the
        // first question it asks. Then the given answer follows, with a second No when the first
        // answer is No so that both documents get one. It returns the texts of the save questions
        // alone.
        const auto leave = [&](int answer) {
            DialogSeam::clearEvents();
            if (exit == "session")
                DialogSeam::answerMessage(MsgYes);
            DialogSeam::answerMessage(answer);
            if (answer == MsgNo)
                DialogSeam::answerMessage(MsgNo);
            if (exit == "close")
                main()->close();
            else if (exit == "EXIT")
                shell->runmacro(QStringLiteral("EXIT"));
            else
                main()->endSession();
            QStringList asked;
            for (const SeamEvent& e : DialogSeam::events())
                if (e.text.startsWith("Do you want to save"))
                    asked << e.text;
            return asked;
        };

        // Cancel at the first question keeps the program and both edits.
        QCOMPARE(leave(MsgCancel), QStringList{"Do you want to save changes to Untitled1.htm"});
        // Cancel at the first question keeps everything: the main window, both windows and their
        // dirty state.
        QVERIFY(main()->isVisible());
        QCOMPARE(openDocCount(), 2);
        QVERIFY(windows[0]->dirty && windows[1]->dirty);

        // A further Escape, then No to both: each is asked, then the program ends.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(leave(MsgNo), (QStringList{"Do you want to save changes to Untitled1.htm",
                                            "Do you want to save changes to Untitled2.htm"}));
        QVERIFY(!main()->isVisible());
        QCOMPARE(openDocCount(), 0);
    }

    void previewTabShowsRefreshBox()
    {
        DocumentWindow* w = newDoc();
        // The refresh box shows only while the Preview tab, index 1, is current.
        QVERIFY(!w->brwseropts()->isVisible());
        w->doc->setCurrentIndex(1);
        QVERIFY(w->brwseropts()->isVisible());
        w->doc->setCurrentIndex(0);
        QVERIFY(!w->brwseropts()->isVisible());
    }

    void restoredWindowKeepsItsDesignedMinimum()
    {
        DocumentWindow* w = newDoc();
        w->showNormal();
        // The requested size is 133 by 133, below the minimum. Form_Resize grows the restored
        // window to 266 by 201.
        w->resize(2000 / 15, 2000 / 15);
        w->Form_Resize();
        QCOMPARE(w->size(), QSize(3990 / 15, 3015 / 15));
    }

    void lineNumberMarginFollowsOption_data()
    {
        QTest::addColumn<bool>("showLineNumbers");
        QTest::addColumn<int>("width");
        // The editor's margin width is 4 with line numbers on and 1 with them off.
        QTest::newRow("on") << true << 4;
        QTest::newRow("off") << false << 1;
    }

    void lineNumberMarginFollowsOption()
    {
        QFETCH(bool, showLineNumbers);
        QFETCH(int, width);
        tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = showLineNumbers; });
        QCOMPARE(int(newDoc()->txtTextNew->marginWidth()), width);
    }

    void getseltag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("caretColumn");

        const QString table = QStringLiteral("x <table border=\"1\"> y <td> z");
        // The tag runs from column 2 for 18 characters, so a caret at column 5 selects it and ends
        // at 2 + 18 = 20. At column 21 the caret is between tags, so nothing is selected and it
        // stays put.
        QTest::newRow("inside a tag name") << table << 5 << 0 << "<table border=\"1\">" << 20;
        QTest::newRow("between tags") << table << 21 << 0 << "" << 21;
        // An opening < with no > after it selects nothing.
        QTest::newRow("no > after the caret") << QStringLiteral("a <b") << 3 << 0 << "" << 3;
        QTest::newRow("tag over two lines") << QStringLiteral("<a\nhref=x>t") << 2 << 1 << "<a\nhref=x>" << 7;
        // Reading ahead grows with the tag: a long value, a quote that closes
        // far on, a caret far below a short tag.
        const QString longValue = QStringLiteral("<p title=\"") + QString(10000, 'x') + QStringLiteral("\">");
        QTest::newRow("long value") << longValue + "t" << 1 << 0 << longValue << int(longValue.size());
        const QString farQuote = QStringLiteral("<a title=\"x>") + QString(6000, 'y') + QStringLiteral("\">");
        // The > inside the quoted value does not end the tag; the selection runs on to the closing
        // quote and >.
        QTest::newRow("quote closed far on") << farQuote + " z" << 3 << 0 << farQuote << int(farQuote.size());
        QTest::newRow("caret far below a tag")
            << QStringLiteral("<b>x") + QString(6000, '\n') + QStringLiteral("y") << 0 << 6000 << "" << 0;
        // A popover's content: more tags in one value than any count of
        // tags back would pass.
        QString content;
        for (int i = 0; i < 60; ++i)
            content += QStringLiteral("<b>%1</b><br/>").arg(i);
        const QString popover = "<button data-toggle=\"popover\" data-content=\"" + content + "\" title=x>";
        // After "<p>", the caret at column popover.size() lies inside the button tag. The whole
        // tag, with its 180 tags in one value, is selected, and the caret ends at 3 +
        // popover.size().
        QTest::newRow("tags in a value") << "<p>" + popover + "Go</button>" << int(popover.size()) << 0 << popover
                                         << int(3 + popover.size());
    }

    void getseltag()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, selected);
        QFETCH(int, caretColumn);
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(column, line);
        // getseltag selects the tag around the caret and leaves the caret at the tag's end, or
        // selects nothing and leaves the caret where it was.
        w->getseltag();
        QCOMPARE(getSelText(), selected);
        QCOMPARE(w->txtTextNew->caretX(), caretColumn);

        // A whole tag already selected stays as it is.
        if (!selected.isEmpty()) {
            const Selection s = getSelection();
            // The same tag is selected again with its ends swapped, putting the caret at its
            // start. getseltag must then keep both the text and the caret.
            w->setSel(s.endColumn, s.endLine, s.startColumn, s.startLine);
            w->getseltag();
            QCOMPARE(getSelText(), selected);
            QCOMPARE(w->txtTextNew->caret(), (TextPos{s.startColumn, s.startLine}));
        }
    }
    // Places found outside tags on one reading shorten the next, and go
    // when the text before them changes: a comment opened at the top of a
    // long page puts every tag after it inside.
    void tagUnderCaretAfterAChangeAbove()
    {
        QString page = QStringLiteral("<body>\n");
        for (int i = 0; i < 6000; ++i)
            page += QStringLiteral("<p class=a>line %1</p>\n").arg(i);
        page += QStringLiteral("<a href=x>end");
        DocumentWindow* w = newDoc(page);
        const int last = w->txtTextNew->lines() - 1;
        // The second round reads with places remembered from the first, and must give the same
        // tag.
        for (int round = 0; round < 2; ++round) {
            w->txtTextNew->moveCaret(3, last);
            w->getseltag();
            QCOMPARE(getSelText(), QStringLiteral("<a href=x>"));
        }
        // An unclosed "<!--" at the top puts the last line inside a comment, so no tag is found
        // there.
        w->txtTextNew->insert(0, 0, QStringLiteral("<!--"));
        w->txtTextNew->moveCaret(3, last);
        w->getseltag();
        QCOMPARE(getSelText(), QString());
        // Removing those 4 characters makes the tag under the caret findable again.
        w->txtTextNew->deleteRange(0, 0, 4, 0);
        w->txtTextNew->moveCaret(3, last);
        w->getseltag();
        QCOMPARE(getSelText(), QStringLiteral("<a href=x>"));
    }
};

TW_TEST_MAIN(TestDocumentWindow)
#include "test_documentwindow.moc"
