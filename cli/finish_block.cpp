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
  AddMetrics(block);
  if (options.top && *options.top < block.frequency.size()) {
    block.frequency.resize(*options.top);
  }
}

}  // namespace glossomat::cli
