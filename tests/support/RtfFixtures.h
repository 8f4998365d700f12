#pragma once
// Small rich-text files shaped like word processors' output, with the HTML
// fragment each must give (lower-case tags, CR LF after each break): tables,
// the symbol words of curly quotes, dashes, tabs and bullets, and lines the
// writer wrapped in the middle of a sentence.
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
    row("lines ending in LF alone",
        "{\\rtf1\\ansi\n\\b Hello\\b0\\par\nWorld, \\i\nagain\\i0\\par\n}\n",
        "<b>Hello</b><br>\r\nWorld, <i>again</i>");
}

} // namespace tw::test
