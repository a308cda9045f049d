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

}  // namespace glossomat::cli
