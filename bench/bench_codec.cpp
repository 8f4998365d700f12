// Decode and encode of 50 MB documents through the text codec, against a
// plain memcpy of the same bytes (and QString::fromUtf8 for the UTF-8 path).
#include "bench/support/ProgramSetting.h"
#include "platform/TextCodec.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstring>
#include <malloc.h>
#include <vector>

namespace {

constexpr qsizetype kSize = 50 * 1024 * 1024;

enum Kind { Ascii, Utf8, Windows1252 };

// HTML-like lines; the UTF-8 and Windows-1252 kinds put accented words,
// quotes, dashes and euro signs among them.
QByteArray makeDocument(Kind kind)
{
    static const char* const ascii[] = {
        "<div class=\"item\">", "</div>", "<p>", "</p>", "<a href=\"page.html\">", "</a>", "the ", "page ",
        "table ", "content ", "menu ", "<td align=\"left\">", "</td>", "&amp; ", "<br>", "news ",
    };
    static const char* const utf8[] = {"café ", "naïve ", "résumé ", "“quoted” ", "– ", "5 € ", "日本 ", "😀 "};
    static const char* const cp1252[] = {"caf\xe9 ", "na\xefve ", "r\xe9sum\xe9 ", "\x93quoted\x94 ", "\x96 ",
                                         "5 \x80 ", "\x85 ", "\xa9 "};
    QRandomGenerator random(50);
    QByteArray bytes;
    bytes.reserve(kSize + 64);
    int column = 0;
    while (bytes.size() < kSize) {
        const char* piece;
        if (kind != Ascii && random.bounded(12) == 0)
            piece = (kind == Utf8 ? utf8 : cp1252)[random.bounded(8)];
        else
            piece = ascii[random.bounded(16)];
        bytes.append(piece);
        column += int(std::strlen(piece));
        if (column > 70 + random.bounded(40)) {
            bytes.append("\r\n");
            column = 0;
        }
    }
    // Cut at a line end so that no multibyte sequence is split.
    bytes.truncate(bytes.lastIndexOf('\n', kSize - 1) + 1);
    return bytes;
}

const QByteArray& document(Kind kind)
{
    static const QByteArray docs[] = {makeDocument(Ascii), makeDocument(Utf8), makeDocument(Windows1252)};
    return docs[kind];
}

void BM_Memcpy(benchmark::State& state, Kind kind)
{
    const QByteArray& bytes = document(kind);
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_QStringFromUtf8(benchmark::State& state, Kind kind)
{
    const QByteArray& bytes = document(kind);
    for (auto _ : state) {
        QString text = QString::fromUtf8(bytes);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Decode(benchmark::State& state, Kind kind)
{
    const QByteArray& bytes = document(kind);
    const tw::TextEncoding expected = kind == Windows1252 ? tw::TextEncoding::Windows1252
                                                                    : tw::TextEncoding::Utf8;
    if (tw::TextCodec::decode(bytes).encoding != expected) {
        state.SkipWithError("document decoded in the wrong encoding");
        return;
    }
    for (auto _ : state) {
        tw::DecodedText doc = tw::TextCodec::decode(bytes);
        benchmark::DoNotOptimize(doc.text.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Encode(benchmark::State& state, Kind kind)
{
    const QByteArray& bytes = document(kind);
    const tw::DecodedText doc = tw::TextCodec::decode(bytes);
    const std::optional<QByteArray> check = tw::TextCodec::encode(doc);
    if (!check || *check != bytes) {
        state.SkipWithError("document did not save back unchanged");
        return;
    }
    for (auto _ : state) {
        std::optional<QByteArray> saved = tw::TextCodec::encode(doc);
        benchmark::DoNotOptimize(saved->constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

#define TW_CODEC_BENCH(fn)                                             \
    BENCHMARK_CAPTURE(fn, ascii, Ascii)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(fn, utf8, Utf8)->Unit(benchmark::kMillisecond);   \
    BENCHMARK_CAPTURE(fn, cp1252, Windows1252)->Unit(benchmark::kMillisecond)

TW_CODEC_BENCH(BM_Memcpy);
BENCHMARK_CAPTURE(BM_QStringFromUtf8, ascii, Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QStringFromUtf8, utf8, Utf8)->Unit(benchmark::kMillisecond);
TW_CODEC_BENCH(BM_Decode);
TW_CODEC_BENCH(BM_Encode);

// Every decode allocates a fresh 100 MB string. glibc hands such blocks back
// to the kernel on free, so each iteration would mostly time first-touch page
// faults (very slow on some virtual machines) rather than the codec. Keep
// freed memory in the heap so that the figures compare the work itself.
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return tw::bench::runBenchmarks(argc, argv);
}
