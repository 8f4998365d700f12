// The form builder through its component, as the program runs it:
// - 1,000 elements added one by one, then "&To Doc": the whole use, and the
//   median time of the Adds around the 10th and around the 1,000th;
// - the whole form assembled from 1,000 added elements;
// - the HTML of a Dropdown List of 32766 options.
#include "components/common/BuilderClient.h"
#include "platform/AppPaths.h"
#include "platform/Components.h"
#include "platform/DialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<QObject> formBuilder(benchmark::State& state)
{
    auto builder = tw::Components::create(QStringLiteral("TWBForm.clsBuilder"));
    if (!builder)
        state.SkipWithError("TWBForm.clsBuilder cannot be created");
    return builder;
}

QLineEdit* box(QDialog* d, const char* name) { return d->findChild<QLineEdit*>(QLatin1String(name)); }
QPushButton* button(QDialog* d, const char* name) { return d->findChild<QPushButton*>(QLatin1String(name)); }

// Adds `count` Text Box elements; the time of each Add in `times` (ns).
void addElements(QDialog* d, int count, std::vector<qint64>* times = nullptr)
{
    QLineEdit* name = box(d, "Text1");
    QPushButton* add = button(d, "Command17");
    QElapsedTimer timer;
    for (int i = 1; i <= count; ++i) {
        name->setText(QStringLiteral("field%1").arg(i));
        timer.start();
        add->click();
        if (times)
            times->push_back(timer.nsecsElapsed());
    }
}

double medianMicros(std::vector<qint64> times)
{
    std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
    return double(times[times.size() / 2]) / 1000.0;
}

void BM_ThousandAddsThenToDoc(benchmark::State& state)
{
    auto builder = formBuilder(state);
    if (!builder)
        return;
    // The Adds around the 10th and around the 1,000th of every run: their
    // medians, as single Adds of a few microseconds drown in the noise of a busy machine.
    std::vector<qint64> around10, around1000;
    int length = 0;
    for (auto _ : state) {
        std::vector<qint64> times;
        times.reserve(1000);
        tw::DialogSeam::answerDialog([&times](QDialog* d) {
            addElements(d, 1000, &times);
            button(d, "Command3")->click();
            return int(QDialog::Accepted);
        });
        tw::builderclient::openBuilder(builder.get());
        length = int(tw::builderclient::returnText(builder.get()).value.toString().size());
        around10.insert(around10.end(), times.begin() + 5, times.begin() + 15);
        around1000.insert(around1000.end(), times.begin() + 990, times.end());
    }
    const double add10 = medianMicros(around10);
    const double add1000 = medianMicros(around1000);
    state.counters["add10_us"] = add10;
    state.counters["add1000_us"] = add1000;
    state.counters["ratio"] = add1000 / add10;
    state.counters["form_chars"] = length;
}
BENCHMARK(BM_ThousandAddsThenToDoc)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AssembleThousandRows(benchmark::State& state)
{
    auto builder = formBuilder(state);
    if (!builder)
        return;
    tw::DialogSeam::answerDialog([&state](QDialog* d) {
        addElements(d, 1000);
        for (auto _ : state)
            QMetaObject::invokeMethod(d, "gofoit");
        return int(QDialog::Rejected);
    });
    tw::builderclient::openBuilder(builder.get());
}
BENCHMARK(BM_AssembleThousandRows)->Unit(benchmark::kMicrosecond);

void BM_DropdownOf32766Options(benchmark::State& state)
{
    auto builder = formBuilder(state);
    if (!builder)
        return;
    tw::DialogSeam::answerDialog([&state](QDialog* d) {
        button(d, "Command13")->click();
        box(d, "Text5")->setText(QStringLiteral("32766"));
        for (auto _ : state)
            QMetaObject::invokeMethod(d, "process");
        return int(QDialog::Rejected);
    });
    tw::builderclient::openBuilder(builder.get());
}
BENCHMARK(BM_DropdownOf32766Options)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tw::AppPaths::setAppPath(QStringLiteral(TW_PROGRAM_DIR));
    tw::DialogSeam::startScript();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
