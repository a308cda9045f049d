#include "finish_block.h"

#include <algorithm>

#include "glossomat/word_form_groups.h"
#include "metrics_output.h"

namespace glossomat::cli {

namespace {

// Called with the whole list ordered, before any cut to the top entries.
void AddMetricsIfAsked(Block& block, const ListOptions& options) {
  // A total of no readable input still shows its (empty) metrics.
  if (options.metrics && !block.scan) block.scan.emplace();
  AddMetrics(block);
}

}  // namespace

void FinishBlock(Block& block, const ListOptions& options) {
  if (block.table && !options.stem) {
    // Ordered in place by the table's stable sort on the count, the same
    // order as below.
    block.table->OrderByCount([](int) {});
    const auto count = static_cast<std::size_t>(block.table->Count());
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = count;
    AddMetricsIfAsked(block, options);
    if (options.top) block.tableShown = std::min(*options.top, count);
    return;
  }
  if (block.merged && !options.stem) {
    block.merged->OrderByCount();
    const std::size_t count = block.merged->Count();
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = count;
    AddMetricsIfAsked(block, options);
    if (options.top) block.tableShown = std::min(*options.top, count);
    return;
  }
  if (block.merged) {
    block.frequency = block.merged->Take();
    block.merged.reset();
  }
  if (block.table) {
    ForEachListed(block, [&block](std::u16string_view word, std::int64_t count) {
      block.frequency.push_back({std::u16string(word), count});
    });
    block.table.reset();
  }
  if (options.stem) block.frequency = GroupWordForms(block.frequency);
  std::stable_sort(block.frequency.begin(), block.frequency.end(),
                   [](const CountedWord& a, const CountedWord& b) { return a.count > b.count; });
  block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(block.frequency.size());
  AddMetricsIfAsked(block, options);
  if (options.top && *options.top < block.frequency.size()) {
    block.frequency.resize(*options.top);
  }
}

}  // namespace glossomat::cli
