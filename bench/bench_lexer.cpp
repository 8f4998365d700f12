// The HTML lexer over a 50 MiB generated page, beside plain byte scans of
// the same buffer (the floor); and a 50 MiB file put into the editing
// control, lexed to its end and painted with line numbers, beside the raw
// read of the file.
#include "bench/support/ResidentMemory.h"
#include "editor/LexClass.h"
#include "editor/LineNumberPainter.h"
#include "editor/SourceView.h"
#include "platform/TextCodec.h"
#include "model/Options.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// 50 << 20 is 52,428,800 bytes.
constexpr size_t kSize = 50u << 20;

// Hand-written-style HTML much like the whole-program benchmark's pages:
// nested blocks, tables, lists, forms, comments over several lines, scripts
// and styles, entities, accented words, wrapped and long unwrapped lines and
// a rare long pasted script line.
class PageWriter {
public:
    // mt19937 is deterministic, so a given seed always yields the same page.
    explicit PageWriter(unsigned seed) : m_rng(seed) {}

    std::string page(size_t size)
    {
        // The extra 64 KiB absorbs the last section, which can run past size before the cut.
        m_out.reserve(size + 65536);
        m_out += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html lang=\"en\">\n<head>\n"
                 "<title>Generated page</title>\n";
        style("");
        script("");
        m_out += "</head>\n<body bgcolor=\"#FFFFFF\" text=\"#000000\" onload=\"init();\">\n";
        int section = 0;
        // Whole sections are added until the text is within 64 bytes of size, so the last section
        // usually overshoots it.
        while (m_out.size() < size - 64) {
            ++section;
            m_out += "\n<!-- ===== section " + std::to_string(section) + ": " + words(3) + " ===== -->\n";
            m_out += "<div class=\"section\" id=\"s" + std::to_string(section) + "\">\n";
            m_out += "  <h2><a name=\"s" + std::to_string(section) + "\">" + words(4) + "</a></h2>\n";
            const int blocks = pick(2, 8);
            for (int i = 0; i < blocks; ++i) {
                if (chance(0.3))
                    nested("  ", 1);
                else
                    block("  ");
            }
            m_out += "  <p align=right><a href=\"#top\">Back to top &uarr;</a></p>\n</div>\n";
        }
        // Cut at a line end, so that no character is split, and fill up
        // to the exact size with empty lines.
        m_out.resize(m_out.rfind('\n', size - 32) + 1);
        // The cut at the last line end before size - 32 leaves at least 31 bytes free, so these 15
        // bytes always fit. The resize that follows only pads with line ends and never shortens.
        m_out += "</body></html>\n";
        m_out.resize(size, '\n');
        // The buffer is moved out, so a writer yields one page.
        return std::move(m_out);
    }

private:
    // Both bounds are included, so pick(2, 8) can return 2 or 8.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }

