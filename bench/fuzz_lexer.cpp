// libFuzzer target for the HTML lexer: styling a whole buffer must give the
// same bytes and line states as lexing its lines one at a time with the
// state carried over, and as resuming at a line in the middle from the state
// stored for the line before. Any byte sequence is valid input.
#include "editor/LexClass.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

namespace lex = tw::lex;

struct Sink {
    std::vector<char> styles;
    std::vector<int> states;
    std::vector<size_t> lineStarts{0};
    void style(qsizetype length, int kind) { styles.insert(styles.end(), size_t(length), char(kind)); }
    bool lineEnd(int state)
    {
        states.push_back(state);
        lineStarts.push_back(styles.size());
        return true;
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);

    Sink whole;
    check(lex::styleLines(text, qsizetype(size), 0, whole) == qsizetype(size));
    check(whole.styles.size() == size);

    // Line by line, split by the plainest rule.
    int state = 0;
    size_t line = 0;
    size_t i = 0;
    for (;;) {
        size_t end = i;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        qsizetype position = 0;
        for (;;) {
            const lex::Token t = lex::scanToken(text + i, qsizetype(end - i), position, state);
            if (t.kind == lex::EndOfLine) {
                check(t.length == 0 && size_t(t.start) == end - i);
                break;
            }
            check(t.length > 0 && (t.kind == lex::Text || t.kind == lex::Tag || t.kind == lex::ServerScript
                                   || t.kind == lex::Construct));
            check(t.kind != lex::Text || text[i + size_t(t.start)] != '<');
            for (qsizetype k = 0; k < t.length; ++k)
                check(whole.styles[i + size_t(t.start + k)] == char(t.kind));
        }
        check((state & ~(lex::InMarkup | lex::Special | lex::Script)) == 0);
        if (end == size) {
            if (line < whole.states.size())
                check(whole.states[line] == state);
            break;
        }
        check(line < whole.states.size() && whole.states[line] == state);
        const size_t next = end + ((text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ? 2 : 1);
        for (size_t k = end; k < next; ++k)
            check(whole.styles[k] == char(lex::EndOfLine));
        i = next;
        ++line;
    }

    // Resume at the middle line from the stored state of the line before.
    if (whole.states.size() >= 2) {
        const size_t mid = whole.states.size() / 2;
        const size_t start = whole.lineStarts[mid];
        Sink tail;
        lex::styleLines(text + start, qsizetype(size - start), whole.states[mid - 1], tail);
        check(tail.styles.size() == size - start);
        for (size_t k = 0; k < tail.styles.size(); ++k)
            check(tail.styles[k] == whole.styles[start + k]);
        for (size_t k = 0; k < tail.states.size(); ++k)
            check(tail.states[k] == whole.states[mid + k]);
    }
    return 0;
}
