// The rich-text import component: its late-bound members and shared state,
// the conversion of rich text to an HTML fragment token by token, failures
// handed to the caller without a message, and hostile input.
//
// The library stays loaded for the whole run and keeps its colour table and
// font state between conversions, so freshLibrary must stay the first test.
#include "tests/support/RtfFixtures.h"
#include "tests/support/TestEnv.h"

#include "components/common/ImportClient.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QRandomGenerator>

using namespace tw;

namespace {

std::unique_ptr<QObject> newImport()
{
    QString error;
    auto object = Components::create(import::kProgId, &error);
    if (!object)
        qWarning("%s", qPrintable(error));
    return object;
}

struct Conversion {
    CallResult call;   // of goConvertRTF
    QString text;      // getReturnText afterwards
    int type = -1;     // getReturnType afterwards
};

Conversion convert(const QString& rtf, bool upperCase = false)
{
    auto converter = newImport();
    import::setSource(converter.get(), rtf, upperCase);
    Conversion c;
    // The call's own result, error number and text included.
    c.call = Components::call(converter.get(), QStringLiteral("goConvertRTF"));
    c.text = import::resultText(converter.get());
    c.type = import::resultType(converter.get());
    return c;
}

QString fragment(const QString& rtf, bool upperCase = false)
{
    const Conversion c = convert(rtf, upperCase);
    if (!c.call.ok)
        qWarning("conversion failed: %d %s", c.call.errorNumber, qPrintable(c.call.description));
    return c.text;
}

// Font, colour and alignment carry over between conversions until a "}" or
// "\pard", and a "\pntxtb" at the very end skips the next conversion's first
// token: this conversion clears both, whichever state it finds.
void resetFormatting()
{
    convert(QStringLiteral(R"(\pard x\pard)"));
}

// Rows of an input and the fragment it gives, from cleared formatting.
void conversionColumns()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
}
void row(const char* name, const char* input, const char* expected)
{
    QTest::newRow(name) << QString::fromUtf8(input) << QString::fromUtf8(expected);
}
void checkConversionRow()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    resetFormatting();
    const Conversion c = convert(input);
    QVERIFY2(c.call.ok, qPrintable(c.call.description));
    QCOMPARE(c.text, expected);
    QCOMPARE(c.type, 3);
}

const QString kWorkedExample = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\pard\\fs20 Hello \\b bold\\b0  and \\cf1 red\\cf0\\par\r\n"
    "\\qc Caf\\'e9 au lait\\par\r\n"
    "}");

} // namespace

class TestImport : public QObject {
    Q_OBJECT
    test::TestEnv env;

private slots:
    void init() { DialogSeam::clearEvents(); }
    // A failing member shows nothing: the caller alone reports.
    void cleanup() { QVERIFY(DialogSeam::events().isEmpty()); }

    void freshLibrary()
    {
        auto converter = newImport();
        QVERIFY(converter);
        QCOMPARE(import::resultText(converter.get()), QString(""));
        QCOMPARE(import::resultType(converter.get()), 0);

        // No input since the library loaded has held a colour table.
        const QString input = QStringLiteral(R"(\cf1 x)");
        const Conversion c = convert(input);
        QVERIFY(!c.call.ok);
        QCOMPARE(c.call.errorNumber, 9);
        QCOMPARE(c.call.description, QString("Subscript out of range"));
        QCOMPARE(c.text, input);
        QCOMPARE(c.type, 0);
        // Colour number 0 never needs the table; the font is queued all the same.
        QCOMPARE(fragment(QStringLiteral(R"(a\cf00 b)")), QString("a<font>b</font>"));
    }

    void versionClass()
    {
        auto v = Components::create("TWImport.clsDLLVersion");
        QVERIFY(v);
        QCOMPARE(Components::value(v.get(), "dllMajor").toInt(), 1);
        QCOMPARE(Components::value(v.get(), "dllMinor").toInt(), 5);
        QCOMPARE(Components::value(v.get(), "dllRevision").toInt(), 36);
        QCOMPARE(Components::value(v.get(), "dllVBVersion").toString(), QString("6.0"));
        QCOMPARE(Components::value(v.get(), "dllAlive").toBool(), true);
        QCOMPARE(Components::libraryMetaData("TWImport").value("versionText").toString(), QString("1.05.0036"));
    }

    void membersByNameStateSharedAndArgumentsUntouched()
    {
        auto a = Components::create("twimport.CLSIMPORT");
        auto b = newImport();
        QVERIFY(a && b);
        CallResult r = Components::call(a.get(), "SETRETURNTEXT", {"shared"});
        QVERIFY(r.ok);
        QVERIFY(!r.value.isValid());   // an empty result
        QCOMPARE(r.args.value(0).toString(), QString("shared"));
        QCOMPARE(Components::value(b.get(), "GetReturnText").toString(), QString("shared"));

        r = Components::call(b.get(), "setreturntype", {7});
        QVERIFY(r.ok);
        QCOMPARE(r.args.value(0).toInt(), 7);
        QCOMPARE(import::resultType(a.get()), 7);
        a.reset();
        // Releasing an object clears nothing.
        QCOMPARE(import::resultType(newImport().get()), 7);

        // The case flag set through one object rules the conversion of the other.
        resetFormatting();
        auto c = newImport();
        Components::call(b.get(), "setMyCase", {true});
        Components::call(c.get(), "setReturnText", {QStringLiteral(R"(\b x)")});
        r = Components::call(c.get(), "goConvertRTF");
        QVERIFY(r.ok);
        QVERIFY(!r.value.isValid());
        QCOMPARE(import::resultText(b.get()), QString("<B>x</B>"));
        QCOMPARE(import::resultType(c.get()), 3);
    }

    void secondConversionConvertsTheFragmentAgain()
    {
        resetFormatting();
        auto converter = newImport();
        import::setSource(converter.get(), QStringLiteral(R"(\b x & y)"), false);
        QVERIFY(import::convertRtf(converter.get()));
        QCOMPARE(import::resultText(converter.get()), QString("<b>x &amp; y</b>"));
        // Now plain text: its markup is escaped like any imported text.
        QVERIFY(import::convertRtf(converter.get()));
        QCOMPARE(import::resultText(converter.get()),
                 QString("&lt;b&gt;x &amp;amp; y&lt;/b&gt;"));
    }

