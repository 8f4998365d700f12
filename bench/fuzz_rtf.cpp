// libFuzzer target for the rich-text converter. Any byte sequence is valid
// input (decoded as Windows-1252, every byte one character). Checks:
// - the tokenizer only ever shortens the text, and a token is "}", an escaped
//   brace or holds no brace at either end;
// - a conversion never throws and fails only with its known error numbers,
//   with an empty fragment;
// - upper- and lower-case tags give the same fragment but for letter case;
// - the fragment stays within the converter's output ceiling;
// - a second conversion on the carried-over state holds to the same rules.
#include "components/services/TWImport/RtfConvert.h"

#include <cstdint>
#include <cstdlib>

namespace {

using tw::rtf::Converter;
using tw::rtf::ConvertResult;

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkTokens(const QString& text)
{
    QStringView line(text);
    while (!line.isEmpty()) {
        const qsizetype length = line.size();
        const QStringView token = Converter::nextToken(line);
        check(line.size() < length);
        if (token == u"}" || token == u"\\{" || token == u"\\}")
            continue;
        check(!token.startsWith(u'{') && !token.startsWith(u'}'));
        check(!token.endsWith(u'{') && !token.endsWith(u'}'));
    }
}

void checkResult(const ConvertResult& r, qsizetype inputSize)
{
    if (!r.ok) {
        check(r.errorNumber == 5 || r.errorNumber == 6 || r.errorNumber == 9 || r.errorNumber == 13
              || r.errorNumber == 14);
        check(!r.description.isEmpty() && r.html.isEmpty());
        return;
    }
    check(r.html.size() <= 64 * inputSize + (1 << 20) + 64 * tw::rtf::kMaxFormats);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString options = QString::fromUtf16(tw::rtf::kImportOptions);

    checkTokens(text);
    check(Converter::trimBreaks(text).size() <= text.size());

    Converter lower;
    Converter upper;
    const ConvertResult a = lower.convert(text, options, false);
    const ConvertResult b = upper.convert(text, options, true);
    checkResult(a, text.size());
    checkResult(b, text.size());
    check(a.ok == b.ok && a.errorNumber == b.errorNumber);
    check(a.html.toUpper() == b.html.toUpper());

    // The state the first conversion left (colour table, font, skip count).
    const ConvertResult again = lower.convert(text, options, false);
    checkResult(again, text.size());
    return 0;
}
