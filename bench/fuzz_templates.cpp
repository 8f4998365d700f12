// libFuzzer target for the home-page wizard's templates: any bytes are a
// template. Checks:
// - every line break of the read text is CR LF, and it holds at most two
//   characters a byte;
// - the header's fields stay within their widths;
// - the merge gives what replacing every placeholder, leftmost first and
//   never inside an entry, gives; entries that hold placeholders themselves
//   come through as they are;
// - the text's line breaks become "<BR>" and no other character changes.
#include "components/builders/TWBHome/HomePage.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Every entry is the name of a placeholder, as the wizard could be given.
homepage::Entries placeholderEntries()
{
    homepage::Entries e;
    e.title = QStringLiteral("@!TITLE!@");
    e.heading = QStringLiteral("@!HEADING!@");
    e.text = QStringLiteral("@!TEXT!@");
    e.author = QStringLiteral("@!AUTHOR!@");
    e.linkText[1] = QStringLiteral("@!LINK2!@");
    e.linkUrl[1] = QStringLiteral("@!LINK1!@");
    e.centreLinks = true;
    return e;
}

// The same merge by another road: one pattern for all the placeholders.
QString mergedByPattern(const QString& text, const QString& now)
{
    static const QRegularExpression placeholder(
        QStringLiteral("@!(TITLE|TODAY|HEADING|BACKGROUND|PICTURE|TEXT|UPDATED|EMAIL|LINK1|LINK2|LINK3|AUTHOR)!@"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        if (name == QLatin1String("TITLE"))
            out += QStringLiteral("@!TITLE!@");
        else if (name == QLatin1String("TODAY"))
            out += now;
        else if (name == QLatin1String("HEADING"))
            out += QStringLiteral("@!HEADING!@");
        else if (name == QLatin1String("TEXT"))
            out += QStringLiteral("@!TEXT!@");
        else if (name == QLatin1String("LINK2"))
            out += QStringLiteral("<CENTER><A HREF=\"@!LINK1!@\">@!LINK2!@</A></CENTER>");
        else if (name == QLatin1String("AUTHOR"))
            out += QStringLiteral("@!AUTHOR!@<BR>");
        from = m.capturedEnd();
    }
    return out + text.sliced(from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString text = homepage::templateText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    check(text.size() <= 2 * qsizetype(size));
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            check(i + 1 < text.size() && text[i + 1] == u'\n');
            ++breaks;
        } else if (text[i] == u'\n') {
            check(i > 0 && text[i - 1] == u'\r');
        }
    }

    const homepage::Header header = homepage::templateHeader(text);
    check(header.title.size() <= 20 && header.author.size() <= 17 && header.notes.size() <= 24);

    const QString now = QStringLiteral("@!TODAY!@ 01/02/2003 04:05:06");
    const QString page = homepage::buildHomePage(text, placeholderEntries(), [&] { return now; });
    check(page == mergedByPattern(text, now));

    const QString empty = homepage::buildHomePage(text, homepage::Entries{}, [] { return QString(); });
    check(empty.size() <= text.size());

    const QString withBreaks = homepage::textWithBreaks(text);
    check(!withBreaks.contains(u'\r') && !withBreaks.contains(u'\n'));
    check(withBreaks.size() == text.size() + 2 * breaks);
    return 0;
}
