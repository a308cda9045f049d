#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report.h"

namespace glossomat::cli {

// What analysing one input gives: its report, or why it failed.
struct InputOutcome {
  std::optional<Report> report;
  std::string failure;
  bool leftForTaker = false;  // not analysed: the taker analyses it in turn
};

// Given the input's index in the names and its name.
using AnalyzeInputFunction =
    std::function<InputOutcome(std::size_t index, const std::string& name)>;
using TakeOutcomeFunction = std::function<void(std::size_t index, InputOutcome&& outcome)>;

// Analyses the inputs side by side on `threads` threads and hands each outcome
// to `take` with its index, on the calling thread and in the order of `names`, once it and
// all before it are done, so that what `take` sees never depends on timing.
// Threads run at most `ahead` inputs (at least one per thread) past the one
// `take` has, which keeps memory small however many inputs there are.
void AnalyzeInputsInOrder(const std::vector<std::string>& names,
                          const AnalyzeInputFunction& analyze, const TakeOutcomeFunction& take,
                          unsigned threads, std::size_t ahead);

// One thread per core this process may run on, or as GLOSSOMAT_THREADS
// says (see ThreadCount).
unsigned CoreCount();

// The most descriptors one input holds while it is read: the file, and for a
// pipe the two ends of the reader's wake-up pipe.
constexpr std::size_t kMostDescriptorsPerInput = 3;
// How many inputs can be read side by side within the descriptor limit
// with the descriptors open now; at least one.
std::size_t InputsTheDescriptorsAllow();

}  // namespace glossomat::cli