    // The list includes accented words, so the page holds non-ASCII bytes as well as ASCII.
    std::string words(int n)
    {
        static const char* const list[] = {
            "the", "of", "and", "to", "in", "page", "site", "about", "home", "web", "link", "file", "text",
            "table", "form", "image", "colour", "style", "menu", "list", "item", "news", "contact", "help",
            "search", "window", "title", "header", "footer", "server", "script", "value", "garden", "river",
            "village", "market", "museum", "station", "café", "naïve", "résumé", "déjà", "façade", "über"};
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ' ';
            s += list[pick(0, int(std::size(list)) - 1)];
        }
        return s;
    }

    std::string richText(int n)
    {
        static const char* const inl[] = {"b", "i", "em", "strong", "span", "code", "small", "u"};
        static const char* const ent[] = {"&amp;", "&nbsp;", "&copy;", "&lt;", "&gt;", "&quot;", "&#8212;", "&eacute;"};
        std::string s;
        while (n > 0) {
            // The n words are dealt out in pieces of 2 to 9, with the last piece capped by what
            // remains. For n = 15 that could be 9 and then 6.
            const int take = std::min(n, pick(2, 9));
            n -= take;
            if (!s.empty())
                s += ' ';
            // The pieces fall out as 62% plain words, 13% an inline tag, 12% a link, 8% words with
            // an entity and 5% a font tag.
            const double k = std::uniform_real_distribution<double>(0, 1)(m_rng);
            if (k < 0.62) {
                s += words(take);
            } else if (k < 0.75) {
                const char* t = inl[pick(0, 7)];
                s += std::string("<") + t + ">" + words(take) + "</" + t + ">";
            } else if (k < 0.87) {
                s += "<a href=\"" + words(1) + "/" + words(1) + std::to_string(pick(0, 99)) + ".html\" title='"
                     + words(2) + "'>" + words(take) + "</a>";
            } else if (k < 0.95) {
                s += words(take) + " " + ent[pick(0, 7)];
            } else {
                s += "<font face=\"Arial\" size=" + std::to_string(pick(1, 4)) + " color=\"#336699\">" + words(take)
                     + "</font>";
            }
        }
        return s;
    }

    void wrapped(const std::string& text, const std::string& indent)
    {
        std::string line = indent;
        size_t i = 0;
        while (i < text.size()) {
            size_t j = text.find(' ', i);
            if (j == std::string::npos)
                j = text.size();
            // The line is broken before a word that would push it past 78 characters with its
            // space. A line holding only the indent is never broken, so an over-long word still
            // gets a line of its own.
            if (line.size() + (j - i) + 1 > 78 && line.size() > indent.size()) {
                m_out += line + "\n";
                line = indent;
            }
            line.append(text, i, j - i);
            line += ' ';
            i = j + 1;
        }
        if (line.size() > indent.size())
            m_out += line + "\n";
    }

    void paragraph(const std::string& ind)
    {
        std::string text = richText(pick(15, 120));
        // 30% of paragraphs get more text. Under 7,000 characters it goes out as one unwrapped
        // line; otherwise it falls through to the wrapped form.
        if (chance(0.3)) {
            text += " " + richText(pick(20, 400));
            if (text.size() < 7000) {
                m_out += ind + "<p>" + text + "</p>\n";
                return;
            }
        }
        m_out += ind + "<p class=\"lead\">\n";
        wrapped(text, ind + "  ");
        m_out += ind + "</p>\n";
    }

    void table(const std::string& ind)
    {
        const int cols = pick(2, 6);
        m_out += ind + "<table border=1 cellpadding=\"2\" cellspacing='0' width=\"100%\">\n";
        for (int row = pick(3, 20); row > 0; --row) {
            // Half the rows are a single line of rich cells, the others one line per cell.
            if (chance(0.5)) {
                m_out += ind + "  <tr class=\"row\">";
                for (int c = 0; c < cols; ++c)
                    m_out += "<td valign='top'>" + richText(pick(1, 6)) + "</td>";
                m_out += "</tr>\n";
            } else {
                m_out += ind + "  <tr>\n";
                for (int c = 0; c < cols; ++c)
                    m_out += ind + "    <td align=\"right\">" + words(pick(1, 4)) + "&nbsp;" + std::to_string(pick(0, 9999))
                             + "</td>\n";
                m_out += ind + "  </tr>\n";
            }
        }
        m_out += ind + "</table>\n";
    }

    void listing(const std::string& ind)
    {
        m_out += ind + "<ul class=menu>\n";
        for (int i = pick(3, 12); i > 0; --i)
            m_out += ind + "  <li>" + richText(pick(2, 14)) + "</li>\n";
        m_out += ind + "</ul>\n";
    }

    void form(const std::string& ind)
    {
        m_out += ind + "<form action=\"/cgi-bin/send.pl\" method=post onsubmit=\"return check(this);\">\n";
        for (int i = pick(2, 7); i > 0; --i)
            m_out += ind + "  <label for=\"n\">" + words(2) + ":</label> <input type=\"text\" name=n size=" +
                     std::to_string(pick(10, 60)) + " value=\"a &quot;" + words(1) + "&quot; b\">\n";
        m_out += ind + "  <input type=\"submit\" value=\"Send\">\n" + ind + "</form>\n";
    }

    void script(const std::string& ind)
    {
        // The script carries an HTML comment guard and an escaped close tag inside a string.
        m_out += ind + "<script type=\"text/javascript\">\n" + ind + "<!--\n" + ind + "// " + words(pick(3, 12)) + "\n";
        m_out += ind + "function f(el, n) {\n" + ind + "  for (var i = 0; i < n && i < " + std::to_string(pick(5, 500))
                 + "; i++) {\n";
        m_out += ind + "    if (el.value.length < i) { alert('x' + i); }\n" + ind + "  }\n";
        m_out += ind + "  document.write('<b class=\"x\">' + n + '<\\/b>');\n" + ind + "}\n" + ind + "// -->\n" + ind
                 + "</script>\n";
    }

    void style(const std::string& ind)
    {
        m_out += ind + "<style type=\"text/css\">\n" + ind + "/* " + words(pick(2, 8)) + " */\n";
        for (int i = pick(2, 10); i > 0; --i)
            m_out += ind + "div." + words(1) + " { color: #336699; margin: 0 auto; font-size: 0.9em; }\n";
        m_out += ind + "</style>\n";
    }

    void comment(const std::string& ind)
    {
        if (chance(0.6)) {
            m_out += ind + "<!-- " + words(pick(2, 12)) + " -->\n";
        } else {
            m_out += ind + "<!--\n";
            // A tag-like text inside a comment that spans several lines makes the lexer keep the
            // comment state across line ends.
            wrapped(words(pick(10, 60)) + " <td class=\"old\">", ind + "  ");
            m_out += ind + "-->\n";
        }
    }

    void minified(const std::string& ind)
    {
        std::string s = ind + "<script>";
        // The single line stops once it reaches 6,800 characters or the drawn count runs out,
        // whichever comes first.
        for (int i = pick(30, 250); i > 0 && s.size() < 6800; --i)
            s += "var v" + std::to_string(i) + "=function(a,b){return a<b?\"" + words(1) + "\":'" + words(1) + "'};";
        m_out += s + "</script>\n";
    }

    void block(const std::string& ind)
    {
        // Out of 100 draws: 50 paragraph, 12 list, 10 table, 4 form, 4 script, 2 style, 10
        // comment, 1 minified script and 7 footer line.
        const int k = pick(0, 99);
        if (k < 50)
            paragraph(ind);
        else if (k < 62)
            listing(ind);
        else if (k < 72)
            table(ind);
        else if (k < 76)
            form(ind);
        else if (k < 80)
            script(ind);
        else if (k < 82)
            style(ind);
        else if (k < 92)
            comment(ind);
        else if (k < 93)
            minified(ind);
        else
            m_out += ind + "<hr size=1 noshade><center><small>" + words(2) + " &copy; 2003</small></center>\n";
    }

    void nested(const std::string& ind, int depth)
    {
        m_out += ind + "<div class=\"" + words(1) + "\" id=\"d" + std::to_string(pick(0, 1 << 20)) + "\">\n";
        for (int i = pick(1, 4); i > 0; --i) {
            // The first call passes depth 1 and nesting stops at depth 7, so divs go at most seven
            // deep, each level going on with a 45% chance.
            if (depth < 7 && chance(0.45))
                nested(ind + "  ", depth + 1);
            else
                block(ind + "  ");
        }
        m_out += ind + "</div>\n";
    }

    std::mt19937 m_rng;
    std::string m_out;
};

