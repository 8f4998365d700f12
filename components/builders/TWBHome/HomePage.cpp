/*
 * Reads wizard templates and merges a user's entries into them. readTemplate loads the file with a
 * size cap and decodes it with every line break as CR LF. templateHeader takes fixed character
 * ranges from that text. buildHomePage first prepares one HTML fragment per placeholder, then
 * copies the template in a single pass, replacing each placeholder as it is found.
 */
#include "HomePage.h"

#include "components/common/QuotedValue.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QLocale>
#include <array>

namespace homepage {

namespace {

QString centred(const QString& fragment, bool centre)
{
    // An empty fragment stays empty, so an unused slot leaves no bare CENTER tags in the page.
    if (fragment.isEmpty() || !centre)
        return fragment;
    return QStringLiteral("<CENTER>") + fragment + QStringLiteral("</CENTER>");
}

QString link(const QString& text, const QString& url)
{
    // A link needs its text; a URL without text yields nothing, while text without a URL still
    // yields a link to an empty, quoted address.
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<A HREF=") + tw::quotedValue(url) + QLatin1Char('>') + text + QStringLiteral("</A>");
}

// Slots is the count; kPlaceholders must list its strings in the same order as these names.
enum Slot { Title, Today, Heading, Background, Picture, Text, Updated, Email, Link1, Link2, Link3, Author, Slots };

// In the order they are tried.
const std::array<QLatin1StringView, Slots> kPlaceholders = {
    QLatin1StringView("@!TITLE!@"),   QLatin1StringView("@!TODAY!@"),   QLatin1StringView("@!HEADING!@"),
    QLatin1StringView("@!BACKGROUND!@"), QLatin1StringView("@!PICTURE!@"), QLatin1StringView("@!TEXT!@"),
    QLatin1StringView("@!UPDATED!@"), QLatin1StringView("@!EMAIL!@"),   QLatin1StringView("@!LINK1!@"),
    QLatin1StringView("@!LINK2!@"),   QLatin1StringView("@!LINK3!@"),   QLatin1StringView("@!AUTHOR!@"),
};
} // namespace

std::optional<QString> readTemplate(const QString& path)
{
    const std::optional<QByteArray> bytes = tw::RegularFile::read(path, tw::kMaxDataFileBytes);
    if (!bytes)
        return std::nullopt;
    return templateText(*bytes);
}

QString templateText(QByteArrayView bytes)
{
    return tw::TextCodec::convertLineEndings(tw::TextCodec::decode(bytes).text, tw::LineEnding::CrLf);
}

Header templateHeader(const QString& text)
{
    // The offsets count in the converted CR LF text. Example: mid(80, 20) takes indices 80 to 99,
    // that is, characters 81 to 100. A template shorter than 81 characters gives empty fields.
    return {text.mid(80, 20), text.mid(102, 17), text.mid(121, 24)};
}

QString textWithBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // A CR and the character after it become one "<BR>": "a\r\nb" gives "a<BR>b". A CR at the very
    // end steps past the end and stops the loop. The reserve allows for one-eighth growth.
    for (qsizetype p = 0; p < text.size();) {
        if (text.at(p) == QLatin1Char('\r')) {
            out += QLatin1String("<BR>");
            p += 2;
        } else {
            out += text.at(p);
            ++p;
        }
    }
    return out;
}

QString dateAndTime()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // The short time format often stops at minutes; the seconds are wanted.
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(now.time(), timeFormat);
}

QString buildHomePage(const QString& templateText, const Entries& e, const std::function<QString()>& now)
{
    // Title and Today have no prepared fragment: the title is inserted raw and never centred, and
    // the date and time is asked for again at each occurrence. Updated calls now once, here.
    std::array<QString, Slots> fragment;
    fragment[Heading] = centred(e.heading, e.centreHeading);
    if (!e.background.isEmpty())
        fragment[Background] = QStringLiteral("BACKGROUND=") + tw::quotedValue(e.background);
    if (!e.picture.isEmpty())
        fragment[Picture] = centred(QStringLiteral("<IMG SRC=") + tw::quotedValue(e.picture) + QStringLiteral(" BORDER=0>"),
                                    e.centrePicture);
    fragment[Text] = centred(textWithBreaks(e.text), e.centreText);
    if (e.showUpdated)
        fragment[Updated] = centred(QStringLiteral("Page Last Updated : ") + now() + QStringLiteral("<BR>"),
                                    e.centreContact);
    if (!e.email.isEmpty())
        fragment[Email] = centred(QStringLiteral("E-Mail Me At : <A HREF=") + tw::quotedValue(QStringLiteral("mailto:") + e.email)
                                      + QLatin1Char('>') + e.email + QStringLiteral("</A><BR>"),
                                  e.centreContact);
    // The three link slots are consecutive in Slot, so Link1 + i picks each one.
    for (int i = 0; i < 3; ++i)
        fragment[Link1 + i] = centred(link(e.linkText[i], e.linkUrl[i]), e.centreLinks);
    if (!e.author.isEmpty())
        fragment[Author] = centred(e.author + QStringLiteral("<BR>"), e.centreContact);

    QString page;
    page.reserve(templateText.size());
    const QStringView text(templateText);
    // Start of the text not yet copied. Unmatched characters are only skipped over, then copied in
    // one slice when a placeholder or the end is reached.
    qsizetype copyFrom = 0;
    for (qsizetype p = 0; p < text.size();) {
        int found = -1;
        // Every placeholder starts "@!"; anything else is copied as it stands.
        if (text.at(p) == QLatin1Char('@') && p + 1 < text.size() && text.at(p + 1) == QLatin1Char('!')) {
            for (int s = 0; s < Slots; ++s)
                if (text.sliced(p).startsWith(kPlaceholders[s])) {
                    found = s;
                    break;
                }
        }
        if (found < 0) {
            ++p;
            continue;
        }
        page += text.sliced(copyFrom, p - copyFrom);
        if (found == Title)
            page += e.title;
        else if (found == Today)
            page += now();
        else
            page += fragment[found];
        p += kPlaceholders[found].size();
        copyFrom = p;
    }
    // Copies whatever follows the last placeholder, or the whole template if none was found.
    page += text.sliced(copyFrom);
    return page;
}

} // namespace homepage
