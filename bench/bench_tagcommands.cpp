// Tag lookups made on every keystroke while a tag is typed (the full tag
// table held in memory; goal: well under a millisecond), a keystroke through
// the completion, MATCHTAG across a 10 MB table of thousands of cells, and
// selecting the tag under the caret and MATCHTAG at the top and at the end
// of a 50 MB document (goal: the same time at both places, as for a small
// page), and the case rule over a page whose values hold "<?" and "<%".
#include "bench/support/ShellBench.h"
#include "editor/ActiveDocument.h"
#include "editor/DocumentWindow.h"
#include "editor/SourceView.h"
#include "editor/TagCommands.h"
#include "editor/TagCompletion.h"
#include "model/TagCase.h"
#include "platform/AppPaths.h"
#include "platform/DialogSeam.h"
#include "platform/Settings.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QMdiArea>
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

// One line of the large page.
const QString kLargePageRow = QStringLiteral("<p class=\"note\">Some text with <a href=\"page.html\">a link</a></p>\n");

// A window holding a 50 MB page of short paragraphs and links, made once;
// lastLine is the line of its last paragraph.
tw::DocumentWindow* largePage(int* lastLine)
{
    static tw::DocumentWindow* w = nullptr;
    static int last = 0;
    if (!w) {
        QString text;
        while (text.size() < 50 * 1024 * 1024)
            text += kLargePageRow;
        w = tw::newDocumentWindow();
        w->txtTextNew->setTextClearingUndo(text);
        last = w->txtTextNew->numLines() - 2;
    }
    *lastLine = last;
    return w;
}

// getseltag (double click, F8, MATCHTAG) reads as far as its tag: argument
// 0 puts the caret in the first tag, 1 in the last, of a 50 MB page read
// once before; 2 in the last after a change at the top each time, so the
// places found outside tags before are gone and the page is read from its
// start.
void BM_SelectTagUnderCaret(benchmark::State& state)
{
    int lastLine = 0;
    tw::DocumentWindow* w = largePage(&lastLine);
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

// MATCHTAG on the 50 MB page: argument 0 from
// the first start tag (forward, a few tags), 1 from the last end tag
// (backward: the page is read from its start, so a "<" in a comment, a
// value, server code or a script opens no tag).
void BM_MatchTagLargePage(benchmark::State& state)
{
    int lastLine = 0;
    tw::DocumentWindow* w = largePage(&lastLine);
    const bool fromEnd = state.range(0) == 1;
    const int line = fromEnd ? lastLine : 0;
    // In the "<p" of the first row, or in the "</p>" of the last.
    const int column = fromEnd ? int(kLargePageRow.size()) - 3 : 1;
    w->mdiArea()->setActiveSubWindow(w);
    for (auto _ : state) {
        w->txtTextNew->moveCaret(column, line);
        tw::goMatchTag();
    }
    if (!tw::getSelText().startsWith(QStringLiteral("<p class=\"note\">Some")) || !tw::getSelText().endsWith(QStringLiteral("</p>")))
        state.SkipWithError("wrong match");
}

// The case rule over a page whose values hold "<?" and "<%" that nothing
// closes (a PHP help page quoting the marks), 160 KB.
void BM_CaseRuleUnclosedCodeInValues(benchmark::State& state)
{
    QString page;
    const QString row = QStringLiteral("<a title=\"opens with <?\" href=\"q.php?a=1&b=2\">PHP</a> <td title='ASP: <%'>x?</td>\n");
    while (page.size() < state.range(0) * 1024)
        page += row;
    QString upper;
    for (auto _ : state)
        upper = tw::withTagCase(page, true);
    if (!upper.startsWith(QStringLiteral("<A TITLE=\"opens with <?\" HREF=\"q.php?a=1&b=2\">PHP</A> <TD TITLE='ASP: <%'>x?</TD>")))
        state.SkipWithError("wrong case");
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}

BENCHMARK(BM_PrefixLookup);
BENCHMARK(BM_SelectTagUnderCaret)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompletionKeystroke);
BENCHMARK(BM_MatchTagLargeTable)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MatchTagLargePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseRuleUnclosedCodeInValues)->Arg(160)->Arg(320)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return tw::bench::runWithShell(argc, argv);
}