const std::string& page()
{
    // Built once, on the first call, and shared by every benchmark here.
    static const std::string text = PageWriter(20261212).page(kSize);
    return text;
}

// Floors: the cheapest passes over the same bytes.
void BM_ScanMemchr(benchmark::State& state)
{
    const std::string& buf = page();
    for (auto _ : state) {
        size_t count = 0;
        const char* p = buf.data();
        const char* end = p + buf.size();
        // After each match p moves one past it, so every '<' is counted once.
        while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
            ++count;
            ++p;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_ScanMemchr)->Unit(benchmark::kMillisecond);

void BM_ScanLoop(benchmark::State& state)
{
    const std::string& buf = page();
    for (auto _ : state) {
        size_t count = 0;
        // Adding the comparison avoids a branch per byte.
        for (char c : buf)
            count += c == '<';
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_ScanLoop)->Unit(benchmark::kMillisecond);

// The lexer as the control runs it: a style byte for every byte of the
// buffer and a state for every line.
struct StyleBuffer {
    // Must already hold one byte per input byte before lexing, since style() writes at used
    // without growing it.
    std::vector<char> styles;
    std::vector<int> states;
    size_t used = 0;
    // The kind of each run the lexer reports is stored as a byte into every position the run
    // covers.
    void style(qsizetype length, int kind)
    {
        std::memset(styles.data() + used, kind, size_t(length));
        used += size_t(length);
    }
    // Records the state passed at each line end and returns true every time.
    bool lineEnd(int state)
    {
        states.push_back(state);
        return true;
    }
};

void BM_LexerStyles(benchmark::State& state)
{
    const std::string& buf = page();
    StyleBuffer sink;
    sink.styles.resize(buf.size());
    // 2,097,152 states are reserved so the timed loop does not regrow the vector.
    sink.states.reserve(2u << 20);
    for (auto _ : state) {
        // Both are reset for each pass: otherwise used would run past the end of styles.
        sink.used = 0;
        sink.states.clear();
        tw::lex::styleLines(buf.data(), qsizetype(buf.size()), 0, sink);
        benchmark::DoNotOptimize(sink.styles.data());
    }
    // The number of line ends the last pass reported.
    state.counters["lines"] = double(sink.states.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_LexerStyles)->Unit(benchmark::kMillisecond);

// The same pass with a sink that only counts the tokens.
void BM_LexerTokens(benchmark::State& state)
{
    const std::string& buf = page();
    size_t tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        // Counts style() calls, which is one per token run the lexer reports.
        struct Count {
            size_t& n;
            void style(qsizetype, int) { ++n; }
            bool lineEnd(int) { return true; }
        } sink{tokens};
        tw::lex::styleLines(buf.data(), qsizetype(buf.size()), 0, sink);
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = double(tokens);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buf.size()));
}
BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond);

