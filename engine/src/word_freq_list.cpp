#include "glossomat/engine/word_freq_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "glossomat/engine/progress_percent.h"
#include "on_threads.h"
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

void TWordFreqList::OrderByCount(ProgressHook progress, unsigned threads) {
  SetIndexAside();
  ListEntries();
  const std::int64_t n = Count();
  if (n == 0) return;
  // The hook sees what an exchange sort with one pass per entry would report,
  // each value once; the first comes before the sort.
  progress(0);
  SortEntriesByCount(threads);
  // Pass i of n shows the percentage of i out of n + 1.
  const PercentChangePoints firstPass = FindPercentChangePoints(n + 1);
  for (std::size_t percent = 1; percent <= 100; ++percent) {
    if (firstPass[percent] < std::min(firstPass[percent + 1], n)) {
      progress(static_cast<int>(percent));
    }
  }
}

void TWordFreqList::SortEntriesByCount(unsigned threads) {
  // A stable counting sort on the count, highest first: counts are bounded
  // by the words, and nearly all are small, so one bucket per count up to
  // kLastBucket takes two passes in the entries' order, which is the order
  // their items lie in, and a single array of the entries besides. The few
  // entries counted more often share the first bucket and are sorted apart.
  // A long list is cut into chunks, each counted and placed on a thread of
  // its own: a bucket's entries from an earlier chunk go before a later
  // chunk's, which keeps the sort stable.
  constexpr std::int32_t kLastBucket = (1 << 16) - 1;
  const std::size_t n = entries_.size();
  const std::size_t chunks = detail::ThreadsForWork(n, kEntriesPerThread, threads);
  const auto chunkBegin = [&](std::size_t chunk) {
    return n / chunks * chunk + std::min(chunk, n % chunks);
  };
  std::vector<std::int32_t> chunkHighest(chunks, 0);
  detail::OnThreads(chunks, [&](std::size_t chunk) {
    for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
      chunkHighest[chunk] = std::max(chunkHighest[chunk], ItemAt(entries_[i]).count);
    }
  });
  const std::int32_t highest = *std::max_element(chunkHighest.begin(), chunkHighest.end());
  const std::int32_t top = std::min(highest, kLastBucket);
  const auto buckets = static_cast<std::size_t>(top) + 1;
  const auto bucket = [&](std::uint32_t entry) {
    return static_cast<std::size_t>(top - std::min(ItemAt(entry).count, top));
  };
  // Entries of each bucket in each chunk, then where they go: chunk c's
  // entries of bucket b start at place[c * buckets + b].
  std::vector<std::uint32_t> place(chunks * buckets, 0);
  detail::OnThreads(chunks, [&](std::size_t chunk) {
    std::uint32_t* const counts = place.data() + chunk * buckets;
    for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i)
      ++counts[bucket(entries_[i])];
  });
  // The buckets are cut into as many ranges as chunks; each range's places
  // follow the ranges before it.
  const auto rangeBegin = [&](std::size_t range) {
    return buckets / chunks * range + std::min(range, buckets % chunks);
  };
  std::vector<std::uint32_t> rangeStart(chunks + 1, 0);
  detail::OnThreads(chunks, [&](std::size_t range) {
    std::uint32_t sum = 0;
    for (std::size_t b = rangeBegin(range); b < rangeBegin(range + 1); ++b) {
      for (std::size_t chunk = 0; chunk < chunks; ++chunk) sum += place[chunk * buckets + b];
    }
    rangeStart[range + 1] = sum;
  });
  for (std::size_t range = 1; range <= chunks; ++range) rangeStart[range] += rangeStart[range - 1];
  detail::OnThreads(chunks, [&](std::size_t range) {
    std::uint32_t next = rangeStart[range];
    for (std::size_t b = rangeBegin(range); b < rangeBegin(range + 1); ++b) {
      for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        std::uint32_t& at = place[chunk * buckets + b];
        next += std::exchange(at, next);
      }
    }
  });
  // The first bucket's end, before the places move on.
  const std::uint32_t firstBucketEnd = buckets > 1 ? place[1] : static_cast<std::uint32_t>(n);
  LargeArray<std::uint32_t> sorted(n);
  detail::OnThreads(chunks, [&](std::size_t chunk) {
    std::uint32_t* const places = place.data() + chunk * buckets;
    for (std::size_t i = chunkBegin(chunk); i < chunkBegin(chunk + 1); ++i) {
      const std::uint32_t entry = entries_[i];
      sorted[places[bucket(entry)]++] = entry;
    }
  });
  entries_.swap(sorted);
  if (highest > top) {
    std::stable_sort(
        entries_.begin(), entries_.begin() + firstBucketEnd,
        [this](std::uint32_t a, std::uint32_t b) { return ItemAt(a).count > ItemAt(b).count; });
  }
}

FrequencyLines TWordFreqList::RenderLines(unsigned threads) const {
  return FrequencyLines(*this, threads);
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
