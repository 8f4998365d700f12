// One reading of a tag for every command: tags as real pages write them
// (XHTML's "/>", PHP, JSP and ASP inside tags, blanks around "=", values
// over lines, entities, SVG) are read, given back, edited and re-cased, and
// only the bytes asked for change.
#include "model/TagCase.h"
#include "model/TagReader.h"
#include "model/TagRewrite.h"
#include "model/TagTyping.h"
#include "model/TagWalk.h"
#include "tests/support/ReaderAsStates.h"

#include <QTest>

using namespace tw;

namespace {

// One edit of a parsed tag: attribute k (1 on) set to text ("" removes it),
// and attributes added.
QString edited(const ParsedTag& tag, qsizetype k, const QString& text, const QStringList& added = {})
{
    TagEdit edit;
    edit.attributes.resize(std::size_t(tag.names.size() - 1));
    if (k > 0)
        edit.attributes[std::size_t(k - 1)] = text;
    edit.added = added;
    return rewriteTag(tag, edit);
}

QString describe(const tagstates::Tag& given)
{
    const tagstates::Tag tag = tagstates::emptyValuesUnquoted(given);
    QString out = "[" + tag.name + "]";
    for (const tagstates::Attribute& a : tag.attributes)
        out += " [" + a.name + "]" + (a.value ? "=" + QString(a.quote) + "[" + *a.value + "]" : QString());
    return out + (tag.selfClosing ? " /" : "") + " end " + QString::number(tag.end);
}

// Upper case but for server code.
QString upperOutsideCode(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (const qsizetype code = tagstates::serverCodeEnd(s, i); code > 0)
            i = code - 1;
        else
            s[i] = s.at(i).toUpper();
    }
    return s;
}

} // namespace

namespace {

// The end of text read from every place whose marks stay out of the text
// after it: the last place read from (0 for none), or -1 when a reading
// from a place ends elsewhere than the reading from text's start.
qsizetype readFromEveryPlace(const QString& text, const QList<TagAnchor>& anchors)
{
    const TypingPoint whole = typingPointAtEnd(text);
    qsizetype readFrom = 0;
    for (const TagAnchor& a : anchors) {
        // A mark that came: this place's reading may differ.
        if (marksFoundIn(QStringView(text).sliced(a.at), a.relies & kAbsentMarks))
            continue;
        readFrom = a.at;
        const TypingPoint part = typingPointAtEnd(QStringView(text).sliced(a.at), nullptr, a.relies);
        if (part.place != whole.place || (part.open >= 0 && part.open + a.at != whole.open)) {
            qWarning() << "read from" << a.at;
            return -1;
        }
    }
    return readFrom;
}

} // namespace

class TestTagReading : public QObject {
    Q_OBJECT

private slots:
    // Each row: the tag; its names and values as read (quotes kept); the
    // tag with attribute `change` set to title="T"; without attribute
    // `remove`; with lang=en added; in upper case. Lower case gives the tag
    // back as written (the rows are lower case but for values and code).
    void everyCommandReadsTheTagAlike_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("remove");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("upper");