// ---- The control --------------------------------------------------------

using tw::bench::resetPeak;
using tw::bench::statusKb;

const QString& pageFile()
{
    static QTemporaryDir dir;
    // The file is written once, on the first call, into a folder that lasts for the whole process.
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("page.html"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(page().data(), qint64(page().size()));
        return p;
    }();
    return path;
}

void BM_RawRead(benchmark::State& state)
{
    const QString& path = pageFile();
    // peak_MB is the high-water mark (VmHWM) minus the resident size (VmRSS) taken before the
    // loop, in MiB.
    resetPeak();
    const long rssBefore = statusKb("VmRSS:");
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read the page");
        QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["peak_MB"] = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size()));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// Read, decode, put into the control with its lexer and line numbers, lex
// to the end, show the end of the document and paint it (offscreen). With
// direct, valid UTF-8 goes into the control as bytes, without a QString.
void BM_ControlOpen(benchmark::State& state, bool direct)
{
    const QString& path = pageFile();
    tw::optionsStore().update([&](tw::Options& o) { o.showLineNumbers = true; });
    double peak = 0;
    // Holds the stage times of the last iteration only.
    qint64 ms[5] = {};
    for (auto _ : state) {
        resetPeak();
        const long rssBefore = statusKb("VmRSS:");
        {
            QElapsedTimer timer;
            timer.start();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot read the page");
            QByteArray bytes = f.readAll();
            // restart() returns the milliseconds since the last start, so each ms entry times a
            // single stage.
            ms[0] = timer.restart();
            tw::DecodedText doc;
            // On the direct path only the line ending is taken, from the first 4,096 bytes.
            // Otherwise the bytes are decoded and dropped, so they do not add to the peak.
            const bool asBytes = direct && tw::TextCodec::isValidUtf8(bytes);
            if (asBytes) {
                doc.lineEnding = tw::TextCodec::detectLineEnding(QString::fromUtf8(bytes.left(4096)));
            } else {
                doc = tw::TextCodec::decode(bytes);
                bytes = QByteArray();
            }
            ms[1] = timer.restart();
            tw::SourceView view;
            view.resize(800, 600);
            tw::LexClass lexer;
            view.setLexer(&lexer);
            new tw::DrawClass(&view);
            view.setMarginWidth(tw::SourceView::MarginWidth::Numbers);
            view.setLineEnding(doc.lineEnding);
            if (asBytes)
                view.setUtf8TextClearingUndo(bytes);
            else
                view.setTextClearingUndo(doc.text);
            // Both copies are dropped before the lex stage, leaving the view's text as the only
            // copy the peak can see.
            doc.text = QString();
            bytes = QByteArray();
            ms[2] = timer.restart();
            // As in the program, where a focus change asks for the view's
            // accessibility interface, which then hears of every caret move.
            QAccessible::queryAccessibleInterface(&view);
            // Moving to the last line and then colourising from 0 to -1 lexes the whole document.
            view.moveCaret(0, view.numLines() - 1);
            view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
            ms[3] = timer.restart();
            // grab() paints the view into a pixmap offscreen.
            const QPixmap shot = view.grab();
            benchmark::DoNotOptimize(shot.cacheKey());
            ms[4] = timer.restart();
            // The last lines are the line-end padding after the closing tags, so a nonzero state
            // there means a construct was left open.
            if (view.lineData(view.numLines() - 2) != 0)
                state.SkipWithError("the page did not lex to a closed state");
            // The peak is taken per iteration, and the last one is kept.
            peak = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
        }
    }
    state.counters["peak_MB"] = peak;
    state.counters["read_ms"] = double(ms[0]);
    state.counters["decode_ms"] = double(ms[1]);
    state.counters["set_ms"] = double(ms[2]);
    state.counters["lex_ms"] = double(ms[3]);
    state.counters["paint_ms"] = double(ms[4]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size()));
}
// The decoded and raw-byte paths run on the same file, three times each.
BENCHMARK_CAPTURE(BM_ControlOpen, decoded, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ControlOpen, utf8_bytes, true)->Unit(benchmark::kMillisecond)->Iterations(3);

