// The options that write and merge partial tables.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace glossomat::cli {

struct PartialOptions {
  bool partial = false;  // write a partial table, not a block
  bool merge = false;    // the inputs are partial tables
};

// Adds --partial and --merge to the parser.
void AddPartialOptions(CLI::App& app, PartialOptions& options);

// Why the options given do not go together with --partial or --merge, if
// they do not: options that shape the counting belong to the tables made,
// those that shape the printing to the merge.
std::optional<std::string> PartialOptionsConflict(const CLI::App& app,
                                                  const PartialOptions& options);

}  // namespace glossomat::cli
