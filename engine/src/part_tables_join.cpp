#include "part_tables_join.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "glossomat/base/task_group.h"
#include "table_merge.h"
#include "word_table_probe.h"

namespace glossomat::detail {

// The join in four steps, each shared out among the threads, with a short
// step on one thread between them (Between):
//   1. each part's items are sorted into groups by their hash's top bits;
//   2. each group's words are looked up across the parts through an index
//      of the group's own: a word's first item gets the count over all
//      parts, its later items a count of 0, which leaves them out;
//   3. the joined list is cut into slices by first offset, and each slice's
//      size is measured, so that each knows where its items go;
//   4. each slice merges the parts' lists by first offset (each part lists
//      its words in order of first appearance) and copies the items that
//      stay into the joined store.
// The parts are freed last, on the threads too. Parts that share no word
// (disjoint) skip the first two steps, and their stores are not copied:
// their pages are moved end to end into the joined store (each part's
// items from a page's start, an item of hash 0 filling the rest of the
// part's last page), and step 4 lists only the items' offsets there.
class PartTablesJoin::Run {
 public:
  Run(TWordFreqList& into, std::span<TWordFreqList* const> parts, std::size_t threads,
      bool disjoint)
      : into_(into),
        parts_(parts),
        disjoint_(disjoint),
        groupBits_(static_cast<unsigned>(std::countr_zero(std::bit_ceil(threads))) + 1),
        groupCount_(std::size_t{1} << groupBits_),
        buckets_(parts.size() * groupCount_),
        stopBuckets_(parts.size() * groupCount_),
        runStarts_((Slices() + 1) * parts.size()),
        sliceWords_(Slices() + 1),
        sliceEntries_(Slices() + 1),
        partStart_(parts.size(), 0),
        barrier_(static_cast<std::ptrdiff_t>(threads), AfterStep{this}) {}

  // What each of the threads runs.
  void Work() {
    // Parts that share no word have nothing to count across them.
    if (!disjoint_) Share(parts_.size(), [this](std::size_t part) { SortIntoGroups(part); });
    barrier_.arrive_and_wait();
    if (!disjoint_) {
      GroupScratch scratch;  // freed before the thread waits
      Share(groupCount_, [this, &scratch](std::size_t group) {
        CountGroup(buckets_, group, scratch);
        CountGroup(stopBuckets_, group, scratch);
      });
    }
    barrier_.arrive_and_wait();
    Share(Slices(), [this](std::size_t slice) { MeasureSlice(slice); });
    barrier_.arrive_and_wait();
    Share(Slices(), [this](std::size_t slice) {
      if (disjoint_) {
        ListSlice(slice);
      } else {
        CopySlice(slice);
      }
    });
    barrier_.arrive_and_wait();
    Share(parts_.size(), [this](std::size_t part) { *parts_[part] = TWordFreqList(); });
  }

  void RethrowFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  using Item = TWordFreqList::Item;
  using Buckets = std::vector<std::vector<std::uint32_t>>;

  // A distinct word of a group while it is counted: its first item among
  // the parts, that item's first offset, its count over all of them, and
  // its slot in the group's index.
  struct Word {
    std::uint32_t part;
    std::uint32_t offset;
    std::uint32_t firstSeen;
    std::int32_t count;
    std::uint32_t slot;
  };
  // What a thread's groups reuse one after another: the index, whose used
  // slots are emptied after each group instead of a new one zeroed, and the
  // words' array.
  struct GroupScratch {
    LargeArray<std::uint64_t> slots;
    std::vector<Word> words;
  };

  struct AfterStep {
    Run* run;
    void operator()() noexcept { run->Between(); }
  };

  // The steps' units of work go to whichever thread is free; after a
  // failure the rest are skipped, and the caller rethrows it.
  template <typename Do>
  void Share(std::size_t units, Do work) {
    std::atomic<std::size_t>& next = next_[step_];
    for (std::size_t unit; !failed_.load() && (unit = next.fetch_add(1)) < units;) {
      try {
        work(unit);
      } catch (...) {
        Fail();
      }
    }
  }
  void Fail() {
    std::lock_guard lock(failureMutex_);
    if (!failure_) failure_ = std::current_exception();
    failed_ = true;
  }

