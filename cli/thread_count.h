// How many threads glossomat-cli counts on: one per processor it may run on
// (its affinity, as taskset and cpusets set it), or GLOSSOMAT_THREADS.
#pragma once

#include <optional>
#include <string>

namespace glossomat::cli {

// The most threads GLOSSOMAT_THREADS may ask for.
inline constexpr unsigned kMostThreads = 1024;

// Why GLOSSOMAT_THREADS cannot be used, if it is set and is not a count
// from 1 to kMostThreads.
std::optional<std::string> ThreadCountProblem();

// GLOSSOMAT_THREADS when it is a usable count; otherwise the processors of
// the process's affinity, at least one.
unsigned ThreadCount();

// The threads one large text is read on: GLOSSOMAT_THREADS when set;
// otherwise ThreadCount(), but no more than the processors the machine has
// free now (its processors less the other threads ready to run, as
// /proc/stat counts them): on a machine busy with other work, threads that
// wait for a processor hold up the others at every hand-over, and the text
// took longer on eight threads than on one.
unsigned ThreadsForOneText();

}  // namespace glossomat::cli
