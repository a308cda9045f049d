#include "finish_block.h"

#include <algorithm>

#include "glossomat/word_form_groups.h"

namespace glossomat::cli {

void FinishBlock(Block& block, const ListOptions& options) {
  if (block.table && !options.stem) {
    // Ordered in place by the table's stable sort on the count, the same
    // order as below.
    block.table->OrderByCount([](int) {});
    const auto count = static_cast<std::size_t>(block.table->Count());
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = options.top ? std::min(*options.top, count) : count;
    return;
  }
  if (block.merged && !options.stem) {
    block.merged->OrderByCount();
    const std::size_t count = block.merged->Count();
    block.figures[kDistinctWordsFigure] = static_cast<std::int64_t>(count);
    block.tableShown = options.top ? std::min(*options.top, count) : count;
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
  if (options.top && *options.top < block.frequency.size()) {
    block.frequency.resize(*options.top);
  }
}

}  // namespace glossomat::cli
