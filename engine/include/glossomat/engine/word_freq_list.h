#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glossomat/base/large_array.h"
#include "glossomat/engine/frequency_lines.h"
#include "glossomat/engine/progress_hook.h"

namespace glossomat {

namespace detail {
class AnalysisPass;
class PartTablesJoin;
class TableMerge;
class OwnedShare;
}  // namespace detail

// The word-frequency table of one analysis: each distinct folded word with
// the number of times it was recorded, in order of first appearance until it
// is ordered by count. Each word's count and text lie together in one
// buffer, so a table of many words costs a few allocations, not one per
// word, and about 60 bytes a word.
class TWordFreqList {
 public:
  struct Entry {
    std::u16string_view word;  // into the table: valid while it lives and records nothing new
    std::int32_t count;
  };

  // Counts one occurrence of an already folded word.
  void RecordWord(std::u16string_view word);
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  // Orders the entries by count, highest first; equal counts keep their order
  // of first appearance. The hook sees each distinct percentage of i out of
  // Count() + 1, i = 0 .. Count() - 1 (the passes of an exchange sort), once
  // and in order. A long list is ordered on up to `threads` threads (0: one
  // per core), a thread for each 32 Ki entries.
  void OrderByCount(ProgressHook progress, unsigned threads = 0);
  // One line per entry, in table order: word, " - ", count. A long list is
  // written on up to `threads` threads (0: one per core), a thread for each
  // 1 Ki lines.
  FrequencyLines RenderLines(unsigned threads = 0) const;

  // The entries in table order.
  std::vector<Entry> Entries() const;
  // Whether the table holds no word at all, stop words included.
  bool Empty() const { return usedSlots_ == 0; }

  // A table may gather texts one after another, as a corpus does. BeginText
  // notes where it stands before a text; should the text fail halfway,
  // TakeBackText returns it to that point, its words and counts as they
  // were, so that nothing of the text remains. Until the next BeginText
  // each earlier word's item keeps its count from before the text, so the
  // mark costs one pass over the words and no memory; a list not ordered is
  // freed meanwhile and made again when the text's pass ends. Tables
  // analysed on several threads need the items' first offsets: mark only a
  // table counted on one.
  struct TextMark {
    std::size_t items = 0;  // the store's eight-byte words
    std::size_t listedItems = 0;
    std::size_t entries = 0;
    std::size_t stopWords = 0;
    std::size_t usedSlots = 0;
  };
  TextMark BeginText();
  void TakeBackText(const TextMark& mark);
  // Adds another table's entries, in its order: a word new to this table
  // comes after those it holds, a known one gains the count. The other's
  // stop words are not listed, and are left out.
  void AddEntries(const TWordFreqList& other);

  // Entry `i` in table order, 0 <= i < Count(): a list read without a copy.
  Entry At(std::size_t i) const {
    const Item& item = ItemAt(entries_[i]);
    return {{item.Units(), item.length}, item.count};
  }

 private:
  friend class detail::AnalysisPass;
  friend class detail::PartTablesJoin;
  friend class detail::TableMerge;
  friend class detail::OwnedShare;

  // One word's item in the store: what finding and counting it needs, then
  // its code units, at least eight and zeros after the word up to a whole
  // eight bytes, so that the first eight units compare as two numbers.
  struct Item {
    std::int32_t count;  // a stop word's too, which is never listed
    std::uint32_t length;
    // Text offset of the first occurrence, for merging the tables of one
    // text's parts; after BeginText, an earlier word's count before the text.
    std::uint32_t firstSeen;
    std::uint32_t hash;
    std::uint64_t head[2];  // the first eight code units; the rest follow

    const char16_t* Units() const { return reinterpret_cast<const char16_t*>(head); }
  };
  static_assert(sizeof(Item) == 32);
  // The items, back to back in eight-byte words, remapped as they grow
  // (large_array.h), so that the table's peak is not twice its size while
  // it grows.
  using ItemStore = LargeArray<std::uint64_t>;

  // What finding a known word reads, copied out so that a loop of lookups
  // keeps it in registers: the counts it writes between lookups cannot
  // change a copy. Adding a word may move all of it, so take a new copy then.
  struct SlotIndex {
    const std::uint64_t* slotArray;  // not "slots", which Qt takes for a keyword
    std::uint64_t* items;
    std::size_t mask;
    unsigned shift;
  };
  SlotIndex Index() { return {slots_.data(), items_.data(), indexMask_, indexShift_}; }

