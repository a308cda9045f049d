// Analyses every input and prints its block, or one block for them all.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "inputs_in_order.h"
#include "list_options.h"

namespace glossomat::cli {

// Analyses the inputs side by side and prints, in the order given, one block
// per input or, with --total, one block for all; a failed input is reported
// on standard error and skipped. Returns the exit status: 0, or 1 when an
// input failed. `analyze` gives each list in its order of first appearance.
int RunInputs(const std::vector<std::string>& names, Format format, const ListOptions& options,
              const AnalyzeInputFunction& analyze);

}  // namespace glossomat::cli
