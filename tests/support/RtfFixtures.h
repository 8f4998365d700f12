#pragma once
// Small rich-text files shaped like word processors' output, with the HTML
// fragment each must give (lower-case tags, CR LF after each break): tables,
// the symbol words of curly quotes, dashes, tabs and bullets, and lines the
// writer wrapped in the middle of a sentence, and text of other scripts in
// the bytes of their code pages.
#include <QByteArray>
#include <QString>
#include <QTest>

namespace tw::test {

inline void addWordProcessorRtfRows()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const char* rtf, const char* expected) {
        QTest::newRow(name) << QByteArray(rtf) << QString::fromUtf8(expected);
    };
    row("table",
        "{\\rtf1\\ansi\\deff0\r\n"
        "\\trowd\\trgaph108\\cellx2000\\cellx4000\r\n"
        "\\pard\\intbl Cell A1\\cell Cell B1\\cell\\row\r\n"
        "\\trowd\\trgaph108\\cellx2000\\cellx4000\r\n"
        "\\pard\\intbl \\b Head\\b0\\cell Value\\cell\\row\\pard After table.\\par\r\n}\r\n",
        "Cell A1\tCell B1<br>\r\n<b>Head</b>\tValue<br>\r\nAfter table.");
    row("quotes, dashes, tab, line, bullet",
        "{\\rtf1\\ansi Don\\rquote t say \\ldblquote never\\rdblquote  \\endash  ever \\emdash  ok.\\par Name\\tab "
        "Value\\line Second\\~line\\par \\bullet  item one\\par}\r\n",
        "Don’t say “never” – ever — ok.<br>\r\nName\tValue<br>\r\nSecond\u00a0line<br>\r\n• item one");
    row("hyphens and spaces",
        "{\\rtf1\\ansi opti\\-mal, well\\_known, a\\enspace b\\emspace c, \\lquote q\\rquote\\par}",
        "optimal, well\u2011known, a\u2002b\u2003c, ‘q’");
    row("a wrapped line keeps its blank",
        "{\\rtf1\\ansi\\pard This sentence is long, and before\r\n a space, as writers do.\\par}\r\n",
        "This sentence is long, and before a space, as writers do.");
    row("a left-out group before a wrapped line",
        "{\\rtf1\\ansi Some words.{\\*\\bkmkend note}\r\n continues \\b here\\b0\r\n and there.\\par}",
        "Some words. continues <b>here</b> and there.");
    // As WordPad and older word processors store text of other scripts:
    // bytes of the locale's code page, the font naming its character set.
    row("Chinese, code page 936",
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
        "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4\\'ce\\'c4\\'b1\\'be, 2024\\par\r\n}\r\n",
        "<font size=4>中文文本, 2024</font>");
    row("Japanese, code page 932",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 MS UI Gothic;}}\r\n"
        "\\pard\\f0 \\'93\\'fa\\'96\\'7b\\'8c\\'ea\\'83\\'65\\'83L\\'83X\\'83g\\par\r\n}\r\n",
        "日本語テキスト");
    row("Russian in a font of character set 204",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fswiss\\fcharset204 Arial CYR;}}\r\n"
        "\\pard\\f0 Hello, \\f1\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0 , caf\\'e9.\\par\r\n}\r\n",
        "Hello, Привет, café.");
    row("lines ending in LF alone",
        "{\\rtf1\\ansi\n\\b Hello\\b0\\par\nWorld, \\i\nagain\\i0\\par\n}\n",
        "<b>Hello</b><br>\r\nWorld, <i>again</i>");
}

} // namespace tw::test