    void workedExample_data()
    {
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower") << false
                               << QString::fromUtf8("<font size=3>Hello </font><font size=3><b>bold</b></font>"
                                          "<font size=3> and </font>"
                                          "<font color=\"#ff0000\" size=3>red</font><br>\r\n"
                                          "<table width=100%><tr><td align=\"center\">Café au lait</td></tr></table>");
        QTest::newRow("upper") << true
                               << QString::fromUtf8("<FONT SIZE=3>Hello </FONT><FONT SIZE=3><B>bold</B></FONT>"
                                          "<FONT SIZE=3> and </FONT>"
                                          "<FONT COLOR=\"#FF0000\" SIZE=3>red</FONT><BR>\r\n"
                                          "<TABLE WIDTH=100%><TR><TD ALIGN=\"CENTER\">Café au lait</TD></TR></TABLE>");
    }
    void workedExample()
    {
        QFETCH(bool, upperCase);
        QFETCH(QString, expected);
        resetFormatting();
        const Conversion c = convert(kWorkedExample, upperCase);
        QVERIFY(c.call.ok);
        QCOMPARE(c.text, expected);
        QCOMPARE(c.type, 3);
    }

    // One row per rule of the token conversion, lower-case tags, starting
    // from cleared formatting.
    void tokens_data()
    {
        conversionColumns();
        row("empty input", "", "");
        row("bold group then paragraph", R"({\rtf1 {\b bold} plain\par})", "<b>bold</b> plain");
        row("bold", R"(\b x\b0 y)", "<b>x</b>y");
        row("italic", R"(\i x\i0 y)", "<i>x</i>y");
        row("underline", R"(\ul x\ulnone y)", "<u>x</u>y");
        row("bold twice queues twice", R"(\b\b x)", "<b><b>x</b></b>");
        row("bold again when newest is bold", R"(\b x\b y)", "<b>x</b><b>y</b>");
        row("queued bold dropped", R"(\b\b0 x)", "x");
        row("bold off with nothing open", R"(\b0 x)", "x");
        row("only the newest format is looked at", R"(\b x\i y\b z)",
            "<b>x</b><b><i>y</i></b><b><i><b>z</b></i></b>");
        row("closing bold requeues italic", R"(\b x\i y\b0 z)", "<b>x</b><b><i>y</i></b><i>z</i>");
        row("unknown words do nothing", R"(\b1 a\ul0 b\qj c\ql d\li720 e\cf f\fs g\lang1033 h\s1 i\pnlvlblt j)",
            "abcdefghij");
        row("size 2 changes no tag", R"(\fs16 x)", "x");
        row("size 4", R"(\fs24 x)", "<font size=4>x</font>");
        row("size 8 at most", R"(\fs100 x)", "<font size=8>x</font>");
        row("size 1 at least", R"(\fs4 x)", "<font size=1>x</font>");
        row("negative size", R"(\fs-30 x)", "<font size=1>x</font>");
        row("size with leading zeros", R"(\fs0036 x)", "<font size=6>x</font>");
        row("size not a number", R"(\fs2x x)", "x");
        row("size then size rebuilds queued tag", R"(\fs24\fs36 x)", "<font size=6>x</font>");
        row("size change closes and reopens", R"(\fs24 a\b b\fs36 c)",
            "<font size=4>a</font><font size=4><b>b</b></font><font size=6><b>c</b></font>");
        row("paragraph between texts", R"(a\par b)", "a<br>\r\nb");
        row("paragraphs after the last text vanish", R"(a\par b\par\par)", "a<br>\r\nb");
        row("spaces after paragraph", R"(a\par   \b b)", "a&nbsp;&nbsp;<br>\r\n<b>b</b>");
        row("spaces inside a line stay", R"(a\b  \b0 b)", "a b");
        row("tabs count as text", "\\par \t\\b b", "<br>\r\n\t<b>b</b>");
        row("a tab does not end a control word", "\\par\t\\b b", "<b>b</b>");
        // As hand-written files have it ("{\i(n.m.)}").
        row("punctuation ends a control word", R"({\i(n.m.)} x\b, y\b0; z)", "<i>(n.m.)</i> x<b>, y</b>; z");
        row("group close ends bold", R"({\b x} y)", "<b>x</b> y");
        row("brace before backslash ends nothing", R"({\b x}\par y)", "<b>x</b><br>\r\n<b>y</b>");
        row("close all keeps queued formats", R"(a\b}b)", "a<b>b</b>");
        row("pard closes all", R"(\b\i x\pard y)", "<b><i>x</i></b>y");
        row("plain closes all", R"(\ul x\plain y)", "<u>x</u>y");
        row("centre", R"(\qc x)", "<table width=100%><tr><td align=\"center\">x</td></tr></table>");
        row("right", R"(\qr x)", "<table width=100%><tr><td align=\"right\">x</td></tr></table>");
        row("queued alignment stays", R"(\qr\qc x)",
            "<table width=100%><tr><td align=\"right\">x</td></tr></table>");
        row("bullet text skipped", R"(\pntxtb o}text)", "text");
        row("number text skipped", R"(\pntxta 1.\tab x)", "\tx");
        row("generator name skipped", R"(\generator Riched20 5.0;}x)", "x");
        row("symbols take no delimiter", R"(a\~b \-c\_d \{\\\} e\*f)", "a\u00a0b c\u2011d {\\} ef");
        row("markup characters escaped", "a < b & c > d", "a &lt; b &amp; c &gt; d");
        row("line breaks are no text", "Hello\r\n  world\r\n\r\nagain", "Hello  worldagain");
        row("backslash in plain text", "C:\\temp\\new file", "C:file");
        row("page break", R"(Before page\page After page)", "Before page<br>\r\nAfter page");
        row("section break", R"(One\sect Two)", "One<br>\r\nTwo");
        row("column break", R"(One\column Two)", "One<br>\r\nTwo");
        row("section and page settings break nothing", R"(One\sectd\pagebb\columns Two)", "OneTwo");
        // The nested row ends inside the table's properties, where word
        // processors write it.
        row("nested cells and rows", R"(\intbl A\nestcell B\nestcell{\*\nesttableprops\trowd\cellx9\nestrow}C\nestcell\nestrow D)",
            "A\tB<br>\r\nC<br>\r\nD");
        row("a line feed ends a control word", "\\b Hello\\b0\\par\nWorld\\par", "<b>Hello</b><br>\r\nWorld");
        row("a lone carriage return is no text", "a\rb", "ab");
        row("a group closed at a line end", "{\\b x}\r\ny", "<b>x</b>y");
        row("a backslash before a line break is a paragraph", "a\\\r\nb", "a<br>\r\nb");
        row("outer braces dropped", "  \r\n{\\b x}\r\n", "<b>x</b>");
        row("leading brace kept without closing one", R"({\b x)", "<b>x</b>");
        row("other groups come out as text", R"({\b m}x{\field{\fldrslt y}})", "<b>m</b>xy");
        row("header groups cut", R"({\stylesheet{\s0 Normal;}}{\info{\author A}}{\listtable{\list L}})"
                                 R"({\listoverridetable{\lo O}}x)",
            "x");
        row("every header group cut", R"({\info{\title T}}{\info{\title U}}{\fonttbl{\f1 Arial;}}x)", "x");
        row("unclosed cut group keeps last character", R"(abc{\info x)", "abcx");
        // Nothing encloses the keyword: the text's first character stays,
        // and what is left is one control word.
        row("cut keyword outside any group", R"(\info x}abc)", "");
    }
    void tokens() { checkConversionRow(); }

