// libFuzzer target for the reading of tags: any bytes are a page. Checks:
// - every tag read front to back ends after it starts, within the page, and
//   an element's parts lie in order inside it;
// - a tag given back unedited is the tag, byte for byte;
// - every closed tag reads as the plain state machine of
//   tests/support/TagStates.h reads it, and an attribute added, removed or
//   changed leaves every other name, value and the closing slash as that
//   machine reads them;
// - the case rule changes letters only, in tags only (never in the text of
//   a script, a textarea and the like), and both cases read alike;
// - a walk of the page's tags meets the markup the plain state machine
//   meets (with its script, raw-text and plaintext states), and a walk
//   taken up at any tag it met meets the same tags after it;
// - the tag found around a place is that markup's there, and the last tag
//   of the page the walk's last (or its first element whose quote nothing
//   closes).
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
    // Every tag read front to back, the text of scripts and the like read
    // as markup too: any "<" that opens a tag reads as one.
    tw::TagReader reader(page);
    for (qsizetype lt = page.indexOf(QLatin1Char('<')); lt >= 0;) {
        if (!tw::opensTag(page, lt)) {
            lt = page.indexOf(QLatin1Char('<'), lt + 1);
            continue;
        }
        const tw::TagSpan span = reader.span(lt);
        checkTag(page, span);
        lt = page.indexOf(QLatin1Char('<'), span.end);
    }
    QList<std::pair<qsizetype, qsizetype>> walked;
    QList<tw::TagSpan> met;
    tw::TagWalk walk(page);
    while (const std::optional<tw::TagSpan> span = walk.next()) {
        check(walked.isEmpty() || span->open >= walked.last().second);
        walked.append({span->open, span->end});
        met.append(*span);
    }
    const QList<std::pair<qsizetype, qsizetype>> markup = tagstates::markupOfPage(page);
    check(walked == markup);
    for (qsizetype k = 0; k < met.size(); k += 3) {
        tw::TagWalk resumed(page, met.at(k).open);
        for (qsizetype j = k; j < std::min(k + 4, met.size()); ++j) {
            const std::optional<tw::TagSpan> span = resumed.next();
            check(span && span->open == met.at(j).open);
        }
    }

    const QString upper = tw::withTagCase(page, true);
    const QString lower = tw::withTagCase(page, false);
    check(upper.size() == page.size() && lower.size() == page.size());
    for (qsizetype i = 0, next = 0; i < page.size(); ++i) {
        while (next < met.size() && met.at(next).end <= i)
            ++next;
        const bool inElement = next < met.size() && met.at(next).open <= i && met.at(next).kind == tw::TagKind::Element;
        check(upper.at(i) == page.at(i) || (inElement && upper.at(i) == page.at(i).toUpper()));
    }
    // Both cases read alike (letters outside ASCII may not come back: "ı").
    const bool ascii = std::all_of(page.cbegin(), page.cend(), [](QChar c) { return c.unicode() < 0x80; });
    check(!ascii || tw::withTagCase(upper, false) == lower);

    qsizetype next = 0;
    for (qsizetype at = 0; at <= page.size(); at += 7) {
        while (next < met.size() && met.at(next).end <= at)
            ++next;
        const bool inside = next < met.size() && met.at(next).open <= at && met.at(next).closed;
        const std::optional<tw::TagSpan> around = tw::tagAround(page, at);
        check(around.has_value() == inside);
        check(!around || (around->open == met.at(next).open && around->end == met.at(next).end));
    }
    // The last tag, or the first element whose quote nothing closes.
    const std::optional<tw::TagSpan> last = tw::lastTagOf(page);
    check(last.has_value() == !met.isEmpty());
    const auto openValue = std::find_if(met.cbegin(), met.cend(), [](const tw::TagSpan& tag) {
        return tag.kind == tw::TagKind::Element && tag.openQuote;
    });
    const tw::TagSpan* expected = openValue != met.cend() ? &*openValue : met.isEmpty() ? nullptr : &met.last();
    check(!last || (last->open == expected->open && last->end == expected->end));
    return 0;
}