// One line of 20 MiB: loading and lexing it are ours; the first paint is
// QScintilla laying the whole line out (it measures every piece of text
// through Qt), and so is the next paint after a change of that line.
void BM_HugeLine(benchmark::State& state)
{
    QByteArray line;
    unsigned r = 1;
    while (line.size() < (20 << 20)) {
        // A linear congruential step gives the same numbers on every run. The line has no line
        // end, so it stays one line of about 20 MiB that includes a two-byte UTF-8 sequence in
        // each piece.
        r = r * 1103515245u + 12345u;
        line += "<td class=\"x\">caf\xc3\xa9 " + QByteArray::number(r) + "</td>";
    }
    qint64 ms[4] = {};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        tw::SourceView view;
        view.resize(800, 600);
        tw::LexClass lexer;
        view.setLexer(&lexer);
        new tw::DrawClass(&view);
        view.setMarginWidth(tw::SourceView::MarginWidth::Numbers);
        view.setUtf8TextClearingUndo(line);
        ms[0] = timer.restart();
        view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        ms[1] = timer.restart();
        QPixmap shot = view.grab();
        ms[2] = timer.restart();
        // One character is inserted five before the line's end, so the following grab repaints a
        // changed line.
        view.insert(view.lineLength(0) - 5, 0, QStringLiteral("x"));
        shot = view.grab();
        ms[3] = timer.restart();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
    state.counters["load_ms"] = double(ms[0]);
    state.counters["lex_ms"] = double(ms[1]);
    state.counters["first_paint_ms"] = double(ms[2]);
    state.counters["edit_paint_ms"] = double(ms[3]);
}
// One iteration, as each one loads, lexes and paints the whole line twice.
BENCHMARK(BM_HugeLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the view be painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