        // PHP between attributes (WordPress's wp-admin/options-reading.php).
        const QString php = "<?php echo $blog_public_on_checked; ?>";
        QTest::newRow("php between attributes, xhtml end")
            << "<input type=\"radio\" name=\"blog_public\" value=\"1\" " + php + " />"
            << QStringList{"input", "type", "name", "value", php} << QStringList{"", "\"radio\"", "\"blog_public\"", "\"1\"", ""}
            << 3 << "<input type=\"radio\" name=\"blog_public\" title=\"T\" " + php + " />"
            << 4 << "<input type=\"radio\" name=\"blog_public\" value=\"1\" />"
            << "<input type=\"radio\" name=\"blog_public\" value=\"1\" " + php + " lang=en />"
            << "<INPUT TYPE=\"radio\" NAME=\"blog_public\" VALUE=\"1\" " + php + " />";
        // PHP inside a quoted value (wp-signup.php).
        const QString user = "\"<?php echo esc_attr( $user_name ); ?>\"";
        QTest::newRow("php in a quoted value")
            << "<input type=\"hidden\" name=\"user_name\" value=" + user + " />"
            << QStringList{"input", "type", "name", "value"} << QStringList{"", "\"hidden\"", "\"user_name\"", user}
            << 1 << "<input title=\"T\" name=\"user_name\" value=" + user + " />"
            << 3 << "<input type=\"hidden\" name=\"user_name\" />"
            << "<input type=\"hidden\" name=\"user_name\" value=" + user + " lang=en />"
            << "<INPUT TYPE=\"hidden\" NAME=\"user_name\" VALUE=" + user + " />";
        // The code holds the value's own quote.
        const QString url = "\"<?php echo url( \"#$id\" ); ?>\"";
        QTest::newRow("php holding the value's quote")
            << "<a href=" + url + " class=Nav>" << QStringList{"a", "href", "class"} << QStringList{"", url, "Nav"}
            << 2 << "<a href=" + url + " title=\"T\">" << 1 << "<a class=Nav>" << "<a href=" + url + " class=Nav lang=en>"
            << "<A HREF=" + url + " CLASS=Nav>";
        // PHP as an unquoted value: its "?>" closes nothing.
        QTest::newRow("php as an unquoted value")
            << "<input type=text value=<?= $Name ?> name=Who>" << QStringList{"input", "type", "value", "name"}
            << QStringList{"", "text", "<?= $Name ?>", "Who"} << 3 << "<input type=text value=<?= $Name ?> title=\"T\">"
            << 2 << "<input type=text name=Who>" << "<input type=text value=<?= $Name ?> name=Who lang=en>"
            << "<INPUT TYPE=text VALUE=<?= $Name ?> NAME=Who>";
        // JSP (Tomcat's examples: colors/colrs.jsp, security/protected/login.jsp).
        QTest::newRow("jsp as an unquoted value")
            << "<body bgcolor=<%= cb.getColor1() %>>" << QStringList{"body", "bgcolor"}
            << QStringList{"", "<%= cb.getColor1() %>"} << 1 << "<body title=\"T\">" << 1 << "<body>"
            << "<body bgcolor=<%= cb.getColor1() %> lang=en>" << "<BODY BGCOLOR=<%= cb.getColor1() %>>";
        const QString action = "'<%= response.encodeURL(\"j_security_check\") %>'";
        QTest::newRow("jsp in single quotes, blank before the end")
            << "<form method=\"POST\" action=" + action + " >" << QStringList{"form", "method", "action"}
            << QStringList{"", "\"POST\"", action} << 1 << "<form title=\"T\" action=" + action + " >" << 2
            << "<form method=\"POST\" >" << "<form method=\"POST\" action=" + action + " lang=en >"
            << "<FORM METHOD=\"POST\" ACTION=" + action + " >";
        // ASP: code standing alone and code inside a name.
        const QString id = "\"<%=rs(\"id\")%>\"";
        QTest::newRow("asp between attributes")
            << "<option value=" + id + " <%If sel Then%>selected<%End If%>>"
            << QStringList{"option", "value", "<%If sel Then%>", "selected<%End If%>"} << QStringList{"", id, "", ""}
            << 1 << "<option title=\"T\" <%If sel Then%>selected<%End If%>>"
            << 2 << "<option value=" + id + " selected<%End If%>>"
            << "<option value=" + id + " <%If sel Then%>selected<%End If%> lang=en>"
            << "<OPTION VALUE=" + id + " <%If sel Then%>SELECTED<%End If%>>";
        // XHTML (the Debian reference's pages).
        QTest::newRow("xhtml image") << "<img alt=\"[Tip]\" src=\"images/tip.png\"/>" << QStringList{"img", "alt", "src"}
                                     << QStringList{"", "\"[Tip]\"", "\"images/tip.png\""} << 1
                                     << "<img title=\"T\" src=\"images/tip.png\"/>" << 2 << "<img alt=\"[Tip]\"/>"
                                     << "<img alt=\"[Tip]\" src=\"images/tip.png\" lang=en />"
                                     << "<IMG ALT=\"[Tip]\" SRC=\"images/tip.png\"/>";
        QTest::newRow("xhtml break") << "<br/>" << QStringList{"br"} << QStringList{""} << 0 << "<br/>" << 0 << "<br/>"
                                     << "<br lang=en />" << "<BR/>";
        QTest::newRow("xhtml attribute without a value")
            << "<input type=\"text\" readonly/>" << QStringList{"input", "type", "readonly"}
            << QStringList{"", "\"text\"", ""} << 2 << "<input type=\"text\" title=\"T\"/>" << 2 << "<input type=\"text\"/>"
            << "<input type=\"text\" readonly lang=en />" << "<INPUT TYPE=\"text\" READONLY/>";
        QTest::newRow("svg") << "<path d=\"M0 0L10 10\" stroke-width=\"2\" />" << QStringList{"path", "d", "stroke-width"}
                             << QStringList{"", "\"M0 0L10 10\"", "\"2\""} << 2 << "<path d=\"M0 0L10 10\" title=\"T\" />" << 1
                             << "<path stroke-width=\"2\" />" << "<path d=\"M0 0L10 10\" stroke-width=\"2\" lang=en />"
                             << "<PATH D=\"M0 0L10 10\" STROKE-WIDTH=\"2\" />";
        // As written by hand.
        QTest::newRow("no blank after a quoted value") << "<p title=\"a\"class=Foo>" << QStringList{"p", "title", "class"}
                                                       << QStringList{"", "\"a\"", "Foo"} << 1 << "<p title=\"T\"class=Foo>"
                                                       << 1 << "<p class=Foo>" << "<p title=\"a\"class=Foo lang=en>"
                                                       << "<P TITLE=\"a\"CLASS=Foo>";
        QTest::newRow("blanks around =") << "<td bgcolor= white width = 5>" << QStringList{"td", "bgcolor", "width"}
                                         << QStringList{"", "white", "5"} << 1 << "<td title=\"T\" width = 5>" << 2
                                         << "<td bgcolor= white>" << "<td bgcolor= white width = 5 lang=en>"
                                         << "<TD BGCOLOR= white WIDTH = 5>";
        QTest::newRow("value on the next line") << "<img src=\n\"a.png\" alt=\"x\">" << QStringList{"img", "src", "alt"}
                                                << QStringList{"", "\"a.png\"", "\"x\""} << 1 << "<img title=\"T\" alt=\"x\">"
                                                << 1 << "<img alt=\"x\">" << "<img src=\n\"a.png\" alt=\"x\" lang=en>"
                                                << "<IMG SRC=\n\"a.png\" ALT=\"x\">";
        QTest::newRow("line breaks kept as written") << "<img\r\n  src=\"a.png\"\n  alt=\"x\">"
                                                     << QStringList{"img", "src", "alt"} << QStringList{"", "\"a.png\"", "\"x\""}
                                                     << 2 << "<img\r\n  src=\"a.png\"\n  title=\"T\">" << 1
                                                     << "<img\n  alt=\"x\">" << "<img\r\n  src=\"a.png\"\n  alt=\"x\" lang=en>"
                                                     << "<IMG\r\n  SRC=\"a.png\"\n  ALT=\"x\">";
        QTest::newRow("< and entities in values")
            << "<a title=\"1 < 2\" href=\"index.php?a=1&amp;b=2\">" << QStringList{"a", "title", "href"}
            << QStringList{"", "\"1 < 2\"", "\"index.php?a=1&amp;b=2\""} << 2 << "<a title=\"1 < 2\" title=\"T\">" << 1
            << "<a href=\"index.php?a=1&amp;b=2\">" << "<a title=\"1 < 2\" href=\"index.php?a=1&amp;b=2\" lang=en>"
            << "<A TITLE=\"1 < 2\" HREF=\"index.php?a=1&amp;b=2\">";
        QTest::newRow("= without a value") << "<td nowrap=>" << QStringList{"td", "nowrap"} << QStringList{"", ""} << 1
                                           << "<td title=\"T\">" << 1 << "<td>" << "<td nowrap=\"\" lang=en>"
                                           << "<TD NOWRAP=>";
        QTest::newRow("end tag") << "</td >" << QStringList{"/td"} << QStringList{""} << 0 << "</td >" << 0 << "</td >"
                                 << "</td lang=en >" << "</TD >";
    }
    void everyCommandReadsTheTagAlike()
    {
        QFETCH(QString, tag);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        QFETCH(int, change);
        QFETCH(QString, changed);
        QFETCH(int, remove);
        QFETCH(QString, removed);
        QFETCH(QString, added);
        QFETCH(QString, upper);

        // Read, in a page: the tag ends where it ends, wherever the caret
        // stands in it.
        const QString page = "<p>Before</p>\n" + tag + "After";
        const qsizetype open = page.indexOf(tag);
        const TagSpan span = readTagSpan(page, open);
        QVERIFY(span.closed);
        QCOMPARE(span.end, open + tag.size());
        for (qsizetype at = open; at < span.end; ++at) {
            const std::optional<TagSpan> around = tagAround(page, at);
            QVERIFY2(around && around->open == open && around->end == span.end, qPrintable(QString::number(at)));
        }
        QVERIFY(!tagAround(page, span.end));
        QCOMPARE(tagNameAt(page, open), names.first());

        const ParsedTag parsed = parseTag(tag, false);
        QCOMPARE(parsed.names, names);
        QCOMPARE(parsed.values, values);
        // Given back unchanged, edited in one place.
        QCOMPARE(rewriteTag(parsed, TagEdit{}), tag);
        QCOMPARE(edited(parsed, change, "title=\"T\""), changed);
        QCOMPARE(edited(parsed, remove, ""), removed);
        QCOMPARE(edited(parsed, 0, QString(), {"lang=en"}), added);
        // Re-cased both ways, in a page.
        QCOMPARE(withTagCase(page, true), "<P>Before</P>\n" + upper + "After");
        QCOMPARE(withTagCase(withTagCase(page, true), false), page);
    }


    // Every tag read by the reader as the plain state machine reads it, and
    // every edit of it (each attribute changed, each removed, attributes
    // added, the case changed) read back by that machine: what was not
    // edited keeps its name, its value, its quotes and the tag's closing
    // slash.
    void editsChangeOnlyWhatTheyEdit_data()
    {
        QTest::addColumn<QString>("tag");
        const QStringList tags{
            // Unquoted values keep every "/" and "=" they hold.
            "<a href=/docs/>", "<img src=a.png/>", "<a href=find.php?q=>", "<td nowrap=/>", "<p id=a/b/ class=c>",
            "<img alt=x border=0/>", "<img alt=x border=\"0\"/>", "<img alt=x\" border=\"0\"/>", "<a href=x/ >",
            // A tag's name ends at "/"; a slash not before ">" separates.
            "<img/ src=\"a.png\">", "<br/ >", "<br/>", "<input type=\"text\" readonly/>", "<a/b/c>",
            // Server code between attributes, in names and values.
            "<input type=\"checkbox\" name=\"a\" <?php echo $checked; ?>>",
            "<option value='-1'<?php selected( $v, -1 ); ?>>",
            "<li class=\"<?= $n > 1 ? \"items\" : \"item\" ?>\">",
            "<input type=text value=<?= $Name ?> name=Who>",
            "<option value=\"<%=rs(\"id\")%>\" <%If sel Then%>selected<%End If%>>",
            "<body bgcolor=<%= cb.getColor1() %>>",
            // As pages write them.
            "<img src=\"img/cakes.png\" alt=\"Cakes\" width=\"320\" height=\"200\" />",
            "<div data-role=\"page\" aria-hidden=true>", "<img alt=O'Neil src=x>", "<p title=\"a\"class=Foo>",
            "<td bgcolor= white width = 5>", "<img src=\n\"a.png\" alt=\"x\">", "<img\r\n  src=\"a.png\"\n  alt=\"x\">",
            "<a title=\"1 < 2\" href=\"index.php?a=1&amp;b=2\">", "<td nowrap=>", "<td nowrap= >", "<p =x y>",
            "</div class=x>", "<path d=\"M0 0L10 10\" stroke-width=\"2\" />", "<a b='c'd=\"e\"/>",
        };
        for (const QString& tag : tags)
            QTest::newRow(qPrintable(tag)) << tag;
    }
    void editsChangeOnlyWhatTheyEdit()
    {
        QFETCH(QString, tag);
        const tagstates::Tag states = tagstates::readTag(tag, 0);
        QCOMPARE(describe(readerAsStates(tag, readTagSpan(tag, 0))), describe(states));
        const ParsedTag parsed = parseTag(tag, false);
        QCOMPARE(rewriteTag(parsed, TagEdit{}), tag);
        const qsizetype count = states.attributes.size();
        auto readBack = [](const QString& text) {
            const tagstates::Tag back = tagstates::readTag(text, 0);
            return back.end == text.size() ? back : tagstates::Tag{};
        };
        const tagstates::Attribute title{"title", QString("T"), u'"'};
        for (qsizetype k = 1; k <= count; ++k) {
            tagstates::Tag expected = states;
            expected.end = -2; // compared apart
            expected.attributes[k - 1] = title;
            tagstates::Tag back = readBack(edited(parsed, k, "title=\"T\""));
            back.end = -2;
            QCOMPARE(describe(back), describe(expected));
            expected.attributes.removeAt(k - 1);
            back = readBack(edited(parsed, k, ""));
            back.end = -2;
            QCOMPARE(describe(back), describe(expected));
        }
        tagstates::Tag expected = states;
        expected.end = -2;
        expected.attributes << tagstates::Attribute{"lang", QString("en"), QChar()} << title;
        tagstates::Tag back = readBack(edited(parsed, 0, QString(), {"lang=en", "title=\"T\""}));
        back.end = -2;
        QCOMPARE(describe(back), describe(expected));
        // Re-cased: names only.
        expected = states;
        expected.name = upperOutsideCode(expected.name);
        for (tagstates::Attribute& a : expected.attributes)
            a.name = upperOutsideCode(a.name);
        QCOMPARE(describe(tagstates::readTag(withTagCase(tag, true), 0)), describe(expected));
    }

    // The tag around any place of a page is the one a reading from the
    // page's start finds there, however many tags its values hold; none
    // stands in the text of a script or the other elements that hold text.
    // The walk meets those tags, and the case rule changes nothing else.
    void tagAroundIsTheReadingFromTheStart()
    {
        QString popover;
        for (int i = 0; i < 40; ++i)
            popover += "<b>" + QString::number(i) + "</b><br/>";
        const QString page = "<html><head><title>A <i>b</I></title>"
                             // A script that writes a script: "</script>" in its
                             // string ends nothing after "<!--" and "<script".
                             "<script type=\"text/javascript\"><!--\ndocument.write(\"<script src=a.js></script>\");\n"
                             "if (i<max) go(i);\n//--></script>\n"
                             "<SCRIPT><!--> <b> </script><script><!-- <scripts> </SCRIPT >"
                             "<script><!--<script>--><script></script><script><!-- <script/x></script> </script/>"
                             "<script><!-- <script>--!> </script> --></script><script>x</ſcript><b></script>"
                             "<script>a = \"<?php echo '</script>'; ?>\"; <!-- x </script>"
                             "<style>p > a { }</style><noscript><b>y</b></noscript></head>"
                             "<body>\n<a href=/docs/>Docs</a> <img/ src=\"a.png\">"
                             "<!-- <div> --><!--><p>x<!--->y</p><!DOCTYPE x \"a>b\">"
                             "<button data-toggle=\"popover\" data-content=\"" + popover + "\" title=x>Go</button>"
                             "<input name=\"b\" <?php echo $checked; ?>>1 < 2 <ü </ b>"
                             "<xmp><b>bold</b></xmp><iframe><p>no</p></iframe><noembed><i></noembed>"
                             "<noframes><frameset></noframes>x<textarea name=t><b>x</b></textarea><TITLE>A</title>"
                             "<Plaintext><p>all </plaintext> text</body></html>";
        const QList<std::pair<qsizetype, qsizetype>> markup = tagstates::markupOfPage(page);
        QList<std::pair<qsizetype, qsizetype>> walked;
        TagWalk walk(page);
        while (const std::optional<TagSpan> span = walk.next())
            walked.append({span->open, span->end});
        QCOMPARE(walked, markup);
        const QString upper = withTagCase(page, true);
        for (qsizetype at = 0, next = 0; at < page.size(); ++at) {
            while (next < markup.size() && markup.at(next).second <= at)
                ++next;
            if (next >= markup.size() || markup.at(next).first > at)
                QVERIFY2(upper.at(at) == page.at(at), qPrintable(QString::number(at) + ": " + page.mid(at, 12)));
        }
        qsizetype next = 0;
        for (qsizetype at = 0; at <= page.size(); ++at) {
            while (next < markup.size() && markup.at(next).second <= at)
                ++next;
            const bool inside = next < markup.size() && markup.at(next).first <= at;
            const std::optional<TagSpan> around = tagAround(page, at);
            const QString where = QString::number(at) + ": " + page.mid(at, 12);
            QVERIFY2(around.has_value() == inside, qPrintable(where));
            if (inside) {
                QCOMPARE(around->open, markup.at(next).first);
                QCOMPARE(around->end, markup.at(next).second);
            }
        }
    }

    // The case rule leaves declarations, CDATA sections and comments as
    // written, so XML readers still take them.
    void caseRuleKeepsDeclarationsAndCData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("expected");
        const QString doctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";
        QTest::newRow("xhtml doctype, lower") << doctype + "<HTML>" << false << doctype + "<html>";
        QTest::newRow("doctype, upper") << "<!doctype html><p>" << true << "<!doctype html><P>";
        QTest::newRow("cdata in a page")
            << "<p><![CDATA[a <b> c]]></p>" << true << "<P><![CDATA[a <b> c]]></P>";
        QTest::newRow("cdata, lower") << "<svg><![CDATA[ if (a<B) ]]></SVG>" << false << "<svg><![CDATA[ if (a<B) ]]></svg>";
        QTest::newRow("xml declaration") << "<?xml version=\"1.0\"?><Root>" << false << "<?xml version=\"1.0\"?><root>";
    }
    void caseRuleKeepsDeclarationsAndCData()
    {
        QFETCH(QString, text);
        QFETCH(bool, upper);
        QFETCH(QString, expected);
        QCOMPARE(withTagCase(text, upper), expected);
    }

    // The case rule re-cases tags only: text that opens no tag, and what a
    // textarea or a title shows, keep their case whichever way the rule
    // runs.
    void caseRuleReCasesTagsOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("textarea")
            << "<textarea name=Body>Use <b> for bold, <I>not</I> this</Textarea><p>"
            << "<TEXTAREA NAME=Body>Use <b> for bold, <I>not</I> this</TEXTAREA><P>"
            << "<textarea name=Body>Use <b> for bold, <I>not</I> this</textarea><p>";
        QTest::newRow("title, end tag with a blank")
            << "<Title>The <Blink> Tag</title >\n<h1>" << "<TITLE>The <Blink> Tag</TITLE >\n<H1>"
            << "<title>The <Blink> Tag</title >\n<h1>";
        QTest::newRow("an end tag's name ends at a blank, / or >")
            << "<title>a</titles> <B></title><b>" << "<TITLE>a</titles> <B></TITLE><B>"
            << "<title>a</titles> <B></title><b>";
        QTest::newRow("a title that nothing ends") << "<title>Draft <B>" << "<TITLE>Draft <B>" << "<title>Draft <B>";
        QTest::newRow("server code in a script prints its end tag")
            << "<script>var e = \"<?php echo '</Script>'; ?>\";</script><p>"
            << "<SCRIPT>var e = \"<?php echo '</Script>'; ?>\";</SCRIPT><P>"
            << "<script>var e = \"<?php echo '</Script>'; ?>\";</script><p>";
        // A "<" opens a tag before an ASCII letter, "/" and an ASCII letter,
        // "!" or "?" (and "<%", server code) only.
        QTest::newRow("php outside its marks") << "$html = '</'.$Element['name'].'>';"
                                               << "$html = '</'.$Element['name'].'>';"
                                               << "$html = '</'.$Element['name'].'>';";
        QTest::newRow("</ and a blank") << "a</ b>c<b>" << "a</ b>c<B>" << "a</ b>c<b>";
        QTest::newRow("< and a letter beyond ASCII") << "1 <ü 2 and More" << "1 <ü 2 and More" << "1 <ü 2 and More";
    }
    void caseRuleReCasesTagsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(withTagCase(text, true), upper);
        QCOMPARE(withTagCase(text, false), lower);
    }

    // A "<" inside a quoted value opens no tag of its own: the caret there
    // stands in the tag the value belongs to.
    void caretInAValueStandsInItsTag()
    {
        const QString tag = "<a title=\"x<b>y\" href=\"z\">";
        const QString page = "<p>" + tag + "</a>";
        for (qsizetype at = 3; at < 3 + tag.size(); ++at) {
            const std::optional<TagSpan> around = tagAround(page, at);
            QVERIFY2(around && around->open == 3 && around->end == 3 + tag.size(), qPrintable(QString::number(at)));
        }
        // Outside every tag, nothing.
        QVERIFY(!tagAround(QStringLiteral("<p>text 1 < 2</p>"), 9));
        QVERIFY(!tagAround(QStringLiteral("<p>text 1 < 2</p>"), 12));
    }

    // A place found after an early tag that left a mark open stands outside
    // every tag as long as the marks it relies on stay out of the text
    // after it: a reading from there, given what the place relies on, ends
    // where the reading from the page's start ends, whatever is typed; a
    // place whose marks were typed is not read from.
    void readingsFromAPlaceAgreeWithTheStart()
    {
        const QStringList firsts{"<a title=\"<?\">x</a>", "<a title='<%'>x</a>", "<!-- x --!>", "<a title='x>",
                                 "<i <? x=1>", "<p>", "<textarea><?</textarea>", "<script><!--<script>--></script>"};
        const QStringList tails{"<b>",         "?><i>", "%><i>", "--><i>", "'<i>", "\"<i>", "<i title=\"", "<i><?x",
                                "<script><i>", "</textarea><i>"};
        QString bulk;
        for (int i = 0; i < 6000; ++i)
            bulk += "<p class=a>line " + QString::number(i) + "</p>\n";
        for (const QString& first : firsts) {
            const QString page = first + "\n" + bulk;
            QList<TagAnchor> anchors;
            lastTagOf(page, &anchors);
            QVERIFY2(anchors.size() >= 2, qPrintable(first));
            for (const QString& tail : tails) {
                const qsizetype readFrom = readFromEveryPlace(page + tail, anchors);
                QVERIFY2(readFrom >= 0, qPrintable(first + " / " + tail));
                // Once nothing of the mark is typed, the reading starts near the end.
                if (tail == "<b>")
                    QVERIFY2(readFrom > page.size() / 2, qPrintable(first));
            }
        }
    }

    // Keys typed in the text of a long script, textarea or the like read
    // from a place near them: places stand inside such text with the state
    // they stand in, and a reading from any of them ends where the reading
    // from the page's start ends, whatever is typed.
    void keysInTextReadFromAPlaceNearThem_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tails");
        const QStringList scriptTails{"<", "<b", "<b i>", "</", "</scr", "</script", "</script><b", "<!--<script></script><b",
                                      "<!--<script>--></script><b", "<?x</script><b"};
        QTest::newRow("script") << "<p>\n<script>\n" << "if (a < b) s += \"<b>x</b>\"; // -- <!\n" << scriptTails;
        QTest::newRow("script, escaped") << "<script><!--\n" << "if (a<b) s += '<i>x</i>'; x--\n" << scriptTails;
        QTest::newRow("script, double-escaped") << "<script><!--<script>\n" << "s += '<b>'; c = a-- > b\n"
                                                << (scriptTails + QStringList{"-->", "--></script><b", "x--></script><b"});
        QTest::newRow("textarea") << "<form><textarea>\n" << "<p>Quoted <b>markup</b> & more</p>\n"
                                  << QStringList{"<", "<b", "<b i>", "</", "</textarea", "</textarea><b", "</script><b"};
        QTest::newRow("title") << "<title>" << "a < b, <i>x</i> \u00e9\u00e8 \U0001F600\n"
                               << QStringList{"<b", "</title><b", "</titles><b"};
        QTest::newRow("after plaintext") << "<plaintext>\n" << "<p>text</p></plaintext>\n"
                                         << QStringList{"<", "<b i>", "</plaintext><b"};
    }
    void keysInTextReadFromAPlaceNearThem()
    {
        QFETCH(QString, first);
        QFETCH(QString, line);
        QFETCH(QStringList, tails);
        const QString page = first + line.repeated(int(4 * kTagAnchorStride / line.size()));
        QList<TagAnchor> anchors;
        lastTagOf(page, &anchors);
        for (const QString& tail : tails) {
            const qsizetype readFrom = readFromEveryPlace(page + tail, anchors);
            QVERIFY2(readFrom >= 0, qPrintable(tail));
            QVERIFY2(readFrom > page.size() / 2, qPrintable(tail));
        }
    }

    // A "<" typed right before the end tag of a script longer than the
    // stretch between places is text of the script: no reading starts on
    // that end tag as if it stood outside every tag.
    void noReadingStartsOnAnEndTagOfText_data()
    {
        QTest::addColumn<QString>("element");
        QTest::newRow("script") << "script";
        QTest::newRow("style") << "style";
        QTest::newRow("textarea") << "textarea";
        QTest::newRow("xmp") << "xmp";
    }
    void noReadingStartsOnAnEndTagOfText()
    {
        QFETCH(QString, element);
        const QString body = QString("a = b;\n").repeated(100 * 1024 / 7);
        const QString page = "<" + element + ">\n" + body + "</" + element + ">\n<p>x</p>\n";
        const qsizetype endTag = page.indexOf("</" + element);
        QList<TagAnchor> anchors;
        lastTagOf(page, &anchors);
        for (const QString& typed : {QString("<"), QString("<b"), QString("<b i>")}) {
            const QString text = page.first(endTag) + typed;
            QCOMPARE(typingPointAtEnd(text).place, TypingPlace::TextContent);
            for (const TagAnchor& a : std::as_const(anchors)) {
                if (a.at > endTag)
                    continue;
                const TypingPoint part = typingPointAtEnd(QStringView(text).sliced(a.at), nullptr, a.relies);
                QVERIFY2(part.place == TypingPlace::TextContent, qPrintable(typed + " @" + QString::number(a.at)));
            }
        }
    }

    // Reading every tag of a long page front to back stays in proportion to
    // the page, also with quotes and server code that nothing closes.
    void unclosedQuotesAndCodeReadOnce()
    {
        QString page;
        for (int i = 0; i < 20000; ++i)
            page += "<p title=x class=\"y z\" <?php e(); ?>>text";
        page += "<a title=\"never <?php closed";
        const QString upper = withTagCase(page, true);
        QVERIFY(upper.startsWith("<P TITLE=x CLASS=\"y z\" <?php e(); ?>>text"));
        QVERIFY(upper.endsWith("<A TITLE=\"never <?php closed"));
    }
};

QTEST_GUILESS_MAIN(TestTagReading)
#include "test_tagreading.moc"