    // Groups a reader leaves out: those marked "{\*" whose destination it
    // does not read, pictures, bookmarks and field instructions; a field's
    // result stays, marked or not.
    void hiddenGroups_data()
    {
        conversionColumns();
        row("ignorable group", R"(a{\*\pgdsctbl{\pgdsc0 Default Page Style;}{\pgdsc1 HTML;}}b)", "ab");
        row("ignorable group on its own line", "a\r\n{\r\n\\*\\userprops{\\propname x}}\r\nb", "ab");
        row("bookmarks", R"(a{\*\bkmkstart intro}b{\*\bkmkend intro}c)", "abc");
        row("field keeps its result", R"({\field{\*\fldinst HYPERLINK "https://x.org/"}{\fldrslt {\b link}}} z)",
            "<b>link</b> z");
        // As AbiWord writes every link and table-of-contents entry.
        row("field result marked ignorable", R"(See {\field{\*\fldinst {HYPERLINK "http://example.com/"}}{\*\fldrslt{\ul our site}}} for more.)",
            "See <u>our site</u> for more.");
        row("AbiWord link in styled runs",
            R"({\s28\f1\fs20\lang1024{\*\listtag0}See }{\field{\*\fldinst {\f1\fs20\lang1024{\*\listtag0} HYPERLINK "#intro"}})"
            R"({\*\fldrslt{\s28\f1\fs20\lang1024{\*\listtag0}the introduction}}}{\s28\f1\fs20\lang1024{\*\listtag0} first.}\par)",
            "<font size=3>See </font><font size=3>the introduction</font><font size=3> first.</font>");
        row("unknown ignorable group inside a field result", R"({\field{\*\fldrslt a{\*\x hidden}b}})", "ab");
        row("field instruction without the mark", R"(page {\field{\fldinst PAGE}{\fldrslt 7}})", "page 7");
        row("picture", R"(a{\pict\pngblip\picw1\pich1 89504e470d0a1a0a0000}b)", "ab");
        row("picture in both forms", R"(a{\*\shppict{\pict\emfblip 0100}}{\nonshppict{\pict\wmetafile8 0100}}b)", "ab");
        row("binary data may hold braces", "a{\\pict\\bin3 }{x}b", "ab");
        row("escaped braces stay inside", R"(a{\*\x y\}z\{{\w}}b\{c)", "ab{c");
        // Footnotes and endnotes hold the document's words, marked or not.
        row("footnote marked ignorable", R"(Apple{\super \chftn{\*\footnote \chftn\pard\plain lemon text}} pear)",
            "Apple[1: lemon text] pear");
        row("endnote marked ignorable", R"(a{\*\footnote\ftnalt melon}b)", "a[1: melon]b");
        row("a picture in a footnote stays out", R"(a{\*\footnote x{\*\bkmkstart n}{\pict 0a}y}b)", "a[1: xy]b");
        row("unclosed group runs to the end", R"(a\b b{\*\x y)", "a<b>b</b>");
        row("a later style sheet", R"(x{\stylesheet{\s0 Normal;}}y)", "xy");
    }
    void hiddenGroups() { checkConversionRow(); }

    // A note stands where it is anchored as its number and its words in
    // brackets, footnotes and endnotes each counted from 1, so no word of
    // a note joins a word of the text.
    void notes_data()
    {
        conversionColumns();
        row("anchor apart from the note", R"(A{\super\chftn}{\*\footnote \chftn words}B)", "A[1: words]B");
        row("unmarked note", R"(Juice{\footnote lemon note} is fresh)", "Juice[1: lemon note] is fresh");
        row("footnotes and endnotes counted apart",
            R"(a{\*\footnote x}b{\*\footnote\ftnalt y}c{\footnote z}d{\*\footnote\ftnalt w}e)",
            "a[1: x]b[1: y]c[2: z]d[2: w]e");
        // The blank or tab a writer puts after the note's own number goes.
        row("tab after the note's number", R"(x{\super\chftn{\*\footnote \chftn\pard\plain{\loch \tab body}}} y)",
            "x[1: body] y");
        row("no-break space after the note's number", R"(x{\super\chftn}{\*\footnote\chftn\~\plain note}y)", "x[1: note]y");
        row("paragraphs of a note stay on the line", R"(a{\footnote one\par two\par}b\par c)", "a[1: one two]b<br>\r\nc");
        row("note without words", R"(a{\footnote \chftn}b)", "a[1]b");
        row("the note's look", R"(Juice{\*\footnote \pard\plain\i lemon note} is fresh)",
            "Juice<i>[1: lemon note]</i> is fresh");
        row("note that never ends", R"(a{\footnote b)", "a[1: b");
    }
    void notes() { checkConversionRow(); }

    // Only formats some text took are closed: those asked for after the
    // last text, or inside a group no text followed in, close nothing.
    void formatsWithoutText_data()
    {
        conversionColumns();
        row("after the last text", R"(x\fs24\b)", "x");
        row("in a group with a break only", R"(x{\fs24\b\par})", "x");
        row("a group's bold stays in its group", R"({\b\par}y)", "<br>\r\ny");
        // Text inside the next group still takes what is asked for there
        // and before it.
        row("opened ones still close", R"(\b x{\i\par}\ul{\i y})", "<b>x</b><br>\r\n<b><u><i>y</i></u></b>");
    }
    void formatsWithoutText() { checkConversionRow(); }

