// The Browser command on a 1 MB document, from the command until the
// browser window's title line shows the page's title: the copy written, the
// window built, the page loaded. The first command of a run also starts the
// browser engine (cold); the ones after find it running (warm).
#include "bench/support/ShellBench.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorHost.h"
#include "editor/SourceView.h"
#include "platform/DialogSeam.h"
#include "shell/Startup.h"
#include "tools/BrowserWindow.h"
#include "components/common/browser/BrowserView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using namespace tw;

constexpr qsizetype kDocumentBytes = 1000 * 1000;

// The generated page with its pictures or without them (each picture is a
// missing file the engine tries to load before the page counts as loaded).
DocumentWindow* document(bool pictures)
{
    static DocumentWindow* windows[2] = {nullptr, nullptr};
    DocumentWindow*& w = windows[pictures ? 1 : 0];
    if (!w) {
        w = newDocumentWindow();
        QString text;
        if (pictures) {
            text = bench::pathsPage(kDocumentBytes);
        } else {
            static const QRegularExpression picture(QStringLiteral("<img [^>]*>\n"));
            text = bench::pathsPage(kDocumentBytes * 13 / 10).remove(picture);
        }
        w->txtTextNew->setTextClearingUndo(text);
        w->dirty = false;
    }
    w->setFocus();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->mdiArea()->setActiveSubWindow(sub);
    return w;
}

struct Timing {
    double titleMs = -1;  // the engine knows the page's title
    double shownMs = -1;  // the title line shows it: the page has loaded
};

// One Browser command until the title line shows the title (or a minute).
Timing browserUntilTitle(bool pictures)
{
    document(pictures);
    QElapsedTimer clock;
    Timing timing;
    DialogSeam::answerDialog([&](QDialog* dialog) {
        auto* window = qobject_cast<BrowserWindow*>(dialog);
        window->show();
        QObject::connect(window->brwWebBrowser, &BrowserView::titleChanged, window, [&](const QString& title) {
            if (timing.titleMs < 0 && title == QLatin1String("Generated"))
                timing.titleMs = double(clock.nsecsElapsed()) / 1e6;
        });
        if (QTest::qWaitFor([&] { return window->pgtitle->text() == QLatin1String("Generated"); }, 60000))
            timing.shownMs = double(clock.nsecsElapsed()) / 1e6;
        window->close();
        return int(QDialog::Rejected);
    });
    clock.start();
    editorHost().runCommand(QStringLiteral("BROWSER"));
    return timing;
}

void measure(benchmark::State& state)
{
    const bool pictures = state.range(0) != 0;
    double titleMs = 0;
    for (auto _ : state) {
        const Timing t = browserUntilTitle(pictures);
        titleMs = t.titleMs;
        if (t.shownMs < 0) {
            state.counters["title_ms"] = titleMs;
            state.SkipWithError("the page did not finish within a minute");
            break;
        }
        state.SetIterationTime(t.shownMs / 1000.0);
    }
    state.counters["document_MB"] = double(kDocumentBytes) / 1e6;
    state.counters["title_ms"] = titleMs;
}

// Registered first: the run's first page starts the engine.
void BM_BrowserCommandCold(benchmark::State& state)
{
    measure(state);
}

void BM_BrowserCommandWarm(benchmark::State& state)
{
    measure(state);
}

BENCHMARK(BM_BrowserCommandCold)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BrowserCommandWarm)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BrowserCommandWarm)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
