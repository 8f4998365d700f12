/*
 * Keeps one function-local ProgramFacts for the run; programFacts() reads it and setProgramFacts()
 * overwrites it whole.
 */
#include "model/ProgramFacts.h"

namespace tw {

namespace {
ProgramFacts& facts()
{
    static ProgramFacts f;
    return f;
}
} // namespace

const ProgramFacts& programFacts()
{
    return facts();
}

void setProgramFacts(const ProgramFacts& f)
{
    facts() = f;
}

} // namespace tw
