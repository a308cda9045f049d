#include "partial_options.h"

#include <CLI/CLI.hpp>
#include <array>

namespace glossomat::cli {

void AddPartialOptions(CLI::App& app, PartialOptions& options) {
  app.add_flag("--partial", options.partial);
  app.add_flag("--merge", options.merge);
}

std::optional<std::string> PartialOptionsConflict(const CLI::App& app,
                                                  const PartialOptions& options) {
  // A lemma is decided by the scores of the whole list, which no piece of a
  // corpus holds.
  if ((options.merge || options.partial) && app.count("--lemmas") != 0)
    return std::string("--lemmas decides forms by the whole list: not with --partial or --merge");
  if (options.merge) {
    // The tables were counted with these already; a merge takes them from
    // the tables, and refuses tables that differ.
    for (const char* shaping : {"--stem", "--stop-words", "--no-stop-words", "--encoding"}) {
      if (app.count(shaping) != 0) {
        return std::string(shaping) +
               " shapes the counting: give it to --partial; --merge takes it from the tables";
      }
    }
  }
  if (options.partial) {
    // A partial table holds every entry, in its own format.
    for (const char* printing : {"--format", "--top"}) {
      if (app.count(printing) != 0) {
        return std::string(printing) + " shapes the printing: give it to --merge, not --partial";
      }
    }
  }
  return std::nullopt;
}

}  // namespace glossomat::cli
