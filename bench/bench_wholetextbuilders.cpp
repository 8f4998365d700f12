// The builders that take and hand back the whole document, on generated
// pages of 10 and 50 MB: the title builder (open, read the title, "&To Doc"
// with a new title) and the style builder (open, "To &Doc" unedited, the
// text unchanged), each beside a plain copy of the same text.
#include "components/common/BuilderClient.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// A page of about `size` characters: a head with a title (or only a body,
// so that every tag is looked at), then many lines of markup (CR LF).
QString page(qsizetype size, bool withTitle = true)
{
    QString out = withTitle ? QStringLiteral("<html>\r\n<head>\r\n<title lang=\"en\">Old title</title>\r\n</head>\r\n<body>\r\n")
                            : QStringLiteral("<body>\r\n");
    const QString lines[] = {
        QStringLiteral("<p class=\"text\">Some text with <b>bold</b> and <a href=\"x.htm\">a link</a>.</p>\r\n"),
        QStringLiteral("<table><tr><td>cell</td><td>caf\u00e9 &amp; cr\u00e8me</td></tr></table>\r\n"),
        QStringLiteral("<div><img src=\"pic.png\" alt=\"a picture\"><br></div>\r\n"),
    };
    out.reserve(size + 200);
    for (int k = 0; out.size() < size; ++k)
        out += lines[k % 3];
    return out + QStringLiteral("</body>\r\n</html>\r\n");
}

void plainCopy(benchmark::State& state)
{
    const QString input = page(state.range(0));
    for (auto _ : state) {
        QString copy(input.constData(), input.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

// One use of a builder: its dialog worked by `press`, the text read back.
QString use(QObject* builder, const QString& input, const std::function<void(QDialog*)>& press)
{
    tw::builderclient::setAllText(builder, input);
    tw::builderclient::setSelectedText(builder, QString());
    tw::DialogSeam::answerDialog([&press](QDialog* d) {
        press(d);
        return int(QDialog::Accepted);
    });
    tw::builderclient::openBuilder(builder);
    return tw::builderclient::returnText(builder).value.toString();
}

void titleBuilder(benchmark::State& state, bool withTitle)
{
    const QString input = page(state.range(0), withTitle);
    auto builder = tw::Components::create(QStringLiteral("TWBDoc.clsBuilder"));
    if (!builder) {
        state.SkipWithError("TWBDoc.clsBuilder cannot be created");
        return;
    }
    tw::builderclient::setAppPath(builder.get(), tw::AppPaths::appPath());
    const auto press = [](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("New title"));
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    for (auto _ : state) {
        const QString back = use(builder.get(), input, press);
        if (back.size() != input.size() + (withTitle ? 0 : 45))
            state.SkipWithError("the title was not put in");
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void styleBuilder(benchmark::State& state)
{
    const QString input = page(state.range(0));
    auto builder = tw::Components::create(QStringLiteral("TWStyle.clsBuilder"));
    if (!builder) {
        state.SkipWithError("TWStyle.clsBuilder cannot be created");
        return;
    }
    tw::builderclient::setAppPath(builder.get(), tw::AppPaths::appPath());
    const auto press = [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("cmdToDoc"))->click(); };
    for (auto _ : state) {
        const QString back = use(builder.get(), input, press);
        if (back != input)
            state.SkipWithError("the text came back changed");
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

} // namespace

BENCHMARK(plainCopy)->Arg(10 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(titleBuilder, titled, true)->Arg(10 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(titleBuilder, untitled, false)->Arg(10 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(styleBuilder)->Arg(10 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    tw::AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    tw::DialogSeam::startScript();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
