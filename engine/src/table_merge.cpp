#include "table_merge.h"

#include <algorithm>

#include "word_table_probe.h"

namespace glossomat::detail {

void TableMerge::Add(TWordFreqList& into, const TWordFreqList& from) {
  for (const TWordFreqList::Record& entry : from.entries_) {
    const TWordFreqList::Slot& known = from.slots_[entry.slot];
    const WordKey key{from.text_.data() + entry.textOffset,
                      known.length,
                      known.hash,
                      {known.head[0], known.head[1]}};
    TWordFreqList::Slot& slot = into.Find(key, entry.firstSeen, [] { return false; });
    slot.count += known.count;
    std::uint32_t& firstSeen = into.entries_[slot.entryPlusOne - 1].firstSeen;
    firstSeen = std::min(firstSeen, entry.firstSeen);
  }
}

void TableMerge::SortByFirstAppearance(TWordFreqList& table) {
  auto& entries = table.entries_;
  const auto earlier = [](const TWordFreqList::Record& a, const TWordFreqList::Record& b) {
    return a.firstSeen < b.firstSeen;
  };
  if (std::is_sorted(entries.begin(), entries.end(), earlier)) return;
  std::sort(entries.begin(), entries.end(), earlier);  // no two words share a first offset
  table.RenumberEntries();
}

}  // namespace glossomat::detail
