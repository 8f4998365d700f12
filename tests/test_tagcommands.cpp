// The tag parser and the commands on the tag under the caret: matching by
// exact name with balanced nesting, the two all-tags case commands as one
// undo step, the check-tag dialog, the context menu and the click pair.
#include "tests/support/Palettes.h"
#include "tests/support/SeamEvents.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ShellRun.h"

#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "editor/TagCompletion.h"
#include "platform/DialogSeam.h"
#include "shell/CommandDispatcher.h"
#include "model/ProgramFacts.h"
#include "model/Options.h"
#include "model/FileTypeList.h"
#include "shell/HelpAccess.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QImage>
#include <QTest>

using namespace tw;
using tw::test::messages;

// Tests for the tag commands, each following one pattern: init starts a scripted shell, newDoc
// opens a window holding the text with no undo history, the caret is placed, and run passes a
// command to the dispatcher as a macro. The test then reads back the selection, the status text
// and the recorded message boxes. Dialogs never block, because DialogSeam answers them with a
// callback that inspects the live dialog and returns its result. TextPos is declared a metatype so
// that data functions can use it as a QTest column.
Q_DECLARE_METATYPE(tw::TextPos)

namespace {

// Where each stretch of drawn text in one row of a list begins and ends,
// read from its pixels: ink is any pixel far from the list's base colour,
// and a stretch ends at a gap wider than a few pixels.
QList<QPair<int, int>> textRuns(const QImage& image, const QRect& row, const QColor& base)
{
    // Each pair holds the first and last x of one stretch of ink, in image coordinates.
    QList<QPair<int, int>> runs;
    int gap = 0;
    // The image width bounds the loop because the row rectangle may reach past the grabbed
    // viewport image.
    for (int x = row.left(); x <= row.right() && x < image.width(); ++x) {
        bool ink = false;
        for (int y = row.top(); y <= row.bottom() && !ink; ++y)
            ink = qAbs(qGray(image.pixel(x, y)) - qGray(base.rgb())) > 80;
        if (ink) {
            // A run starts at the first ink and again after a gap of more than 6 blank columns.
            // Ink at x=10..20, four blank columns, then ink at 25 gives one run {10,25}. A gap of
            // seven blank columns instead starts a second run. Gaps between letters and single
            // spaces therefore stay inside one run.
            if (runs.isEmpty() || gap > 6)
                runs.append({x, x});
            runs.last().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return runs;
}

// A script written inside "<!-- ... //-->" that writes a script tag: the
// "</script>" in its string is the script's text.
QString writingScript()
{
    return QStringLiteral("<script type=\"text/javascript\"><!--\n"
                          "document.write(\"<script src=a.js></script>\");\n"
                          "if (i<max) go(i);\n"
                          "//--></script>");
}

} // namespace

class TestTagCommands : public QObject {
    Q_OBJECT
    test::TestEnv env;
    // Started before each test function and ended after it, so every test works in a new shell.
    test::ShellFixture shell;

    DocumentWindow* newDoc(const QString& text)
    {
        // The window is created with no text; the text is set on the next line.
        DocumentWindow* w = newDocumentWindow();
        // Setting the text with the undo history cleared means a later undo can go no further back
        // than this text, which caseCommandsAreOneUndoStep relies on.
        w->txtTextNew->setTextClearingUndo(text);
        return w;
    }
    // The command string may carry a prefix, as in "DOCUMENT|MATCHTAG". It goes through runmacro
    // just as a recorded macro step would.
    void run(const QString& command) { shell->dispatcher()->runmacro(command); }
    // Trimmed, so comparisons ignore padding around the status bar text.
    QString status() const { return shell->mainWindow()->statusText().trimmed(); }
private slots:
    void init()
    {
        // QVERIFY ends this test function at once if the shell fails to start.
        QVERIFY(shell.start({.scripted = true}));
    }

    void cleanup()
    {
        shell.end();
    }

    void parseTagSplitsTokens_data()
    {
        // names and values are parallel lists. The tag's own name comes first, and its value is
        // always empty.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("dropQuotes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        // With dropQuotes true the surrounding quotes are stripped from values; with false they
        // stay part of the value.
        QTest::newRow("quoted value with a space, quotes dropped")
            << "<a href=\"x y\" title=z>" << true << QStringList{"a", "href", "title"} << QStringList{"", "x y", "z"};
        QTest::newRow("quotes kept") << "<a href=\"x y\" title=z>" << false << QStringList{"a", "href", "title"}
                                     << QStringList{"", "\"x y\"", "z"};
        // The slash of a closing tag stays in the name.
        QTest::newRow("closing tag") << "</td>" << true << QStringList{"/td"} << QStringList{""};
        // TAB, CR and LF separate a tag's parts as a blank does, and are the
        // value's own inside quotes.
        QTest::newRow("line break separates") << "<img sr\nc=a.gif>" << true << QStringList{"img", "sr", "c"}
                                              << QStringList{"", "", "a.gif"};
        QTest::newRow("attributes on lines of their own")
            << "<img\n\tsrc=\"img/loaf.png\"\r\n\talt=\"Our loaf\"\n>" << true << QStringList{"img", "src", "alt"}
            << QStringList{"", "img/loaf.png", "Our loaf"};
        QTest::newRow("tab and line break inside quotes") << "<p\ttitle=\"Tab\tinside\" alt='Our\r\nloaf'>" << false
                                                          << QStringList{"p", "title", "alt"}
                                                          << QStringList{"", "\"Tab\tinside\"", "'Our\r\nloaf'"};
        // The blanks on both sides of "=" belong to the attribute, so "align = left" is one pair
        // rather than three tokens.
        QTest::newRow("blanks round the equals sign are the attribute's")
            << "<p align = left>" << true << QStringList{"p", "align"} << QStringList{"", "left"};
        QTest::newRow("case kept, several spaces") << "<TD  Width=50   NoWrap>" << true
                                                   << QStringList{"TD", "Width", "NoWrap"} << QStringList{"", "50", ""};
        QTest::newRow("value with an equals sign") << "<a href=\"?a=b\">" << true << QStringList{"a", "href"}
                                                   << QStringList{"", "?a=b"};
        QTest::newRow("single quotes hold blanks") << "<img src='my pic.png' alt='Our shop'>" << false
                                                   << QStringList{"img", "src", "alt"}
                                                   << QStringList{"", "'my pic.png'", "'Our shop'"};
        QTest::newRow("> and the other quote inside quotes")
            << "<a href='my page.html' title=\"a>b\" onclick=\"go(1, 'x')\">" << true
            << QStringList{"a", "href", "title", "onclick"} << QStringList{"", "my page.html", "a>b", "go(1, 'x')"};
        // The quote in don't lies inside a word and opens nothing. The quoted "x" ends at its
        // closing quote, so the y after it becomes an attribute of its own.
        QTest::newRow("a quote inside a word is text") << "<p title=don't class=\"x\"y>" << false
                                                       << QStringList{"p", "title", "class", "y"}
                                                       << QStringList{"", "don't", "\"x\"", ""};
    }
    void parseTagSplitsTokens()
    {
        QFETCH(QString, tag);
        QFETCH(bool, dropQuotes);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        // Each row's tag is parsed on its own, with no document involved.
        const ParsedTag parsed = parseTag(tag, dropQuotes);
        QCOMPARE(parsed.names, names);
        QCOMPARE(parsed.values, values);
    }

    void parseTagMakesNoTokenOfASpaceBeforeTheEnd()
    {
        // Only the name is produced; the blank before ">" adds no empty attribute.
        const ParsedTag parsed = parseTag(QStringLiteral("<br >"), true);
        QCOMPARE(parsed.names, QStringList{"br"});
        QCOMPARE(parsed.values, QStringList{""});
    }

    void parseTagTakesLongTags()
    {
        // Far beyond 16-bit lengths, and an unterminated tag.
        const QString value(1 << 20, QLatin1Char('x'));
        // The expected three names are p, title and id. The value is 1048576 characters long, far
        // past 65535.
        const ParsedTag parsed = parseTag(QStringLiteral("<p title=\"") + value + QStringLiteral("\" id=k>"), true);
        QCOMPARE(parsed.names.size(), 3);
        QCOMPARE(parsed.values.at(1).size(), value.size());
        // Without a closing ">", only the name "p" is counted.
        QCOMPARE(parseTag(QStringLiteral("<p id=k"), true).names.size(), 1);
    }

    // The tag under the caret ends at the ">" that closes it, whatever its
    // quoted values hold, over several lines too; outside it nothing is
    // selected.
    void selectingTheTagEndsAtItsClosingBracket_data()
    {
        // The tag is 56 characters long. Behind the "x " prefix it spans columns 2 to 57, and its
        // "a>b" title puts a ">" at column 33.
        const QString a = "<a href='my page.html' title=\"a>b\" onclick=\"go(1, 'x')\">";
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextPos>("caret");
        QTest::addColumn<QString>("selected");
        // Column 3 is the "a" of the tag name.
        QTest::newRow("in the name") << "x " + a + "Link</a>" << TextPos{3, 0} << a;
        // Column 34 is the "b" just after the quoted ">", which must not end the tag.
        QTest::newRow("after the > in a value") << "x " + a + "Link</a>" << TextPos{34, 0} << a;
        // Column 52 is the quote before x inside onclick's value.
        QTest::newRow("in the last value") << "x " + a + "Link</a>" << TextPos{52, 0} << a;
        // Column 60 lies in "Link", after the tag's closing ">".
        QTest::newRow("in the link text") << "x " + a + "Link</a>" << TextPos{60, 0} << QString();
        QTest::newRow("over two lines") << "<p>\n<img src='a b.png'\n  alt=\"x > y\">z" << TextPos{3, 2}
                                        << "<img src='a b.png'\n  alt=\"x > y\">";
        // Column 9 lies past the ">" inside the comment, yet the whole comment is taken.
        QTest::newRow("a comment ends with -->") << "<!-- a > b -->c" << TextPos{9, 0} << "<!-- a > b -->";
        // A "<" in a value opens nothing; server code closes nothing.
        QTest::newRow("after a < in a value") << "<p><a title=\"1 < 2\" href=\"x\">y</a>" << TextPos{16, 0}
                                              << "<a title=\"1 < 2\" href=\"x\">";
        QTest::newRow("after a tag in a value") << "<p><a title=\"<b>1</b>\" href=\"x\">y</a>" << TextPos{20, 0}
                                                << "<a title=\"<b>1</b>\" href=\"x\">";
        // Column 38 lies in "name", past the "?>" that ends the PHP block; that ">" does not end
        // the tag.
        QTest::newRow("after php in a tag") << "<input type=text value=<?= $Name ?> name=Who>" << TextPos{38, 0}
                                            << "<input type=text value=<?= $Name ?> name=Who>";
        // Column 20 is the ">" of "->" inside the PHP block.
        QTest::newRow("in php in a tag") << "<input value=<?= $a->b ?> name=Who>" << TextPos{20, 0}
                                         << "<input value=<?= $a->b ?> name=Who>";
        // A tag in the text of a script, xmp, iframe or after plaintext is
        // text: the caret there stands in no tag.
        QTest::newRow("in a script's string") << writingScript() << TextPos{18, 1} << QString();
        // Column 33 is the "<" of the "</script>" that the string writes.
        QTest::newRow("in the end tag a script's string holds") << writingScript() << TextPos{33, 1} << QString();
        QTest::newRow("in xmp") << "<xmp><b>bold</b></xmp>" << TextPos{6, 0} << QString();
        QTest::newRow("in an iframe") << "<iframe><p>no</p></iframe>" << TextPos{9, 0} << QString();
        QTest::newRow("after plaintext") << "<plaintext>\n<p>x</p>" << TextPos{1, 1} << QString();
    }
    void selectingTheTagEndsAtItsClosingBracket()
    {
        QFETCH(QString, text);
        QFETCH(TextPos, caret);
        QFETCH(QString, selected);
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(caret.column, caret.line);
        // The boolean result tells whether a tag was found, so it must agree with whether a
        // selection is expected.
        QCOMPARE(selectCurrentTag(false), !selected.isEmpty());
        QCOMPARE(getSelText(), selected);
        // A whole tag selected stays as it is.
        if (!selected.isEmpty()) {
            // Running the command again on a tag that is already fully selected must keep that
            // exact selection rather than widen or move it.
            const Selection before = getSelection();
            QVERIFY(selectCurrentTag(false));
            QCOMPARE(getSelection(), before);
        }
    }

    void matchTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        // The caret is in the name of "<b>". The "<br>" must not be taken as a b tag or as a
        // nested start.
        QTest::newRow("b is not br") << "<b>x<br>y</b> z" << 1 << 0 << "<b>x<br>y</b>" << "Matching End Tag Found!";
        // Column 11 lies in the "b" of "</b>", so the search runs backwards.
        QTest::newRow("b is not br, from the end tag")
            << "<b>x<br>y</b> z" << 11 << 0 << "<b>x<br>y</b>" << "Matching Start Tag Found!";
        QTest::newRow("table is not tbody") << "<table><tbody></tbody></table>" << 2 << 0
                                            << "<table><tbody></tbody></table>" << "Matching End Tag Found!";
        // Column 1 is in the outer "td". The two inner pairs must balance before the outer end tag
        // is reached.
        QTest::newRow("nested three deep, from the outer start")
            << "<td><td><td>a</td></td></td>" << 1 << 0 << "<td><td><td>a</td></td></td>" << "Matching End Tag Found!";
        // Column 24 lies in the outermost "</td>", which spans columns 23 to 27.
        QTest::newRow("nested three deep, from the outer end")
            << "<td><td><td>a</td></td></td>" << 24 << 0 << "<td><td><td>a</td></td></td>"
            << "Matching Start Tag Found!";
        QTest::newRow("two inner elements side by side")
            << "<div><div>a</div><div>b</div></div>" << 1 << 0 << "<div><div>a</div><div>b</div></div>"
            << "Matching End Tag Found!";
        // Column 31 lies in the last "</div>", which spans columns 29 to 34.
        QTest::newRow("side by side, from the outer end")
            << "<div><div>a</div><div>b</div></div>" << 31 << 0 << "<div><div>a</div><div>b</div></div>"
            << "Matching Start Tag Found!";
        QTest::newRow("attributes and other case, over lines")
            << "<TABLE border=1>\n<tr><td>x</td></tr>\n</table>" << 3 << 0
            << "<TABLE border=1>\n<tr><td>x</td></tr>\n</table>" << "Matching End Tag Found!";
        // Column 5 is in the second "<td>", so only the inner element is selected.
        QTest::newRow("inner element, from its start")
            << "<td><td>a</td></td>" << 5 << 0 << "<td>a</td>" << "Matching End Tag Found!";
        // With no end tag, the start tag alone stays selected.
        QTest::newRow("no end tag") << "<b>x<br>" << 1 << 0 << "<b>" << "Sorry No Matching Tag!";
        // The caret's "</div>" lies in a comment that holds more tags than
        // any count of tags back would pass: read from the page's start it
        // is no tag, the comment is what the caret stands in, and it ends
        // nothing.
        QString comment = "<!--";
        // 40 copies of "<p>" give 120 characters of tags inside the comment.
        for (int i = 0; i < 40; ++i)
            comment += "<p>";
        comment += "\n</div> -->";
        QTest::newRow("an end tag in a long comment")
            << "<div>\n" + comment + "\n</div>" << 2 << 2 << comment << "Sorry No Matching Tag!";
        // The "</script>" a script's string writes after "<!--" ends nothing.
        QTest::newRow("a script that writes a script") << writingScript() << 3 << 0 << writingScript()
                                                        << "Matching End Tag Found!";
        QTest::newRow("that script, from its end tag") << writingScript() << 7 << 3 << writingScript()
                                                        << "Matching Start Tag Found!";
        QTest::newRow("everything after plaintext is text")
            << "<div><plaintext></div>" << 1 << 0 << "<div>" << "Sorry No Matching Tag!";
    }
    void matchTag()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, line);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(column, line);
        // The result appears in the status bar, not in a message box.
        run(QStringLiteral("MATCHTAG"));
        QCOMPARE(getSelText(), selected);
        QCOMPARE(status(), message);
    }

    // Match Tag counts only tags: a "<div>" or "</div>" in a comment, a
    // value, server code or the text of a script, style, textarea or title
    // is none, from either end of the outer element.
    void matchTagCountsTagsOnly_data()
    {
        QTest::addColumn<QString>("inside");
        // Each row puts a stray "</div>" or "<div>" where it is not a tag. Counting it would
        // unbalance the nesting and end the match early or late.
        QTest::newRow("comment") << "<!-- </div><div> -->";
        QTest::newRow("cdata") << "<![CDATA[ </div><div> ]]>";
        QTest::newRow("double-quoted value") << "<p title=\"a </div><div>\">x</p>";
        QTest::newRow("single-quoted value") << "<p title='</div><div>'>x</p>";
        // The unquoted value x<div holds a "<div" that opens nothing.
        QTest::newRow("unquoted value") << "<a href=x<div>y</a>";
        QTest::newRow("php") << "<?php echo \"</div><div>\"; ?>";
        QTest::newRow("asp") << "<% Response.Write(\"</div><div>\") %>";
        QTest::newRow("script") << "<script>var s = \"</div><div>\";</script>";
        QTest::newRow("style") << "<STYLE>/* </div><div> */</STYLE>";
        QTest::newRow("textarea") << "<textarea name=t>Type </div><div> here</textarea>";
        QTest::newRow("title") << "<title>The </div><div> tags</title>";
        QTest::newRow("xmp") << "<xmp></div><div></xmp>";
        QTest::newRow("iframe") << "<iframe title=x></div><div></iframe>";
        QTest::newRow("noembed") << "<noembed></div><div></noembed>";
        QTest::newRow("noframes") << "<NOFRAMES></div><div></NOFRAMES>";
        QTest::newRow("a script's string past the end tag it writes")
            << "<script><!--\ndocument.write(\"<script>a()</script></div><div>\");\n//--></script>";
        QString popover = "<a data-content=\"";
        for (int i = 0; i < 40; ++i)
            popover += "<div>";
        // The value holds 40 start tags. None of them may count.
        QTest::newRow("a value holding 40 tags") << popover + "\">x</a>";
        // The kinds of non-tag are combined in one body, across four lines.
        QTest::newRow("all of a template at once")
            << "<!-- <div> -->\n<span title=\"a <div>\">b</span>\n<?php echo \"<div>\"; ?>\n"
               "<script>var s = \"<div>\";</script>";
    }
    void matchTagCountsTagsOnly()
    {
        QFETCH(QString, inside);
        // The outer start tag is on the first line and its end tag alone on the last. The row's
        // text sits between them.
        const QString text = "<div id=\"outer\">\n" + inside + "\n</div>";
        DocumentWindow* w = newDoc(text);
        // Column 3 of the first line is inside the name "div".
        w->txtTextNew->moveCaret(3, 0);
        run(QStringLiteral("MATCHTAG"));
        QCOMPARE(status(), QStringLiteral("Matching End Tag Found!"));
        QCOMPARE(getSelText(), text);
        // Column 3 of the last line is inside "</div>", so the same match is checked backwards.
        w->txtTextNew->moveCaret(3, w->txtTextNew->numLines() - 1);
        run(QStringLiteral("MATCHTAG"));
        QCOMPARE(status(), QStringLiteral("Matching Start Tag Found!"));
        QCOMPARE(getSelText(), text);
    }

    // In an XML document, known by its name or by a file type named XML,
    // a title, style, script or textarea holds markup: F8, Check Tag and
    // Match Tag read the tags inside it.
    void xmlElementsHoldTags_data()
    {
        // file sets the document's name. element is the one that, in HTML, would hold plain text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("element");
        QTest::newRow("DocBook title") << "book.xml" << "title";
        QTest::newRow("style sheet's template") << "page.xsl" << "style";
        QTest::newRow("xslt") << "page.xslt" << "script";
        QTest::newRow("rss") << "feed.rss" << "title";
        QTest::newRow("svg, in capitals") << "PIC.SVG" << "textarea";
        // .dbk is no XML name in itself; only the file type added in the test marks it as XML.
        QTest::newRow("a file type named XML") << "chapter.dbk" << "title";
    }
    void xmlElementsHoldTags()
    {
        QFETCH(QString, file);
        QFETCH(QString, element);
        const QStringList entries = fileTypeList().entries();
        // Entries take the form "description|pattern". Adding one whose description names XML
        // makes .dbk files count as XML.
        fileTypeList().setEntries(entries + QStringList{"DocBook XML (*.dbk)|*.dbk"});
        const QString text = "<section><" + element + ">Using <command>ls</command> here</" + element + ">\n</section>";
        // The column 3 characters into "<command>" lies in its name. For "title" the tag starts at
        // column 22, so the caret goes to column 25.
        const int inCommand = int(text.indexOf("<command>")) + 3;
        DocumentWindow* w = newDocumentWindow();
        // The caption supplies the file name, and its extension decides whether the document is
        // read as XML.
        w->setCaption("/home/user/site/" + file);
        w->txtTextNew->setTextClearingUndo(text);
        // This collapses the selection at that point. Each command below is run from it, because
        // the one before leaves a selection behind.
        auto caretIn = [&] { w->txtTextNew->setSel(inCommand, 0, inCommand, 0); };

        caretIn();
        QVERIFY(selectCurrentTag(false));
        QCOMPARE(getSelText(), QStringLiteral("<command>"));

        caretIn();
        QString checked;
        // The callback receives the dialog while it is open, and its return value becomes the
        // dialog's result.
        DialogSeam::answerDialog([&](QDialog* d) {
            checked = d->findChild<QLabel*>("lblDispTag")->text();
            return int(QDialog::Accepted);
        });
        run(QStringLiteral("CHECKTAG"));
        QCOMPARE(checked, QStringLiteral("command"));

        caretIn();
        run(QStringLiteral("MATCHTAG"));
        QCOMPARE(getSelText(), QStringLiteral("<command>ls</command>"));
        QCOMPARE(status(), QStringLiteral("Matching End Tag Found!"));

        // F8 reads the tag; the HTML tag table does not know it.
        caretIn();
        // The tag is parsed as "command", which the HTML tag table lacks, so the known-tag message
        // shows instead of the palette.
        run(QStringLiteral("EDITTAG"));
        QCOMPARE(messages(), QStringList{"Tag Not Known!"});
        // This restores the original list so the added file type does not reach later tests.
        fileTypeList().setEntries(entries);
    }

    void matchTagOutsideATagSaysSo()
    {
        DocumentWindow* w = newDoc(QStringLiteral("<b>text</b>"));
        w->txtTextNew->moveCaret(5, 0);
        // Outside any tag the command reports in a message box rather than the status bar, and
        // selects nothing.
        run(QStringLiteral("DOCUMENT|MATCHTAG"));
        QCOMPARE(messages(), QStringList{"Not in a Tag!"});
        QCOMPARE(getSelText(), QString());
    }

    void caseCommandsAreOneUndoStep_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("capitalBefore");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("capitalAfter");
        QTest::addColumn<bool>("caretAtStart");
        // Tag and attribute names change case, but the value "Left" and the text keep theirs. "<
        // 6" is no tag and stays as it is.
        const QString upper = "<P ALIGN=\"Left\">Text</P>\n<BR>5 < 6 Rose Lane";
        const QString lower = "<p align=\"Left\">Text</p>\n<br>5 < 6 Rose Lane";
        QTest::newRow("upper, accepted") << "UPPERCASETAGS" << false << int(MsgYes) << upper
                                         << QStringList{"Use Uppercase HTML from now on ?"} << true << true;
        // A refusal still changes the text. The option stays off and the caret is not moved to the
        // start.
        QTest::newRow("upper, refused") << "UPPERCASETAGS" << false << int(MsgNo) << upper
                                        << QStringList{"Use Uppercase HTML from now on ?"} << false << false;
        // When the option already matches the command, no question is asked.
        QTest::newRow("upper, already upper") << "DOCUMENT|UPPERCASETAGS" << true << int(MsgYes) << upper
                                              << QStringList{} << true << true;
        QTest::newRow("lower, already lower") << "LOWERCASETAGS" << false << int(MsgYes) << lower << QStringList{}
                                              << false << true;
        QTest::newRow("lower, accepted") << "LOWERCASETAGS" << true << int(MsgYes) << lower
                                         << QStringList{"Use Lowercase HTML from now on ?"} << false << true;
    }
    void caseCommandsAreOneUndoStep()
    {
        QFETCH(QString, command);
        QFETCH(bool, capitalBefore);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        QFETCH(QStringList, asked);
        QFETCH(bool, capitalAfter);
        QFETCH(bool, caretAtStart);
        const QString original = "<p Align=\"Left\">Text</P>\n<Br>5 < 6 Rose Lane";
        DocumentWindow* w = newDoc(original);
        w->txtTextNew->moveCaret(3, 1);
        optionsStore().setCapitalTags(capitalBefore);
        // This sets the reply for the next message box, the question about changing the option.
        DialogSeam::answerMessage(answer);
        run(command);
        QCOMPARE(w->txtTextNew->text(), expected);
        QCOMPARE(messages(), asked);
        QCOMPARE(optionsStore().capitalTags(), capitalAfter);
        QCOMPARE(w->txtTextNew->caret() == (TextPos{0, 0}), caretAtStart);
        // A single undo must bring back the whole original text, so the command counts as one undo
        // step.
        w->txtTextNew->undo();
        QCOMPARE(w->txtTextNew->text(), original);
    }

    // The case commands re-case tags only: scripts, style sheets and
    // comments keep the case they were written in.
    void caseCommandsLeaveScriptsAndCommentsAlone_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower, script")
            << "LOWERCASETAGS" << "<SCRIPT>if (x<y) { document.getElementById(\"Menu\").focus(); }</SCRIPT>"
            << "<script>if (x<y) { document.getElementById(\"Menu\").focus(); }</script>";
        QTest::newRow("upper, script, style and comment")
            << "UPPERCASETAGS"
            << "<script><!--\nalert(\"Hi\")\n// --></script>\n<style><!-- p { color: red } --></style>\n<!-- a <b>note</b> --><p>"
            << "<SCRIPT><!--\nalert(\"Hi\")\n// --></SCRIPT>\n<STYLE><!-- p { color: red } --></STYLE>\n<!-- a <b>note</b> --><P>";
        QString upper = writingScript();
        // Only the outer script's start and end tags change case. The "<script src=a.js></script>"
        // that its string writes stays lower case.
        upper.replace(QStringLiteral("<script type"), QStringLiteral("<SCRIPT TYPE"));
        upper.replace(QStringLiteral("//--></script>"), QStringLiteral("//--></SCRIPT>"));
        QTest::newRow("upper, a script that writes a script")
            << "UPPERCASETAGS" << writingScript() + "<p>" << upper + "<P>";
        // What xmp, iframe, noembed and noframes hold is shown as text;
        // noscript holds markup.
        QTest::newRow("upper, elements that hold text")
            << "UPPERCASETAGS"
            << "<xmp><b>bold</b></xmp><iframe><p>no</p></iframe><noembed><i>x</noembed>"
               "<noframes><frameset></noframes><noscript><b>y</b></noscript>"
            << "<XMP><b>bold</b></XMP><IFRAME><p>no</p></IFRAME><NOEMBED><i>x</NOEMBED>"
               "<NOFRAMES><frameset></NOFRAMES><NOSCRIPT><B>y</B></NOSCRIPT>";
        QTest::newRow("lower, everything after plaintext")
            << "LOWERCASETAGS" << "<P><PLAINTEXT><B>x</B></PLAINTEXT></BODY>"
            << "<p><plaintext><B>x</B></PLAINTEXT></BODY>";
    }
    void caseCommandsLeaveScriptsAndCommentsAlone()
    {
        QFETCH(QString, command);
        QFETCH(QString, original);
        QFETCH(QString, expected);
        DocumentWindow* w = newDoc(original);
        // The case in use already: no question about the future.
        optionsStore().setCapitalTags(command == "UPPERCASETAGS");
        run(command);
        QCOMPARE(w->txtTextNew->text(), expected);
    }

    void checkTagOnAClosingTag()
    {
        DocumentWindow* w = newDoc(QStringLiteral("<b>x</b>"));
        // Column 6 is in the name of "</b>".
        w->txtTextNew->moveCaret(6, 0);
        run(QStringLiteral("CHECKTAG"));
        QCOMPARE(messages(), QStringList{"Closing tag"});
        // The message box carries the product's title.
        QCOMPARE(DialogSeam::events().first().title, programFacts().productTitle);
    }

    void checkTagDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("summary");
        const QString invite = "\n\nClick on any of the attributes in the above list for more information.";
        QTest::newRow("known tag, known attributes")
            << "<TABLE border=1 width=\"50%\">" << "table" << true
            << QStringList{"border\t1\tOK", "width\t50%\tOK"} << "No Errors were found." + invite;
        QTest::newRow("one unknown attribute")
            << "<table bogus=1>" << "table" << true << QStringList{"bogus\t1\t??"} << "1 Error(s) were found!" + invite;
        QTest::newRow("unknown tag with a quote in its name")
            << "<a'b x=1 y=2>" << "a'b" << false << QStringList{"x\t1\t??", "y\t2\t??"}
            << "3 Error(s) were found!" + invite;
        QTest::newRow("no attributes") << "<br>" << "br" << true << QStringList{} << "No Errors were found." + invite;
        QTest::newRow("quotes of both kinds, > inside one")
            << "<a href='my page.html' title=\"a>b\" onclick=\"go(1, 'x')\">" << "a" << true
            << QStringList{"href\tmy page.html\tOK", "title\ta>b\tOK", "onclick\tgo(1, 'x')\tOK"}
            << "No Errors were found." + invite;
    }
    void checkTagDialog()
    {
        QFETCH(QString, text);
        QFETCH(QString, shownName);
        QFETCH(bool, known);
        QFETCH(QStringList, lines);
        QFETCH(QString, summary);
        DocumentWindow* w = newDoc(text);
        // Column 2 lies inside the tag in every row.
        w->txtTextNew->moveCaret(2, 0);
        bool shown = false;
        DialogSeam::answerDialog([&](QDialog* d) {
            shown = true;
            // QCOMPARE and QVERIFY leave with a plain return on failure. They sit in this void
            // lambda so the outer callback can still return the dialog's result.
            [&] {
                QCOMPARE(d->objectName(), QStringLiteral("frmCheckTag"));
                QCOMPARE(d->windowTitle(), QStringLiteral("Check Tag"));
                auto* name = d->findChild<QLabel*>("lblDispTag");
                QCOMPARE(name->text(), shownName);
                // The name label's ground is pure green for a known tag and pure red for an
                // unknown one.
                QCOMPARE(name->palette().color(QPalette::Window), known ? QColor(0, 255, 0) : QColor(255, 0, 0));
                QCOMPARE(d->findChild<QPushButton*>("cmdHelp")->isEnabled(), known);
                auto* list = d->findChild<QListWidget*>("lstTags");
                QStringList got;
                for (int i = 0; i < list->count(); ++i)
                    got << list->item(i)->text();
                QCOMPARE(got, lines);
                QCOMPARE(d->findChild<QLabel*>("lblAttDescription")->text(), summary);
                if (!known)
                    QVERIFY(d->findChild<QLabel*>("lblDescription")->text().startsWith("The current tag has not been found in the "));
                // A click on a line describes its attribute.
                if (list->count() > 0) {
                    // A click on the first line shows that attribute's description. The
                    // description is looked up from the text before the first tab and from the
                    // tag's name, which the one-argument parseTag reads again.
                    emit list->itemClicked(list->item(0));
                    const TagLookup info =
                        findAttribInfo(list->item(0)->text().section('\t', 0, 0), parseTag(true).name());
                    QCOMPARE(d->findChild<QLabel*>("lblAttDescription")->text(), info.text);
                }
                // The tag's own help page.
                if (known) {
                    d->findChild<QPushButton*>("cmdHelp")->click();
                    // The help page is named after the tag, for example ".../table.htm".
                    QVERIFY2(lastHelpPage().endsWith("/" + shownName + ".htm"), qPrintable(lastHelpPage()));
                }
            }();
            return int(QDialog::Accepted);
        });
        run(QStringLiteral("CHECKTAG"));
        QVERIFY(shown);
        // Check Tag leaves the whole tag selected.
        QCOMPARE(getSelText(), text);
        // The lookups must have left no error in the tag database.
        QVERIFY(shell->tagDatabase()->errorString().isEmpty());
    }

    // The tag's name reads on its green (known) or red (unknown) ground in a
    // light and a dark palette.
    void checkTagNameReadsInEitherPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("text");
        for (const bool dark : {false, true}) {
            const QString palette = dark ? "dark" : "light";
            QTest::newRow(qPrintable("known, " + palette)) << dark << "<table border=1>";
            QTest::newRow(qPrintable("unknown, " + palette)) << dark << "<bogus x=1>";
        }
    }
    void checkTagNameReadsInEitherPalette()
    {
        QFETCH(bool, dark);
        QFETCH(QString, text);
        const QPalette original = QApplication::palette();
        // The guard restores the application palette even when a check returns early.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        if (dark)
            QApplication::setPalette(test::darkPalette());
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(2, 0);
        double furthest = 0;
        QColor ground;
        DialogSeam::answerDialog([&](QDialog* d) {
            // drawnContrast measures the label as it is drawn and writes the ground colour it
            // found, which the failure message uses.
            furthest = test::drawnContrast(d->findChild<QLabel*>("lblDispTag"), &ground);
            return int(QDialog::Accepted);
        });
        run(QStringLiteral("CHECKTAG"));
        // 4.5:1 is the WCAG minimum contrast ratio for normal-size text.
        QVERIFY2(furthest >= 4.5, qPrintable(QStringLiteral("text at most %1:1 against %2")
                                                 .arg(furthest, 0, 'f', 1)
                                                 .arg(ground.name())));
    }

    // Values and verdicts stand in columns, after a short name as after a
    // long one, and the verdict is drawn whole.
    void checkTagListKeepsItsColumns()
    {
        // One attribute name is short and the other long, so the value and verdict columns are
        // tested against both.
        DocumentWindow* w = newDoc(QStringLiteral("<p a=1 onmouseoverlong=22>"));
        w->txtTextNew->moveCaret(2, 0);
        QList<QList<QPair<int, int>>> rows;
        int visibleWidth = 0;
        DialogSeam::answerDialog([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lstTags");
            // With no selection and no current row, every row is drawn on the Base colour that
            // textRuns compares against.
            list->clearSelection();
            list->setCurrentRow(-1);
            // The image and item rectangles both use viewport coordinates.
            const QImage image = list->viewport()->grab().toImage();
            visibleWidth = list->viewport()->width();
            for (int i = 0; i < list->count(); ++i)
                rows << textRuns(image, list->visualItemRect(list->item(i)),
                                 list->viewport()->palette().color(QPalette::Base));
            return int(QDialog::Accepted);
        });
        run(QStringLiteral("CHECKTAG"));
        // Each row splits into three runs: name, value and verdict. This holds only while the
        // columns are more than 6 pixels apart.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].size(), 3);
        QCOMPARE(rows[1].size(), 3);
        // Glyphs differ in their side bearings by a pixel or two.
        QVERIFY2(qAbs(rows[0][1].first - rows[1][1].first) <= 2, qPrintable(QString::number(rows[1][1].first)));
        QVERIFY2(qAbs(rows[0][2].first - rows[1][2].first) <= 2, qPrintable(QString::number(rows[1][2].first)));
        // In the long-name row, the value starts after the name ends, so the two do not overlap.
        QVERIFY(rows[1][1].first > rows[1][0].second);
        // The verdict ends before the viewport's last pixel column, so it is not cut off.
        QVERIFY2(rows[1][2].second < visibleWidth - 1, qPrintable(QString::number(visibleWidth)));
    }

    void attributeInfo()
    {
        // Upper and mixed case names are still found.
        const TagLookup border = findAttribInfo(QStringLiteral("BORDER"), QStringLiteral("Table"));
        QVERIFY(border.found);
        QVERIFY(!border.text.isEmpty());
        const TagLookup bogus = findAttribInfo(QStringLiteral("bogus"), QStringLiteral("table"));
        QVERIFY(!bogus.found);
        QCOMPARE(bogus.text, "Attribute not found in the " + programFacts().productTitle + " database.");
        // Names holding quotes, a percent sign or a bracket return not found, without failing.
        QVERIFY(!findAttribInfo(QStringLiteral("x'\"%"), QStringLiteral("t'\"[")).found);
        const TagLookup td = findTagInfo(QStringLiteral("TD"));
        QVERIFY(td.found);
        // Looked up as "TD", the tag returns the table's description text.
        QCOMPARE(td.text, QStringLiteral("Table data cell"));
    }

    void tagCommandsOutsideATag_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Column 4 is used in every row. In "<b>text</b>" it falls between the tags; in "x</b>"
        // and "<zzz>" it is inside the tag.
        QTest::newRow("check, between tags") << "CHECKTAG" << "<b>text</b>" << "You are not within a Tag!";
        QTest::newRow("edit, no tag at all") << "EDITTAG" << "plain text" << "You are not within a Tag!";
        QTest::newRow("edit, closing tag") << "EDITTAG" << "x</b>" << "Can't edit closing tags!";
        QTest::newRow("edit, unknown tag") << "EDITTAG" << "<zzz>" << "Tag Not Known!";
    }
    void tagCommandsOutsideATag()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DocumentWindow* w = newDoc(text);
        w->txtTextNew->moveCaret(4, 0);
        run(command);
        QCOMPARE(messages(), QStringList{message});
        // None of these cases alters the text.
        QCOMPARE(w->txtTextNew->text(), text);
    }

    void editTagOfAKnownTagSetsEditMode()
    {
        // The palette, made with the toolbox, would hand itself the tag.
        shell->mainWindow()->toolWindow(QStringLiteral("frmFloatTags"));
        // The mode starts off, so the later check shows the command turned it on.
        setEditTagMode(false);
        QString handed;
        // The hook stands in for the palette and captures the tag it is handed. Returning true
        // reports that the palette took the tag.
        setEditTagInPalette([&](const QString& t) { handed = t; return true; });
        DocumentWindow* w = newDoc(QStringLiteral("<TD width=4>"));
        w->txtTextNew->moveCaret(2, 0);
        run(QStringLiteral("EDITTAG"));
        // The hook is cleared so later tests reach no captured variable.
        setEditTagInPalette({});
        // The palette is handed only the lower-cased name as a bare tag; the width attribute is
        // left out.
        QCOMPARE(handed, QStringLiteral("<td>"));
        QVERIFY(editTagMode());
        // The tag under the caret still reads as td and width.
        QCOMPARE(parseTag(true).names.size(), 2);
        QVERIFY(messages().isEmpty());
    }

    void contextMenuSendsItsCommands()
    {
        DocumentWindow* w = newDoc(QStringLiteral("<b>x</b>"));
        TagCompletion* c = tagCompletion(w);
        QVERIFY(c);
        QMenu* menu = c->contextMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("mnuVBRightClick"));
        QStringList captions;
        // Separators are left out; the ampersands mark mnemonic letters.
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "&Markers", "&Edit Tag",
                                        "&Check Tag", "&Match Tag", "Select &All"}));
        w->txtTextNew->moveCaret(1, 0);
        menu->findChild<QAction*>("RC_MatchTag")->trigger();
        // The menu item goes through the dispatcher, which records "DOCUMENT|MATCHTAG" as its last
        // command.
        QCOMPARE(shell->dispatcher()->history().last(), QStringLiteral("DOCUMENT|MATCHTAG"));
        QCOMPARE(getSelText(), QStringLiteral("<b>x</b>"));
    }

    void rightClickMovesTheCaretOnlyOutsideTheSelection_data()
    {
        QTest::addColumn<int>("clickColumn");
        QTest::addColumn<bool>("keepsSelection");
        // The selection covers columns 2 to 5 ("234"). A click at the end column 5 still counts as
        // inside; column 8 is outside.
        QTest::newRow("inside") << 3 << true;
        QTest::newRow("at the end column") << 5 << true;
        QTest::newRow("outside") << 8 << false;
    }
    void rightClickMovesTheCaretOnlyOutsideTheSelection()
    {
        QFETCH(int, clickColumn);
        QFETCH(bool, keepsSelection);
        DocumentWindow* w = newDoc(QStringLiteral("0123456789"));
        w->txtTextNew->setSel(2, 0, 5, 0);
        // The small offset puts the point inside the character cell at that column rather than on
        // its edge.
        const QPoint at = w->txtTextNew->pointFromCaret(clickColumn, 0) + QPoint(1, 2);
        tagCompletion(w)->editorRightButton(at.x(), at.y());
        // The right button opens the context menu, which is hidden here so the test does not stay
        // on it.
        tagCompletion(w)->contextMenu()->hide();
        QCOMPARE(getSelText(), keepsSelection ? QStringLiteral("234") : QString());
        if (!keepsSelection)
            QCOMPARE(w->txtTextNew->caret(), (TextPos{clickColumn, 0}));
    }

    void clickPairSelectsTheTag()
    {
        DocumentWindow* w = newDoc(QStringLiteral("x <table border=1> y"));
        TagCompletion* c = tagCompletion(w);
        // Two clicks must fall within 2000 ms of each other to count as a pair.
        QCOMPARE(c->doubleclicktimer()->interval(), 2000);
        w->txtTextNew->moveCaret(4, 0);
        c->editorClick();
        QVERIFY(c->doubleclicktimer()->isActive());
        // The second click at the same place selects the tag and puts the caret at column 18, just
        // past its ">" at column 17.
        c->editorClick();
        QCOMPARE(getSelText(), QStringLiteral("<table border=1>"));
        QCOMPARE(w->txtTextNew->caret(), (TextPos{18, 0}));

        // A second click elsewhere resets the count: the third is a first.
        w->txtTextNew->moveCaret(4, 0);
        c->editorClick();
        w->txtTextNew->moveCaret(6, 0);
        c->editorClick();
        QCOMPARE(getSelText(), QString());
        // The click at column 6 counted as a first, so this third click starts a new count of 1
        // rather than completing a pair.
        c->editorClick();
        QCOMPARE(w->doubleclicks, 1);

        // A tick between the clicks breaks the pair.
        w->doubleclicks = 0;
        c->editorClick();
        // With a 1 ms interval, the 50 ms wait lets the timer fire, and the count returns to 0.
        c->doubleclicktimer()->setInterval(1);
        QTest::qWait(50);
        QCOMPARE(w->doubleclicks, 0);
        // This click follows the timeout, so it counts as a first and selects nothing.
        c->editorClick();
        QCOMPARE(getSelText(), QString());
        QCOMPARE(w->doubleclicks, 1);
    }
};

TW_TEST_MAIN(TestTagCommands)
#include "test_tagcommands.moc"
