// The options of the concordance modes: --kwic lists a pattern's
// occurrences in context, --collocates the words around a node with their
// association scores.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "glossomat/concordance/collocates.h"
#include "glossomat/concordance/kwic_line.h"
#include "glossomat/concordance/neighbour_sort.h"

namespace CLI {
class App;
}

namespace glossomat::cli {

struct ConcordanceOptions {
  std::optional<std::string> kwic;        // the pattern whose occurrences are listed
  std::optional<std::string> collocates;  // the node (a word or a pattern)
  int context = concordance::kDefaultContext;
  std::string sort = "text";
  std::string span = "5,5";
  std::int32_t minCount = concordance::kDefaultMinCount;

  bool Active() const { return kwic.has_value() || collocates.has_value(); }
};

// Adds --kwic, --context, --sort, --collocates, --span and --min-count;
// out-of-range values are parse errors that name the range.
void AddConcordanceOptions(CLI::App& app, ConcordanceOptions& options);

// "L,R" as the two sides of a span, each 1 to 10; nothing for another text.
std::optional<concordance::CollocateOptions> SpanOf(const std::string& text);

}  // namespace glossomat::cli
