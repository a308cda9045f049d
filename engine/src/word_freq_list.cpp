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
  // A stable counting sort on the count, highest first: counts are bounded
  // by the words, and nearly all are small, so one bucket per count up to
  // kLastBucket takes two passes in the entries' order, which is the order
  // their items lie in, and a single array of the entries besides. The few
  // entries counted more often share the first bucket and are sorted apart.
  constexpr std::int32_t kLastBucket = (1 << 16) - 1;
  std::int32_t highest = 0;
  for (const std::uint32_t entry : entries_) highest = std::max(highest, ItemAt(entry).count);
  const std::int32_t top = std::min(highest, kLastBucket);
  const auto bucket = [&](std::uint32_t entry) {
    return static_cast<std::size_t>(top - std::min(ItemAt(entry).count, top));
  };
  std::vector<std::uint32_t> start(static_cast<std::size_t>(top) + 2, 0);
  for (const std::uint32_t entry : entries_) ++start[bucket(entry) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  std::vector<std::uint32_t> sorted(entries_.size());
  for (const std::uint32_t entry : entries_) sorted[start[bucket(entry)]++] = entry;
  entries_.swap(sorted);
  if (highest > top) {
    const auto most = entries_.begin() + start[0];  // start[0] is now the first bucket's end
    std::stable_sort(entries_.begin(), most, [this](std::uint32_t a, std::uint32_t b) {
      return ItemAt(a).count > ItemAt(b).count;
    });
  }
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

char16_t* TWordFreqList::OpenWordRoom(std::size_t length) {
  if (items_.size() == 0) std::fill_n(items_.Append(kStorePadding), kStorePadding, 0);
  // A new item starts kStorePadding words before the end, in the padding,
  // so its units start right at the end (see Add); past them the key reads
  // up to kStorePadding words.
  static_assert(kStorePadding * 4 >= detail::kWordPadding);
  items_.Reserve(ItemWords(length) + kStorePadding);
  return reinterpret_cast<char16_t*>(items_.data() + items_.size());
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

void TWordFreqList::ItemStore::Reserve(std::size_t more) {
  if (size_ + more <= capacity_) return;
  // realloc, not a new block and a copy: a large block is remapped in
  // place, so the old and the new never both take memory, and the pages of
  // its spare capacity take none until written.
  const std::size_t capacity = std::max({size_ + more, 2 * capacity_, std::size_t{512}});
  void* grown = std::realloc(words_, capacity * sizeof(std::uint64_t));
  if (grown == nullptr) throw std::bad_alloc();
  words_ = static_cast<std::uint64_t*>(grown);
  capacity_ = capacity;
}

std::uint64_t* TWordFreqList::ItemStore::Append(std::size_t more) {
  Reserve(more);
  std::uint64_t* const at = words_ + size_;
  size_ += more;
  return at;
}

}  // namespace glossomat
