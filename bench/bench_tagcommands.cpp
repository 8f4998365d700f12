// Tag lookups made on every keystroke while a tag is typed (the full tag
// table held in memory; goal: well under a millisecond), a keystroke through
// the completion, MATCHTAG across a 10 MB table of thousands of cells, and
// selecting the tag under the caret at the top and at the end of a 50 MB
// document (goal: the same time at both places, as for a small page).
#include "bench/support/ShellBench.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "editor/TagCompletion.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_PrefixLookup(benchmark::State& state)
{
    const QStringList prefixes{"", "t", "ta", "tab", "table", "bl", "zz", "%_", "[x", "a'b"};
    tw::tagTable();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::findFirstTagInTable(prefixes.at(i++ % prefixes.size())));
        benchmark::DoNotOptimize(tw::findTagInTable(QStringLiteral("table")));
    }
}

// One typed character through the key handler of a window (the mirror's
// lookups and the tip), then Escape to start again.
void BM_CompletionKeystroke(benchmark::State& state)
{
    tw::DocumentWindow* w = tw::newDocumentWindow();
    tw::TagCompletion* c = tw::attachTagCompletion(w);
    for (auto _ : state) {
        c->editorKeyPress(u'<');
        c->editorKeyPress(u't');
        c->editorKeyPress(u'a');
        c->editorKeyPress(u'b');
        state.PauseTiming();
        c->editorCancelCompletion();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4);
    w->close();
}

// A table whose outer cell holds thousands of cells; MATCHTAG from the outer
// start tag runs to the end of the document.
void BM_MatchTagLargeTable(benchmark::State& state)
{
    QString text = QStringLiteral("<table><tr><td>\n");
    const QString row = QStringLiteral("<table><tr><td align=\"left\">cell text <b>bold</b></td><td>x<br>y</td></tr></table>\n");
    while (text.size() < 10 * 1024 * 1024)
        text += row;
    text += QStringLiteral("</td></tr></table>\n");
    tw::DocumentWindow* w = tw::newDocumentWindow();
    w->txtTextNew->setTextClearingUndo(text);
    for (auto _ : state) {
        w->txtTextNew->moveCaret(12, 0);
        tw::goMatchTag();
    }
    const QString selected = tw::getSelText();
    if (!selected.startsWith(QStringLiteral("<td>\n<table>")) || !selected.endsWith(QStringLiteral("</table>\n</td>")))
        state.SkipWithError("wrong match");
    w->close();
}

// getseltag (double click, F8, MATCHTAG) reads as far as its tag: argument
// 0 puts the caret in the first tag, 1 in the last, of a 50 MB page read
// once before; 2 in the last after a change at the top each time, so the
// places found outside tags before are gone and the page is read from its
// start.
void BM_SelectTagUnderCaret(benchmark::State& state)
{
    static tw::DocumentWindow* w = nullptr;
    static int lastLine = 0;
    if (!w) {
        QString text;
        const QString row = QStringLiteral("<p class=\"note\">Some text with <a href=\"page.html\">a link</a></p>\n");
        while (text.size() < 50 * 1024 * 1024)
            text += row;
        w = tw::newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        lastLine = w->txtTextNew->numLines() - 2;
    }
    const int line = state.range(0) == 0 ? 0 : lastLine;
    // The first reading from the start finds the places later ones start at.
    w->txtTextNew->moveCaret(5, line);
    w->getseltag();
    for (auto _ : state) {
        if (state.range(0) == 2) {
            state.PauseTiming();
            w->txtTextNew->insert(0, 0, QStringLiteral(" "));
            w->txtTextNew->deleteRange(0, 0, 1, 0);
            state.ResumeTiming();
        }
        w->txtTextNew->moveCaret(5, line);
        w->getseltag();
    }
    if (tw::getSelText() != QStringLiteral("<p class=\"note\">"))
        state.SkipWithError("wrong tag");
}

BENCHMARK(BM_PrefixLookup);
BENCHMARK(BM_SelectTagUnderCaret)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompletionKeystroke);
BENCHMARK(BM_MatchTagLargeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
