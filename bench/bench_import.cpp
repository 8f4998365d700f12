// The rich-text import component converting generated documents of growing
// size, through the client the main program calls it by: a letter-like
// document (paragraphs, bold, italic, colours, sizes, alignment, escapes),
// and two hostile shapes (deep brace nesting; a crowd of formats repeated in
// front of every run of text). The time per byte must stay flat as the size
// grows: the reported complexity should be linear. Lines wrapped in one run
// of text are weighed against ordinary words.
#include "components/common/ImportClient.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

QString letter(qsizetype size)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}\r\n"
                                 "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
                                 "{\\info{\\author Someone}}\\generator Writer 1.0;\\viewkind4\\uc1\r\n");
    const QString paragraphs[] = {
        QStringLiteral("\\pard\\f0\\fs20 Dear reader, this is \\b bold\\b0 , \\i italic\\i0  and \\ul under\\ulnone .\\par\r\n"),
        QStringLiteral("\\pard\\qc\\fs28\\cf1 A centred red heading\\cf0\\par\r\n"),
        QStringLiteral("\\pard\\qr\\cf2 Caf\\'e9 au lait, na\\u239?ve, 5 < 6 & 7 > 3.\\par\r\n"),
        QStringLiteral("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-720\\li720 a bullet\\par\r\n"),
    };
    for (int k = 0; out.size() < size; ++k)
        out += paragraphs[k % 4];
    return out + u'}';
}

QString nesting(qsizetype size)
{
    const qsizetype half = size / 2;
    return QString(half, u'{') + QStringLiteral("\\b x") + QString(half, u'}');
}

QString formatCrowd(qsizetype size)
{
    QString out = QStringLiteral("\\b\\i\\ul").repeated(100);
    while (out.size() < size)
        out += QStringLiteral("\\fs24 word \\l more");
    return out;
}

// Lines of 76 letters without a blank, as a writer wraps an encoded blob or
// a long word: the whole file is one run of text.
QString wrappedRun(qsizetype size)
{
    QString out = QStringLiteral("{\\rtf1\\ansi\\pard ");
    for (int k = 0; out.size() < size; ++k) {
        for (int c = 0; c < 76; ++c)
            out += QChar(u'a' + (k + c) % 26);
        out += QStringLiteral("\r\n");
    }
    return out + QStringLiteral("\\par}");
}

// Prose wrapped at 76 characters, a paragraph every ten lines.
QString words(qsizetype size)
{
    static const char* const vocabulary[] = {"the", "editor", "keeps", "every", "word", "of", "an",
                                             "imported", "manual", "and", "its", "lines", "together"};
    QString out = QStringLiteral("{\\rtf1\\ansi\\pard ");
    QString line;
    int lines = 0;
    for (int k = 0; out.size() < size; ++k) {
        line += QLatin1String(vocabulary[k % 13]);
        line += u' ';
        if (line.size() < 70)
            continue;
        out += line;
        if (++lines % 10 == 0)
            out += QStringLiteral("\\par");
        out += QStringLiteral("\r\n");
        line.clear();
    }
    return out + u'}';
}

void convert(benchmark::State& state, QString (*make)(qsizetype))
{
    const QString input = make(state.range(0));
    auto converter = tw::Components::create(tw::import::kProgId);
    if (!converter) {
        state.SkipWithError("TWImport.clsImport cannot be created");
        return;
    }
    for (auto _ : state) {
        tw::import::setSource(converter.get(), input, false);
        benchmark::DoNotOptimize(tw::import::convertRtf(converter.get()));
    }
    state.SetBytesProcessed(state.iterations() * input.size());
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(convert, letter, letter)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();
BENCHMARK_CAPTURE(convert, nesting, nesting)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();
// The first must stay within twice the second: joining wrapped lines costs
// no more than the words.
BENCHMARK_CAPTURE(convert, wrappedRun, wrappedRun)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, words, words)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(convert, formatCrowd, formatCrowd)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity();

// Freed memory stays in the heap, so that the figures compare the work and
// not the first touch of freshly mapped pages (large strings otherwise get
// a new mapping on every iteration).
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    tw::AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
