#include "glossomat/word_freq_list.h"

#include <algorithm>
#include <array>
#include <bit>

#include "glossomat/figure_labels.h"
#include "glossomat/progress_percent.h"
#include "word_table_probe.h"

namespace glossomat {

void TWordFreqList::RecordWord(std::u16string_view word) {
  if (word.empty()) return;
  std::u16string padded(word);
  padded.append(detail::kWordPadding, u'\0');
  const auto firstSeen = static_cast<std::uint32_t>(entries_.size());
  ++Find(detail::MakeWordKey(padded.data(), word.size()), firstSeen, [] { return false; }).count;
}

void TWordFreqList::OrderByCount(ProgressHook progress) {
  const std::int64_t n = Count();
  if (n == 0) return;
  // The hook sees what an exchange sort with one pass per entry would report,
  // each value once; the first comes before the sort.
  progress(0);
  // A stable radix sort on the count, highest first, a byte at a time: the
  // counts are small, so it takes a pass or two where a comparison sort
  // would compare each entry many times.
  std::int32_t highest = 0;
  for (const Record& entry : entries_) highest = std::max(highest, slots_[entry.slot].count);
  std::vector<Record> sorted(entries_.size());
  for (int shift = 0; shift < 32 && (highest >> shift) != 0; shift += 8) {
    std::array<std::size_t, 257> start{};
    const auto digit = [&](const Record& entry) {
      return static_cast<std::size_t>(((highest - slots_[entry.slot].count) >> shift) & 0xFF);
    };
    for (const Record& entry : entries_) ++start[digit(entry) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const Record& entry : entries_) sorted[start[digit(entry)]++] = entry;
    entries_.swap(sorted);
  }
  RenumberEntries();
  // Pass i of n shows the percentage of i out of n + 1.
  const PercentChangePoints firstPass = FindPercentChangePoints(n + 1);
  for (std::size_t percent = 1; percent <= 100; ++percent) {
    if (firstPass[percent] < std::min(firstPass[percent + 1], n)) {
      progress(static_cast<int>(percent));
    }
  }
}

std::vector<std::u16string> TWordFreqList::RenderLines() const {
  std::vector<std::u16string> lines;
  lines.reserve(entries_.size());
  for (const Record& entry : entries_) {
    lines.push_back(FrequencyLine(WordOf(entry), slots_[entry.slot].count));
  }
  return lines;
}

std::vector<TWordFreqList::Entry> TWordFreqList::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(entries_.size());
  for (const Record& entry : entries_) entries.push_back({WordOf(entry), slots_[entry.slot].count});
  return entries;
}

std::int64_t TWordFreqList::StopWordCount() const {
  std::int64_t count = longStopWord_.count;
  for (const Slot& slot : slots_) {
    if (slot.entryPlusOne == kStopWordSlot) count += slot.count;  // an empty slot counts 0
  }
  return count;
}

void TWordFreqList::Reserve(std::size_t words) {
  if (2 * words <= slots_.size()) return;
  RebuildIndex(std::max<std::size_t>(kFewestSlots, std::bit_ceil(2 * words)));
}

void TWordFreqList::RebuildIndex(std::size_t slotCount) {
  std::vector<Slot> old(slotCount, Slot{});
  old.swap(slots_);
  indexShift_ = 32 - static_cast<unsigned>(std::countr_zero(slotCount));
  indexMask_ = slotCount - 1;
  const std::size_t mask = indexMask_;
  for (const Slot& slot : old) {
    if (slot.length == 0) continue;
    std::size_t i = slot.hash >> indexShift_;
    while (slots_[i].length != 0) i = (i + 1) & mask;
    slots_[i] = slot;
    if (slot.entryPlusOne != kStopWordSlot) {
      entries_[slot.entryPlusOne - 1].slot = static_cast<std::uint32_t>(i);
    }
  }
}

void TWordFreqList::RenumberEntries() {
  for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
    slots_[entries_[entry].slot].entryPlusOne = static_cast<std::uint32_t>(entry + 1);
  }
}

}  // namespace glossomat
