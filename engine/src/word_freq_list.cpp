#include "glossomat/word_freq_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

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
  // would compare each entry many times. Each entry's count is read once
  // from its item, into a pair that the passes move instead.
  struct Keyed {
    std::uint32_t rank;  // highest less the count
    std::uint32_t offset;
  };
  std::int32_t highest = 0;
  for (const std::uint32_t entry : entries_) highest = std::max(highest, ItemAt(entry).count);
  std::vector<Keyed> keyed(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    keyed[i] = {static_cast<std::uint32_t>(highest - ItemAt(entries_[i]).count), entries_[i]};
  }
  std::vector<Keyed> sorted(keyed.size());
  for (int shift = 0; shift < 32 && (static_cast<std::uint32_t>(highest) >> shift) != 0;
       shift += 8) {
    std::array<std::size_t, 257> start{};
    for (const Keyed& entry : keyed) ++start[((entry.rank >> shift) & 0xFF) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (const Keyed& entry : keyed) sorted[start[(entry.rank >> shift) & 0xFF]++] = entry;
    keyed.swap(sorted);
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i] = keyed[i].offset;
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
  for (const std::uint32_t entry : entries_) {
    lines.push_back(FrequencyLine(WordOf(entry), ItemAt(entry).count));
  }
  return lines;
}

std::vector<TWordFreqList::Entry> TWordFreqList::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(entries_.size());
  for (const std::uint32_t entry : entries_)
    entries.push_back({WordOf(entry), ItemAt(entry).count});
  return entries;
}

std::int64_t TWordFreqList::StopWordCount() const {
  std::int64_t count = 0;
  for (const std::uint32_t stopWord : stopWords_) count += ItemAt(stopWord).count;
  return count;
}

void TWordFreqList::Reserve(std::size_t words) {
  if (2 * words <= slots_.size()) return;
  RebuildIndex(std::max<std::size_t>(kFewestSlots, std::bit_ceil(2 * words)));
}

void TWordFreqList::RebuildIndex(std::size_t slotCount) {
  // The slots hold the hashes: the items are not read.
  std::vector<std::uint64_t> old(slotCount, 0);
  old.swap(slots_);
  indexShift_ = 32 - static_cast<unsigned>(std::countr_zero(slotCount));
  indexMask_ = slotCount - 1;
  const std::size_t mask = indexMask_;
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t i = static_cast<std::uint32_t>(slot >> 32) >> indexShift_;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

TWordFreqList::ItemStore::ItemStore(const ItemStore& other) {
  *this = other;
}

TWordFreqList::ItemStore& TWordFreqList::ItemStore::operator=(const ItemStore& other) {
  if (this == &other) return *this;
  size_ = 0;
  if (other.size_ > 0) std::memcpy(Append(other.size_), other.words_, other.size_ * 8);
  return *this;
}

TWordFreqList::ItemStore::ItemStore(ItemStore&& other) noexcept
    : words_(std::exchange(other.words_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TWordFreqList::ItemStore& TWordFreqList::ItemStore::operator=(ItemStore&& other) noexcept {
  if (this == &other) return *this;
  std::free(words_);
  words_ = std::exchange(other.words_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

TWordFreqList::ItemStore::~ItemStore() {
  std::free(words_);
}

std::uint64_t* TWordFreqList::ItemStore::Append(std::size_t more) {
  if (size_ + more > capacity_) {
    // realloc, not a new block and a copy: a large block is remapped in
    // place, so the old and the new never both take memory.
    const std::size_t capacity = std::max({size_ + more, 2 * capacity_, std::size_t{512}});
    void* grown = std::realloc(words_, capacity * sizeof(std::uint64_t));
    if (grown == nullptr) throw std::bad_alloc();
    words_ = static_cast<std::uint64_t*>(grown);
    capacity_ = capacity;
  }
  std::uint64_t* const at = words_ + size_;
  size_ += more;
  return at;
}

}  // namespace glossomat
