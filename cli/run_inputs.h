// Analyses every input and prints its block, or one block for them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analyze_input.h"
#include "format.h"
#include "glossomat/engine/stop_word_set.h"
#include "glossomat/textfile/encoding.h"
#include "inputs_in_order.h"
#include "list_options.h"

namespace glossomat::cli {

// Analyses one input as AnalyzeInput does, given the input's index in the
// names, its name, and where to count its words (see ChooseTable).
using AnalyzeIntoFunction = std::function<InputOutcome(std::size_t index, const std::string& name,
                                                       const ChooseTable& chooseTable)>;

// How a total may read its regular files: as one run of blocks side by side
// (corpus_in_blocks.h) when nothing looked for needs a text read in order,
// in `encoding` (named or auto), with `stopWords`; else each in order.
struct TotalReading {
  bool inBlocks = false;
  textfile::Encoding encoding = textfile::Encoding::kAuto;
  const StopWordSet* stopWords = nullptr;
};

// Analyses the inputs side by side and prints, in the order given, one block
// per input or, with --total, one block for all, whose inputs are counted
// one after another into one table; a failed input is reported on standard
// error and skipped. Returns the exit status: 0, or 1 when an input failed.
// `analyze` gives each list in its order of first appearance.
int RunInputs(const std::vector<std::string>& names, Format format, const ListOptions& options,
              const AnalyzeIntoFunction& analyze, const TotalReading& reading = {});

class CorpusTotal;
// Counts the inputs into one total as --total does, then hands it to
// `finish`. Returns the exit status as RunInputs does.
int RunTotal(const std::vector<std::string>& names, const AnalyzeIntoFunction& analyze,
             const std::function<void(CorpusTotal& total)>& finish,
             const TotalReading& reading = {});

}  // namespace glossomat::cli
