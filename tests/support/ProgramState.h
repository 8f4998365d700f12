#pragma once
// The run's state as a test sets it up: one fact changed, or everything back
// to a program that has not started.
#include "model/FileTypeList.h"
#include "model/Options.h"
#include "model/ProgramFacts.h"
#include "model/RunState.h"

#include <utility>

namespace tw::test {

template <typename T, typename V>
void setFact(T ProgramFacts::*field, V&& value)
{
    ProgramFacts facts = programFacts();
    facts.*field = std::forward<V>(value);
    setProgramFacts(facts);
}

// Facts, options, tag case, flags, folders and file types as before a start.
inline void resetProgramState()
{
    setProgramFacts(ProgramFacts{});
    optionsStore().reset();
    runState() = RunState{};
    workFolders() = WorkFolders{};
    fileTypeList().setEntries({});
    fileTypeList().setFilterIndex(1);
}

} // namespace tw::test