  std::size_t Slices() const { return groupCount_; }
  std::size_t GroupOf(std::uint32_t hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} << groupBits_) >> 32);
  }
  Item& ItemOf(std::size_t part, std::uint32_t offset) {
    if (moved_) return into_.ItemAt(static_cast<std::uint32_t>(partStart_[part] + offset));
    return parts_[part]->ItemAt(offset);
  }
  std::vector<std::uint32_t>& Bucket(Buckets& buckets, std::size_t part, std::size_t group) {
    return buckets[part * groupCount_ + group];
  }
  // Slice k's run of part j is the part's entries [RunStart(k, j), RunStart(k + 1, j)).
  std::size_t& RunStart(std::size_t slice, std::size_t part) {
    return runStarts_[slice * parts_.size() + part];
  }
  const LargeArray<std::uint32_t>& Entries(std::size_t part) const {
    return parts_[part]->entries_;
  }
  std::uint32_t FirstSeen(std::size_t part, std::size_t entry) {
    return ItemOf(part, Entries(part)[entry]).firstSeen;
  }

  void SortIntoGroups(std::size_t part) {
    TWordFreqList& table = *parts_[part];
    table.SetIndexAside();  // only the items are read from here on
    // The hash spreads a part's words evenly over the groups: room for a
    // fair share and a margin spares nearly every bucket its regrowth.
    const std::size_t share = table.entries_.size() / groupCount_;
    for (std::size_t group = 0; group < groupCount_; ++group) {
      Bucket(buckets_, part, group).reserve(share + share / 8 + 16);
    }
    for (const std::uint32_t entry : table.entries_) {
      Bucket(buckets_, part, GroupOf(table.ItemAt(entry).hash)).push_back(entry);
    }
    for (const std::uint32_t stopWord : table.stopWords_) {
      Bucket(stopBuckets_, part, GroupOf(table.ItemAt(stopWord).hash)).push_back(stopWord);
    }
  }

  // Looks up one group's words of every part through an index of the
  // group's own (open addressing, linear probing): each word's earliest
  // item ends with the count over all parts, the others with 0.
  void CountGroup(Buckets& buckets, std::size_t group, GroupScratch& scratch) {
    std::size_t most = 0;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      most += Bucket(buckets, part, group).size();
    }
    if (most == 0) return;
    const std::size_t slotCount = std::bit_ceil(2 * most);
    // Only the first slotCount slots are used; all are empty between groups.
    if (scratch.slots.size() < slotCount) scratch.slots = LargeArray<std::uint64_t>(slotCount);
    std::uint64_t* const slots = scratch.slots.data();
    std::vector<Word>& words = scratch.words;
    words.clear();
    words.reserve(most);  // room for them all: never copied as it grows
    // The group's words share their hash's top bits: a slot comes from all
    // the bits, mixed by an odd multiplier, so that they spread.
    const unsigned shift = 32 - static_cast<unsigned>(std::countr_zero(slotCount));
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      std::vector<std::uint32_t>& bucket = Bucket(buckets, part, group);
      for (const std::uint32_t offset : bucket) {
        Item& item = ItemOf(part, offset);
        const std::uint64_t hashBits = std::uint64_t{item.hash} << 32;
        for (std::size_t i = (item.hash * 0x9E37'79B1u) >> shift;; i = (i + 1) & (slotCount - 1)) {
          const std::uint64_t slot = slots[i];
          if (slot == 0) {
            words.push_back({static_cast<std::uint32_t>(part), offset, item.firstSeen, item.count,
                             static_cast<std::uint32_t>(i)});
            slots[i] = hashBits | words.size();
            break;
          }
          if ((slot & ~std::uint64_t{0xFFFF'FFFF}) != hashBits) continue;
          Word& known = words[(slot & 0xFFFF'FFFF) - 1];
          Item& knownItem = ItemOf(known.part, known.offset);
          if (!HoldsWord(knownItem, KeyOf(item))) continue;
          known.count += item.count;
          // Parts handed batches as they came may meet a word in another
          // order than the text's.
          if (item.firstSeen < known.firstSeen) {
            knownItem.count = 0;
            known = {static_cast<std::uint32_t>(part), offset, item.firstSeen, known.count,
                     known.slot};
          } else {
            item.count = 0;
          }
          break;
        }
      }
      bucket = {};
    }
    for (const Word& word : words) {
      ItemOf(word.part, word.offset).count = word.count;
      slots[word.slot] = 0;
    }
  }

  // Cuts the joined list into slices of about equal length by first
  // offset, from a few first offsets drawn from each part's list.
  void PlanSlices() {
    std::vector<std::uint32_t> drawn;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      const std::size_t entries = Entries(part).size();
      for (std::size_t i = 0; i < Slices() && entries > 0; ++i) {
        drawn.push_back(FirstSeen(part, i * entries / Slices()));
      }
    }
    std::sort(drawn.begin(), drawn.end());
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      const LargeArray<std::uint32_t>& entries = Entries(part);
      RunStart(0, part) = 0;
      for (std::size_t slice = 1; slice < Slices(); ++slice) {
        const std::uint32_t from = drawn.empty() ? 0 : drawn[slice * drawn.size() / Slices()];
        RunStart(slice, part) =
            static_cast<std::size_t>(std::lower_bound(entries.begin(), entries.end(), from,
                                                      [&](std::uint32_t entry, std::uint32_t at) {
                                                        return ItemOf(part, entry).firstSeen < at;
                                                      }) -
                                     entries.begin());
      }
      RunStart(Slices(), part) = entries.size();
    }
  }

  void MeasureSlice(std::size_t slice) {
    std::size_t words = 0;
    std::size_t entries = 0;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      for (std::size_t i = RunStart(slice, part); i < RunStart(slice + 1, part); ++i) {
        const Item& item = ItemOf(part, Entries(part)[i]);
        if (item.count == 0) continue;
        words += TWordFreqList::ItemWords(item.length);
        ++entries;
      }
    }
    sliceWords_[slice + 1] = words;
    sliceEntries_[slice + 1] = entries;
  }

  // The disjoint parts' stores, moved end to end, each from a page's start.
  void JoinStores() {
    for (std::size_t slice = 1; slice <= Slices(); ++slice) {
      sliceEntries_[slice] += sliceEntries_[slice - 1];
    }
    using ItemStore = TWordFreqList::ItemStore;
    const std::size_t pageWords = ItemStore::PageValues();
    std::size_t next = 0;  // where the next part's items may start
    std::size_t size = 0;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      const std::size_t words = parts_[part]->items_.size();
      if (words == 0) continue;
      partStart_[part] = next;
      size = next + words;
      // Past its last item, the rest of its last page holds a filler, of at
      // least the four words of an item.
      const std::size_t itemsEnd = size - TWordFreqList::kStorePadding;
      next = (size + pageWords - 1) / pageWords * pageWords;
      if (next - itemsEnd < kFillerWords) next += pageWords;
    }
    if (size == 0) return;  // nothing at all: the table stays empty
    if (size >= kNoneLeft) throw std::length_error("word table too large");
    std::vector<ItemStore> stores;
    std::vector<std::size_t> partWords;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      partWords.push_back(parts_[part]->items_.size());
      stores.push_back(std::move(parts_[part]->items_));
    }
    into_.items_ = ItemStore::JoinPaged(stores, partStart_, size);
    moved_ = true;
    std::optional<std::size_t> itemsEnd;  // of the parts so far
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      if (partWords[part] == 0) continue;
      if (itemsEnd) WriteFiller(*itemsEnd, partStart_[part]);
      itemsEnd = partStart_[part] + partWords[part] - TWordFreqList::kStorePadding;
    }
    into_.entries_ = LargeArray<std::uint32_t>(sliceEntries_[Slices()]);
  }
  // An item of no word from `from` to `to`, which every walk through the
  // store steps over.
  void WriteFiller(std::size_t from, std::size_t to) {
    Item& filler = into_.ItemAt(static_cast<std::uint32_t>(from));
    const std::size_t words = to - from;
    filler.count = 0;
    filler.length = static_cast<std::uint32_t>(4 * (words - 2));
    filler.firstSeen = 0;
    filler.hash = 0;
    filler.head[0] = 0;
    filler.head[1] = 0;
  }
  static constexpr std::size_t kFillerWords = 4;

  // Of the slice's runs not yet used up (each from `next`), the one whose
  // next word was seen first, or parts_.size() when none is left; `others`
  // becomes when the earliest of the other runs' next words was seen.
  std::size_t EarliestRun(std::size_t slice, const std::vector<std::size_t>& next,
                          std::uint64_t& others) {
    std::size_t first = parts_.size();
    std::uint64_t firstSeen = kNoneLeft;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      if (next[part] == RunStart(slice + 1, part)) continue;
      const std::uint64_t seen = FirstSeen(part, next[part]);
      if (seen < firstSeen) {
        others = firstSeen;
        first = part;
        firstSeen = seen;
      } else {
        others = std::min(others, seen);
      }
    }
    return first;
  }

  // The slice's entries, merged by first offset as CopySlice merges them,
  // where their parts' items now lie in the joined store.
  void ListSlice(std::size_t slice) {
    std::vector<std::size_t> next(parts_.size());
    for (std::size_t part = 0; part < parts_.size(); ++part) next[part] = RunStart(slice, part);
    std::uint32_t* const toEntries = into_.entries_.data();
    std::size_t entry = sliceEntries_[slice];
    for (;;) {
      std::uint64_t others = kNoneLeft;
      const std::size_t first = EarliestRun(slice, next, others);
      if (first == parts_.size()) return;
      const std::uint32_t* const fromEntries = Entries(first).data();
      const auto start = static_cast<std::uint32_t>(partStart_[first]);
      const std::size_t end = RunStart(slice + 1, first);
      std::size_t i = next[first];
      for (; i < end; ++i) {
        const std::uint32_t offset = fromEntries[i];
        if (ItemOf(first, offset).firstSeen >= others) break;
        toEntries[entry++] = start + offset;
      }
      next[first] = i;
    }
  }

  void FinishJoinedStores() {
    if (into_.items_.size() == 0) return;
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      for (const std::uint32_t offset : parts_[part]->stopWords_) {
        into_.stopWords_.push_back(static_cast<std::uint32_t>(partStart_[part] + offset));
      }
    }
    into_.listedItems_ = into_.StoreEnd();
    into_.usedSlots_ = into_.entries_.size() + into_.stopWords_.size();
    into_.SetIndexAside();
  }

  // The store: the slices' items one after another, then the stop words'.
  void LayOutStore() {
    for (std::size_t slice = 1; slice <= Slices(); ++slice) {
      sliceWords_[slice] += sliceWords_[slice - 1];
      sliceEntries_[slice] += sliceEntries_[slice - 1];
    }
    std::size_t storeWords = sliceWords_[Slices()];
    ForEachStopWord([&](const Item& item) { storeWords += TWordFreqList::ItemWords(item.length); });
    if (storeWords == 0) return;  // nothing at all: the table stays empty
    into_.items_ = LargeArray<std::uint64_t>(storeWords + TWordFreqList::kStorePadding);
    into_.entries_ = LargeArray<std::uint32_t>(sliceEntries_[Slices()]);
  }

  // Merges the slice's runs by first offset: takes from the run whose next
  // word came first for as long as it stays before every other run's.
  void CopySlice(std::size_t slice) {
    std::vector<std::size_t> next(parts_.size());
    for (std::size_t part = 0; part < parts_.size(); ++part) next[part] = RunStart(slice, part);
    std::size_t at = sliceWords_[slice];
    std::size_t entry = sliceEntries_[slice];
    for (;;) {
      std::uint64_t others = kNoneLeft;
      const std::size_t first = EarliestRun(slice, next, others);
      if (first == parts_.size()) return;
      // In locals: the stores below could otherwise alias every one of them.
      const TWordFreqList& from = *parts_[first];
      const std::uint32_t* const fromEntries = from.entries_.data();
      std::uint32_t* const toEntries = into_.entries_.data();
      const std::size_t end = RunStart(slice + 1, first);
      std::size_t i = next[first];
      for (; i < end; ++i) {
        const Item& item = from.ItemAt(fromEntries[i]);
        if (item.firstSeen >= others) break;
        if (item.count == 0) continue;
        toEntries[entry++] = static_cast<std::uint32_t>(at);
        at += CopyItem(item, at);
      }
      next[first] = i;
    }
  }
  static constexpr std::uint64_t kNoneLeft = std::uint64_t{1} << 32;

  // Copies an item to the store at `at`; returns the store's words it took.
  // Exactly its words, as the next may be another thread's to write; in a
  // loop, as an item is a few words, fewer than a call of memcpy costs.
  std::size_t CopyItem(const Item& item, std::size_t at) {
    const std::size_t words = TWordFreqList::ItemWords(item.length);
    static_assert(sizeof(Item) == 4 * sizeof(std::uint64_t));
    const auto* from = reinterpret_cast<const std::uint64_t*>(&item);
    std::uint64_t* to = into_.items_.data() + at;
    std::memcpy(to, from, sizeof(Item));  // every item has its head's words
    for (std::size_t i = 4; i < words; ++i) to[i] = from[i];
    return words;
  }

  // Calls visit(item) for each stop word's earliest item.
  template <typename Visit>
  void ForEachStopWord(Visit visit) {
    for (std::size_t part = 0; part < parts_.size(); ++part) {
      for (const std::uint32_t offset : parts_[part]->stopWords_) {
        const Item& item = ItemOf(part, offset);
        if (item.count != 0) visit(item);
      }
    }
  }

  void FinishTable() {
    if (into_.items_.size() == 0) return;
    std::size_t at = sliceWords_[Slices()];
    std::size_t distinct = sliceEntries_[Slices()];
    ForEachStopWord([&](const Item& item) {
      into_.stopWords_.push_back(static_cast<std::uint32_t>(at));
      at += CopyItem(item, at);
      ++distinct;
    });
    into_.listedItems_ = into_.StoreEnd();
    into_.usedSlots_ = distinct;
    // Built again from the items when a word is next looked up: a joined
    // table is usually ordered next, which needs no index.
    into_.SetIndexAside();
  }

  void Between() noexcept {
    const std::size_t step = step_++;
    if (failed_.load()) return;
    try {
      if (step == 1) PlanSlices();
      if (step == 2) {
        if (disjoint_) {
          JoinStores();
        } else {
          LayOutStore();
        }
      }
      if (step == 3) {
        if (disjoint_) {
          FinishJoinedStores();
        } else {
          FinishTable();
        }
      }
    } catch (...) {
      Fail();
    }
  }

  TWordFreqList& into_;
  std::span<TWordFreqList* const> parts_;
  bool disjoint_;
  unsigned groupBits_;  // a word's group is its hash's top groupBits_ bits
  std::size_t groupCount_;
  // Items by part and group, as offsets into the part's store.
  Buckets buckets_;
  Buckets stopBuckets_;
  std::vector<std::size_t> runStarts_;
  // Before slice k: the store's words and the entries (sums once measured).
  std::vector<std::size_t> sliceWords_;
  std::vector<std::size_t> sliceEntries_;
  // Disjoint parts: where each part's items start in the joined store, and
  // whether they lie there now.
  std::vector<std::size_t> partStart_;
  bool moved_ = false;
  std::atomic<std::size_t> next_[5] = {};
  std::size_t step_ = 0;  // changed between steps only, when every thread waits
  std::atomic<bool> failed_ = false;
  std::mutex failureMutex_;
  std::exception_ptr failure_;
  std::barrier<AfterStep> barrier_;
};

void PartTablesJoin::Join(TWordFreqList& into, std::span<TWordFreqList* const> parts,
                          std::size_t threads, bool disjoint) {
  if (!into.Empty()) {
    TWordFreqList joined;
    Join(joined, parts, threads, disjoint);
    TableMerge::Add(into, joined);
    return;
  }
  threads = std::max<std::size_t>(threads, 1);
  Run run(into, parts, threads, disjoint);
  {
    base::TaskGroup workers;  // each keeps what it throws in `run`
    for (std::size_t i = 0; i < threads; ++i) workers.Run([&run] { run.Work(); });
    workers.Wait();
  }
  run.RethrowFailure();
}

}  // namespace glossomat::detail
