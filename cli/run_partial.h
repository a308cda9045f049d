// --partial and --merge: a total written as a partial table, and partial
// tables merged into the total of all their inputs.
#pragma once

#include <string>
#include <vector>

#include "format.h"
#include "list_options.h"
#include "partial_table.h"
#include "run_inputs.h"

namespace glossomat::cli {

// Counts the inputs as --total does and writes their partial table to
// standard output. Returns the exit status as RunInputs does.
int RunPartial(const std::vector<std::string>& names, const PartialShape& shape, bool scan,
               const AnalyzeIntoFunction& analyze, const TotalReading& reading = {});

// Reads the partial tables in the order given and prints their total as
// --total over their inputs would, or, with `writePartial`, writes it as a
// partial table again. The grouping comes from the tables. Returns 0; 1
// when a table cannot be read or is damaged (nothing is printed); 2 when
// the tables' shapes differ or --metrics asks for counts a table lacks.
int RunMerge(const std::vector<std::string>& names, Format format, ListOptions options,
             bool writePartial);

}  // namespace glossomat::cli