  // Defined in the engine's word_table_probe.h. FindKnown: the item of a
  // word (key made by MakeWordKey), or null if the table does not hold it.
  // Find: the same, adding an item for a new word; `isStopWord` is asked
  // only then, and marks it as a stop word, which gets no entry.
  template <typename Key>
  [[gnu::always_inline]] static inline Item* FindKnown(const SlotIndex& index, const Key& key);
  template <typename Key, typename IsStopWord>
  [[gnu::always_inline]] inline Item& Find(const Key& key, std::uint32_t firstSeen,
                                           IsStopWord isStopWord);
  template <typename Key, typename IsStopWord>
  [[gnu::noinline]] Item& Add(const Key& key, std::uint32_t firstSeen, IsStopWord isStopWord);
  // Where a word still being read, `length` code units so far, is gathered
  // past the store's end, with room for its key's reads and its item: Add,
  // given a key whose text lies there, makes the item in place instead of
  // copying the word, so that a word as long as the text is held once. The
  // room may move, keeping its units; adding any other word overwrites it.
  char16_t* OpenWordRoom(std::size_t length);
  void SortEntriesByCount(unsigned threads);
  // Ordering takes a thread for each this many entries: for fewer,
  // starting a thread would cost more than it saves.
  static constexpr std::size_t kEntriesPerThread = std::size_t{1} << 15;
  // How many times the stop words' items were counted.
  std::int64_t StopWordCount() const;
  // Room for `words` distinct words and stop words without growing the index.
  void Reserve(std::size_t words);
  void RebuildIndex(std::size_t slotCount);
  // Ends a pass's counting: lists the entries of the words it added, after
  // freeing the index first if `setIndexAside`, so that the two are never
  // held at once (the next word added builds the index again).
  void EndPass(bool setIndexAside);
  // Lists the entries of the items added since the last listing.
  void ListEntries();
  // Calls `visit(offset)` for each item in the store from the one at
  // `from` on, in the order added. An item of hash 0 (which no word has)
  // holds no word: it fills the room between the stores of a table's parts
  // joined without a copy.
  template <typename Visit>
  void ForEachItem(Visit visit, std::size_t from = 0) const {
    const std::size_t end = StoreEnd();
    for (std::size_t offset = from; offset < end;) {
      const auto item = static_cast<std::uint32_t>(offset);  // offsets fit, as the slots hold them
      const Item& held = ItemAt(item);
      offset += ItemWords(held.length);
      if (held.hash != 0) visit(item);
    }
  }
  // Frees the index, which ordering and reading the entries do not need, so
  // that it is not held beside the ordering's own array; the next word
  // added or room reserved builds it again from the items' hashes.
  void SetIndexAside();
  void RestoreIndex();
  // An empty index of `slotCount` slots, a power of two.
  void NewIndex(std::size_t slotCount);
  // Puts a slot's value in the first empty slot from its hash's own.
  void PlaceSlot(std::uint64_t slot) {
    std::size_t i = static_cast<std::uint32_t>(slot >> 32) >> indexShift_;
    while (slots_[i] != 0) i = (i + 1) & indexMask_;
    slots_[i] = slot;
  }
  const Item& ItemAt(std::uint32_t offset) const {
    return *reinterpret_cast<const Item*>(items_.data() + offset);
  }
  Item& ItemAt(std::uint32_t offset) { return *reinterpret_cast<Item*>(items_.data() + offset); }
  // Where the items end and the store's padding begins.
  std::size_t StoreEnd() const {
    return items_.size() < kStorePadding ? 0 : items_.size() - kStorePadding;
  }
  std::u16string_view WordOf(std::uint32_t offset) const {
    const Item& item = ItemAt(offset);
    return {item.Units(), item.length};
  }

  // Eight-byte words an item of a word of `length` code units takes.
  static std::size_t ItemWords(std::size_t length) {
    return 2 + std::max<std::size_t>(2, (length + 3) / 4);
  }
  // Words kept readable after the last item, so that a key's sixteen bytes
  // may be read at any word's start.
  static constexpr std::size_t kStorePadding = 2;
  static constexpr std::size_t kFewestSlots = 16;

  ItemStore items_;
  // The words' items, by offset into the store, up to listedItems_: a pass
  // adds items without listing them, and lists them once it ends, so that
  // the list is not held beside the index while the words are counted.
  LargeArray<std::uint32_t> entries_;
  std::size_t listedItems_ = 0;           // the store's words whose entries are listed
  std::vector<std::uint32_t> stopWords_;  // the stop words' items
  // Open addressing, linear probing, size a power of two; never empty, so
  // that a lookup can read a slot before asking whether the table must grow.
  // A slot holds an item's hash in its top half and its offset plus one in
  // its bottom half; 0 is empty. A slot is one eight-byte word, so the
  // index stays small and most probes past a word's own slot, which compare
  // only the hash, stay in one cache line.
  LargeArray<std::uint64_t> slots_ = LargeArray<std::uint64_t>(kFewestSlots);
  std::size_t usedSlots_ = 0;  // entries and stop words
  // A hash's slot is its top bits: hash >> (32 - log2(size)).
  unsigned indexShift_ = 32 - static_cast<unsigned>(std::countr_zero(kFewestSlots));
  std::size_t indexMask_ = kFewestSlots - 1;  // the slots' count less one, kept for the probe
  // Set aside, the index is empty: every lookup misses and comes to Add,
  // which builds it again before anything else.
  bool indexSetAside_ = false;
};

}  // namespace glossomat
