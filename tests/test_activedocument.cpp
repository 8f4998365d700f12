// The active-document operations on a real document window: the selection
// record, inserting, the placeholder of insertHTML and wrapping in tags.
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/CommandDispatcher.h"
#include "model/Options.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QMdiArea>
#include <QTabWidget>

using namespace tw;

using Range = Selection;
Q_DECLARE_METATYPE(Range)
Q_DECLARE_METATYPE(LineEnding)

namespace QTest {
template <>
char* toString(const Range& r)
{
    return qstrdup(
        QString("(%1,%2)-(%3,%4)").arg(r.startColumn).arg(r.startLine).arg(r.endColumn).arg(r.endLine).toLatin1());
}
} // namespace QTest

class TestActiveDocument : public QObject {
    Q_OBJECT
    test::TestEnv env;
    test::ShellFixture shell;
    QList<QPair<QString, QString>> remembered;

    DocumentWindow* newDoc(const QString& text, LineEnding ending = LineEnding::Lf)
    {
        DocumentWindow* w = newDocumentWindow();
        w->txtTextNew->setLineEnding(ending);
        w->txtTextNew->setTextClearingUndo(text);
        w->txtTextNew->setTag(false);
        return w;
    }

private slots:
    void init()
    {
        documentHooks() = DocumentHooks{};
        remembered.clear();
        setRepeatTagFollower([this](const QString& open, const QString& close) { remembered.append({open, close}); });
        QVERIFY(shell.start());
    }

    void cleanup()
    {
        shell.end();
        setRepeatTagFollower({});
    }

    void getSelectionOrdersTheRecord_data()
    {
        QTest::addColumn<Range>("made");
        QTest::addColumn<Range>("expected");
        QTest::newRow("forward") << Range{1, 0, 3, 2} << Range{1, 0, 3, 2};
        QTest::newRow("backward over lines") << Range{3, 2, 1, 0} << Range{1, 0, 3, 2};
        QTest::newRow("backward on one line") << Range{5, 1, 2, 1} << Range{2, 1, 5, 1};
        QTest::newRow("backward, end column left of start") << Range{1, 2, 4, 0} << Range{4, 0, 1, 2};
        QTest::newRow("empty: the caret twice") << Range{4, 1, 4, 1} << Range{4, 1, 4, 1};
    }

    void getSelectionOrdersTheRecord()
    {
        QFETCH(Range, made);
        QFETCH(Range, expected);
        DocumentWindow* w = newDoc(QStringLiteral("line zero\nline one\nline two\n"));
        w->setSel(made.startColumn, made.startLine, made.endColumn, made.endLine);
        QCOMPARE(getSelection(), expected);
        const QString text = getSelText();
        QCOMPARE(getSelection(), expected);
        QCOMPARE(text, w->txtTextNew->copyRange(expected.startColumn, expected.startLine, expected.endColumn,
                                                expected.endLine));
    }

    void withoutDocumentNothingHappens()
    {
        QCOMPARE(getSelection(), Range{});
        QCOMPARE(getSelText(), QString());
        tw::insertText(QStringLiteral("x"));
        insertHTML(QStringLiteral("x"));
        tw::wrapTag(QStringLiteral("<b>"), QStringLiteral("</b>"));
        markChanged();
        refocusEditor();
        QCOMPARE(activeDocument(), nullptr);
        QVERIFY(remembered.isEmpty());
        QVERIFY(!shell->dispatcher()->isDocumentOpen());
        newDoc(QString());
        QVERIFY(shell->dispatcher()->isDocumentOpen());
    }

    void insertText_data()
    {
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the caret") << LineEnding::Lf << "abc\ndef" << Range{1, 1, 1, 1} << "XY" << "abc\ndXYef";
        QTest::newRow("over a backward selection") << LineEnding::Lf << "abc\ndef" << Range{2, 1, 1, 0} << "-"
                                                   << "a-f";
        QTest::newRow("CR LF document") << LineEnding::CrLf << "ab\r\ncd" << Range{1, 0, 1, 0} << "1\n2\r3"
                                        << "a1\r\n2\r\n3b\r\ncd";
    }

