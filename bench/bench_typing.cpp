// One typed character in a large page, through the started program: the
// key goes through the document window's editor as a user's would (key
// down, press, up: completion, dirty state, caret report), then the window
// is painted. CPU time of the whole keystroke, per place in the page: the
// start, the middle and the end of a 50 MiB page (TW_BENCH_PAGE names a page
// file; else one is generated), and the middle of one 20 MiB line
// (TW_BENCH_LINE_KIB sets another length, TW_BENCH_LINE names a file of one
// line instead, TW_BENCH_LINE_PLACE=end types at its end). The key is undone outside the timing. TW_BENCH_PLATFORM=xcb runs
// on the display named by DISPLAY.
//
// Under callgrind, count only the keystrokes:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*typeOneKey*' \
//       <build>/bench/bench_typing --benchmark_filter=...
#include "bench/support/ShellBench.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "shell/DocumentFiles.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace {

void settle(tw::SourceView* view)
{
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    QCoreApplication::processEvents();
}

// Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] void typeOneKey(tw::SourceView* view)
{
    QTest::keyClick(view, Qt::Key_X);
    settle(view);
}

QString pagePath(QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Opens the page; its window, which opened last, made active and focused;
// none when nothing opened.
tw::DocumentWindow* openInFront(const QString& path)
{
    tw::openFileByPath(path);
    tw::DocumentWindow* w = tw::documentWindows().isEmpty() ? nullptr : tw::documentWindows().last();
    if (w) {
        QApplication::setActiveWindow(w->window());
        w->txtTextNew->setFocus();
        settle(w->txtTextNew);
    }
    return w;
}

// The window as given; with none, the benchmark is skipped.
tw::DocumentWindow* orSkipped(benchmark::State& state, tw::DocumentWindow* w)
{
    if (!w)
        state.SkipWithError("the page did not open");
    return w;
}

tw::DocumentWindow* openPage(const QString& key)
{
    static QTemporaryDir dir;
    static std::map<QString, tw::DocumentWindow*> open;
    if (auto it = open.find(key); it != open.end())
        return it->second;
    QString path;
    if (key == QLatin1String("page")) {
        path = qEnvironmentVariable("TW_BENCH_PAGE");
        if (path.isEmpty())
            path = pagePath(dir, "page.htm", tw::bench::pathsPage(qsizetype(50) << 20).toUtf8());
    } else if (!qEnvironmentVariableIsEmpty("TW_BENCH_LINE")) {
        path = qEnvironmentVariable("TW_BENCH_LINE");
    } else {
        QByteArray line;
        unsigned r = 1;
        const qsizetype bytes = qEnvironmentVariableIntValue("TW_BENCH_LINE_KIB") > 0
            ? qsizetype(qEnvironmentVariableIntValue("TW_BENCH_LINE_KIB")) << 10
            : qsizetype(20) << 20;
        while (line.size() < bytes) {
            r = r * 1103515245u + 12345u;
            line += "<td class=\"x\">caf\xc3\xa9 " + QByteArray::number(r) + "</td>";
        }
        path = pagePath(dir, "line.htm", line);
    }
    tw::DocumentWindow* w = openInFront(path);
    open[key] = w;
    return w;
}

enum Place { Start, Middle, End };

void typeAt(benchmark::State& state, const QString& key, Place place)
{
    tw::DocumentWindow* w = orSkipped(state, openPage(key));
    if (!w)
        return;
    tw::SourceView* view = w->txtTextNew;
    const int last = view->numLines() - 1;
    for (auto _ : state) {
        switch (place) {
        case Start: view->moveCaret(0, 0); break;
        case Middle:
            if (last == 0)
                view->moveCaret(view->lineLength(0) / 2, 0);
            else
                view->moveCaret(0, last / 2);
            break;
        case End: view->moveCaret(view->lineLength(last), last); break;
        }
        settle(view);
        const double before = tw::bench::cpuSeconds();
        typeOneKey(view);
        state.SetIterationTime(tw::bench::cpuSeconds() - before);
        view->undo();
        settle(view);
    }
}

void mainWindowShown()
{
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    if (QWidget* main = tw::shellMainWindow()) {
        main->resize(1280, 1024);
        main->show();
    }
}

void BM_TypePage(benchmark::State& state)
{
    mainWindowShown();
    typeAt(state, QStringLiteral("page"), Place(state.range(0)));
}
BENCHMARK(BM_TypePage)->ArgName("start0_middle1_end2")->DenseRange(0, 2)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TypeLongLine(benchmark::State& state)
{
    mainWindowShown();
    typeAt(state, QStringLiteral("line"), qEnvironmentVariable("TW_BENCH_LINE_PLACE") == QLatin1String("end") ? End : Middle);
}
BENCHMARK(BM_TypeLongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Five keys of a tag typed at the end of a page (TW_BENCH_TAG_PAGE names
// one; else a generated page), whose first line is ordinary, holds a value
// with server code nothing closes, or a comment ended by "--!>"; or typed
// in text: at the end of one inline script, a textarea holding a page's
// source, the text after <plaintext>. The page is opened once per figure,
// the keys' CPU time summed, then undone.
const char* const kFirstLines[] = {"<a title=\"x\">x</a>\n", "<a title=\"<?\">x</a>\n", "<!-- x --!>\n",
                                   "<p>x</p>\n<script>\n",   "<form>\n<textarea>\n",  "<p>x</p>\n<plaintext>\n"};
constexpr int kScript = 3;

// Script lines: comparisons, strings holding tags, an escaped part.
QByteArray scriptText(qsizetype bytes)
{
    static const QByteArray kLines = "for (var i = 0; i < rows.length; i++) {\n"
                                     "  if (rows[i].n <= max && a<b) html += \"<tr><td class='c'>\" + rows[i].v + \"</td></tr>\";\n"
                                     "  s = '<!-- <script> x </script> -->'; t = i-- > 0 ? \"</scr\" + \"ipt>\" : '<b>';\n"
                                     "}\n";
    QByteArray out;
    out.reserve(bytes + kLines.size());
    while (out.size() < bytes)
        out += kLines;
    return out;
}

tw::DocumentWindow* openTagPage(qsizetype mib, int kind)
{
    static QTemporaryDir dir;
    static std::map<std::pair<qsizetype, int>, tw::DocumentWindow*> open;
    if (auto it = open.find({mib, kind}); it != open.end())
        return it->second;
    QByteArray bytes = kFirstLines[kind];
    const QString given = qEnvironmentVariable("TW_BENCH_TAG_PAGE");
    QFile f(given);
    if (kind == kScript)
        bytes += scriptText(mib << 20);
    else if (!given.isEmpty() && f.open(QIODevice::ReadOnly))
        bytes += f.read(mib << 20);
    else
        bytes += tw::bench::pathsPage(mib << 20).toUtf8();
    const QString name = QStringLiteral("tags%1-%2.htm").arg(mib).arg(kind);
    tw::DocumentWindow* w = openInFront(pagePath(dir, name.toLatin1().constData(), bytes));
    open[{mib, kind}] = w;
    return w;
}

[[gnu::noinline]] void typeTagKeys(tw::SourceView* view)
{
    for (const Qt::Key k : {Qt::Key_Less, Qt::Key_B, Qt::Key_Space, Qt::Key_I, Qt::Key_Greater}) {
        QTest::keyClick(view, k);
        settle(view);
    }
}

void BM_FiveTagKeysAtEnd(benchmark::State& state)
{
    mainWindowShown();
    tw::DocumentWindow* w = orSkipped(state, openTagPage(state.range(0), int(state.range(1))));
    if (!w)
        return;
    tw::SourceView* view = w->txtTextNew;
    const int last = view->numLines() - 1;
    for (auto _ : state) {
        view->moveCaret(view->lineLength(last), last);
        settle(view);
        const double before = tw::bench::cpuSeconds();
        typeTagKeys(view);
        state.SetIterationTime(tw::bench::cpuSeconds() - before);
        while (view->numLines() - 1 > last || view->lineLength(last) > 0)
            view->deleteRange(0, last, view->lineLength(view->numLines() - 1), view->numLines() - 1);
        settle(view);
    }
}
BENCHMARK(BM_FiveTagKeysAtEnd)
    ->ArgNames({"MiB", "ordinary0_php1_bang2_script3_textarea4_plaintext5"})
    ->ArgsProduct({{10, 50}, {0, 1, 2, 3, 4, 5}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The first key typed after a 10 MiB page is opened: the page opened anew
// each time, the key timed alone, typed at once or after a second's rest.
void BM_FirstKeyAfterOpening(benchmark::State& state)
{
    mainWindowShown();
    QTemporaryDir dir;
    const QString path = pagePath(dir, "first.htm", (QByteArray(kFirstLines[1]) + tw::bench::pathsPage(qsizetype(10) << 20).toUtf8()));
    for (auto _ : state) {
        tw::DocumentWindow* w = orSkipped(state, openInFront(path));
        if (!w)
            return;
        tw::SourceView* view = w->txtTextNew;
        const int last = view->numLines() - 1;
        view->moveCaret(view->lineLength(last), last);
        settle(view);
        if (state.range(0) > 0)
            QTest::qWait(int(state.range(0)));
        const double before = tw::bench::cpuSeconds();
        QTest::keyClick(view, Qt::Key_Less);
        settle(view);
        state.SetIterationTime(tw::bench::cpuSeconds() - before);
        view->undo();
        w->setWindowModified(false);
        w->close();
        settle(view);
    }
}
BENCHMARK(BM_FirstKeyAfterOpening)->ArgName("rest_ms")->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A 50 MiB page opened and its window closed at once, while its places
// are still being read: the close timed alone (wall time; cpu_ms the
// process's CPU meanwhile).
void BM_CloseRightAfterOpening(benchmark::State& state)
{
    mainWindowShown();
    QTemporaryDir dir;
    const QString path = pagePath(dir, "close.htm", tw::bench::pathsPage(qsizetype(50) << 20).toUtf8());
    double cpu = 0;
    for (auto _ : state) {
        tw::DocumentWindow* w = orSkipped(state, openInFront(path));
        if (!w)
            return;
        const double cpuBefore = tw::bench::cpuSeconds();
        const auto before = std::chrono::steady_clock::now();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        cpu += tw::bench::cpuSeconds() - cpuBefore;
        QTest::qWait(1500);
    }
    state.counters["cpu_ms"] = benchmark::Counter(1000 * cpu / double(state.iterations()));
}
BENCHMARK(BM_CloseRightAfterOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv, true);
}
