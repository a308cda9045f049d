#include "finish_block.h"

#include <algorithm>

#include "glossomat/word_form_groups.h"
#include "metrics_output.h"

namespace glossomat::cli {

void FinishBlock(Block& block, const ListOptions& options) {
  if (options.stem) block.frequency = GroupWordForms(block.frequency);
  std::stable_sort(block.frequency.begin(), block.frequency.end(),
                   [](const CountedWord& a, const CountedWord& b) { return a.count > b.count; });
  block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(block.frequency.size());
  // A total of no readable input still shows its (empty) metrics.
  if (options.metrics && !block.scan) block.scan.emplace();
  AddMetrics(block);
  if (options.top && *options.top < block.frequency.size()) {
    block.frequency.resize(*options.top);
  }
}

}  // namespace glossomat::cli