    // A group left out ends a control word that stands right before it, as
    // "{" does in RTF: the word after the group stays text, with the
    // formatting the control word switched on.
    void groupEndsTheControlWordBeforeIt_data()
    {
        conversionColumns();
        row("bookmarks after bold", R"({\rtf1\ansi\deff0{\fonttbl{\f0 Times;}}\pard\plain\b{\*\bkmkstart t}{\*\bkmkend t}Title\b0\par Body\par})",
            "<b>Title</b><br>\r\nBody");
        row("page styles after a word", R"({\rtf1\ansi{\*\pgdsctbl{\pgdsc0 Default;}}Before \i x\i0  after})",
            "Before <i>x</i> after");
        row("font table after a word with a number", R"(\deff0{\fonttbl{\f0 Times;}}1 and 2)", "1 and 2");
        row("colour table after a word", R"(\ansi{\colortbl;\red255\green0\blue0;}\cf1 red)",
            "<font color=\"#ff0000\">red</font>");
        row("information after a word", R"(\ansi{\info{\title T}}Text)", "Text");
        row("picture after a word", R"(\b{\pict\pngblip 0a0b}x\b0 y)", "<b>x</b>y");
        row("negative number", R"(\li-5{\*\x}word)", "word");
        row("delimiting blank kept as it was", R"(\b {\*\bkmkstart t}Title)", "<b>Title</b>");
        row("blank after the group is text", R"(a \b{\*\bkmkstart t} Title)", "a <b> Title</b>");
        row("text before the group joins the text after", R"(Ti{\*\bkmkstart t}tle)", "Title");
        row("escaped backslash before letters", R"(a\\b{\*\x}c)", "a\\bc");
        row("control symbol before the group", R"(a\~{\*\x}b)", "a\u00a0b");
        row("hex escape before the group", R"(caf\'e9{\*\x}s)", "cafés");
        row("two groups in a row", R"(\i{\*\a}{\*\b}x)", "<i>x</i>");
    }
    void groupEndsTheControlWordBeforeIt() { checkConversionRow(); }

    // Characters written as escapes come out as themselves, with the text
    // on either side in the same run.
    void characters_data()
    {
        conversionColumns();
        row("hex escape then blank and text", R"(caf\'e9 au lait)", "café au lait");
        row("hex escapes inside a word", R"(\'e9t\'e9)", "été");
        row("upper-case hex digits", R"(\'C9T\'C9)", "ÉTÉ");
        row("Windows-1252 by default", R"(\'80 \'93x\'94)", "€ “x”");
        row("Windows-1250", R"({\rtf1\ansi\ansicpg1250 \'9ala\'9aa \'e8aj})", "šlaša čaj");
        row("Windows-1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'ec\'e8\'f0})", "Привет, мир");
        row("Windows-1257", R"(\ansicpg1257 \'e0\'e8\'fe)", "ąčž");
        row("unknown code page reads as 1252", R"(\ansicpg99999 caf\'e9)", "café");
        row("short hex escape is no character", R"(a\'e b\'zz)", "a bzz");
        row("unicode with its fallback", R"(\uc1 na\u239?ve)", "naïve");
        row("one fallback by default", R"(na\u239?ve)", "naïve");
        row("fallback as a hex escape", R"(caf\u233\'e9 au lait)", "café au lait");
        row("blank after the number is its delimiter", R"(\u233 ?x)", "éx");
        row("Greek paragraph", R"({\uc1 \u922?\u945?\u955?\u951?\u956?\u941?\u961?\u945? \u954?\u972?\u963?\u956?\u949?\par})",
            "Καλημέρα κόσμε");
        row("Cyrillic in two-byte fallbacks", R"(\uc2\u1055\'3f\'3f\u1088\'3f\'3f\u1080\'3f\'3f!)", "При!");
        row("no fallback", R"(\uc0 \u1044\u1072)", "Да");
        row("fallback count scoped to its group", R"({\uc2\u1055??}\u1088?x)", "Прx");
        row("group end ends the fallback", R"({\u233}x)", "éx");
        row("negative number", R"(\u-255?)", "！");
        row("pair of halves", R"(\u-10179?\u-8704?)", "😀");
        // A character beyond U+FFFF as each writer gives it: LibreOffice
        // changes the fallback count between the halves.
        row("halves across a fallback count", R"(Smile \uc0 \u55357\uc1 \u56832\'3f and \uc0 \u55356\uc1 \u57225\'3f.)",
            "Smile 😀 and 🎉.");
        row("halves as pandoc writes them", R"(\u55357?\u56960?)", "🚀");
        row("halves as AbiWord writes them", R"(\uc1\u-10179\'3f\u-8704\'3f x)", "😀 x");
        row("halves with two-byte fallbacks", R"(\uc2\u-10179??\uc2\u-8704??)", "😀");
        row("halves apart across a break", R"(\u55357?\par \u56832?)", "\xef\xbf\xbd<br>\r\n\xef\xbf\xbd");
        row("lone half", R"(\u-10179?x)", "\xef\xbf\xbdx");
        row("number out of range", R"(a\u70000?b)", "ab");
        row("NUL left out", R"(a\u0?b\'00c)", "abc");
        row("markup characters escaped", R"(\'3c\'26\'3e \u60?)", "&lt;&amp;&gt; &lt;");
        row("word keeps its tags", R"(\b caf\'e9\b0  x)", "<b>café</b> x");
        row("text runs around escapes stay one", R"(\qc Caf\'e9 au lait)",
            "<table width=100%><tr><td align=\"center\">Café au lait</td></tr></table>");
        row("underline words unchanged", R"(\ul a\ulnone\uc1 b)", "<u>a</u>b");
    }
    void characters() { checkConversionRow(); }

