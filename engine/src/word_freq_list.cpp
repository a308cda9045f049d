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
#include "table_merge.h"
#include "word_table_probe.h"

namespace glossomat {

void TWordFreqList::RecordWord(std::u16string_view word) {
  if (word.empty()) return;
  std::u16string padded(word);
  padded.append(detail::kWordPadding, u'\0');
  const auto firstSeen = static_cast<std::uint32_t>(entries_.size());
  ++Find(detail::MakeWordKey(padded.data(), word.size()), firstSeen, [] { return false; }).count;
  ListEntries();
}

void TWordFreqList::EndPass(bool setIndexAside) {
  if (setIndexAside) SetIndexAside();
  ListEntries();
}

void TWordFreqList::ListEntries() {
  // The stop words' items are kept in the order added, as all items are.
  auto stopWord = std::lower_bound(stopWords_.begin(), stopWords_.end(), listedItems_);
  ForEachItem(
      [&](std::uint32_t item) {
        if (stopWord != stopWords_.end() && *stopWord == item) {
          ++stopWord;
        } else {
          entries_.push_back(item);
        }
      },
      listedItems_);
  listedItems_ = StoreEnd();
}

TWordFreqList::TextMark TWordFreqList::BeginText() {
  ForEachItem([this](std::uint32_t offset) {
    Item& item = ItemAt(offset);
    item.firstSeen = static_cast<std::uint32_t>(item.count);
  });
  // Entries still in the order their items were added are listed again when
  // the text's pass ends: freed now, they are not held beside the index
  // while the text is counted.
  if (std::is_sorted(entries_.begin(), entries_.end())) {
    entries_ = {};
    listedItems_ = 0;
  }
  return {items_.size(), listedItems_, entries_.size(), stopWords_.size(), usedSlots_};
}

void TWordFreqList::TakeBackText(const TextMark& mark) {
  entries_.Truncate(mark.entries);
  listedItems_ = mark.listedItems;
  stopWords_.resize(mark.stopWords);
  usedSlots_ = mark.usedSlots;
  // The words added since go, and the zeros after the last item that
  // stays come back where the first of them began.
  items_.Truncate(mark.items);
  if (items_.size() >= kStorePadding) {
    std::fill(items_.end() - kStorePadding, items_.end(), std::uint64_t{0});
  }
  ForEachItem([this](std::uint32_t offset) {
    Item& item = ItemAt(offset);
    item.count = static_cast<std::int32_t>(item.firstSeen);
  });
  // The index still points at the words taken back: the next word counted
  // builds it again from the items that remain.
  SetIndexAside();
  ListEntries();
}

void TWordFreqList::AddEntries(const TWordFreqList& other) {
  detail::TableMerge::Add(*this, other);
}

void TWordFreqList::OrderByCount(ProgressHook progress) {
  SetIndexAside();
  ListEntries();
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
  LargeArray<std::uint32_t> sorted(entries_.size());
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
  items_.ReserveMore(ItemWords(length) + kStorePadding);
  return reinterpret_cast<char16_t*>(items_.data() + items_.size());
}

std::int64_t TWordFreqList::StopWordCount() const {
  std::int64_t count = 0;
  for (const std::uint32_t stopWord : stopWords_) count += ItemAt(stopWord).count;
  return count;
}

void TWordFreqList::Reserve(std::size_t words) {
  if (indexSetAside_) RestoreIndex();
  if (2 * words <= slots_.size()) return;
  RebuildIndex(std::max<std::size_t>(kFewestSlots, std::bit_ceil(2 * words)));
}

void TWordFreqList::SetIndexAside() {
  NewIndex(kFewestSlots);
  indexSetAside_ = true;
}

void TWordFreqList::RestoreIndex() {
  indexSetAside_ = false;
  NewIndex(std::max<std::size_t>(kFewestSlots, std::bit_ceil(2 * usedSlots_)));
  ForEachItem([this](std::uint32_t offset) {
    PlaceSlot((std::uint64_t{ItemAt(offset).hash} << 32) | (std::uint64_t{offset} + 1));
  });
}

void TWordFreqList::RebuildIndex(std::size_t slotCount) {
  // The slots hold the hashes: the items are not read.
  const LargeArray<std::uint64_t> old = std::move(slots_);
  NewIndex(slotCount);
  for (const std::uint64_t slot : old) {
    if (slot != 0) PlaceSlot(slot);
  }
}

void TWordFreqList::NewIndex(std::size_t slotCount) {
  // Zeroed when made; a large index in huge pages, as a table of many words
  // writes every page of it, and builds it again at each doubling.
  slots_ = LargeArray<std::uint64_t>(slotCount);
  indexShift_ = 32 - static_cast<unsigned>(std::countr_zero(slotCount));
  indexMask_ = slotCount - 1;
}

}  // namespace glossomat
