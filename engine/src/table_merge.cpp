/*
 * Merges by looking up each word of one table in the other, and lists the target's entries once,
 * after the last word.
 */
#include "table_merge.h"

#include <algorithm>

#include "word_table_probe.h"

namespace glossomat::detail {

void TableMerge::Add(TWordFreqList& into, const TWordFreqList& from) {
  for (const std::uint32_t entry : from.entries_) {
    const TWordFreqList::Item& known = from.ItemAt(entry);
    TWordFreqList::Item& item = into.Find(KeyOf(known), known.firstSeen, [] { return false; });
    item.count += known.count;
    // Offsets 40 and 7 leave 7, whichever table held which.
    item.firstSeen = std::min(item.firstSeen, known.firstSeen);
  }
  into.ListEntries();
}

}  // namespace glossomat::detail
