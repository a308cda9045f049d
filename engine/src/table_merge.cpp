#include "table_merge.h"

#include <algorithm>

#include "word_table_probe.h"

namespace glossomat::detail {

void TableMerge::Add(TWordFreqList& into, const TWordFreqList& from) {
  for (const std::uint32_t entry : from.entries_) {
    const TWordFreqList::Item& known = from.ItemAt(entry);
    const WordKey key{known.Units(), known.length, known.hash, {known.head[0], known.head[1]}};
    TWordFreqList::Item& item = into.Find(key, known.firstSeen, [] { return false; });
    item.count += known.count;
    item.firstSeen = std::min(item.firstSeen, known.firstSeen);
  }
  into.ListEntries();
}

void TableMerge::SortByFirstAppearance(TWordFreqList& table) {
  auto& entries = table.entries_;
  const auto earlier = [&table](std::uint32_t a, std::uint32_t b) {
    return table.ItemAt(a).firstSeen < table.ItemAt(b).firstSeen;
  };
  if (std::is_sorted(entries.begin(), entries.end(), earlier)) return;
  std::sort(entries.begin(), entries.end(), earlier);  // no two words share a first offset
}

}  // namespace glossomat::detail
