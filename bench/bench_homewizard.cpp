// The home-page wizard through its component, as the program runs it:
// - "&FINISHED" on a 1 MiB template holding 20 000 "@!TITLE!@" and one
//   "@!TEXT!@", with 100 KiB of page text (the click alone is timed: the
//   template read, the fragments and the merge), beside a plain read and
//   copy of the same file;
// - the wizard opening on a folder of 5 000 templates, until its list is filled.
#include "components/common/BuilderClient.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Stops the whole run with qFatal when the file cannot be opened or fewer bytes than given were
// written, so no benchmark ever times a partial template.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A program folder whose Templates/ holds the big template.
const QString& bigTemplateFolder()
{
    // Both statics live until the process ends, so the folder is built once on the first call and
    // shared by BM_HomePageFinished and BM_PlainCopy.
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString app = dir.path() + QStringLiteral("/");
        QDir().mkpath(app + QStringLiteral("Templates"));
        QByteArray bytes;
        bytes.reserve(1 << 20);
        const QByteArray filler = "<P>Some words of the page between the titles.</P>\r\n";
        // Each of the 20,000 rounds adds the 18-character heading, 52 - 18 - 2 = 32 characters of
        // the filler and a line end, which is 52 bytes a round and about 1,040,000 bytes in all.
        // The single "@!TEXT!@" follows the 10,001st heading.
        for (int i = 0; i < 20'000; ++i) {
            bytes += "<H2>@!TITLE!@</H2>";
            if (i == 10'000)
                bytes += "@!TEXT!@";
            // Filler to about 1 MiB in all.
            bytes += filler.left(std::max<qsizetype>(0, (1 << 20) / 20'000 - 18 - 2)) + "\r\n";
        }
        write(app + QStringLiteral("Templates/big.tpl"), bytes);
        // The trailing slash lets callers append "Templates/..." directly.
        return app;
    }();
    return folder;
}

const QString& pageText()
{
    static const QString text = [] {
        QString t;
        // Whole lines are added until the text reaches 102,400 characters, so it ends slightly
        // past that.
        while (t.size() < 100 * 1024)
            t += QStringLiteral("A line of the page text, about myself and my business.\r\n");
        return t;
    }();
    return text;
}

std::unique_ptr<QObject> wizard(const QString& appPath)
{
    auto builder = tw::Components::create(QStringLiteral("TWBHome.clsBuilder"));
    // The application path is set only on a component that was created; on failure the null
    // pointer is returned and the caller skips.
    if (builder)
        tw::builderclient::setAppPath(builder.get(), appPath);
    return builder;
}

void BM_HomePageFinished(benchmark::State& state)
{
    auto builder = wizard(bigTemplateFolder());
    if (!builder) {
        state.SkipWithError("TWBHome.clsBuilder cannot be created");
        return;
    }
    qsizetype pageSize = 0;
    for (auto _ : state) {
        qint64 ns = 0;
        tw::DialogSeam::answerDialog([&ns](QDialog* d) {
            auto* list = d->findChild<QListWidget*>(QStringLiteral("File1"));
            // The folder holds only big.tpl, so row 0 selects it.
            list->setCurrentRow(0);
            // These buttons are clicked in this fixed order, before the title and page text are
            // set.
            for (const char* next : {"Command26", "Command2", "Command3", "Command4", "Command7"})
                d->findChild<QPushButton*>(QLatin1String(next))->click();
            d->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("My Twenty Char Title"));
            d->findChild<QPlainTextEdit*>(QStringLiteral("Text5"))->setPlainText(pageText());
            // Only the Command13 click is inside the timer, so the dialog setup is left out.
            QElapsedTimer t;
            t.start();
            d->findChild<QPushButton*>(QStringLiteral("Command13"))->click();
            ns = t.nsecsElapsed();
            return d->result();
        });
        tw::builderclient::openBuilder(builder.get());
        // With UseManualTime this value, not the wall time of openBuilder, is what gets reported.
        state.SetIterationTime(double(ns) / 1e9);
    }
    // The text is read once after the loop, so it comes from the last run. page_MB counts QString
    // characters, not file bytes.
    pageSize = tw::builderclient::returnText(builder.get()).value.toString().size();
    state.counters["page_MB"] = pageSize / 1e6;
}
BENCHMARK(BM_HomePageFinished)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The same template read, decoded and copied, with nothing replaced.
void BM_PlainCopy(benchmark::State& state)
{
    const QString path = bigTemplateFolder() + QStringLiteral("Templates/big.tpl");
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read");
        const QString text = tw::TextCodec::decode(f.readAll()).text;
        QString copy;
        // The reserved, non-empty result is filled by one append, standing for the merge's output
        // with nothing replaced.
        copy.reserve(text.size());
        copy += text;
        // DoNotOptimize keeps the copy from being discarded.
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_TemplateListShown(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString app = dir.path() + QStringLiteral("/");
    QDir().mkpath(app + QStringLiteral("Templates"));
    for (int i = 0; i < 5'000; ++i)
        write(app + QStringLiteral("Templates/template %1.tpl").arg(i, 4, 10, QLatin1Char('0')), "x");
    auto builder = wizard(app);
    if (!builder) {
        state.SkipWithError("TWBHome.clsBuilder cannot be created");
        return;
    }
    int listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        qint64 ns = 0;
        // The callback reads the timer when the dialog is first shown, after its list is filled.
        // It rejects the dialog so nothing is built.
        tw::DialogSeam::answerDialog([&](QDialog* d) {
            listed = d->findChild<QListWidget*>(QStringLiteral("File1"))->count();
            ns = t.nsecsElapsed();
            return int(QDialog::Rejected);
        });
        // The timer starts after the callback is registered but before openBuilder, so the
        // callback's nsecsElapsed covers only the opening.
        t.start();
        tw::builderclient::openBuilder(builder.get());
        state.SetIterationTime(double(ns) / 1e9);
    }
    // Taken from the last iteration. It should be 5,000 when every template is listed.
    state.counters["listed"] = listed;
}
BENCHMARK(BM_TemplateListShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the dialogs run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    tw::DialogSeam::startScript();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