    void insertText()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        DocumentWindow* w = newDoc(text, ending);
        w->setSel(selection.startColumn, selection.startLine, selection.endColumn, selection.endLine);
        const Range before = getSelection();
        QCOMPARE(tw::insertText(inserted), before);
        QCOMPARE(w->txtTextNew->text(), expected);
        QCOMPARE(w->txtTextNew->tag(), false); // not marked changed
    }

    void insertHTMLRemovesFirstPlaceholderFromPreview()
    {
        DocumentWindow* w = newDoc(QStringLiteral("<table></table>"));
        int saveStates = 0;
        documentHooks().updateSaveState = [&] { ++saveStates; };
        w->txtTextNew->moveCaret(7, 0);
        w->doc->setCurrentIndex(1);
        insertHTML(QStringLiteral("<tr><td><!|!></td></tr><!|!>"));
        QCOMPARE(w->doc->currentIndex(), 0);
        QCOMPARE(w->txtTextNew->text(), QString("<table><tr><td></td></tr><!|!></table>"));
        QCOMPARE(w->txtTextNew->tag(), true);
        QVERIFY(saveStates >= 1);
    }

    void wrapTag_data()
    {
        QTest::addColumn<LineEnding>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("selection");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Range>("reselected");

        QTest::newRow("empty selection: caret between")
            << LineEnding::Lf << "ab" << Range{1, 0, 1, 0} << "<b>" << "</b>" << false << "a<b></b>b" << Range{4, 0, 4, 0};
        QTest::newRow("word on one line")
            << LineEnding::Lf << "say word now" << Range{4, 0, 8, 0} << "<I>" << "</I>" << false
            << "say <i>word</i> now" << Range{7, 0, 11, 0};
        QTest::newRow("backward selection")
            << LineEnding::Lf << "say word now" << Range{8, 0, 4, 0} << "<p>" << "</p>" << false
            << "say <p>word</p> now" << Range{7, 0, 11, 0};
        QTest::newRow("three lines, LF")
            << LineEnding::Lf << "one\ntwo\nthree\n" << Range{1, 0, 3, 2} << "<b>" << "</b>" << false
            << "o<b>ne\ntwo\nthr</b>ee\n" << Range{4, 0, 3, 2};
        QTest::newRow("three lines, CR LF")
            << LineEnding::CrLf << "one\r\ntwo\r\nthree\r\n" << Range{1, 0, 3, 2} << "<b>" << "</b>" << false
            << "o<b>ne\r\ntwo\r\nthr</b>ee\r\n" << Range{4, 0, 3, 2};
        QTest::newRow("empty close replaces the selection")
            << LineEnding::Lf << "a word" << Range{2, 0, 6, 0} << "<br>" << "" << false << "a <br>" << Range{6, 0, 6, 0};
        QTest::newRow("capital tags, quoted value and words kept")
            << LineEnding::Lf << "go" << Range{0, 0, 2, 0} << "<a href=\"x.htm\">&copy; Me " << "</a>" << true
            << "<A HREF=\"x.htm\">&copy; Me go</A>" << Range{26, 0, 28, 0};
    }

    void wrapTag()
    {
        QFETCH(LineEnding, ending);
        QFETCH(QString, text);
        QFETCH(Range, selection);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(bool, capital);
        QFETCH(QString, expected);
        QFETCH(Range, reselected);
        optionsStore().setCapitalTags(capital);
        DocumentWindow* w = newDoc(text, ending);
        w->setSel(selection.startColumn, selection.startLine, selection.endColumn, selection.endLine);
        const QString before = getSelText();

        const std::optional<Range> wrapped = tw::wrapTag(open, close);

        QCOMPARE(w->txtTextNew->text(), expected);
        QVERIFY(wrapped);
        QCOMPARE(*wrapped, reselected);
        QCOMPARE(w->txtTextNew->caret(), (TextPos{reselected.endColumn, reselected.endLine}));
        QCOMPARE(getSelection(), reselected);
        if (!close.isEmpty())
            QCOMPARE(getSelText(), before);
        QCOMPARE(w->txtTextNew->tag(), true);
        // Remembered as the caller gave it, before the case change.
        QCOMPARE(remembered, (QList<QPair<QString, QString>>{{open, close}}));
    }

    void wrapTagIgnoresEmptyAndStartPairs_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("start captions") << "<>" << "</>";
    }

    void wrapTagIgnoresEmptyAndStartPairs()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        DocumentWindow* w = newDoc(QStringLiteral("word"));
        w->setSel(0, 0, 4, 0);
        tw::wrapTag(open, close);
        QCOMPARE(w->txtTextNew->text(), QString("word"));
        QCOMPARE(w->txtTextNew->tag(), false);
        QVERIFY(remembered.isEmpty());
    }

    void repeatedWrapsNest()
    {
        DocumentWindow* w = newDoc(QStringLiteral("x cell y"));
        w->setSel(2, 0, 6, 0);
        tw::wrapTag(QStringLiteral("<table>"), QStringLiteral("</table>"));
        tw::wrapTag(QStringLiteral("<tr>"), QStringLiteral("</tr>"));
        tw::wrapTag(QStringLiteral("<td>"), QStringLiteral("</td>"));
        QCOMPARE(w->txtTextNew->text(), QString("x <table><tr><td>cell</td></tr></table> y"));
        QCOMPARE(getSelText(), QString("cell"));
    }

    void refocusEditorOnlyOnSourceTab()
    {
        DocumentWindow* w = newDoc(QStringLiteral("text"));
        shell->mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell->mainWindow()));
        w->doc->setCurrentIndex(1);
        w->doc->setFocus();
        refocusEditor();
        QVERIFY(!w->txtTextNew->hasFocus());
        w->doc->setCurrentIndex(0);
        w->doc->setFocus();
        shell->dispatcher()->refocusEditor();
        QVERIFY(w->txtTextNew->hasFocus());
    }
};

TW_TEST_MAIN(TestActiveDocument)
#include "test_activedocument.moc"
