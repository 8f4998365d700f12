// libFuzzer target for the reading of tags: any bytes are a page. Checks:
// - every tag read front to back ends after it starts, within the page, and
//   an element's parts lie in order inside it;
// - a tag given back unedited is the tag, byte for byte;
// - every closed tag reads as the plain state machine of
//   tests/support/TagStates.h reads it, and an attribute added, removed or
//   changed leaves every other name, value and the closing slash as that
//   machine reads them;
// - the case rule changes letters only, and both cases read alike;
// - the tag found around a place is the one a reading from the page's start
//   finds there;
// - a walk of the page's tags meets them in order, one after another's end,
//   and a walk taken up at any tag it met meets the same tags after it.
#include "model/TagCase.h"
#include "model/TagReader.h"
#include "model/TagRewrite.h"
#include "model/TagWalk.h"
#include "tests/support/ReaderAsStates.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The machine's reading of an edited tag, its end left out.
tagstates::Tag readBack(const QString& text)
{
    tagstates::Tag back = tagstates::readTag(text, 0);
    check(back.end == text.size());
    back.end = 0;
    return tagstates::emptyValuesUnquoted(back);
}

void checkTag(QStringView page, const tw::TagSpan& span)
{
    check(span.end > span.open && span.end <= page.size());
    if (span.kind != tw::TagKind::Element)
        return;
    qsizetype at = span.name.second;
    check(span.name.first == span.open + 1 && at <= span.end);
    for (const tw::TagAttribute& a : span.attributes) {
        check(a.whole.first >= at && a.whole.second <= span.end && a.whole.first <= a.whole.second);
        at = a.whole.second;
    }
    if (!span.closed)
        return;
    const QString tag = page.mid(span.open, span.end - span.open).toString();
    const tw::ParsedTag parsed = tw::parseTag(tag, false);
    check(tw::rewriteTag(parsed, tw::TagEdit{}) == tag);
    if (span.openQuote || parsed.names.isEmpty())
        return;
    tagstates::Tag states = tagstates::readTag(tag, 0);
    check(readerAsStates(tag, tw::readTagSpan(tag, 0)) == states);
    states.end = 0;
    states = tagstates::emptyValuesUnquoted(states);
    const qsizetype count = states.attributes.size();
    check(count == parsed.names.size() - 1);
    tw::TagEdit add;
    add.added << QStringLiteral("lang=en");
    tagstates::Tag expected = states;
    expected.attributes.append({QStringLiteral("lang"), QStringLiteral("en"), QChar()});
    check(readBack(tw::rewriteTag(parsed, add)) == expected);
    for (qsizetype k = 0; k < count; ++k) {
        tw::TagEdit edit;
        edit.attributes.resize(std::size_t(count));
        edit.attributes[std::size_t(k)] = QString();
        expected = states;
        expected.attributes.removeAt(k);
        check(readBack(tw::rewriteTag(parsed, edit)) == expected);
        edit.attributes[std::size_t(k)] = QStringLiteral("title=\"T\"");
        expected = states;
        expected.attributes[k] = {QStringLiteral("title"), QStringLiteral("T"), u'"'};
        check(readBack(tw::rewriteTag(parsed, edit)) == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Read front to back from the start, as the tags around places below
    // must be.
    tw::TagReader reader(page);
    QList<tw::TagSpan> tags;
    for (qsizetype lt = page.indexOf(QLatin1Char('<')); lt >= 0;) {
        if (!tw::opensTag(page, lt)) {
            lt = page.indexOf(QLatin1Char('<'), lt + 1);
            continue;
        }
        const tw::TagSpan span = reader.span(lt);
        checkTag(page, span);
        tags.append(span);
        lt = page.indexOf(QLatin1Char('<'), span.end);
    }
    const QString upper = tw::withTagCase(page, true);
    const QString lower = tw::withTagCase(page, false);
    check(upper.size() == page.size() && lower.size() == page.size());
    for (qsizetype i = 0; i < page.size(); ++i)
        check(upper.at(i) == page.at(i) || upper.at(i) == page.at(i).toUpper());
    // Both cases read alike (letters outside ASCII may not come back: "ı").
    const bool ascii = std::all_of(page.cbegin(), page.cend(), [](QChar c) { return c.unicode() < 0x80; });
    check(!ascii || tw::withTagCase(upper, false) == lower);
    qsizetype next = 0;
    for (qsizetype at = 0; at <= page.size(); at += 7) {
        while (next < tags.size() && tags.at(next).end <= at)
            ++next;
        const bool inside = next < tags.size() && tags.at(next).open <= at && tags.at(next).closed;
        const std::optional<tw::TagSpan> around = tw::tagAround(page, at);
        check(around.has_value() == inside);
        check(!around || (around->open == tags.at(next).open && around->end == tags.at(next).end));
    }
    // The last tag, or the first element whose quote nothing closes.
    const std::optional<tw::TagSpan> last = tw::lastTagOf(page);
    check(last.has_value() == !tags.isEmpty());
    const auto openValue = std::find_if(tags.cbegin(), tags.cend(), [](const tw::TagSpan& tag) {
        return tag.kind == tw::TagKind::Element && tag.openQuote;
    });
    const tw::TagSpan* expected = openValue != tags.cend() ? &*openValue : tags.isEmpty() ? nullptr : &tags.last();
    check(!last || (last->open == expected->open && last->end == expected->end));

    QList<qsizetype> opens;
    tw::TagWalk walk(page);
    for (qsizetype end = 0; const std::optional<tw::TagSpan> span = walk.next();) {
        check(span->open >= end && span->end > span->open);
        end = span->end;
        opens.append(span->open);
    }
    for (qsizetype k = 0; k < opens.size(); k += 3) {
        tw::TagWalk resumed(page, opens.at(k));
        for (qsizetype j = k; j < std::min(k + 4, opens.size()); ++j) {
            const std::optional<tw::TagSpan> span = resumed.next();
            check(span && span->open == opens.at(j));
        }
    }
    return 0;
}