    // Bytes read in the code page of their font's character set, else of
    // the document's: double-byte pages take their bytes in pairs.
    void codePages_data()
    {
        conversionColumns();
        const auto inFont = [](const char* name, int charset, const char* bytes, const char* expected) {
            QTest::newRow(name) << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman Times;}{\\f1\\fnil\\fcharset%1 F;}}"
                                                  "\\f1 %2\\f0  \\'e9}").arg(charset).arg(QLatin1String(bytes))
                                << QString::fromUtf8(expected) + QString::fromUtf8(" é");
        };
        inFont("GB2312", 134, R"(\'d6\'d0\'ce\'c4)", "中文");
        inFont("Shift JIS", 128, R"(\'93\'fa\'96\'7b)", "日本");
        inFont("Hangul", 129, R"(\'c7\'d1\'b1\'b9)", "한국");
        inFont("Big5", 136, R"(\'a4\'a4\'a4\'e5)", "中文");
        inFont("Thai", 222, R"(\'ca\'c7\'d1\'ca\'b4\'d5)", "สวัสดี");
        inFont("Hebrew", 177, R"(\'f9\'ec\'e5\'ed)", "שלום");
        inFont("Arabic", 178, R"(\'d3\'e1\'c7\'e3)", "سلام");
        inFont("Vietnamese", 163, R"(Vi\'ea\'f2t)", "Vi\u00ea\u0323t");
        inFont("Cyrillic", 204, R"(\'cf\'f0\'e8\'e2\'e5\'f2)", "Привет");
        inFont("Greek", 161, R"(\'e1\'e2\'e3)", "αβγ");
        inFont("Turkish", 162, R"(\'f0\'fd\'fe)", "ğış");
        inFont("Central European", 238, R"(\'9a\'e8)", "šč");
        inFont("Baltic", 186, R"(\'e0\'e8)", "ąč");
        row("document code page 936", R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}\f0\fs20 \'d6\'d0\'ce\'c4\par})",
            "<font size=3>中文</font>");
        row("document code page 932", R"(\ansicpg932 \'93\'fa\'96\'7b\'8c\'ea)", "日本語");
        row("a literal trail byte", R"(\ansicpg932 \'83A\'83C\'83E \'95\\)", "アイウ 表");
        row("a pair split by nothing else stays one", R"(\ansicpg936 \b \'d6\'d0\b0  x)", "<b>中</b> x");
        row("a lone lead byte", R"(\ansicpg936 a\'d6 b)", "a\xef\xbf\xbd b");
        row("the font's page ends with its group", R"(\ansicpg1252{\fonttbl{\f1\fcharset204 C;}}{\f1 \'cf}\'cf)", "ПÏ");
        row("a code page of the font's own", R"({\fonttbl{\f1\fcharset0\cpg1251 C;}}\f1 \'cf)", "П");
    }
    void codePages() { checkConversionRow(); }

    // Characters of the symbol fonts come out as the characters they show:
    // bytes and the private-use codes U+F020-U+F0FF by the font in force (the
    // associated font where the font itself is no symbol font, else the
    // Windows-1252 byte they were made from), and the private-use bullets of
    // OpenSymbol in that font.
    void symbolFonts_data()
    {
        conversionColumns();
        const char* fonts = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\froman\fcharset2 Symbol;})"
                            R"({\f2\fnil\fcharset2{\*\panose 05000000000000000000}Wingdings;}{\f3\fmodern Courier New;})"
                            R"({\f4\fnil\fcharset2 OpenSymbol{\*\falt Arial Unicode MS};}})";
        const auto withFonts = [fonts](const char* name, const char* body, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(fonts) + QString::fromUtf8(body) + u'}' << QString::fromUtf8(expected);
        };
        // As Word writes its list text.
        withFonts("Symbol bullet as a byte", R"({\pntext\f1\'b7\tab}One\par)", "•\tOne");
        withFonts("Wingdings bytes", R"({\f2 \'a7\'d8\'76\'fc\'6c\'6e}\par)", "▪➢❖✔●■");
        withFonts("Symbol letters and signs", R"({\f1 a\'b3b \'ae p}=1\par)", "α≥β → π=1");
        withFonts("font ends with its group", R"({\f1 \'b7}\'b7 x)", "•· x");
        withFonts("plain returns to the default font", R"(\f1 a\plain a)", "αa");
        withFonts("other fonts keep their bytes", R"(\f3 o\'b7\f0 a)", "o·a");
        // As LibreOffice writes them: the font only as the associated one.
        withFonts("Symbol private use by the associated font", R"({\listtext\pard\plain \rtlch\af1 \ltrch \u61623\'3f\tab}x)",
                  "•\tx");
        withFonts("Wingdings private use by the associated font", R"(\rtlch\af2 \ltrch \u61607\'3f\u61656\'3f\u61558\'3f)",
                  "▪➢❖");
        withFonts("the font before the associated one", R"(\af1\f2 \u61607\'3f)", "▪");
        // LibreOffice writes a bullet so, with a font its table lacks.
        withFonts("private use in no symbol font is a Windows-1252 byte", R"(\u61589\'3f\u61623\'3f\u61607\'3f)", "•·§");
        withFonts("private use in a font the table lacks", R"({\f9 \u61589\'3f \u61603\'3f})", "• £");
        withFonts("a byte Windows-1252 leaves undefined stays", R"(\u61581\'3f)", "\xef\x82\x8d");
        withFonts("OpenSymbol bullets", R"({\f4 \u57352\'3f\u57353\'3f\u57354\'3f\u57355\'3f})", "•◦▪▪");
        withFonts("OpenSymbol's private use only in OpenSymbol", R"(\u57352\'3f)", "\xee\x80\x88");
        row("no font table: private use as Windows-1252", R"(\u-3947 ?)", "•");
    }
    void symbolFonts() { checkConversionRow(); }

    // A list's text as the list table gives it where the paragraph's own
    // list text lacks it: numbers a writer left out, each level's bullet
    // where the list text shows one bullet for all, and a symbol font's
    // bullet whose font only the list table names.
    void listText_data()
    {
        conversionColumns();
        const QString head = QStringLiteral(
            R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f2\fcharset2 Wingdings;}})"
            R"({\*\listtable{\list\listtemplateid1)"
            R"({\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}})"
            R"({\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u9702 ?;}{\levelnumbers;}})"
            R"({\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u9642 ?;}{\levelnumbers;}}\listid7})"
            R"({\list\listtemplateid2{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}})"
            R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}}\listid8})"
            R"({\list\listtemplateid3{\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'00);}{\levelnumbers\'01;}})"
            R"({\listlevel\levelnfc2\levelstartat3{\leveltext\'03(\'01);}{\levelnumbers\'02;}})"
            R"({\listlevel\levelnfc1\levelstartat9{\leveltext\'02\'02.;}{\levelnumbers\'01;}}\listid9})"
            R"({\list\listtemplateid4{\listlevel\levelnfc23{\leveltext\'01\u-3929 ?;}\f2}{\listlevel\levelnfc23{\leveltext\'01\'d8;}\f2}\listid10})"
            R"({\list\listtemplateid5{\listlevel\levelnfc0\levelstartat0{\leveltext\'02\'00.;}{\levelnumbers\'01;}})"
            R"({\listlevel\levelnfc0\levelstartat-1{\leveltext\'02\'01.;}{\levelnumbers\'01;}})"
            R"({\listlevel\levelnfc23{\leveltext\'01\u61589 ?;}\f9}\listid11}})"
            R"({\*\listoverridetable{\listoverride\listid7\ls1}{\listoverride\listid8\ls2}{\listoverride\listid9\ls3}{\listoverride\listid10\ls4})"
            R"({\listoverride\listid11\ls5}})");
        const auto list = [&head](const char* name, const char* body, const char* expected) {
            QTest::newRow(name) << head + QString::fromUtf8(body) + u'}' << QString::fromUtf8(expected);
        };
        list("one bullet for every level",
             R"({\listtext\pard\plain \u8226\'95\tab}\ilvl0\ls1 One\par{\listtext\pard\plain \u8226\'95\tab}\ilvl1\ls1 Two\par)"
             R"({\listtext\pard\plain \u8226\'95\tab}\ilvl2\ls1 Three\par)",
             "•\tOne<br>\r\n◦\tTwo<br>\r\n▪\tThree");
        list("numbers left out",
             "{\\listtext\\pard  \t}\\pard\\plain{\\ls2\\ilvl0 First}\\par\r\n{\\listtext\\pard  \t}\\pard\\plain{\\ls2\\ilvl1 Inner}\\par\r\n"
             "{\\listtext\\pard  \t}\\pard\\plain{\\ls2\\ilvl0 Second}\\par\r\n{\\listtext\\pard  \t}\\pard\\plain{\\ls2\\ilvl1 Again}\\par",
             "1.\tFirst<br>\r\n1.1.\tInner<br>\r\n2.\tSecond<br>\r\n2.1.\tAgain");
        list("letters and roman numerals",
             R"({\listtext\tab}\ls3 A\par{\listtext\tab}\ls3\ilvl1 B\par{\listtext\tab}\ls3\ilvl1 C\par{\listtext\tab}\ls3\ilvl0 D\par)"
             R"({\listtext\tab}\ls3\ilvl2 E\par)",
             "a)\tA<br>\r\n(iii)\tB<br>\r\n(iv)\tC<br>\r\nb)\tD<br>\r\nIX.\tE");
        list("Wingdings bullets without their font",
             R"({\listtext\pard\plain \u61607\'3f\tab}\ilvl0\ls4 Square\par{\listtext\pard\plain \u61656\'3f\tab}\ilvl1\ls4 Arrow\par)",
             "▪\tSquare<br>\r\n➢\tArrow");
        list("counted from zero and below",
             R"({\listtext\tab}\ls5 Zero\par{\listtext\tab}\ls5\ilvl1 Minus\par{\listtext\tab}\ls5\ilvl1 Nought\par)"
             R"({\listtext\tab}\ls5 One\par{\listtext\tab}\ls5 Two\par)",
             "0.\tZero<br>\r\n-1.\tMinus<br>\r\n0.\tNought<br>\r\n1.\tOne<br>\r\n2.\tTwo");
        list("a level's bullet in a font the table lacks", R"({\listtext\tab}\ls5\ilvl2 Dot\par)", "•\tDot");
        // As AbiWord writes them: the last paragraph's mark bold, the
        // label in the look of its own item's mark.
        list("label in its item's look",
             R"(\pard\plain{\fs24\b Steps}{\fs24\b\par}{\listtext\pard  \tab}\pard\plain{\ls2{\fs24 First}{\fs24\par}})"
             R"({\listtext\pard  \tab}\pard\plain{\ls2{\fs24\i Second}{\fs24\b\par}})",
             "<font size=4><b>Steps</b></font><br>\r\n<font size=4>1.\t</font><font size=4>First</font><br>\r\n"
             "<font size=4><b>2.\t</b></font><font size=4><i>Second</i></font>");
        list("writer's own label in its item's look",
             R"({\b x\par}{\listtext\pard\fi-431\bullet \tab}\pard\plain{\ls1{\fs24 Item}{\fs24\par}})",
             "<b>x</b><br>\r\n<font size=4>•\t</font><font size=4>Item</font>");
    }
    void listText() { checkConversionRow(); }

    // Files as word processors write them, decoded but otherwise as read:
    // every word and every character of the text arrives.
    void wordProcessorRtf_data() { test::addWordProcessorRtfRows(); }
    void wordProcessorRtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        resetFormatting();
        const Conversion c = convert(TextCodec::decode(rtf).text);
        QVERIFY2(c.call.ok, qPrintable(c.call.description));
        QCOMPARE(c.text, expected);
    }

    void codePageHoldsForOneConversion()
    {
        resetFormatting();
        QCOMPARE(fragment(QStringLiteral(R"(\ansicpg1251 \'e9)")), QString::fromUtf8("й"));
        QCOMPARE(fragment(QStringLiteral(R"(\'e9)")), QString::fromUtf8("é"));
    }

    // Files as word processors write them (from the pages beside them),
    // decoded and given CR LF as the import command does. AbiWord marks
    // every link's text ignorable and ends nested rows inside the table's
    // properties.
    void wordProcessorFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("LibreOffice Writer") << "libreoffice.rtf"
                                            << QByteArray("Un café au lait, l'été, naïve et <b>crème brûlée</b>.<br>\r\n"
                                                          "Καλημέρα κόσμε<br>\r\n"
                                                          "Привет, мир<br>\r\n"
                                                          "5 € &amp; 3 &lt; 4 — “quoted”");
        // Each level of a list keeps its own bullet. From the HTML page
        // beside it; the second from the document beside it, saved as
        // .docx and that opened and saved as RTF, as Word's lists come.
        QTest::newRow("LibreOffice emoji and bullets")
            << "libreoffice-lists.rtf"
            << QByteArray("Party 🎉, smile 😀, rocket 🚀.<br>\r\n"
                          "•\tDisc one <br>\r\n"
                          "◦\tCircle two <br>\r\n"
                          "▪\tSquare three");
        QTest::newRow("LibreOffice Symbol and Wingdings bullets")
            << "libreoffice-wordlists.rtf"
            << QByteArray("<font size=4>•\t</font><font size=4>Symbol one</font><br>\r\n"
                          "<font size=4>o\t</font><font size=4>Courier two</font><br>\r\n"
                          "<font size=4>▪\t</font><font size=4>Wingdings three</font><br>\r\n"
                          "<font size=4>▪\t</font><font size=4>Square one</font><br>\r\n"
                          "<font size=4>➢\t</font><font size=4>Arrow two</font><br>\r\n"
                          "<font size=4>❖\t</font><font size=4>Diamond three</font>");
        // Footnotes and endnotes come out where their anchor stands, as
        // their number and their words, each kind counted from 1.
        QTest::newRow("LibreOffice notes, scripts and lists")
            << "libreoffice-notes.rtf"
            << QByteArray("<font size=4>Apple text</font><font size=3>[1: footnote body lemon text</font>] and pear"
                          "<font size=3>[1: endnote body melon text</font>] end.<br>\r\n"
                          "<font size=4>Emoji 🎉 and 😀 here.</font><br>\r\n"
                          "<font size=4>中文 </font>and Привет.<br>\r\n"
                          "<font size=4> •\t</font><font size=4>Disc one</font><br>\r\n"
                          "<font size=4> ◦\t</font><font size=4>Circle two</font><br>\r\n"
                          "<font size=4> ▪\t</font><font size=4>Square three</font><br>\r\n"
                          "<font size=4> 1.\t</font><font size=4>First step</font><br>\r\n"
                          "<font size=4> 1.1.\t</font><font size=4>Inner step</font><br>\r\n"
                          "<font size=4> 2.\t</font><font size=4>Second step</font>");
        // AbiWord leaves the numbers out of the list text.
        QTest::newRow("AbiWord lists") << "abiword-lists.rtf"
                                       << QByteArray("<font size=4>中文 and Привет.</font><br>\r\n"
                                                     "<font size=4>•\t</font><font size=4>Outer one </font><br>\r\n"
                                                     "<font size=4>•\t</font><font size=4>Middle two</font><br>\r\n"
                                                     "<font size=4>1.\t</font><font size=4>First step</font><br>\r\n"
                                                     "<font size=4>1.1.\t</font><font size=4>Inner step</font><br>\r\n"
                                                     "<font size=4>2.\t</font><font size=4>Second step</font>");
        // The bullet a list without a list style shows, written as U+F095
        // with a font the font table lacks.
        QTest::newRow("LibreOffice footnotes, endnotes and a bullet of no font")
            << "libreoffice-footnotes.rtf"
            << QByteArray("<font size=4>Footnote here</font><font size=3>[1: footnote body lemon text</font>] and endnote"
                          "<font size=3>[1: endnote body mango text</font>] continue.<br>\r\n"
                          "<font size=4>Second</font><font size=3>[2: another note</font>] line.<br>\r\n"
                          "<font size=4> •\t</font><font size=4>Bullet one</font><br>\r\n"
                          "<font size=4> •\t</font><font size=4>Bullet two</font>");
        // From the document beside it, saved as .odt (AbiWord keeps no
        // lists of that).
        QTest::newRow("AbiWord footnotes and endnotes")
            << "abiword-notes.rtf"
            << QByteArray("<font size=4>Footnote here</font><font size=3>[1: footnote body lemon text</font>]"
                          "<font size=4> and endnote</font><font size=3>[1: endnote body mango text</font>]"
                          "<font size=4> continue.</font><br>\r\n"
                          "<font size=4>Second</font><font size=3>[2: another note</font>]<font size=4> line.</font><br>\r\n"
                          "<font size=4>\tBullet one</font><br>\r\n<font size=4>\tBullet two</font><br>\r\n"
                          "<font size=4>\tZero item</font><br>\r\n<font size=4>\tOne item</font><br>\r\n"
                          "<font size=4>\tTwo item</font>");
        // A bold paragraph before a list: each label in its own item's
        // look, and no font closed that was never opened.
        QTest::newRow("AbiWord labels")
            << "abiword-labels.rtf"
            << QByteArray("<font size=4><b>Steps</b></font><font size=4> to take</font><br>\r\n"
                          "<font size=4>1.\t</font><font size=4>First step</font><br>\r\n"
                          "<font size=4>2.\t</font><font size=4><b>Bold</b></font><font size=4> second step</font><br>\r\n"
                          "<font size=4>3.\t</font><font size=4>Third step</font><br>\r\n"
                          "<font size=4>1.\t</font><font size=4>Zero</font><br>\r\n"
                          "<font size=4>2.\t</font><font size=4>One</font><br>\r\n"
                          "<font size=4>3.\t</font><font size=4>Two</font><br>\r\n"
                          "<font size=4>After the lists.</font>");
        QTest::newRow("AbiWord") << "abiword.rtf"
                                 << QByteArray("<font size=5><b>Contents</b></font><br>\r\n"
                                               "<font size=4>How to use it</font><br>\r\n"
                                               "<font size=4>See </font><font size=4>our site</font>"
                                               "<font size=4> for more, café included.</font><br>\r\n"
                                               "<font size=4><b>How to use it</b></font><br>\r\n"
                                               "<font size=4>Outer</font><br>\r\n"
                                               "<font size=4>\tinner one</font><font size=4>\tinner two</font><br>\r\n"
                                               "<font size=4>second row</font><font size=4>\tlast cell</font><br>\r\n"
                                               "<br>\r\n"
                                               "<br>\r\n"
                                               "<font size=4>After the break.</font>");
    }
    void wordProcessorFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        QFile rtf(QStringLiteral(TW_SOURCE_DIR "tests/data/rtf/") + file);
        QVERIFY(rtf.open(QIODevice::ReadOnly));
        const QString text = TextCodec::convertLineEndings(TextCodec::decode(rtf.readAll()).text, LineEnding::CrLf);
        resetFormatting();
        const Conversion c = convert(text);
        QVERIFY2(c.call.ok, qPrintable(c.call.description));
        QCOMPARE(c.text.toUtf8(), expected);
    }

    void tagCaseFollowsFlag_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("True") << QVariant(true) << QString("<B>x</B><BR>\r\n<U>y</U>");
        QTest::newRow("False") << QVariant(false) << QString("<b>x</b><br>\r\n<u>y</u>");
        QTest::newRow("0") << QVariant(0) << QString("<b>x</b><br>\r\n<u>y</u>");
        QTest::newRow("empty") << QVariant() << QString("<b>x</b><br>\r\n<u>y</u>");
    }
    void tagCaseFollowsFlag()
    {
        QFETCH(QVariant, flag);
        QFETCH(QString, expected);
        resetFormatting();
        auto converter = newImport();
        Components::call(converter.get(), "setReturnText", {QStringLiteral(R"(\b x\b0\par\ul y)")});
        QVERIFY(Components::call(converter.get(), "setMyCase", {flag}).ok);
        QVERIFY(import::convertRtf(converter.get()));
        QCOMPARE(import::resultText(converter.get()), expected);
    }

    // The colour table lives in the library: each step builds on the last.
    void colourTableCarriesOver()
    {
        resetFormatting();
        // Without the leading empty entry "\cf1" is the table's first colour;
        // a component above 255 gives three digits, and only digits count.
        QCOMPARE(fragment(QStringLiteral(R"({\colortbl\red0\green128\blue255;\red999\green7\blue2x5;}\cf1 a\cf2 b)")),
                 QString("<font color=\"#0080ff\">a</font><font color=\"#3e70719\">b</font>"));
        resetFormatting();
        // No table in this input: the last one still holds.
        QCOMPARE(fragment(QStringLiteral(R"(\cf2 c)")), QString("<font color=\"#3e70719\">c</font>"));
        resetFormatting();
        // A number outside the table leaves the colour unset.
        QCOMPARE(fragment(QStringLiteral(R"(\cf5 d)")), QString("<font>d</font>"));
        QCOMPARE(fragment(QStringLiteral(R"(\cf1 e\cf5 f)")),
                 QString("<font color=\"#0080ff\">e</font><font color=\"#0080ff\">f</font>"));
        // The colour and size carry over into the next conversion.
        QCOMPARE(fragment(QStringLiteral(R"(\fs30 g)")), QString("<font color=\"#0080ff\" size=5>g</font>"));
        resetFormatting();
        QCOMPARE(fragment(QStringLiteral(R"(h)")), QString("h"));
        // An empty table replaces the old one; numbers then find nothing.
        QCOMPARE(fragment(QStringLiteral(R"({\colortbl;}\cf1 i)")), QString("<font>i</font>"));
        resetFormatting();
        // Colour off closes the font.
        QCOMPARE(fragment(QStringLiteral("{\\colortbl;\\red0\\green0\\blue128;}\r\n\\cf1 j\\cf0 k")),
                 QString("<font color=\"#000080\">j</font>k"));
    }

    void failuresGoToTheCaller_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("error");
        QTest::newRow("colour not a digit") << QString(R"({\colortbl;\red25\green x\blue0;}y)") << 13;
        QTest::newRow("colour missing") << QString(R"({\colortbl;\red;}x)") << 13;
        QTest::newRow("red without green") << QString(R"({\colortbl;\red1\blue2;}y)") << 5;
        QTest::newRow("red without blue") << QString(R"({\colortbl;\red1\green2;}y)") << 5;
        QTest::newRow("font without semicolon")
            << QString(R"({\fonttbl{{\f0 Arial;}}{\f1 Times}}y)") << 5;
        QTest::newRow("size beyond 32 bits") << QString(R"(\fs2147483648 y)") << 6;
        QTest::newRow("colour beyond 32 bits") << QString(R"(\cf-2147483649 y)") << 6;
        QTest::newRow("megabyte number") << (QString(R"(\fs)") + QString(1 << 20, u'7') + " y") << 6;
    }
    void failuresGoToTheCaller()
    {
        QFETCH(QString, input);
        QFETCH(int, error);
        resetFormatting();
        auto converter = newImport();
        Components::call(converter.get(), "setReturnType", {42});
        Components::call(converter.get(), "setReturnText", {input});
        const CallResult r = Components::call(converter.get(), "goConvertRTF");
        QVERIFY(!r.ok);
        QCOMPARE(r.errorNumber, error);
        QVERIFY(!r.description.isEmpty());
        QCOMPARE(import::resultText(converter.get()), input);
        QCOMPARE(import::resultType(converter.get()), 42);
        resetFormatting();
        // The 32-bit limits themselves still convert.
        QCOMPARE(fragment(QStringLiteral(R"(\fs2147483647 a\fs-2147483648 b)")),
                 QString("<font size=8>a</font><font size=1>b</font>"));
        QCOMPARE(convert(QStringLiteral("x")).type, 3);
    }

    void windows1252File()
    {
        resetFormatting();
        // The caller decodes the file; the escapes are characters as well.
        const QByteArray bytes("{\\rtf1\\ansi Caf\xe9 \\'e9cr\xe8me \\b br\xfbl\xe9\\b0\\par\r\n"
                               "\\u8364\\'80 \x80 5\\par}");
        const DecodedText decoded = TextCodec::decode(bytes);
        QCOMPARE(decoded.encoding, TextEncoding::Windows1252);
        QCOMPARE(fragment(decoded.text), QString::fromUtf8("Café écrème <b>brûlé</b><br>\r\n€ € 5"));
    }

    // LF, CR LF and CR line ends give the same fragment.
    void lineEndsMakeNoDifference()
    {
        const QString file = QStringLiteral("{\\rtf1\\b Hello\\b0\\par\nWorld, and\n a word\\par\n}\n");
        for (LineEnding ending : {LineEnding::Lf, LineEnding::CrLf, LineEnding::Cr}) {
            resetFormatting();
            QCOMPARE(fragment(TextCodec::convertLineEndings(file, ending)),
                     QString("<b>Hello</b><br>\r\nWorld, and a word"));
        }
    }

    void hostileInputFinishes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");   // null: any result, or a failure
        QTest::newRow("unbalanced closing") << QString("}}}x}}}\\b y}}") << QString("x<b>y</b>");
        QTest::newRow("unbalanced opening") << QString("{{{x{{{\\b y{{") << QString("x<b>y</b>");
        QTest::newRow("nesting 100000") << (QString(100000, u'{') + "\\b x" + QString(100000, u'}'))
                                        << QString("<b>x</b>");
        QTest::newRow("cut group in nesting 100000")
            << (QString(100000, u'{') + "\\info x" + QString(100000, u'}') + "y") << QString("y");
        QTest::newRow("stray brace after font table") << QString(R"({\fonttbl{\f0 Arial;}}}x)") << QString("x");
        // Formats beyond 32 at once are ignored, so no run repeats more tags.
        QTest::newRow("100 bolds") << (QStringLiteral(R"(\b)").repeated(100) + " x")
                                   << (QStringLiteral("<b>").repeated(32) + "x" + QStringLiteral("</b>").repeated(32));
        QString formats;
        for (int i = 0; i < 100000; ++i)
            formats += QStringLiteral(R"(\b\i\ul)");
        QTest::newRow("100000 formats") << (formats + " x") << QString();
        QTest::newRow("formats around many runs") << (formats + QStringLiteral(R"( \l a)").repeated(50000))
                                                  << QString();
        QTest::newRow("many group keywords")
            << QStringLiteral(R"({\info{\colortbl;\red1\green2\blue3;}\fonttbl)").repeated(20000) << QString();
        QString fonts = QStringLiteral(R"({\fonttbl{)");
        for (int k = 0; k < 100000; ++k)
            fonts += QStringLiteral(R"(\f)") + QString::number(k);
        QTest::newRow("100000 font entries") << (fonts + " ;}}x") << QString("x");
        QTest::newRow("blank lines beyond 32767 after a cut") << (QStringLiteral("{\\info x}") + QStringLiteral("\r\n").repeated(200000) + "z")
                                     << QString("z");
    }
    void hostileInputFinishes()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        resetFormatting();
        const Conversion c = convert(input);
        if (expected.isNull()) {
            QVERIFY2(c.call.ok || c.call.errorNumber == 14, qPrintable(c.call.description));
        } else {
            QVERIFY2(c.call.ok, qPrintable(c.call.description));
            QCOMPARE(c.text, expected);
        }
    }

    void junkAndTruncatedFilesConvert()
    {
        // Every prefix of a real file, and random bytes decoded as a file
        // would be, convert or fail through the call.
        for (qsizetype n = 0; n <= kWorkedExample.size(); ++n) {
            resetFormatting();
            const Conversion c = convert(kWorkedExample.left(n));
            QVERIFY2(c.call.ok, qPrintable(QString::number(n)));
        }
        QRandomGenerator random(12);
        for (int round = 0; round < 20; ++round) {
            QByteArray bytes(64 * 1024, Qt::Uninitialized);
            for (char& b : bytes)
                b = char(random.bounded(256));
            if (round % 2)   // mostly markup characters
                for (char& b : bytes)
                    b = "{}\\ \r\nab0-;'"[uchar(b) % 13];
            resetFormatting();
            const Conversion c = convert(TextCodec::decode(bytes).text);
            QVERIFY(c.call.ok || c.text == TextCodec::decode(bytes).text);
        }
    }
};

TW_TEST_MAIN(TestImport)
#include "test_import.moc"
