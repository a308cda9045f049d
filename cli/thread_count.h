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
// otherwise ThreadCount(), but no more than the processors of the
// process's affinity that are free now, taking the other threads ready to
// run (as /proc/stat counts them) to fill the machine's processors outside
// the affinity first: on a machine busy with other work, threads that wait
// for a processor hold up the others, and the text took longer on eight
// threads than on one; pinned to processors that nothing else runs on, it
// takes them all.
unsigned ThreadsForOneText();

}  // namespace glossomat::cli
